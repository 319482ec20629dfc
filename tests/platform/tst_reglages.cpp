/*
 * Checks how one setting is read from the [TAVODPR] section of rodazuve.ini, as text with Reglage
 * or as yes or no with ReglageOuiNon. Each row puts the file's content in place, asks for one key
 * with a default, and compares. The file is the one SettingsFilePath names, shared by all rows, so
 * it is removed before each of them.
 */
#include "platform/folders.h"
#include "platform/reglages.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace platform;

class TestReglages : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every row, not just before every test, so no row sees the settings
    // of the one before. The file removed is the one in the folder that XDG_CONFIG_HOME gives.
    void init() { QFile::remove(SettingsFilePath(QStringLiteral("rodazuve.ini"))); }
    void ouiNon_data();
    void ouiNon();
    void valueOrDefault_data();
    void valueOrDefault();
};

namespace {

void EcrireReglages(const QByteArray& content) {
    // The settings folder may not exist yet, and opening a file does not create its folder.
    QDir().mkpath(ConfigHome());
    QFile f(SettingsFilePath(QStringLiteral("rodazuve.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

void TestReglages::ouiNon_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<bool>("defaut");
    QTest::addColumn<bool>("attendu");
    // A null QByteArray means that no file is written at all, unlike an empty file.
    QTest::newRow("no file, default kept") << QByteArray() << true << true;
    // In this row and the next the default is the opposite of the value, so the result can only
    // come from the file.
    QTest::newRow("1") << QByteArray("[TAVODPR]\nRevue=1\n") << false << true;
    QTest::newRow("0") << QByteArray("[TAVODPR]\nRevue=0\n") << true << false;
    QTest::newRow("letter case of section, key and value")
        << QByteArray("[tavodpr]\r\nrevue = Oui\r\n") << false << true;
    // "peut-etre" is neither yes nor no, so the default true comes back instead of false.
    QTest::newRow("unreadable value gives the default") << QByteArray("[TAVODPR]\nRevue=peut-etre\n") << true
                                                        << true;
    QTest::newRow("key of another section is not ours")
        << QByteArray("[Installation]\nRevue=1\n[TAVODPR]\n") << false << false;
}

void TestReglages::ouiNon() {
    QFETCH(QByteArray, fichier);
    QFETCH(bool, defaut);
    QFETCH(bool, attendu);
    if (!fichier.isNull())
        EcrireReglages(fichier);
    QCOMPARE(ReglageOuiNon(QStringLiteral("Revue"), defaut), attendu);
}

void TestReglages::valueOrDefault_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("missing key") << QByteArray("[TAVODPR]\n") << QStringLiteral("auto");
    // An empty value counts as missing here, whereas ProfileValue returns it as found.
    QTest::newRow("empty value") << QByteArray("[TAVODPR]\nZoom=\n") << QStringLiteral("auto");
    QTest::newRow("trimmed value") << QByteArray("[TAVODPR]\nZoom= 2.5 \n") << QStringLiteral("2.5");
}

void TestReglages::valueOrDefault() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, attendu);
    EcrireReglages(fichier);
    QCOMPARE(Reglage(QStringLiteral("Zoom"), QStringLiteral("auto")), attendu);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestReglages)
#include "tst_reglages.moc"
