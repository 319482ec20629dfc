#include "platform/zoom.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtTest>

// The pictures of the forms at their design size, taken from the raw
// pixels the build stores beside each PNG: the pixmap must be the one the
// PNG gives, pixel for pixel and with the same alpha, for every picture.
class TestDessins : public QObject {
    Q_OBJECT
private slots:
    void commeLePng_data();
    void commeLePng();
    void inconnu();
};

void TestDessins::commeLePng_data() {
    QTest::addColumn<QString>("nom");
    const QStringList sources = QDir(QStringLiteral(":/")).entryList({QStringLiteral("*.svg")});
    QVERIFY(!sources.isEmpty());
    for (const QString& source : sources) {
        const QString nom = source.chopped(4);
        QTest::newRow(qPrintable(nom)) << nom;
    }
}

void TestDessins::commeLePng() {
    QFETCH(QString, nom);
    // Stored as it is: compressed, it would be decoded again at each start.
    const QResource brut(QStringLiteral(":/") + nom + QStringLiteral(".argb"));
    QVERIFY2(brut.isValid(), "no raw pixels beside the PNG");
    QCOMPARE(brut.compressionAlgorithm(), QResource::NoCompression);

    const QImage png(QStringLiteral(":/") + nom + QStringLiteral(".png"), "PNG");
    QVERIFY(!png.isNull());
    const QPixmap attendue = QPixmap::fromImage(png);
    const QPixmap lue = platform::PixmapDessin(nom);
    QCOMPARE(lue.size(), attendue.size());
    QCOMPARE(lue.hasAlphaChannel(), attendue.hasAlphaChannel());
    QCOMPARE(lue.devicePixelRatio(), attendue.devicePixelRatio());
    const QImage a = attendue.toImage();
    const QImage b = lue.toImage().convertToFormat(a.format());
    QCOMPARE(b.format(), a.format());
    for (int y = 0; y < a.height(); ++y)
        QVERIFY2(std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) == 0,
                 qPrintable(QStringLiteral("row %1 differs").arg(y)));
}

void TestDessins::inconnu() {
    QVERIFY(platform::PixmapDessin(QStringLiteral("sans-source")).isNull());
}

QTEST_MAIN(TestDessins)
#include "tst_dessins.moc"
