#include "platform/zoom.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

// The pictures are compiled into the exercise library; a program that links
// it must find them at run time, at the sizes the forms were designed for.
class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void designedPicturesLoad_data();
    void designedPicturesLoad();
    void everyPictureIsValid();
    void drawnAsQtSvgDrawsThem_data();
    void drawnAsQtSvgDrawsThem();
    void sourceThatIsNoPicture_data();
    void sourceThatIsNoPicture();
};

void TestPictures::designedPicturesLoad_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("icon") << ":/tavodpr-icone.svg" << QSize(32, 32);
    QTest::newRow("Quitter") << ":/quitter.svg" << QSize(25, 14);
    QTest::newRow("Scores") << ":/scores.svg" << QSize(25, 14);
    QTest::newRow("Aide") << ":/aide.svg" << QSize(25, 14);
    QTest::newRow("hand in colour") << ":/verification.svg" << QSize(16, 16);
    QTest::newRow("hand in grey") << ":/verification-gris.svg" << QSize(16, 16);
    QTest::newRow("Image1") << ":/image1.svg" << QSize(118, 198);
}

void TestPictures::designedPicturesLoad() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // The forms load the PNG rendered from the drawing at build time.
    const QString rendered = path.chopped(4) + ".png";
    QVERIFY2(QFile::exists(rendered), qPrintable(rendered));
    QCOMPARE(QImage(rendered).size(), size);
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    // Not blank: the picture has more than one colour.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; ++y)
        for (int x = 0; x < image.width() && !varied; ++x)
            varied = image.pixel(x, y) != first;
    QVERIFY(varied);
}

void TestPictures::everyPictureIsValid() {
    const QStringList svgs = QDir(":/").entryList({"*.svg"}, QDir::Files);
    QVERIFY(!svgs.isEmpty());
    for (const QString& name : svgs) {
        QVERIFY2(QSvgRenderer(":/" + name).isValid(), qPrintable(name));
        QVERIFY2(!QImage(":/" + name.chopped(4) + ".png").isNull(), qPrintable(name));
    }
}

// The program draws its pictures through Qt's image plugin (so that a start
// from the cache never loads Qt Svg): each must come out as Qt Svg's own
// renderer draws it at that size, to the pixel, at the zooms screens get.
void TestPictures::drawnAsQtSvgDrawsThem_data() {
    QTest::addColumn<double>("zoom");
    for (double zoom : {1.0, 1.25, 1.6, 2.0, 2.25, 3.0, 4.5})
        QTest::newRow(qPrintable(QString::number(zoom))) << zoom;
}

void TestPictures::drawnAsQtSvgDrawsThem() {
    QFETCH(double, zoom);
    const QStringList svgs = QDir(":/").entryList({"*.svg"}, QDir::Files);
    QVERIFY(!svgs.isEmpty());
    for (const QString& name : svgs) {
        QFile file(":/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QSvgRenderer renderer(svg);
        const QSize size(qRound(renderer.defaultSize().width() * zoom),
                         qRound(renderer.defaultSize().height() * zoom));
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            renderer.render(&painter);
        }
        const QImage drawn = platform::ImageSvgEnCache(svg, name.chopped(4), size, QString());
        QCOMPARE(drawn.format(), expected.format());
        QVERIFY2(drawn == expected, qPrintable(name));
    }
}

// A source that is not a picture gives none, whatever size is asked.
void TestPictures::sourceThatIsNoPicture_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("text") << QByteArray("not a picture at all");
    QTest::newRow("cut short") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10'");
    QTest::newRow("a PNG's head") << QByteArray("\x89PNG\r\n\x1a\n");
}

void TestPictures::sourceThatIsNoPicture() {
    QFETCH(QByteArray, source);
    QVERIFY(platform::ImageSvgEnCache(source, "essai", QSize(20, 30), QString()).isNull());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
