/*
 * Checks how ini-style settings are read and rewritten, and which folders they are looked for in.
 * ProfileValue and ProfileWithValue work on bytes alone, so their rules are tables of content and
 * expected result. ReadProfileString and WriteProfileString are run on real files inside a
 * QTemporaryDir, where the tests also look at what lies beside the file, its inode, its owner and
 * its mode. The last tests change the XDG variables of the whole process, call the folder
 * functions, and put the variables back before comparing.
 */
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/profile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// A file that cannot be opened and an empty file both give empty bytes, so comparing the result
// with non-empty content also proves that the file exists.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QVERIFY and QCOMPARE macros return from this helper only: a failure is recorded, but the
// calling test goes on. WriteOnly truncates, so earlier content is gone, and the bytes are flushed
// when f is destroyed at the end.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestProfile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its table by name: readValue_data fills the rows that QFETCH takes
    // in readValue. Renaming one without the other leaves the test without its data.
    void readValue_data();
    void readValue();
    void writeValue_data();
    void writeValue();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void fileIsReplacedWhole();
    void temporariesLeftBehind_data();
    void temporariesLeftBehind();
    void unchangedValueLeavesTheFile();
    void ownerAndModeAreKept();
    void missingFileReadsEmpty();
    void unwritableFileRaises_data();
    void unwritableFileRaises();
    void xdgFolders_data();
    void xdgFolders();
    void fallbackScoresFolderIsCreated();
};

void TestProfile::readValue_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // A null string marks a key that is not found, as opposed to the "" of a key with an empty
    // value. QCOMPARE holds null and "" equal, so only the second check in readValue tells the two
    // apart.
    const QString none;
    QTest::newRow("empty file") << QByteArray() << none;
    QTest::newRow("plain") << QByteArray("[Installation]\nScores=/srv/notes\n") << "/srv/notes";
    QTest::newRow("no final line ending") << QByteArray("[Installation]\nScores=/a") << "/a";
    QTest::newRow("CRLF") << QByteArray("[Installation]\r\nScores=/a\r\n") << "/a";
    QTest::newRow("names in any case") << QByteArray("[INSTALLATION]\nsCoReS=/a\n") << "/a";
    // Blanks go from around the section name, the key and the value, but the one inside "/a b"
    // stays.
    QTest::newRow("blanks trimmed")
        << QByteArray("  [ Installation ]  \n\t Scores \t=  /a b \t\r\n") << "/a b";
    // A key that is present but empty counts as found: the default must not take its place.
    QTest::newRow("empty value") << QByteArray("[Installation]\nScores=\n") << "";
    // Only the first equals sign separates key from value.
    QTest::newRow("equals in the value") << QByteArray("[Installation]\nScores=a=b\n") << "a=b";
    QTest::newRow("other section")
        << QByteArray("[Autre]\nScores=/x\n[Installation]\nDossier=/d\n") << none;
    QTest::newRow("before any section") << QByteArray("Scores=/x\n[Installation]\n") << none;
    QTest::newRow("comment") << QByteArray("[Installation]\n;Scores=/x\n") << none;
    QTest::newRow("line without equals") << QByteArray("[Installation]\nScores\n") << none;
    QTest::newRow("first of two keys")
        << QByteArray("[Installation]\nScores=/1\nScores=/2\n") << "/1";
    // The search does not stop at the end of the first [Installation]: that one has only Dossier,
    // so Scores comes from the second, whose name is also in another letter case.
    QTest::newRow("section given twice")
        << QByteArray("[Installation]\nDossier=/d\n[Autre]\n[installation]\nScores=/2\n") << "/2";
    // A line that opens with a bracket starts a section even if the bracket is never closed.
    QTest::newRow("section without bracket") << QByteArray("[Installation\nScores=/a\n") << "/a";
    QTest::newRow("utf-8") << QByteArray("[Installation]\nScores=/home/\xC3\xA9l\xC3\xA8ve\n")
                           << "/home/élève";
    // The three bytes before the bracket must be skipped, or the first line would not be seen as a
    // section and its keys would be lost.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Installation]\r\nScores=/a\r\n") << "/a";
}

void TestProfile::readValue() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QCOMPARE(ProfileValue(content, "Installation", "Scores"), expected);
    // With a default given, a null expectation turns into "défaut" while an empty one stays "",
    // which proves that the default is used for a missing key only.
    QCOMPARE(ProfileValue(content, "Installation", "Scores", "défaut"),
             expected.isNull() ? QString("défaut") : expected);
}

void TestProfile::writeValue_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("new file") << QByteArray() << "/a" << QByteArray("[Installation]\nScores=/a\n");
    // Everything but the value itself must come back byte for byte, including the CRLF endings and
    // the last line, Y=2, which has no ending and gets none.
    QTest::newRow("replaced in place, CRLF and comments kept")
        << QByteArray("; réglages de la famille\r\n[Autre]\r\nX=1\r\n\r\n[Installation]\r\n"
                      "Dossier=C:\\ECOLE\r\nScores=/old\r\n; fin\r\n[Suite]\r\nY=2")
        << "/new"
        << QByteArray("; réglages de la famille\r\n[Autre]\r\nX=1\r\n\r\n[Installation]\r\n"
                      "Dossier=C:\\ECOLE\r\nScores=/new\r\n; fin\r\n[Suite]\r\nY=2");
    // The text up to the value is kept, with its indent, spelling and two blanks after the equals
    // sign; the blanks after the old value go with it.
    QTest::newRow("spelling and blanks of the key kept")
        << QByteArray("[installation]\n  scores =  /old  \n") << "/new"
        << QByteArray("[installation]\n  scores =  /new\n");
    // The line already has two blanks after the equals sign and the new value starts with two
    // more. Keeping both would give four, and the line would grow at each rewrite.
    QTest::newRow("blanks of the value do not pile up")
        << QByteArray("[Installation]\nScores=  /a\n") << "  /a"
        << QByteArray("[Installation]\nScores=  /a\n");
    QTest::newRow("empty value") << QByteArray("[Installation]\nScores=/old\n") << ""
                                 << QByteArray("[Installation]\nScores=\n");
    QTest::newRow("added at the end of its section, before the blank lines")
        << QByteArray("[Installation]\nDossier=/d\n\n[Autre]\nX=1\n") << "/a"
        << QByteArray("[Installation]\nDossier=/d\nScores=/a\n\n[Autre]\nX=1\n");
    // The new line takes the CRLF ending the file already uses, and goes before the next section
    // header so that it belongs to the right section.
    QTest::newRow("added to an empty section")
        << QByteArray("[Installation]\r\n[Autre]\r\n") << "/a"
        << QByteArray("[Installation]\r\nScores=/a\r\n[Autre]\r\n");
    // The last line must first be given an ending, or the new key would be glued to it as
    // "Dossier=/dScores=/a".
    QTest::newRow("added after a last line without ending")
        << QByteArray("[Installation]\r\nDossier=/d") << "/a"
        << QByteArray("[Installation]\r\nDossier=/d\r\nScores=/a\r\n");
    QTest::newRow("section added, file without final line ending")
        << QByteArray("[Autre]\nX=1") << "/a"
        << QByteArray("[Autre]\nX=1\n[Installation]\nScores=/a\n");
    QTest::newRow("section added to a CRLF file")
        << QByteArray("[Autre]\r\nX=1\r\n") << "/a"
        << QByteArray("[Autre]\r\nX=1\r\n[Installation]\r\nScores=/a\r\n");
    // The value is cut at its first line break, so "/a\n[Autre]\r\nX=2" is stored as "/a" and the
    // rest never reaches the file.
    QTest::newRow("a line break cannot add a key")
        << QByteArray("[Installation]\nScores=/old\n") << "/a\n[Autre]\r\nX=2"
        << QByteArray("[Installation]\nScores=/a\n");
    // When neither section has the key, it goes into the first one, at the end of that section's
    // lines.
    QTest::newRow("first of two sections")
        << QByteArray("[Installation]\nA=1\n[Autre]\n[Installation]\nB=2\n") << "/a"
        << QByteArray("[Installation]\nA=1\nScores=/a\n[Autre]\n[Installation]\nB=2\n");
    QTest::newRow("byte order mark kept, key replaced in its section")
        << QByteArray("\xEF\xBB\xBF[Installation]\nScores=/old\n") << "/a"
        << QByteArray("\xEF\xBB\xBF[Installation]\nScores=/a\n");
    QTest::newRow("byte order mark kept, key added to its section")
        << QByteArray("\xEF\xBB\xBF[installation]\nDossier=/d\n[Autre]\n") << "/a"
        << QByteArray("\xEF\xBB\xBF[installation]\nDossier=/d\nScores=/a\n[Autre]\n");
    // The key is replaced where ProfileValue finds it. Adding it to the first section instead
    // would leave two Scores lines in the file.
    QTest::newRow("key of the second section, where it is read")
        << QByteArray("[Installation]\nA=1\n[Installation]\nScores=/old\n") << "/a"
        << QByteArray("[Installation]\nA=1\n[Installation]\nScores=/a\n");
}

void TestProfile::writeValue() {
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(ProfileWithValue(content, "Installation", "Scores", value), expected);
}

// Odd content for which no exact output is laid down: whatever the layout chosen, the value must
// be found again by the reader.
void TestProfile::writtenValueReadsBack_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only a comment") << QByteArray(";x");
    QTest::newRow("lone CR") << QByteArray("[Installation]\rScores=1\r");
    QTest::newRow("key before sections") << QByteArray("Scores=1\n[Installation]");
    QTest::newRow("unclosed section") << QByteArray("[Installation");
}

void TestProfile::writtenValueReadsBack() {
    QFETCH(QByteArray, content);
    const QByteArray updated = ProfileWithValue(content, "Installation", "Scores", "/v");
    QCOMPARE(ProfileValue(updated, "Installation", "Scores"), QString("/v"));
    // Whole lines already there must stay at the front. For "Scores=1\n[Installation]" the part
    // compared is "Scores=1\n"; with no \n at all, lastIndexOf gives -1, the length is 0, and only
    // the read-back above counts.
    QVERIFY(updated.startsWith(content.left(content.lastIndexOf('\n') + 1)));
}

// The file is replaced through a temporary file: nothing of it is left
// beside the settings, and the folder is created when missing.
void TestProfile::fileIsReplacedWhole() {
    QTemporaryDir dir;
    // Neither "sub" nor "folder" exists yet, so the first write has two levels to create.
    const QString path = dir.path() + "/sub/folder/rodazuve.ini";
    WriteProfileString(path, "Installation", "Scores", "/a");
    QCOMPARE(ReadAll(path), QByteArray("[Installation]\nScores=/a\n"));
    // The second write must start from what the first one left, otherwise Scores would be gone in
    // the check that follows.
    WriteProfileString(path, "Installation", "Dossier", "/d");
    QCOMPARE(ReadProfileString(path, "installation", "SCORES"), QString("/a"));
    QCOMPARE(ReadProfileString(path, "Installation", "Dossier"), QString("/d"));
    // Only the lock of the settings files stays beside them.
    QCOMPARE(QDir(dir.path() + "/sub/folder").entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".rodazuve.ini.lock", "rodazuve.ini"}));
}

// A writer killed before its rename leaves its temporary file. The next
// rewrite removes ours once they are old enough that no writer can still be
// at work on them, and leaves every other file alone; and a temporary file
// that is there, whatever its age, never lends its bytes to the new
// settings (each rewrite writes a fresh one).
void TestProfile::temporariesLeftBehind_data() {
    QTest::addColumn<QString>("name"); // "$PID": this process's number
    QTest::addColumn<int>("age");      // seconds since its last change
    QTest::addColumn<bool>("removed");
    // This row and "a minute old" use the same name, so age alone decides: 3600 seconds is
    // removed, 60 is kept.
    QTest::newRow("ours, an hour old") << ".rodazuve.ini.4242.17.tmp" << 3600 << true;
    QTest::newRow("ours, of an older version") << ".rodazuve.ini.4242.tmp" << 3600 << true;
    QTest::newRow("ours, a minute old") << ".rodazuve.ini.4242.17.tmp" << 60 << false;
    QTest::newRow("ours, under this process's number") << ".rodazuve.ini.$PID.tmp" << 0 << false;
    // Starting with the settings file's name is not enough to be removed; the ending counts too.
    // The next row has the right ending but another file's name.
    QTest::newRow("another program's") << ".rodazuve.ini.swp" << 3600 << false;
    QTest::newRow("another file's") << ".autre.ini.4242.17.tmp" << 3600 << false;
    QTest::newRow("the lock") << ".rodazuve.ini.lock" << 3600 << false;
}

void TestProfile::temporariesLeftBehind() {
    QFETCH(QString, name);
    QFETCH(int, age);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString ini = dir.path() + "/rodazuve.ini";
    // The value differs from the "/b" written below. With the same value the file would be left
    // alone and no rewrite would take place.
    WriteAll(ini, "[Installation]\nScores=/a\n");
    // The process number is known only at run time, so the table holds a placeholder that is
    // filled in here.
    name.replace("$PID", QString::number(::getpid()));
    const QString left = dir.path() + "/" + name;
    // These bytes are longer than the 25 of the new settings. If the writer reused this file
    // without emptying it, the tail would show after "Scores=/b".
    WriteAll(left, "[Installation]\nScores=/a-long-value-that-a-reused-file-would-keep\n; "
                   "and its tail\n");
    QFile file(left);
    // QFile can set a file time only while the file is open. ReadWrite keeps the content, where
    // WriteOnly would empty it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                             QFileDevice::FileModificationTime));
    // Closed before the rewrite, so that nothing done through this handle can change the
    // modification time afterwards.
    file.close();
    WriteProfileString(ini, "Installation", "Scores", "/b");
    QCOMPARE(ReadAll(ini), QByteArray("[Installation]\nScores=/b\n"));
    QCOMPARE(QFileInfo::exists(left), !removed);
}

// Each start-up writes the scores folder back as it read it: the file is then
// left as it is, not replaced by a copy, and a change still replaces it.
void TestProfile::unchangedValueLeavesTheFile() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/rodazuve.ini";
    WriteAll(path, "; kept\r\n[Installation]\r\nScores=/a\r\n");
    // The inode tells a file left alone from an identical copy: a temporary file exists beside the
    // old one before the rename, so it must have another inode number.
    struct stat before {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &before), 0);
    WriteProfileString(path, "Installation", "Scores", "/a");
    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(ReadAll(path), QByteArray("; kept\r\n[Installation]\r\nScores=/a\r\n"));
    // The comment line and the CRLF endings must also survive the write that does replace the
    // file.
    WriteProfileString(path, "Installation", "Scores", "/b");
    QCOMPARE(ReadAll(path), QByteArray("; kept\r\n[Installation]\r\nScores=/b\r\n"));
}

// An administrator who changes the class's settings file leaves it to the
// account and group it belonged to, with its permissions: replaced by a file
// of his own, it would stay out of that account's reach.
void TestProfile::ownerAndModeAreKept() {
    if (::geteuid() != 0)
        QSKIP("only the superuser can give a file to another account");
    QTemporaryDir dir;
    const QString path = dir.path() + "/rodazuve.ini";
    const QByteArray name = QFile::encodeName(path);
    WriteAll(path, "[Installation]\nScores=/a\n");
    // The user and group numbers differ from each other, so mixing them up would show, and they
    // need not belong to real accounts since the superuser can set any number.
    QCOMPARE(::chown(name.constData(), 4321, 4322), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    WriteProfileString(path, "Installation", "Scores", "/b");
    // Checked before the owner and mode: had nothing been rewritten, these would be unchanged for
    // the wrong reason.
    QCOMPARE(ReadAll(path), QByteArray("[Installation]\nScores=/b\n"));
    struct stat after {};
    QCOMPARE(stat(name.constData(), &after), 0);
    QCOMPARE(int(after.st_uid), 4321);
    QCOMPARE(int(after.st_gid), 4322);
    // The mask drops the file type bits of st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    QCOMPARE(int(after.st_mode & 07777), 0640);
}

void TestProfile::missingFileReadsEmpty() {
    QTemporaryDir dir;
    QCOMPARE(ReadProfileString(dir.path() + "/none.ini", "Installation", "Scores"), QString());
    QCOMPARE(ReadProfileString(dir.path() + "/none.ini", "Installation", "Scores", "d"),
             QString("d"));
}

void TestProfile::unwritableFileRaises_data() {
    QTest::addColumn<QString>("kind");
    // A path that goes through a plain file cannot be created, and a file cannot be renamed over a
    // folder. Permissions play no part in either.
    QTest::newRow("folder is a file") << "folder is a file";
    QTest::newRow("file is a folder") << "file is a folder";
}

// Both cases fail for every user, root included.
void TestProfile::unwritableFileRaises() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path;
    if (kind == "folder is a file") {
        WriteAll(dir.path() + "/plain", "x");
        path = dir.path() + "/plain/rodazuve.ini";
    } else {
        path = dir.path() + "/rodazuve.ini";
        QVERIFY(QDir().mkpath(path));
    }
    try {
        WriteProfileString(path, "Installation", "Scores", "/a");
        // QFAIL records the failure and returns, so reaching this line fails the test without
        // passing through the handler below.
        QFAIL("no error");
    } catch (const PlatformError& e) {
        // The message must name the settings file asked for, not a temporary file or the parent
        // folder where the trouble arose.
        QCOMPARE(e.Message(), "Ne peut écrire dans " + path);
    }
}

void TestProfile::xdgFolders_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expectedConfig"); // under the test's home
    QTest::addColumn<QString>("expectedData");
    // The slash at the end of "/xdg/d/" is dropped, so that joining a file name to the folder does
    // not give two.
    QTest::newRow("set") << QByteArray("/xdg/c") << QByteArray("/xdg/d/") << "/xdg/c"
                         << "/xdg/d";
    QTest::newRow("unset") << QByteArray() << QByteArray() << "~/.config"
                           << "~/.local/share";
    // A relative path would depend on the current folder, so it counts as unset.
    QTest::newRow("relative ignored") << QByteArray("rel/c") << QByteArray("rel/d") << "~/.config"
                                      << "~/.local/share";
}

void TestProfile::xdgFolders() {
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, data);
    QFETCH(QString, expectedConfig);
    QFETCH(QString, expectedData);
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldData = qgetenv("XDG_DATA_HOME");
    // An empty value unsets the variable. The same helper thus makes the "unset" row and puts back
    // a variable that did not exist before.
    auto set = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("XDG_CONFIG_HOME", config);
    set("XDG_DATA_HOME", data);
    const QString home = QDir::homePath();
    expectedConfig.replace("~", home);
    expectedData.replace("~", home);
    // The results are stored first and compared only once the variables are restored: a failing
    // QCOMPARE returns at once and would leave the changed environment to the next tests.
    const QString gotConfig = ConfigHome(), gotData = DataHome(),
                  gotIni = SettingsFilePath("rodazuve.ini");
    set("XDG_CONFIG_HOME", oldConfig);
    set("XDG_DATA_HOME", oldData);
    QCOMPARE(gotConfig, expectedConfig);
    QCOMPARE(gotData, expectedData);
    QCOMPARE(gotIni, expectedConfig + "/rodazuve.ini");
}

void TestProfile::fallbackScoresFolderIsCreated() {
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // The "data" folder does not exist yet, so the call has to create it along with the two levels
    // below it.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8() + "/data");
    // Asking for the path is what creates the folder; no other call is made before isDir is
    // checked.
    const QString folder = FallbackScoresFolder();
    qputenv("XDG_DATA_HOME", old);
    QCOMPARE(folder, dir.path() + "/data/rodazuve/scores");
    QVERIFY(QFileInfo(folder).isDir());
}

// QTEST_MAIN supplies main. The class with Q_OBJECT is declared in a .cpp file, so its moc output
// has to be included here for the program to link.
QTEST_MAIN(TestProfile)
#include "tst_profile.moc"
