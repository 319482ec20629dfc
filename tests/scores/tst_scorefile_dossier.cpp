/*
 * Checks how the scores folder is found at start-up, changed on request and recorded under Scores
 * in the settings file. init points the XDG variables at a fresh temporary folder before the code
 * under test runs, and cleanup puts them back. A typical table row gives the settings file's bytes
 * and the folder already known; the test then calls ChercherDossier or ChangerDossier and compares
 * both the folder in memory and the exact bytes left on disk. Later cases make the settings
 * unwritable, by a path that cannot exist or by replaced file calls, and tell an explicit change,
 * which must report the failure, from a start-up, which must go on.
 */
#include "common/eleves.h"
#include "platform/errors.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <unistd.h>

using namespace scores;

namespace {

// Stands for a missing file both in the tables and in what ReadAll returns, so a file that was
// never created is told apart from an empty one.
const QByteArray kNone = "<none>";

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : kNone;
}

// Makes the parent folders first, because a fresh temporary folder has no config folder yet.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// The scores folder found through rodazuve.ini, and recorded there. Every
// case runs with its own XDG folders in a temporary folder.
class TestScoreFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsFileLivesInTheConfigHome();
    void chercherDossier_data();
    void chercherDossier();
    void fallbackFolderHoldsTheFiles();
    void longFolders_data();
    void longFolders();
    void changerDossier_data();
    void changerDossier();
    void unwritableSettingsRaise();
    void settingsThatCannotBeWritten_data();
    void settingsThatCannotBeWritten();

private:
    // Replaced for each row; destroying the object deletes the folder with its contents, so no row
    // sees the files of another.
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray oldConfig_, oldData_;
    // Built from dir_ at each call, so this and Fallback() can be used only between init and
    // cleanup, while dir_ is set.
    QString Ini() const { return dir_->path() + "/config/rodazuve.ini"; }
    QString Fallback() const { return dir_->path() + "/data/rodazuve/scores"; }
    // Qt Test runs the _data functions before init, when no temporary folder exists. The rows
    // therefore carry the text $FALLBACK, and the real path is put in here, on a copy, once the
    // test runs.
    QByteArray Expand(QByteArray bytes) const {
        return bytes.replace("$FALLBACK", Fallback().toUtf8());
    }
};

void TestScoreFolder::init() {
    ResetScoresState();
    dir_ = std::make_unique<QTemporaryDir>();
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    oldData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", dir_->path().toUtf8() + "/config");
    qputenv("XDG_DATA_HOME", dir_->path().toUtf8() + "/data");
}

void TestScoreFolder::cleanup() {
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    qputenv("XDG_DATA_HOME", oldData_);
    ResetScoresState();
    dir_.reset();
}

void TestScoreFolder::settingsFileLivesInTheConfigHome() {
    QCOMPARE(CheminReglages(), Ini());
}

// Each row gives the settings file before, the folder already known (empty for none), the folder
// expected in memory and the settings file expected afterwards. The folder and the file are
// compared apart because they may rightly differ.
void TestScoreFolder::chercherDossier_data() {
    QTest::addColumn<QByteArray>("ini"); // kNone: no settings file
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("dossier"); // "$FALLBACK" for the fallback folder
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("no settings file")
        << kNone << ""
        << "$FALLBACK" << QByteArray("[Installation]\nScores=$FALLBACK\n");
    // A missing key is added at the end of its section, and the keys already there keep their
    // bytes.
    QTest::newRow("neither key") << QByteArray("[Installation]\nAutre=1\n") << ""
                                 << "$FALLBACK"
                                 << QByteArray("[Installation]\nAutre=1\nScores=$FALLBACK\n");
    QTest::newRow("Dossier only") << QByteArray("[Installation]\nDossier=/srv/ecole\n") << ""
                                  << "/srv/ecole/EXER6"
                                  << QByteArray("[Installation]\nDossier=/srv/ecole\n"
                                                "Scores=/srv/ecole/EXER6\n");
    // /EXER6 is joined to the value without tidying it: "/srv/ecole/" gives "/srv/ecole//EXER6",
    // and that double separator is recorded too.
    QTest::newRow("Dossier taken as written")
        << QByteArray("[Installation]\nDossier=/srv/ecole/\n") << ""
        << "/srv/ecole//EXER6"
        << QByteArray("[Installation]\nDossier=/srv/ecole/\n"
                      "Scores=/srv/ecole//EXER6\n");
    QTest::newRow("Dossier at the root")
        << QByteArray("[Installation]\nDossier=/\n") << ""
        << "//EXER6" << QByteArray("[Installation]\nDossier=/\nScores=//EXER6\n");
    // The final separator is dropped in memory only. A lookup that finds its folder in Scores
    // leaves the line as the family wrote it.
    QTest::newRow("Scores with a final separator")
        << QByteArray("[Installation]\nScores=/srv/notes/\n") << ""
        << "/srv/notes" << QByteArray("[Installation]\nScores=/srv/notes/\n");
    // "/" without its final separator is the empty string, so the root is held in memory as "".
    QTest::newRow("Scores at the root") << QByteArray("[Installation]\nScores=/\n") << ""
                                        << "" << QByteArray("[Installation]\nScores=/\n");
    QTest::newRow("Scores before Dossier")
        << QByteArray("[Installation]\nDossier=/srv/ecole\nScores=/srv/notes\n") << ""
        << "/srv/notes" << QByteArray("[Installation]\nDossier=/srv/ecole\nScores=/srv/notes\n");
    // A value made of spaces counts as absent, so Dossier is used. The result goes after the two
    // spaces already there, which gives "Scores=  /d/EXER6".
    QTest::newRow("blank Scores") << QByteArray("[Installation]\nScores=  \nDossier=/d\n") << ""
                                  << "/d/EXER6"
                                  << QByteArray("[Installation]\nScores=  /d/EXER6\nDossier=/d\n");
    // A folder already known wins over the settings, and the file is brought into line with it:
    // /autre becomes /deja.
    QTest::newRow("folder already known")
        << QByteArray("[Installation]\nScores=/autre\n") << "/deja"
        << "/deja" << QByteArray("[Installation]\nScores=/deja\n");
    // Section and key names match in any case and with spaces around them, and Scores under
    // [Autre] does not count. The new line goes after the section's last key, before the blank
    // line, and takes the file's CRLF ending.
    QTest::newRow("written by hand: CRLF, comments, other sections")
        << QByteArray("; famille RodaZuve\r\n[Famille]\r\nNom=RodaZuve\r\n\r\n[installation]\r\n"
                      "; dossier de la classe\r\n  DOSSIER = /srv/ecole \r\n\r\n[Autre]\r\n"
                      "Scores=/non\r\n")
        << ""
        << "/srv/ecole/EXER6"
        << QByteArray("; famille RodaZuve\r\n[Famille]\r\nNom=RodaZuve\r\n\r\n[installation]\r\n"
                      "; dossier de la classe\r\n  DOSSIER = /srv/ecole \r\n"
                      "Scores=/srv/ecole/EXER6\r\n\r\n[Autre]\r\nScores=/non\r\n");
    // A folder is never cut to fit a length: cut, it would be another one.
    const QByteArray longFolder = "/" + QByteArray(299, 'n');
    QTest::newRow("folder of 300 characters, whole")
        << "[Installation]\nScores=" + longFolder + "\n"
        << "" << QString(longFolder) << "[Installation]\nScores=" + longFolder + "\n";
    const QByteArray tooLong = "/" + QByteArray(5000, 'n');
    QTest::newRow("folder too long for the system, whole and never written back")
        << "; famille\n[Installation]\nScores=" + tooLong + "\nDossier=/d\n"
        << "" << QString(tooLong) << "; famille\n[Installation]\nScores=" + tooLong + "\nDossier=/d\n";
}

void TestScoreFolder::chercherDossier() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, preset);
    QFETCH(QString, dossier);
    QFETCH(QByteArray, after);
    if (ini != kNone)
        WriteAll(Ini(), ini);
    SetDossierScores(preset);
    ChercherDossier();
    QCOMPARE(DossierScores(), dossier.replace("$FALLBACK", Fallback()));
    QCOMPARE(ReadAll(Ini()), Expand(after));
    // The fallback folder must exist exactly when it is the one chosen; a lookup that settles on
    // another folder must not create it as a side effect.
    QCOMPARE(QFileInfo(Fallback()).isDir(), DossierScores() == Fallback());
}

// With nothing configured the files go to the data home, and the other
// programs of the family then find that folder in "Scores".
void TestScoreFolder::fallbackFolderHoldsTheFiles() {
    ChercherDossier();
    TFicheEleve fiche;
    fiche.Nom.Assign("DUPONT");
    // The code is given in lower case and the file is named in capitals: "pierre" gives
    // PIERRE.sco.
    QVERIFY(ScoreInit("pierre", fiche));
    QVERIFY(QFileInfo::exists(Fallback() + "/PIERRE.sco"));
    QCOMPARE(FichiersScores(), QStringList{"PIERRE.sco"});
}

// A real folder of some 300 characters holds the pupil's file: he is found
// and his folder is usable. A path longer than the system takes is
// refused with a message that says so, whether it comes from the settings
// or is asked for, and nothing is cut or written.
void TestScoreFolder::longFolders_data() {
    // Each part adds 100 characters with its separator, and each name stays under the usual limit
    // of 255 bytes. Three parts add 300 characters; 42 add 4200, past the 4096 bytes Linux allows
    // for a path.
    QTest::addColumn<int>("parts"); // of 99 characters each under the test's folder
    QTest::addColumn<bool>("usable");
    QTest::newRow("300 characters") << 3 << true;
    QTest::newRow("longer than the system takes") << 42 << false;
}

void TestScoreFolder::longFolders() {
    QFETCH(int, parts);
    QFETCH(bool, usable);
    QString folder = dir_->path();
    for (int i = 0; i < parts; ++i)
        folder += "/" + QString(98, QChar('a' + i % 26)) + "x";
    if (usable)
        QVERIFY(QDir().mkpath(folder));
    if (usable)
        WriteAll(folder + "/PIERRE.sco", eleves::Fiche("DUPONT", "Pierre", "CM2"));
    const QByteArray ini = "; famille\n[Installation]\nScores=" + folder.toUtf8() + "\n";
    WriteAll(Ini(), ini);
    ChercherDossier();
    QCOMPARE(DossierScores(), folder);
    QCOMPARE(ReadAll(Ini()), ini);
    QCOMPARE(DossierUtilisable(), usable);
    QCOMPARE(CheminTropLong(folder), !usable);
    TFicheEleve fiche;
    // With the path too long, this read must neither throw nor fill the record: the name stays
    // empty.
    LireFiche("PIERRE", fiche);
    QCOMPARE(fiche.Nom.Bytes(), usable ? QByteArray("DUPONT") : QByteArray());
    if (!usable) {
        QCOMPARE(TexteDossierInutilisable(), TexteCheminTropLong(folder));
        QVERIFY(TexteCheminTropLong(folder).startsWith(
            "Le chemin du dossier des scores est trop long pour le système ("));
        // Second half: the same folder is now asked for outright while /srv/notes is in use. The
        // refusal must leave both the folder in use and the settings file untouched.
        ResetScoresState();
        SetDossierScores("/srv/notes");
        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, ChangerDossier(folder));
        QCOMPARE(DossierScores(), QString("/srv/notes"));
        QCOMPARE(ReadAll(Ini()), ini);
    }
}

// Here preset is the folder in use and argument the one asked for; dossier and after are what
// memory and the settings file must hold once the change is made.
void TestScoreFolder::changerDossier_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("folder in use: nothing written") << kNone << "/a"
                                                    << "/a"
                                                    << "/a" << kNone;
    QTest::newRow("another folder") << kNone << "/a"
                                    << "/b"
                                    << "/b" << QByteArray("[Installation]\nScores=/b\n");
    QTest::newRow("final separator removed") << QByteArray("[Installation]\nScores=/a\n") << "/a"
                                             << "/b/"
                                             << "/b" << QByteArray("[Installation]\nScores=/b\n");
    // The argument is compared as written, so "/b/" differs from the "/b" in use. The folder ends
    // up the same, yet the file is written and /x becomes /b.
    QTest::newRow("the folder in use written with a separator")
        << QByteArray("[Installation]\nScores=/x\n") << "/b"
        << "/b/"
        << "/b" << QByteArray("[Installation]\nScores=/b\n");
    QTest::newRow("empty") << QByteArray("[Installation]\nScores=/a\n") << "/a"
                           << ""
                           << "" << QByteArray("[Installation]\nScores=\n");
    // The root loses its separator and is recorded as an empty value, unlike in a lookup, where a
    // "/" already in the file stays.
    QTest::newRow("root") << kNone << "/a"
                          << "/"
                          << "" << QByteArray("[Installation]\nScores=\n");
    // Only the bytes of the value change: the CRLF endings stay, and the last line still has no
    // line ending.
    QTest::newRow("rest of a CRLF file kept")
        << QByteArray(";x\r\n[Installation]\r\nDossier=/d\r\nScores=/a\r\n[Autre]\r\nZ=1") << "/a"
        << "/classe/CM2"
        << "/classe/CM2"
        << QByteArray(";x\r\n[Installation]\r\nDossier=/d\r\nScores=/classe/CM2\r\n[Autre]\r\nZ=1");
}

void TestScoreFolder::changerDossier() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, preset);
    QFETCH(QString, argument);
    QFETCH(QString, dossier);
    QFETCH(QByteArray, after);
    if (ini != kNone)
        WriteAll(Ini(), ini);
    SetDossierScores(preset);
    ChangerDossier(argument);
    QCOMPARE(DossierScores(), dossier);
    QCOMPARE(ReadAll(Ini()), after);
}

// The config home lies under a plain file: no one can write there. Setting
// another folder reports it; the lookup at start-up goes on with the folder
// it found, since the pupils' files need nothing from the settings.
void TestScoreFolder::unwritableSettingsRaise() {
    // No folder can be made under a regular file, even by root, so this failure does not depend on
    // who runs the tests.
    WriteAll(dir_->path() + "/plain", "x");
    qputenv("XDG_CONFIG_HOME", dir_->path().toUtf8() + "/plain/config");
    const QString expected = "Ne peut écrire dans " + dir_->path() + "/plain/config/rodazuve.ini";
    ResetScoresState();
    try {
        ChangerDossier("/b");
        QFAIL("no error");
    } catch (const platform::PlatformError& e) {
        QCOMPARE(e.Message(), expected);
    }
    ResetScoresState();
    ChercherDossier();
    // The data home is still writable, so the lookup falls back to it although recording the
    // choice failed.
    QCOMPARE(DossierScores(),
             QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")) + "/rodazuve/scores");
}

// A settings file that cannot be written does not stop the start-up: the
// folder it names is used, and the file stays as it was.
void TestScoreFolder::settingsThatCannotBeWritten_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dossier"); // "$FALLBACK" for the fallback folder
    QTest::newRow("read-only, already naming the folder") << "read-only"
                                                          << "/srv/notes";
    QTest::newRow("read-only, naming nothing") << "read-only, empty"
                                               << "$FALLBACK";
    QTest::newRow("a folder in its place") << "folder"
                                           << "$FALLBACK";
}

void TestScoreFolder::settingsThatCannotBeWritten() {
    QFETCH(QString, kind);
    QFETCH(QString, dossier);
    // Refused as the system refuses a read-only file to a user.
    struct ReadOnly : FileCalls {
        QString path;
        int Access(const char* p, int mode) override {
            // mode is a set of bits, so the write bit is tested alone. Reads of the settings file
            // and checks on other paths go to the real call.
            if ((mode & W_OK) && QFile::decodeName(p) == path) {
                errno = EACCES;
                return -1;
            }
            return FileCalls::Access(p, mode);
        }
    } calls;
    calls.path = Ini();
    QByteArray before;
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(Ini()));
    } else {
        before =
            kind == "read-only" ? "; famille\n[Installation]\nScores=/srv/notes\n" : "; famille\n";
        WriteAll(Ini(), before);
        // Mode bits do not stop root, nor a rename over the file, which needs rights on the folder
        // alone. The refusal from Access above therefore holds whoever runs the test.
        QVERIFY(QFile::setPermissions(Ini(), QFile::ReadOwner | QFile::ReadGroup));
    }
    // calls is a local object, so the previous calls must be back before this function returns. No
    // check stands between the two switches, since a failed one would return early; the error is
    // kept and compared afterwards.
    FileCalls* previous = SetFileCalls(&calls);
    QString error;
    try {
        ChercherDossier();
    } catch (const platform::PlatformError& e) {
        error = e.Message();
    }
    SetFileCalls(previous);
    QCOMPARE(error, QString());
    QCOMPARE(DossierScores(), QString(Expand(dossier.toUtf8())));
    if (kind == "folder")
        QVERIFY(QFileInfo(Ini()).isDir());
    else
        QCOMPARE(ReadAll(Ini()), before);
    // Hidden entries are listed too, so a temporary or lock file left beside the settings would
    // make this fail.
    QCOMPARE(QDir(dir_->path() + "/config")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"rodazuve.ini"});
}

QTEST_MAIN(TestScoreFolder)
#include "tst_scorefile_dossier.moc"
