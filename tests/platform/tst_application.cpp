/*
 * Checks the platform layer's program naming, command-line parameters, help window and termination
 * through Qt Test. The name tests are tables, where a _data slot supplies the rows and its partner
 * runs once per row. The help tests write small HTML documents to disk, open them and watch the
 * message boxes counted by a BoxRecorder. Parameters, help file name, help window and terminated
 * state outlive a single test, so several tests put them back and the slot order matters.
 */
#include "platform/application.h"
#include "platform/help.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace platform;

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void programName_data();
    void programName();
    void runningProgram();
    void params();
    void helpFileName_data();
    void helpFileName();
    void helpCandidatesLookUnderShare();
    void helpShowsTheDocumentAndQuits();
    void helpFoundUnderDataFolder();
    void missingHelpFileIsReported();
    void emptyHelpFileNameIsReported();
    void terminateEndsTheLoopAfterTheCurrentEvent();
};

void TestApplication::programName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "/usr/bin/tavodpr"
                                  << "TAVODPR";
    QTest::newRow("extension") << "/opt/x/tavodpr.exe"
                               << "TAVODPR";
    // The name is cut at the first dot after the last slash, so "tavodpr.old.bin" gives "TAVODPR".
    // Help file names differ: they lose only the last extension.
    QTest::newRow("up to the first dot") << "/opt/x/tavodpr.old.bin"
                                         << "TAVODPR";
    QTest::newRow("dot in the folder only") << "/opt/v1.2/tavodpr"
                                            << "TAVODPR";
    QTest::newRow("bare name") << "Tavodpr"
                               << "TAVODPR";
    // Cutting at this dot would leave an empty name, so the whole of ".tavo" is kept and
    // upper-cased.
    QTest::newRow("leading dot keeps the name") << "/x/.tavo"
                                                << ".TAVO";
}

void TestApplication::programName() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ProgramNameOf(path), expected);
}

void TestApplication::runningProgram() {
    QVERIFY(ProgramFilePath().startsWith('/'));
    // Tied to the name of the test executable: renaming the target means changing this line and
    // the next.
    QVERIFY(ProgramFilePath().endsWith("/tst_application"));
    QCOMPARE(ProgramName(), QString("TST_APPLICATION"));
}

void TestApplication::params() {
    // The list excludes the program itself, so the count is 2 while index 0 still gives the
    // program's path.
    SetParams({"/-3", "DUPONT"});
    QCOMPARE(ParamCount(), 2);
    QCOMPARE(ParamStr(0), ProgramFilePath());
    QCOMPARE(ParamStr(1), QString("/-3"));
    QCOMPARE(ParamStr(ParamCount()), QString("DUPONT"));
    // Indexes outside 0 to ParamCount() give an empty string.
    QCOMPARE(ParamStr(3), QString());
    QCOMPARE(ParamStr(-1), QString());
    SetParams({});
    QCOMPARE(ParamCount(), 0);
    QCOMPARE(ParamStr(1), QString());
    ResetParams();
    // Qt's argument list starts with the program, hence the minus one.
    QCOMPARE(ParamCount(), int(QCoreApplication::arguments().size()) - 1);
}

void TestApplication::helpFileName_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "/usr/bin/tavodpr"
                                  << "/usr/bin/tavodpr.hlp";
    QTest::newRow("extension replaced") << "/opt/tavodpr.exe"
                                        << "/opt/tavodpr.hlp";
    QTest::newRow("last extension only") << "/opt/tavo.dpr.exe"
                                         << "/opt/tavo.dpr.hlp";
    QTest::newRow("dot in a folder") << "/opt/v1.2/tavodpr"
                                     << "/opt/v1.2/tavodpr.hlp";
    QTest::newRow("trailing dot") << "/opt/tavodpr."
                                  << "/opt/tavodpr.hlp";
    QTest::newRow("relative") << "tavodpr"
                              << "tavodpr.hlp";
}

void TestApplication::helpFileName() {
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QCOMPARE(HelpFileNameFor(program), expected);
}

void TestApplication::helpCandidatesLookUnderShare() {
    const QStringList candidates = help::Candidates("/nowhere/bin/tavodpr.hlp");
    QCOMPARE(candidates.first(), QString("/nowhere/bin/tavodpr.hlp"));
    // Built from the running program's folder, not from the path passed in: a test in /b/bin
    // expects /b/share/tavodpr/tavodpr.hlp. cleanPath resolves the ".." textually, so the folders
    // need not exist.
    const QString besideBin = QDir::cleanPath(QFileInfo(ProgramFilePath()).absolutePath() +
                                              "/../share/tavodpr/tavodpr.hlp");
    QVERIFY(candidates.contains(besideBin));
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty())
        QVERIFY(candidates.contains(QDir::cleanPath(dataHome + "/tavodpr/tavodpr.hlp")));
    QVERIFY(help::Candidates("").isEmpty());
}

// Creates the parent folders first, since the data folder may not have them yet. The title is a
// parameter because the help window shows it in its own title.
static void WriteHelp(const QString& path, const QString& title) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QString("<html><head><title>%1</title></head><body><h1>Sommaire</h1>"
                    "<p><a href=\"#fin\">fin</a></p><p id=\"fin\">Dernière page</p></body></html>")
                .arg(title)
                .toUtf8());
}

void TestApplication::helpShowsTheDocumentAndQuits() {
    QTemporaryDir dir;
    const QString file = dir.filePath("essai.hlp");
    WriteHelp(file, "Aide de l'essai");
    BoxRecorder boxes;
    SetHelpFile(file);
    QVERIFY(HelpCommand(HelpCmd::Contents));
    HelpWindow* window = help::CurrentWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Aide - Aide de l'essai"));
    QVERIFY(window->Browser()->toPlainText().contains("Dernière page"));
    // Asking again reuses the same window.
    QVERIFY(HelpCommand(HelpCmd::Contents));
    QCOMPARE(help::CurrentWindow(), window);
    QCOMPARE(boxes.Count(), 0);
    QVERIFY(HelpCommand(HelpCmd::Quit));
    QVERIFY(!help::CurrentWindow());
    // Quitting help that is not open does nothing.
    QVERIFY(HelpCommand(HelpCmd::Quit));
    // The name is shared state, and the temporary folder it points into is deleted when this test
    // returns.
    SetHelpFile({});
}

void TestApplication::helpFoundUnderDataFolder() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        QSKIP("XDG_DATA_HOME not set");
    const QString installed = dataHome + "/tstprog/tstprog.hlp";
    WriteHelp(installed, "Installée");
    BoxRecorder boxes;
    // Nothing exists at the given path, so the document can only be found through its base name
    // under the data folder.
    QVERIFY(help::ShowContents("/nowhere/bin/tstprog.hlp"));
    QCOMPARE(help::CurrentWindow()->DocumentPath(), QDir::cleanPath(installed));
    // Closes the window as well, because the next test requires that none is open.
    help::Quit();
    QFile::remove(installed);
    QCOMPARE(boxes.Count(), 0);
}

void TestApplication::missingHelpFileIsReported() {
    BoxRecorder boxes;
    QVERIFY(!help::ShowContents("/nowhere/bin/absent.hlp"));
    QVERIFY(!help::CurrentWindow());
    QCOMPARE(boxes.Count(), 1);
    QVERIFY(boxes.Last().text.contains("absent.hlp"));
    QVERIFY(boxes.Last().text.contains("introuvable"));
    QCOMPARE(boxes.Last().icon, BoxIcon::Warning);
}

void TestApplication::emptyHelpFileNameIsReported() {
    BoxRecorder boxes;
    // An empty name yields no candidates, yet the request must still fail with exactly one box.
    SetHelpFile({});
    QVERIFY(!HelpCommand(HelpCmd::Contents));
    QCOMPARE(boxes.Count(), 1);
}

// Kept last: it requires that nothing has terminated the application before, and leaves
// Terminated() true.
void TestApplication::terminateEndsTheLoopAfterTheCurrentEvent() {
    QVERIFY(!Terminated());
    bool restOfEventRan = false;
    // A zero timer fires only once exec() runs, so Terminate() is called from inside the loop. The
    // flag set after it shows that the current event is finished first.
    QTimer::singleShot(0, [&] {
        Terminate();
        restOfEventRan = true;
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    // If the loop has not ended after 5000 ms, this ends it with code 1, so the test fails instead
    // of hanging.
    connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    const int rc = QApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(rc, 0);
    QVERIFY(restOfEventRan);
    QVERIFY(Terminated());
}

// Creates the application object the windows need and runs the private slots in the order
// declared.
QTEST_MAIN(TestApplication)
#include "tst_application.moc"
