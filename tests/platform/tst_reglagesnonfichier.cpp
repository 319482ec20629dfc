// A rodazuve.ini that is no regular file (a pipe, a folder, a link to an
// endless device) is ignored as an unreadable one: nothing waits on it,
// nothing reads it for ever, nothing replaces it. Through the settings
// layer, then through both real programs. An alarm ends any call that
// would hang, so that the test fails within seconds instead of waiting
// for CTest's timeout.

#include "common/eleves.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/reglages.h"
#include "scores/dossierlecture.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAlarmeS = 20;

// Puts in place at path the kind of non-file asked for.
bool Faire(const QString& kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == "pipe")
        return ::mkfifo(name.constData(), 0666) == 0;
    if (kind == "folder")
        return QDir().mkpath(path);
    if (kind == "link to an endless device")
        return ::symlink("/dev/zero", name.constData()) == 0;
    return false;
}

bool Encore(const QString& kind, const QString& path) {
    const QFileInfo info(path);
    if (kind == "pipe") {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    if (kind == "folder")
        return info.isDir();
    return info.isSymLink() && info.symLinkTarget() == "/dev/zero";
}

} // namespace

class TestReglagesNonFichier : public QObject {
    Q_OBJECT
private slots:
    void init() { ::alarm(kAlarmeS); }
    void cleanup() {
        ::alarm(0);
        scores::ResetScoresState();
    }
    void ignored_data();
    void ignored();
    void programs_data();
    void programs();
};

void TestReglagesNonFichier::ignored_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"pipe", "folder", "link to an endless device"})
        QTest::newRow(kind) << QString(kind);
}

// Read: the default. Written: refused, the thing left as it is. The scores
// folder: the fallback one, as with no settings.
void TestReglagesNonFichier::ignored() {
    QFETCH(QString, kind);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QString ini = config.path() + "/rodazuve.ini";
    QVERIFY(Faire(kind, ini));
    QCOMPARE(platform::ReadProfileString(ini, "Installation", "Scores", "rien"), QString("rien"));
    QString error;
    try {
        platform::WriteProfileString(ini, "Installation", "Scores", "/a");
    } catch (const platform::PlatformError& e) {
        error = e.Message();
    }
    QCOMPARE(error, "Ne peut écrire dans " + ini);
    QVERIFY(Encore(kind, ini));

    // The same through the programs' own lookups, in the test's XDG folders.
    const QString real = scores::CheminReglages();
    QVERIFY(QDir().mkpath(QFileInfo(real).absolutePath()));
    QFile::remove(real);
    QVERIFY(Faire(kind, real));
    QCOMPARE(platform::Reglage("Explications", "defaut"), QString("defaut"));
    QCOMPARE(scores::DossierScoresEnLecture(), platform::DataHome() + "/rodazuve/scores");
    scores::ChercherDossier();
    QCOMPARE(scores::DossierScores(), platform::DataHome() + "/rodazuve/scores");
    QVERIFY(Encore(kind, real));
    if (kind == "folder")
        QDir(real).removeRecursively();
    else
        QFile::remove(real);
}

void TestReglagesNonFichier::programs_data() {
    QTest::addColumn<QString>("program");
    for (const char* program : {"tavodpr", "rodazuve-resultats"})
        QTest::newRow(program) << QString(program);
}

// A pipe in the settings' place, no writer ever coming: the teachers'
// program lists the fallback folder's pupil and ends; the exercise comes
// past its settings to the scores folder (it makes the fallback folder
// there) and on to its window, where it is stopped.
void TestReglagesNonFichier::programs() {
    QFETCH(QString, program);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.path() + "/config";
    const QString data = home.path() + "/data";
    QVERIFY(QDir().mkpath(config));
    QVERIFY(Faire("pipe", config + "/rodazuve.ini"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", data);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    if (program == "rodazuve-resultats") {
        QVERIFY(QDir().mkpath(data + "/rodazuve/scores"));
        eleves::Ecrire(data + "/rodazuve/scores/ZOE.sco", eleves::Fiche("Martin", "Zoe", "6A"));
        p.start(RESULTATS_BINAIRE, {"--csv", "-"});
        QVERIFY(p.waitForFinished(kAlarmeS * 1000 / 2));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains(";Martin;Zoe;ZOE;"));
    } else {
        p.start(TAVODPR_BINAIRE, {"PIERRE"});
        QVERIFY(p.waitForStarted());
        const QString fallback = data + "/rodazuve/scores";
        while (!QFileInfo(fallback).isDir() && clock.elapsed() < kAlarmeS * 1000 / 2 &&
               p.state() == QProcess::Running)
            QTest::qWait(50);
        const bool reached = QFileInfo(fallback).isDir();
        p.kill();
        p.waitForFinished();
        QVERIFY2(reached, "the exercise never came past its settings file");
    }
    QVERIFY(Encore("pipe", config + "/rodazuve.ini"));
}

QTEST_MAIN(TestReglagesNonFichier)
#include "tst_reglagesnonfichier.moc"
