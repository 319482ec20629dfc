/*
 * Checks how the command line is sorted into running, help or error, first by calling
 * AnalyserLigneCommande directly, then by starting the built program. Each _data slot fills a
 * table, and Qt Test runs the slot of the same name once per row, where QFETCH reads the columns
 * by name and type. The process test adds what the function alone cannot show: the exit code and
 * which output stream receives the usage text.
 */
#include "exercise/usage.h"

#include <QProcess>
#include <QTest>

class TestUsage : public QObject {
    Q_OBJECT
private slots:
    void analyse_data();
    void analyse();
    void programmeSansFenetre_data();
    void programmeSansFenetre();
};

void TestUsage::analyse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("demande");
    QTest::addColumn<QString>("inconnue");
    const int executer = int(DemandeLigneCommande::Executer);
    const int aide = int(DemandeLigneCommande::Aide);
    const int erreur = int(DemandeLigneCommande::Erreur);
    QTest::newRow("none") << QStringList{} << executer << "";
    QTest::newRow("preset and code") << QStringList{"/3", "E2"} << executer << "";
    QTest::newRow("code alone") << QStringList{"E2"} << executer << "";
    // A leading dash does not make an option by itself: -3, --5 and a bare -- all lead to a normal
    // run, with no unknown option reported.
    QTest::newRow("preset with a dash") << QStringList{"-3"} << executer << "";
    QTest::newRow("read preset with dashes") << QStringList{"--5", "E2"} << executer << "";
    QTest::newRow("two dashes alone") << QStringList{"--"} << executer << "";
    QTest::newRow("--help") << QStringList{"--help"} << aide << "";
    QTest::newRow("-h") << QStringList{"-h"} << aide << "";
    QTest::newRow("--help after a preset") << QStringList{"/3", "--help"} << aide << "";
    QTest::newRow("--help after an unknown option")
        << QStringList{"--bavard", "--help"} << aide << "";
    QTest::newRow("unknown option") << QStringList{"--bavard"} << erreur << "--bavard";
    QTest::newRow("first unknown named") << QStringList{"/3", "--x", "--y"} << erreur << "--x";
    QTest::newRow("Qt's -platform and its value")
        << QStringList{"-platform", "offscreen", "/3"} << executer << "";
    // The value itself looks like an option here. It must be consumed together with --style,
    // otherwise --fusion would be reported as unknown.
    QTest::newRow("Qt's --style and its value")
        << QStringList{"--style", "--fusion"} << executer << "";
    QTest::newRow("Qt's -reverse") << QStringList{"-reverse", "E2"} << executer << "";
}

void TestUsage::analyse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, demande);
    QFETCH(QString, inconnue);
    const AnalyseLigneCommande analyse = AnalyserLigneCommande(arguments);
    QCOMPARE(int(analyse.Demande), demande);
    QCOMPARE(analyse.OptionInconnue, inconnue);
}

// The real program, where no window could open: no display at all, and the
// X platform asked for, which would abort the program if it tried.
void TestUsage::programmeSansFenetre_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    // True expects the usage on standard output and nothing on standard error; false expects it on
    // standard error, after the line naming the option.
    QTest::addColumn<bool>("surSortie");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << true;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << true;
    QTest::newRow("unknown option") << QStringList{"--bavard"} << 1 << false;
}

void TestUsage::programmeSansFenetre() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(bool, surSortie);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVODPR_BINAIRE), arguments);
    // False after 30 seconds without an end, and also when the program could not be started.
    QVERIFY(p.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash; an abort in the platform
    // plugin would show up here.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), code);
    const QString sortie = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString erreurs = QString::fromLocal8Bit(p.readAllStandardError());
    const QString usage = surSortie ? sortie : erreurs;
    QVERIFY2(usage.contains("Usage : tavodpr [/MODE] [CODE]"), qPrintable(sortie + erreurs));
    QVERIFY(usage.contains("tavodpr /2 E2"));
    if (surSortie)
        QVERIFY(erreurs.isEmpty());
    else
        QVERIFY(erreurs.startsWith("tavodpr : option inconnue --bavard"));
}

QTEST_MAIN(TestUsage)
#include "tst_usage.moc"
