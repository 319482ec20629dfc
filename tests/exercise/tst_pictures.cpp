#include <QDir>
#include <QIcon>
#include <QImage>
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

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
