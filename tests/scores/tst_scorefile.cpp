/*
 * Checks the score files byte for byte: a header of 53 bytes for the pupil, lines of 22 bytes for
 * his results, the lookup of a file from a code, and the conversion of texts between two character
 * sets. Small builders make the expected bytes by hand, so a test writes a raw file, calls the
 * score routines and compares the file with bytes those routines had no part in. FakeCalls, put in
 * place by Installed, stands between the routines and the system to refuse, shorten or count
 * calls. Each data row starts with an empty folder and a reset state.
 */
#include "platform/errors.h"
#include "scores/journal.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace scores;

namespace {

// A stored string: length byte, text, then filler up to the capacity.
QByteArray Str(int capacity, const QByteArray& text, char filler = '\0', int lengthByte = -1) {
    QByteArray b;
    // The length can be given apart from the text, to make a record that lies about itself.
    // Normally it is the text's own: Str(8, "Lire1") is 05, the five letters and three fillers,
    // nine bytes in all.
    b.append(char(lengthByte < 0 ? text.size() : lengthByte));
    b.append(text.left(capacity));
    while (b.size() < capacity + 1)
        b.append(filler);
    return b;
}

// Low byte first, and through uint16_t so that a negative number gives its two's complement:
// 0x1234 becomes 34 12, and -2 becomes FE FF.
QByteArray Int16(int v) {
    return QByteArray(1, char(uint16_t(v) & 0xFF)) + QByteArray(1, char(uint16_t(v) >> 8));
}

// Capacities 20, 20 and 10, each with its length byte, take 21 + 21 + 11 = 53 bytes. The length
// bytes thus stand at offsets 0, 21 and 42, which several tests set to 0 directly.
QByteArray Fiche(const QByteArray& nom, const QByteArray& prenom = "Jean",
                 const QByteArray& classe = "CM2", char filler = '\0') {
    return Str(20, nom, filler) + Str(20, prenom, filler) + Str(10, classe, filler);
}

// 9 + 9 + 2 + 2 = 22 bytes, with no separator. Line number i, from 0, starts at offset 53 + 22 *
// i.
QByteArray Ligne(const QByteArray& theme, const QByteArray& programme, int essais, int score,
                 char filler = '\0') {
    return Str(8, theme, filler) + Str(8, programme, filler) + Int16(essais) + Int16(score);
}

// Theme and programme are the key of a search; the two numbers are only starting values, which let
// a test see whether a search replaced them. The texts are cut to 8 characters on assignment.
TLigneScore Cherchee(const QString& theme, const QString& programme, int essais = 0,
                     int score = 0) {
    TLigneScore l;
    l.Theme.AssignLatin1(theme);
    l.Programme.AssignLatin1(programme);
    l.NbEssais = int16_t(essais);
    l.Score = int16_t(score);
    return l;
}

// The marker tells a file that can't be opened from an empty one, which gives empty bytes.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QFile empties an existing file when it is opened for writing only, so this replaces the content.
// It doesn't pass through the FileCalls hooks.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Hidden names are included so that a temporary file left behind, whose name starts with a dot,
// makes the comparison fail.
QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The system calls of the score files, with hooks a test can set: each hook
// may act and give a result, or give nothing to let the real call run. The
// lock file beside a score file is opened through the hook (a refused open
// refuses it too) but its reads and writes are neither hooked nor counted:
// its own rules are tested apart.
class FakeCalls : public FileCalls {
public:
    std::function<std::optional<int>(const char*, int)> open;
    // The number of bytes asked for is all a read or write hook receives. What it returns takes
    // the place of the system's result; std::nullopt lets the real call run.
    std::function<std::optional<long>(unsigned long)> read;
    std::function<std::optional<long>(unsigned long)> write;
    std::function<std::optional<int>()> close;
    // Counts calls, whether a hook answers them or the system does, with those on the lock file
    // left out.
    int reads = 0;
    int writes = 0;
    QStringList opened;

    int Open(const char* path, int flags, int mode) override {
        // Recognised by name here, the only call that has one. The lock file is left out of
        // opened, but it still goes to the open hook.
        const bool verrou = QByteArrayView(path).contains(".lck");
        if (!verrou)
            opened.append(QFile::decodeName(path));
        if (open)
            if (auto r = open(path, flags))
                return *r;
        const int fd = FileCalls::Open(path, flags, mode);
        // Later calls have only the descriptor, so this is where the lock file's is remembered for
        // them.
        if (verrou && fd >= 0)
            verrous_.insert(fd);
        return fd;
    }
    long Read(int fd, char* buffer, unsigned long count) override {
        if (verrous_.contains(fd))
            return FileCalls::Read(fd, buffer, count);
        // Counted before the hook runs, so a hook that looks at reads sees the number of its own
        // call, 1 for the first. failedReadRaises depends on this.
        ++reads;
        if (read)
            if (auto r = read(count))
                return *r;
        return FileCalls::Read(fd, buffer, count);
    }
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        if (verrous_.contains(fd))
            return FileCalls::WriteAt(fd, buffer, count, offset);
        ++writes;
        // A positive result is a number of bytes to really write, so a short write leaves its part
        // in the file. Zero and negative results go back as they are, with nothing written.
        if (write)
            if (auto r = write(count))
                return *r > 0 ? FileCalls::WriteAt(fd, buffer, *r, offset) : *r;
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    int Close(int fd) override {
        // The descriptor is closed for real before the hook has its say, so a simulated failure
        // leaks nothing. It also leaves the set here, because the system may give the same number
        // to the next file opened.
        const int r = FileCalls::Close(fd);
        if (verrous_.remove(fd))
            return r;
        if (close)
            if (auto c = close())
                return *c;
        return r;
    }

private:
    QSet<int> verrous_;
};

// Puts the hooks in place for one scope and restores the former ones at its end, even when a
// failed check returns early. Declare it after the FakeCalls it points to, so that it is destroyed
// first.
class Installed {
public:
    explicit Installed(FileCalls* calls) : previous_(SetFileCalls(calls)) {}
    ~Installed() { SetFileCalls(previous_); }

private:
    FileCalls* previous_;
};

// Root opens a read-only file for writing all the same; a user does not.
// For root, the open is refused as the system would refuse it to a user.
std::optional<int> RefuseLikeAUser(const char* path, int flags) {
    // An ordinary user needs no help here, since the system refuses him by itself, and opens for
    // reading go through for root as well.
    if (geteuid() != 0 || (flags & O_ACCMODE) == O_RDONLY)
        return std::nullopt;
    struct stat st {};
    // Looks at the owner's write bit. A file that doesn't exist yet passes, so creating one is not
    // refused.
    if (::stat(path, &st) == 0 && !(st.st_mode & S_IWUSR)) {
        errno = EACCES;
        return -1;
    }
    return std::nullopt;
}

// Gives the text of the error, or an empty string when f ended normally. Other kinds of exception
// are not caught, so they can't pass for an expected error.
QString Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::PlatformError& e) {
        return e.Message();
    }
    return QString();
}

const QString kReadError = "Lecture au delà de la fin de fichier";
const QString kDiskFull = "Disque plein";

} // namespace

class TestScoreFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void recordsToTheByte();
    void assignmentsAreCut();
    void lireFiche_data();
    void lireFiche();
    void unknownPupilKeepsTheTextAreas();
    void shortHeaderRaises_data();
    void shortHeaderRaises();
    void headerlessFileIsRegisteredAgain_data();
    void headerlessFileIsRegisteredAgain();
    void lireLigne_data();
    void lireLigne();
    void lireLigneWithoutFile();
    void ecrireLigne_data();
    void ecrireLigne();
    void savingTwiceUpdatesInPlace();
    void pierreScoIsCutOnlyByLireFiche();
    void scoreInit_data();
    void scoreInit();
    void codesCannotLeaveTheFolder_data();
    void codesCannotLeaveTheFolder();
    void lookupFollowsTheFolder_data();
    void lookupFollowsTheFolder();
    void unopenableFiles_data();
    void unopenableFiles();
    void readOnlyFilesAreRead_data();
    void readOnlyFilesAreRead();
    void sharedFolderFilesOpenToTheGroup_data();
    void sharedFolderFilesOpenToTheGroup();
    void failedWritesRaise_data();
    void failedWritesRaise();
    void failedReadRaises();
    void readsAreBuffered();
    void rootFolderGivesSlashNames();
    void fichiersScores();
    void charsetConversion_data();
    void charsetConversion();
    void charsetOneWay();
    void namesRoundTripThroughTheFile();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString Path(const QString& name) const { return dir_->path() + "/" + name; }
};

// The folder is named after the reset, which would otherwise empty it again.
void TestScoreFile::init() {
    ResetScoresState();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SetDossierScores(dir_->path());
}

// The real calls come back first, whatever way the test ended; the folder goes last, once the
// state no longer names it.
void TestScoreFile::cleanup() {
    SetFileCalls(nullptr);
    ResetScoresState();
    dir_.reset();
}

// Covers both directions: a record filled field by field must give the stored bytes, and stored
// bytes must pass through a record unchanged.
void TestScoreFile::recordsToTheByte() {
    TFicheEleve fiche;
    fiche.Nom.Assign("DUPONT");
    // In the stored character set É is 0x90 and è is 0x8A, one byte each, so the length byte of
    // the first name is 5.
    fiche.Prenom.Assign(EnOem(u"Élève"));
    fiche.Classe.Assign("CM2");
    QCOMPARE(fiche.ToBytes(), Fiche("DUPONT", "\x90l\x8Ave", "CM2"));
    QCOMPARE(fiche.ToBytes().size(), 53);

    TLigneScore ligne = Cherchee("Lire1", "TAVODPR", 0x1234, -2);
    QCOMPARE(ligne.ToBytes(), Str(8, "Lire1") + Str(8, "TAVODPR") + QByteArray("\x34\x12\xFE\xFF"));
    QCOMPARE(ligne.ToBytes().size(), 22);

    // What follows a text is kept as read, so a record read and written
    // back is the same to the byte.
    const QByteArray storedFiche = Fiche("MARTIN", "Zoé", "CE1", '\xAA');
    // The filler 0xAA would show up at once if reading kept only the texts, or if writing cleared
    // what follows them.
    QCOMPARE(TFicheEleve::FromBytes(storedFiche).ToBytes(), storedFiche);
    // The two numbers are the ends of the 16-bit range, where a wrong sign or byte order can't go
    // unseen.
    const QByteArray storedLigne = Ligne("Placer3", "TAVODPR", 32767, -32768, '~');
    const TLigneScore read = TLigneScore::FromBytes(storedLigne);
    QCOMPARE(read.ToBytes(), storedLigne);
    QCOMPARE(read.NbEssais, int16_t(32767));
    QCOMPARE(read.Score, int16_t(-32768));
    QCOMPARE(read.Theme.Latin1(), QString("Placer3"));
}

void TestScoreFile::assignmentsAreCut() {
    TFicheEleve fiche;
    // 25 letters go into a field of 20 and stop at T; the class below goes from 12 characters to
    // the 10 of its field.
    fiche.Nom.Assign("ABCDEFGHIJKLMNOPQRSTUVWXY");
    fiche.Classe.Assign("CM2-GROUPE-B");
    QCOMPARE(fiche.Nom.Bytes(), QByteArray("ABCDEFGHIJKLMNOPQRST"));
    QCOMPARE(fiche.Classe.Bytes(), QByteArray("CM2-GROUPE"));
    QCOMPARE(ShortString<8>::FromLatin1(u"DroiteNum").Latin1(), QString("DroiteNu"));
    // Both names are "DroiteNu" once cut, hence equal: themes that differ only from the ninth
    // character share one line of scores. The check after it shows that letter case does count.
    QVERIFY(ShortString<8>::FromLatin1(u"DroiteNum") == ShortString<8>::FromLatin1(u"DroiteNuX"));
    QVERIFY(!(ShortString<8>::FromLatin1(u"droitenu") == ShortString<8>::FromLatin1(u"DroiteNu")));

    SetCodeEleve("ABCDEFGHIJ");
    QCOMPARE(CodeEleve(), QString("ABCDEFGH"));
    // Never half a character: one that takes two units goes whole.
    SetCodeEleve(QString::fromUtf8("abcdefg😀"));
    QCOMPARE(CodeEleve(), QString("abcdefg"));
    // Six letters and a character of two units fill the 8 exactly, so it stays and the x goes. In
    // the case before, seven letters leave room for one unit only, so the whole character is
    // dropped.
    SetCodeEleve(QString::fromUtf8("abcdef😀x"));
    QCOMPARE(CodeEleve(), QString::fromUtf8("abcdef😀"));
    // A folder is never cut: cut, it would name another one.
    SetDossierScores(QString(300, 'd'));
    QCOMPARE(DossierScores().size(), 300);
    ResetScoresState();
    QCOMPARE(DossierScores(), QString());
    QCOMPARE(CodeEleve(), QString());
}

// files: "name=surname" pairs, a name ending in "/" being a folder.
void TestScoreFile::lireFiche_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nom"); // empty: unknown pupil
    QTest::newRow("exact name") << QStringList{"PIERRE.sco=DUPONT"} << "PIERRE"
                                << "DUPONT";
    QTest::newRow("code in lower case") << QStringList{"PIERRE.sco=DUPONT"} << "pierre"
                                        << "DUPONT";
    QTest::newRow("name in mixed case") << QStringList{"Pierre.SCO=DUPONT"} << "PIERRE"
                                        << "DUPONT";
    // "PIERRE.SCO" becomes "PIERRE.S" when cut to 8, then "PIERRE" when cut at the dot.
    QTest::newRow("PIERRE.SCO cut at the dot") << QStringList{"PIERRE.sco=DUPONT"} << "PIERRE.SCO"
                                               << "DUPONT";
    QTest::newRow("cut to 8 first") << QStringList{"ABCDEFGH.sco=DUPONT"} << "ABCDEFGHI.x"
                                    << "DUPONT";
    // In sorted order PIERRE.SCO comes first, capitals being before small letters, so a lookup
    // that took the first match would read AUTRE. The exact name must be tried before the folder
    // is searched.
    QTest::newRow("exact name first")
        << QStringList{"PIERRE.SCO=AUTRE", "PIERRE.sco=EXACT"} << "PIERRE"
        << "EXACT";
    // There is no pierre.sco, so the next choice is the code in capitals with a small extension,
    // the form ScoreInit creates. Sorted order alone would again give AUTRE.
    QTest::newRow("the capital name new files get, before other cases")
        << QStringList{"PIERRE.SCO=AUTRE", "PIERRE.sco=MAJUSCULES"} << "pierre"
        << "MAJUSCULES";
    QTest::newRow("accented letters in another case")
        << QStringList{"Élodie.sco=MARTIN"} << QString::fromUtf8("éLODIE") << "MARTIN";
    // Neither the exact name nor the capital one exists here. Of the two others, Pierre.sco sorts
    // first because P comes before p, which makes the result the same from one run to the next.
    QTest::newRow("first match in sorted order")
        << QStringList{"pierre.SCO=SECOND", "Pierre.sco=PREMIER"} << "PIERRE"
        << "PREMIER";
    QTest::newRow("no file") << QStringList{"PAUL.sco=DUPONT"} << "PIERRE"
                             << "";
    // A name that matches but can't be read as a file counts as an unknown pupil and raises
    // nothing.
    QTest::newRow("a folder of that name") << QStringList{"PIERRE.sco/"} << "PIERRE"
                                           << "";
    QTest::newRow("a header of 53 bytes and lines") << QStringList{"LEA.sco=DURAND+lines"} << "LEA"
                                                    << "DURAND";
}

void TestScoreFile::lireFiche() {
    QFETCH(QStringList, files);
    QFETCH(QString, code);
    QFETCH(QString, nom);
    for (const QString& f : files) {
        if (f.endsWith('/')) {
            QVERIFY(QDir().mkpath(Path(f)));
            continue;
        }
        const QString name = f.section('=', 0, 0);
        QString surname = f.section('=', 1);
        QByteArray bytes;
        // The mark adds a line of results and a stray byte after the header. LireFiche must read
        // the 53 bytes and not mind what comes next.
        if (surname.endsWith("+lines")) {
            surname.chop(6);
            bytes = Ligne("Lire1", "TAVODPR", 1, 50) + "\x03";
        }
        WriteAll(Path(name), Fiche(surname.toLatin1()) + bytes);
    }
    TFicheEleve fiche;
    // A name left from before has to be replaced or emptied, so a lookup that does nothing can't
    // pass for an unknown pupil.
    fiche.Nom.Assign("AVANT");
    LireFiche(code, fiche);
    QCOMPARE(QString(fiche.Nom.Bytes()), nom);
    QCOMPARE(fiche.Prenom.IsEmpty(), nom.isEmpty());
    QCOMPARE(fiche.Classe.IsEmpty(), nom.isEmpty());
}

// The open fails: the three length bytes become 0 and nothing else changes.
void TestScoreFile::unknownPupilKeepsTheTextAreas() {
    TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("DUPONT", "Jean", "CM2", 'x'));
    QByteArray expected = fiche.ToBytes();
    // These are the length bytes of the three fields. The x fillers and the old letters stay, so a
    // record can look empty and still hold the former text.
    expected[0] = expected[21] = expected[42] = 0;
    LireFiche("NOBODY", fiche);
    QCOMPARE(fiche.ToBytes(), expected);
}

void TestScoreFile::shortHeaderRaises_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<int>("size");
    // Nothing, one byte, and one byte less than the 53 of a header: the ends of the range where a
    // header is incomplete.
    for (const char* routine : {"LireFiche", "LireLigne", "EcrireLigne"})
        for (int size : {0, 1, 52})
            QTest::addRow("%s, %d bytes", routine, size) << QString(routine) << size;
}

// Nothing is written and the records are left as they were. LireFiche
// reads a file without its whole header as no pupil at all (a registration
// that never finished): the names are empty, and he may register again.
void TestScoreFile::shortHeaderRaises() {
    QFETCH(QString, routine);
    QFETCH(int, size);
    const QByteArray bytes = Fiche("DUPONT").left(size);
    WriteAll(Path("PIERRE.sco"), bytes);
    TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("AVANT"));
    TLigneScore ligne = Cherchee("Lire1", "TAVODPR", 4, 40);
    const QString message = Message([&] {
        if (routine == "LireFiche")
            LireFiche("PIERRE", fiche);
        else if (routine == "LireLigne")
            LireLigne("PIERRE", ligne, fiche);
        else
            EcrireLigne("PIERRE", ligne);
    });
    // The same file gives two outcomes. LireFiche stays silent and empties the three lengths; the
    // two routines that work on lines raise the read error, and the record passed to LireLigne
    // keeps its content.
    if (routine == "LireFiche") {
        QCOMPARE(message, QString());
        QByteArray unknown = Fiche("AVANT");
        unknown[0] = unknown[21] = unknown[42] = 0;
        QCOMPARE(fiche.ToBytes(), unknown);
    } else {
        QCOMPARE(message, kReadError);
        QCOMPARE(fiche.ToBytes(), Fiche("AVANT"));
    }
    QCOMPARE(ReadAll(Path("PIERRE.sco")), bytes);
}

void TestScoreFile::headerlessFileIsRegisteredAgain_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("created");
    QTest::newRow("empty file") << "PIERRE.sco" << 0 << true;
    QTest::newRow("one byte") << "PIERRE.sco" << 1 << true;
    QTest::newRow("one byte short of a header") << "PIERRE.sco" << 52 << true;
    QTest::newRow("empty, in another case") << "pierre.SCO" << 0 << true;
    // Here the header is complete: 53 bytes exactly, then 53 and 7 bytes of a line of 22. From 53
    // on the pupil exists, and ScoreInit must return false.
    QTest::newRow("a whole header") << "PIERRE.sco" << 53 << false;
    QTest::newRow("a header and a torn line") << "PIERRE.sco" << 60 << false;
}

// The file keeps the name it had; a file with its header is never
// replaced.
void TestScoreFile::headerlessFileIsRegisteredAgain() {
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, created);
    // The full content is 75 bytes, a header and one line, cut to the size of the row.
    const QByteArray before = (Fiche("ANCIEN") + Ligne("Lire1", "TAVODPR", 3, 70)).left(size);
    WriteAll(Path(name), before);
    const TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("NOUVEAU"));
    QCOMPARE(ScoreInit("PIERRE", fiche), created);
    // One name only: a registration under PIERRE must take over pierre.SCO without adding
    // PIERRE.sco beside it, and leave no temporary file.
    QCOMPARE(Listing(dir_->path()), QStringList{name});
    QCOMPARE(ReadAll(Path(name)), created ? fiche.ToBytes() : before);
    TFicheEleve read;
    LireFiche("PIERRE", read);
    QCOMPARE(read.Nom.Bytes(), QByteArray(created ? "NOUVEAU" : "ANCIEN"));
}

// The lines follow a header of 53 bytes, and the programme asked for is TAVODPR in every row. When
// nothing matches, both numbers must become 0.
void TestScoreFile::lireLigne_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("essais");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("matched"); // index of the line copied, or -1
    const QByteArray other = Ligne("Lire2", "TAVODPR", 9, 90);
    QTest::newRow("exactly 53 bytes") << QByteArray() << "Lire1" << 0 << 0 << -1;
    QTest::newRow("second line") << other + Ligne("Lire1", "TAVODPR", 3, 70) << "Lire1" << 3 << 70
                                 << 1;
    QTest::newRow("first of two matching lines")
        << Ligne("Lire1", "TAVODPR", 1, 10) + Ligne("Lire1", "TAVODPR", 2, 20) << "Lire1" << 1 << 10
        << 0;
    QTest::newRow("letter case of the theme counts")
        << Ligne("droitenu", "TAVODPR", 5, 50) << "DroiteNu" << 0 << 0 << -1;
    // The first line's programme only begins with the one asked for, and the second differs by its
    // case. Both must be refused, so lengths and bytes are compared exactly.
    QTest::newRow("same theme, other programme")
        << Ligne("Lire1", "TAVODPRX", 5, 50) + Ligne("Lire1", "tavodpr", 5, 50) << "Lire1" << 0 << 0
        << -1;
    // The theme asked for is cut to "DroiteNu" in the key as it was in the file, so the two meet.
    QTest::newRow("nine-character theme matched by its first 8")
        << Ligne("DroiteNu", "TAVODPR", 6, 60) << "DroiteNum" << 6 << 60 << 0;
    QTest::newRow("bytes after the text ignored")
        << other + Ligne("Lire1", "TAVODPR", 7, 80, '\xFF') << "Lire1" << 7 << 80 << 1;
    // 21 of the 22 bytes are there, both names included, but the last byte of the score is not.
    // Such a line must not give a half-read number.
    QTest::newRow("torn trailing line never matches")
        << other + Ligne("Lire1", "TAVODPR", 7, 80).left(21) << "Lire1" << 0 << 0 << -1;
    // The letters are the right ones, but the length says 200 in a field of 8. The line can't
    // match, and nothing may be read past the field on the strength of that byte.
    QTest::newRow("length byte beyond its field")
        << Str(8, "Lire1", '\0', 200) + Str(8, "TAVODPR") + Int16(1) + Int16(2) << "Lire1" << 0 << 0
        << -1;
    QTest::newRow("negative numbers")
        << Ligne("Lire1", "TAVODPR", -1, -300) << "Lire1" << -1 << -300 << 0;
}

void TestScoreFile::lireLigne() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, theme);
    QFETCH(int, essais);
    QFETCH(int, score);
    QFETCH(int, matched);
    const QByteArray header = Fiche("DUPONT", "Jean", "CM2", '#');
    WriteAll(Path("PIERRE.sco"), header + lines);
    // Starts from 12 and 34 so that the zeros expected on a failed search have to be written by
    // LireLigne.
    TLigneScore ligne = Cherchee(theme, "TAVODPR", 12, 34);
    const TLigneScore asked = ligne;
    TFicheEleve fiche;
    LireLigne("PIERRE", ligne, fiche);
    QCOMPARE(fiche.ToBytes(), header);
    QCOMPARE(int(ligne.NbEssais), essais);
    QCOMPARE(int(ligne.Score), score);
    // A match copies the whole stored line, with the bytes after its texts, as the row filled with
    // 0xFF shows. Without one, theme and programme keep what was asked.
    if (matched >= 0)
        QCOMPARE(ligne.ToBytes(), lines.mid(22 * matched, 22));
    else
        QVERIFY(ligne.Theme == asked.Theme && ligne.Programme == asked.Programme);
    QCOMPARE(ReadAll(Path("PIERRE.sco")), header + lines);
}

// Unlike LireFiche, LireLigne leaves the pupil's record alone when there is no file. The two
// numbers still go to 0, so a first attempt starts from nothing.
void TestScoreFile::lireLigneWithoutFile() {
    TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("AVANT"));
    TLigneScore ligne = Cherchee("Lire1", "TAVODPR", 5, 50);
    LireLigne("PIERRE", ligne, fiche);
    QCOMPARE(fiche.ToBytes(), Fiche("AVANT"));
    QCOMPARE(ligne.ToBytes(), Ligne("Lire1", "TAVODPR", 0, 0));
}

void TestScoreFile::ecrireLigne_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray a = Ligne("Lire1", "TAVODPR", 1, 10);
    const QByteArray b = Ligne("Lire2", "AUTRE", 2, 20);
    // The fillers differ between the old line and the new, so the comparison shows that all 22
    // bytes are replaced and not just the two numbers.
    const QByteArray old = Ligne("Placer3", "TAVODPR", 4, 40, '?');
    const QByteArray neu = Ligne("Placer3", "TAVODPR", 5, 90);
    QTest::newRow("first line at offset 53") << QByteArray() << neu;
    QTest::newRow("appended after the others") << a + b << a + b + neu;
    QTest::newRow("updated in place") << a + old + b << a + neu + b;
    // Only the first of two equal pairs changes, the one LireLigne finds as well, so what is saved
    // is what the next search reads.
    QTest::newRow("only the first matching line") << old + a + old << neu + a + old;
    // Torn bytes of a line another program did not finish: a line written
    // after them would never be found again, so the new line takes their
    // place.
    QTest::newRow("over torn trailing bytes") << a + QByteArray("\x05Lire") << a + neu;
    // The torn bytes hold the very pair being saved, yet they are no line to update. The new one
    // starts at 53 + 22 = 75, where they began, and covers them.
    QTest::newRow("over torn bytes of the same pair") << a + old.left(21) << a + neu;
    // 45 bytes after the header are two whole lines and one byte, so the write goes to offset 53 +
    // 44 = 97 and not to the end of the file.
    QTest::newRow("over one torn byte") << a + b + QByteArray("\x07") << a + b + neu;
    QTest::newRow("letter case of the programme counts")
        << Ligne("Placer3", "tavodpr", 4, 40) << Ligne("Placer3", "tavodpr", 4, 40) + neu;
}

void TestScoreFile::ecrireLigne() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QByteArray header = Fiche("DUPONT");
    WriteAll(Path("PIERRE.sco"), header + before);
    // The code in small letters must reach PIERRE.sco. The lookup that ignores case serves writing
    // as well as reading.
    QVERIFY(EcrireLigne("pierre", Cherchee("Placer3", "TAVODPR", 5, 90)));
    QCOMPARE(ReadAll(Path("PIERRE.sco")), header + after);
}

// The save of Enregistrer, twice: one line, counted twice, holding the
// last score even when it is lower.
void TestScoreFile::savingTwiceUpdatesInPlace() {
    TFicheEleve fiche;
    fiche.Nom.Assign("DUPONT");
    fiche.Prenom.Assign("Jean");
    QVERIFY(ScoreInit("PIERRE", fiche));
    for (int note : {80, 30}) {
        // A reference to the shared record, which must get its theme and programme before
        // LireLigne, since they are the key. First turn: nothing found, 0 becomes 1, a line is
        // added. Second turn: 1 is found and becomes 2 in the same place, with score 30.
        TLigneScore& ligne = LigneScore();
        ligne.Theme.AssignLatin1(u"DroiteNum");
        ligne.Programme.AssignLatin1(u"TAVODPR");
        LireLigne("PIERRE", ligne, FicheEleve());
        ligne.NbEssais = int16_t(ligne.NbEssais + 1);
        ligne.Score = int16_t(note);
        QVERIFY(EcrireLigne("PIERRE", ligne));
    }
    QCOMPARE(ReadAll(Path("PIERRE.sco")), fiche.ToBytes() + Ligne("DroiteNu", "TAVODPR", 2, 30));
}

// LireFiche cuts its code at the dot and finds the pupil. LireLigne and EcrireLigne don't, so the
// same text names no file for them: zeros from the one, false from the other.
void TestScoreFile::pierreScoIsCutOnlyByLireFiche() {
    const QByteArray bytes = Fiche("DUPONT") + Ligne("Lire1", "TAVODPR", 1, 10);
    WriteAll(Path("PIERRE.sco"), bytes);
    TFicheEleve fiche;
    LireFiche("PIERRE.SCO", fiche);
    QCOMPARE(fiche.Nom.Bytes(), QByteArray("DUPONT"));

    TFicheEleve other = TFicheEleve::FromBytes(Fiche("AVANT"));
    TLigneScore ligne = Cherchee("Lire1", "TAVODPR");
    LireLigne("PIERRE.SCO", ligne, other);
    QCOMPARE(other.Nom.Bytes(), QByteArray("AVANT"));
    QCOMPARE(int(ligne.NbEssais), 0);
    QVERIFY(!EcrireLigne("PIERRE.SCO", ligne));
    QCOMPARE(ReadAll(Path("PIERRE.sco")), bytes);

    // "PIERRE.S" is no code a pupil can type: no file is made for it.
    QVERIFY(!ScoreInit("PIERRE.SCO", fiche));
    QCOMPARE(Listing(dir_->path()), (QStringList{"PIERRE.sco"}));
}

void TestScoreFile::scoreInit_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QStringList>("listing");
    QTest::newRow("new file, code in upper case")
        << QStringList() << "pierre" << true << QStringList{"PIERRE.sco"};
    QTest::newRow("code cut to 8")
        << QStringList() << "abcdefghij" << true << QStringList{"ABCDEFGH.sco"};
    // ScoreInit answers false and the old bytes are checked afterwards, so registering under a
    // code in use costs that pupil nothing.
    QTest::newRow("existing file is never emptied")
        << QStringList{"PIERRE.sco"} << "PIERRE" << false << QStringList{"PIERRE.sco"};
    QTest::newRow("existing file in another case")
        << QStringList{"pierre.SCO"} << "Pierre" << false << QStringList{"pierre.SCO"};
    QTest::newRow("another pupil's file")
        << QStringList{"PAUL.sco"} << "PIERRE" << true << QStringList{"PAUL.sco", "PIERRE.sco"};
    QTest::newRow("digits and mixed case")
        << QStringList() << "Cm2b7" << true << QStringList{"CM2B7.sco"};
    // Only what the code dialog lets a pupil type makes a file.
    QTest::newRow("accented letters") << QStringList() << "élève" << false << QStringList();
    // In capitals ß becomes SS and the dotless ı becomes a plain I, so a check made after the
    // change of case would see ordinary letters and let "kıl" reach the file KIL.sco.
    QTest::newRow("ß") << QStringList() << "straße" << false << QStringList();
    QTest::newRow("dotless i") << QStringList() << "kıl" << false << QStringList();
    QTest::newRow("blank inside") << QStringList() << "AB CD" << false << QStringList();
    QTest::newRow("punctuation") << QStringList() << "A-B" << false << QStringList();
    QTest::newRow("empty") << QStringList() << "" << false << QStringList();
    // Cut at 8 units, the emoji would lose half of itself and the file made
    // could never be found again: it goes whole.
    QTest::newRow("two-unit character at the cut")
        << QStringList() << QString::fromUtf8("abcdefg😀") << true << QStringList{"ABCDEFG.sco"};
}

void TestScoreFile::scoreInit() {
    QFETCH(QStringList, existing);
    QFETCH(QString, code);
    QFETCH(bool, created);
    QFETCH(QStringList, listing);
    // Existing files hold a line of results besides their header, so a file merely given a new
    // header would be noticed too.
    const QByteArray old = Fiche("ANCIEN") + Ligne("Lire1", "TAVODPR", 3, 70);
    for (const QString& name : existing)
        WriteAll(Path(name), old);
    // The z filler shows that the whole record of 53 bytes goes to the file, with what follows
    // each text.
    TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("NOUVEAU", "Zo\x82", "CP", 'z'));
    QCOMPARE(ScoreInit(code, fiche), created);
    QCOMPARE(Listing(dir_->path()), listing);
    for (const QString& name : existing)
        QCOMPARE(ReadAll(Path(name)), old);
    if (created) {
        // The file is looked for with the code cut by CouperCode, because ScoreInit made its name
        // from the cut code and not from what was typed.
        QCOMPARE(ReadAll(TrouverFichierScore(CouperCode(code))), fiche.ToBytes());
        TFicheEleve read;
        LireFiche(code, read);
        QCOMPARE(read.ToBytes(), fiche.ToBytes());
        // Now that the file has its header, a second registration must be refused.
        QVERIFY(!ScoreInit(code, fiche));
    }
}

// The scores folder is dir/scores; outside it stand OUT.sco and the file a
// code with a separator would name.
void TestScoreFile::codesCannotLeaveTheFolder_data() {
    QTest::addColumn<QString>("code");
    for (const char* code : {"../OUT", "../../OUT", "sub/X", "/tmp/X", "a\\b", "..", "."})
        QTest::newRow(code) << QString(code);
    // The length is given because the text would otherwise end at the NUL. System calls stop there
    // as well, so the name checked and the name opened would not be the same.
    QTest::newRow("NUL") << QString::fromUtf16(u"OUT\0X", 5);
}

void TestScoreFile::codesCannotLeaveTheFolder() {
    QFETCH(QString, code);
    const QString scores = Path("scores");
    // The subfolder and the files written below give most of these codes something real to hit, so
    // a refusal must come from the code itself and not from a missing file.
    QVERIFY(QDir().mkpath(scores + "/sub"));
    SetDossierScores(scores);
    const QByteArray outside = Fiche("DEHORS") + Ligne("Lire1", "TAVODPR", 1, 10);
    WriteAll(Path("OUT.sco"), outside);
    WriteAll(scores + "/sub/X.sco", outside);
    // A backslash is an ordinary character in a file name on Linux, so this file does exist in the
    // folder, and the code is still refused.
    WriteAll(scores + "/a\\b.sco", outside);
    WriteAll(scores + "/OUT.sco", outside);
    // The three folders are listed before and after, which would show a file created, removed or
    // renamed in any of them.
    const QStringList before = Listing(dir_->path()) + Listing(scores) + Listing(scores + "/sub");

    TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("AVANT"));
    if (!code.contains('.')) { // LireFiche cuts "../OUT" to "" itself
        LireFiche(code, fiche);
        QVERIFY(fiche.Nom.IsEmpty());
    }
    fiche = TFicheEleve::FromBytes(Fiche("AVANT"));
    TLigneScore ligne = Cherchee("Lire1", "TAVODPR", 5, 5);
    LireLigne(code, ligne, fiche);
    QCOMPARE(fiche.Nom.Bytes(), QByteArray("AVANT"));
    QCOMPARE(int(ligne.NbEssais), 0);
    QVERIFY(!EcrireLigne(code, Cherchee("Lire1", "TAVODPR", 9, 99)));
    QVERIFY(!ScoreInit(code, fiche));
    QVERIFY(TrouverFichierScore(code).isEmpty());

    QCOMPARE(Listing(dir_->path()) + Listing(scores) + Listing(scores + "/sub"), before);
    for (const QString& p :
         {Path("OUT.sco"), scores + "/sub/X.sco", scores + "/a\\b.sco", scores + "/OUT.sco"})
        QCOMPARE(ReadAll(p), outside);
}

// The names of a folder that has not changed for a while are read once for
// the lookups in another letter case; a change made afterwards, by hand or
// by another program of the family, must still be seen by the next lookup.
void TestScoreFile::lookupFollowsTheFolder_data() {
    QTest::addColumn<QString>("change"); // "+name", "-name" or "name>new name"
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("found"); // empty: none
    QTest::newRow("nothing changed") << "" << "paul" << "Paul.sco";
    QTest::newRow("a file made in another case") << "+Marie.sco" << "marie" << "Marie.sco";
    QTest::newRow("a file removed") << "-Paul.sco" << "paul" << "";
    QTest::newRow("a file renamed in another case") << "Paul.sco>pAUL.sco" << "paul" << "pAUL.sco";
    QTest::newRow("an earlier name in sorted order")
        << "+PAul.sco" << "paul" << "PAul.sco";
    // cp -p and rsync -t put the folder's times back as they were: only its
    // change time, which no program can set, still tells.
    QTest::newRow("a file made, the times set back")
        << "+Marie.sco<" << "marie" << "Marie.sco";
    QTest::newRow("a file renamed, the times set back")
        << "Paul.sco>pAUL.sco<" << "paul" << "pAUL.sco";
    QTest::newRow("a file removed, the times set back") << "-Paul.sco<" << "paul" << "";
}

void TestScoreFile::lookupFollowsTheFolder() {
    QFETCH(QString, change);
    QFETCH(QString, code);
    QFETCH(QString, found);
    WriteAll(Path("Paul.sco"), Fiche("DURAND"));
    WriteAll(Path("Pierre.sco"), Fiche("DUPONT"));
    // One hour back, the folder counts as unchanged for a while, so its names may be kept after
    // the first lookup. With a fresh folder the rows could pass without testing the kept names.
    const auto past = std::time(nullptr) - 3600;
    const timespec times[2] = {{past, 0}, {past, 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(dir_->path()).constData(), times, 0), 0);
    // This lookup has to come before the change: it asks in another letter case, which needs the
    // folder's names, and leaves them to be found outdated.
    QCOMPARE(TrouverFichierScore("pierre"), Path("Pierre.sco"));

    const bool setBack = change.endsWith('<'); // the folder's times put back afterwards
    // The mark is removed first, or it would end up in the name of the file to create, delete or
    // rename.
    if (setBack)
        change.chop(1);
    if (change.startsWith('+'))
        WriteAll(Path(change.mid(1)), Fiche("NOUVEAU"));
    else if (change.startsWith('-'))
        QVERIFY(QFile::remove(Path(change.mid(1))));
    else if (change.contains('>'))
        QVERIFY(QFile::rename(Path(change.section('>', 0, 0)), Path(change.section('>', 1))));
    if (setBack)
        QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(dir_->path()).constData(), times, 0), 0);
    QCOMPARE(TrouverFichierScore(code), found.isEmpty() ? QString() : Path(found));
}

// Every routine stays quiet: unknown pupil, 0 and 0, nothing written, no
// file created.
void TestScoreFile::unopenableFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << "missing folder";
    QTest::newRow("unreadable folder") << "unreadable folder";
}

void TestScoreFile::unopenableFiles() {
    QFETCH(QString, kind);
    const QByteArray bytes = Fiche("DUPONT") + Ligne("Lire1", "TAVODPR", 3, 70);
    FakeCalls calls;
    Installed installed(&calls);
    if (kind == "missing folder") {
        SetDossierScores(Path("none"));
    } else {
        // Permissions don't stop root from reading a folder, so this row could not fail as it
        // should.
        if (geteuid() == 0)
            QSKIP("root reads every folder; the read-only file covers a refused open");
        QVERIFY(QDir().mkpath(Path("locked")));
        WriteAll(Path("locked/PIERRE.sco"), bytes);
        // With no permission at all the folder can be neither listed nor entered, so its file
        // can't even be seen.
        QVERIFY(QFile::setPermissions(Path("locked"), QFileDevice::Permissions()));
        SetDossierScores(Path("locked"));
    }
    TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("AVANT"));
    LireFiche("PIERRE", fiche);
    QVERIFY(fiche.Nom.IsEmpty() && fiche.Prenom.IsEmpty() && fiche.Classe.IsEmpty());
    fiche = TFicheEleve::FromBytes(Fiche("AVANT"));
    TLigneScore ligne = Cherchee("Lire1", "TAVODPR", 5, 50);
    LireLigne("PIERRE", ligne, fiche);
    QCOMPARE(fiche.ToBytes(), Fiche("AVANT"));
    QCOMPARE(ligne.ToBytes(), Ligne("Lire1", "TAVODPR", 0, 0));
    QVERIFY(!EcrireLigne("PIERRE", Cherchee("Lire1", "TAVODPR", 4, 80)));
    QVERIFY(!ScoreInit("PIERRE", fiche));
    QVERIFY(!ScoreInit("PAUL", fiche)); // a folder where no file can be created
    // The refusals must come before any write: not one is attempted on a score file, the lock
    // file's own not being counted.
    QCOMPARE(calls.writes, 0);
    if (kind == "unreadable folder") {
        // The rights are given back before the file is compared, and so that the temporary folder
        // can be emptied at the end.
        QFile::setPermissions(Path("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ReadAll(Path("locked/PIERRE.sco")), bytes);
    } else {
        QVERIFY(!QFileInfo::exists(Path("none")));
    }
}

// A read-only file, or a file in a read-only folder, still names its pupil
// and shows his score; only the writes are refused, and quietly.
void TestScoreFile::readOnlyFilesAreRead_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void TestScoreFile::readOnlyFilesAreRead() {
    QFETCH(bool, readOnlyFolder);
    const QByteArray bytes = Fiche("DUPONT") + Ligne("Lire1", "TAVODPR", 3, 70);
    WriteAll(Path("PIERRE.sco"), bytes);
    FakeCalls calls;
    Installed installed(&calls);
    if (readOnlyFolder) {
        // As the system refuses a user a file in a folder he may not write.
        const QString folder = dir_->path();
        // Refuses opens that ask for writing below the folder and lets the others through. The
        // folder's name is captured by copy, because the hook is called after this block has
        // ended.
        calls.open = [folder](const char* path, int flags) -> std::optional<int> {
            if ((flags & O_ACCMODE) == O_RDONLY || !QFile::decodeName(path).startsWith(folder))
                return std::nullopt;
            errno = EACCES;
            return -1;
        };
    } else {
        // The system refuses an ordinary user because of this mode; RefuseLikeAUser makes the same
        // answer for root, so the row means the same for both.
        QVERIFY(QFile::setPermissions(Path("PIERRE.sco"), QFile::ReadOwner | QFile::ReadGroup));
        calls.open = RefuseLikeAUser;
    }
    TFicheEleve fiche;
    LireFiche("PIERRE", fiche);
    QCOMPARE(fiche.ToBytes(), Fiche("DUPONT"));
    TLigneScore ligne = Cherchee("Lire1", "TAVODPR");
    TFicheEleve other;
    LireLigne("PIERRE", ligne, other);
    QCOMPARE(other.ToBytes(), Fiche("DUPONT"));
    QCOMPARE(ligne.ToBytes(), Ligne("Lire1", "TAVODPR", 3, 70));
    // Returns false and raises nothing. Compare failedWritesRaise, where the open succeeds and the
    // failure of the write is an error.
    QVERIFY(!EcrireLigne("PIERRE", Cherchee("Lire1", "TAVODPR", 4, 80)));
    QVERIFY(!ScoreInit("PIERRE", fiche));
    QCOMPARE(calls.writes, 0);
    QCOMPARE(ReadAll(Path("PIERRE.sco")), bytes);
}

// A write that moves fewer bytes than asked, or fails, is the "Disque
// plein" error; a failed registration leaves no torn file behind.
// With umask 022 another account of the class could not update a new file:
// in a folder whose files take its group, the group may read and write.
void TestScoreFile::sharedFolderFilesOpenToTheGroup_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("fileMode");
    // The umask would leave 0644; the group's write right is added because the folder carries the
    // setgid bit, which passes its group on to new files.
    QTest::newRow("setgid folder, umask 022") << 02775 << 022 << 0664;
    // The umask closes the file to everyone else. Only the group's rights are given back: 0660,
    // with nothing for others.
    QTest::newRow("setgid folder, umask 077") << 02770 << 077 << 0660;
    // Without the setgid bit the umask decides alone: 0666 less 022 is 0644, and less 077 it is
    // 0600.
    QTest::newRow("plain folder, umask 022") << 0755 << 022 << 0644;
    QTest::newRow("plain folder, umask 077") << 0700 << 077 << 0600;
}

void TestScoreFile::sharedFolderFilesOpenToTheGroup() {
    QFETCH(int, folderMode);
    QFETCH(int, umask);
    QFETCH(int, fileMode);
    const QString folder = Path("classe");
    QVERIFY(QDir().mkpath(folder));
    // Set with chmod because the mode of a folder being created is filtered by the umask, while
    // chmod applies it as given.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    SetDossierScores(folder);
    // The umask belongs to the whole process. Results are kept in variables and checked after it
    // is restored, since a failed check would return at once and leave it changed for the tests
    // that follow.
    const mode_t previous = ::umask(mode_t(umask));
    const bool created = ScoreInit("PIERRE", TFicheEleve::FromBytes(Fiche("DUPONT")));
    // The answer journal beside it, made at the pupil's first answer.
    const bool journal = AjouterAuJournal("PIERRE", LigneJournal{}) == AjoutJournal::Ecrit;
    ::umask(previous);
    QVERIFY(created);
    QVERIFY(journal);
    for (const char* name : {"/PIERRE.sco", "/PIERRE.jrn"}) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder + name).constData(), &st), 0);
        // The mask drops the bits that tell the kind of file and keeps the permissions with the
        // special bits, so a stray setgid on the file would show.
        QCOMPARE(int(st.st_mode & 07777), fileMode);
    }
}

void TestScoreFile::failedWritesRaise_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("failure");
    for (const char* routine : {"EcrireLigne", "ScoreInit"})
        for (const char* failure : {"short write", "no space", "failed close"})
            QTest::addRow("%s, %s", routine, failure) << QString(routine) << QString(failure);
}

void TestScoreFile::failedWritesRaise() {
    QFETCH(QString, routine);
    QFETCH(QString, failure);
    const QByteArray bytes = Fiche("DUPONT") + Ligne("Lire1", "TAVODPR", 3, 70);
    // EcrireLigne works on this file; ScoreInit gets another code, PAUL, so that it does have a
    // file to create.
    WriteAll(Path("PIERRE.sco"), bytes);
    FakeCalls calls;
    bool wrote = false;
    if (failure == "short write") {
        // The first write moves half of what is asked, 11 bytes of a line or 26 of a header, and
        // the next one moves none. A caller that tries again must give up on 0 instead of looping.
        calls.write = [&](unsigned long count) -> std::optional<long> {
            if (wrote)
                return 0;
            wrote = true;
            return long(count / 2);
        };
    } else if (failure == "no space") {
        calls.write = [](unsigned long) -> std::optional<long> {
            errno = ENOSPC;
            return -1;
        };
    } else {
        // This hook only notes that something was written and lets the write run.
        calls.write = [&](unsigned long) -> std::optional<long> {
            wrote = true;
            return std::nullopt;
        };
        calls.close = [&]() -> std::optional<int> {
            // Closing fails only once something has been written. A close after mere reading has
            // nothing to lose, and a failure there would hide the case meant here: a quota error
            // reported at the very end.
            if (!wrote)
                return std::nullopt;
            errno = EDQUOT;
            return -1;
        };
    }
    Installed installed(&calls);
    TFicheEleve fiche = TFicheEleve::FromBytes(Fiche("NOUVEAU"));
    const QString message = Message([&] {
        if (routine == "EcrireLigne")
            EcrireLigne("PIERRE", Cherchee("Lire2", "TAVODPR", 1, 100));
        else
            ScoreInit("PAUL", fiche);
    });
    QCOMPARE(message, kDiskFull);
    // The new pupil must leave no file, neither PAUL.sco nor the temporary one; the listing would
    // show both.
    if (routine == "ScoreInit")
        QCOMPARE(Listing(dir_->path()), QStringList{"PIERRE.sco"});
}

void TestScoreFile::failedReadRaises() {
    WriteAll(Path("PIERRE.sco"), Fiche("DUPONT") + Ligne("Lire1", "TAVODPR", 3, 70));
    FakeCalls calls;
    calls.read = [&](unsigned long) -> std::optional<long> {
        // The first read runs normally. From the second on the reads fail, and the expected error
        // is the same as for a file that ends too soon.
        if (calls.reads == 1)
            return std::nullopt;
        errno = EINVAL;
        return -1;
    };
    Installed installed(&calls);
    // The header comes in the first read; the failure is the second.
    TFicheEleve fiche;
    // The file holds Lire1 only. Asking for Lire2 keeps the search from ending on the first line,
    // so it has to read again and meets the failure.
    TLigneScore ligne = Cherchee("Lire2", "TAVODPR");
    QCOMPARE(Message([&] { LireLigne("PIERRE", ligne, fiche); }), kReadError);
}

// The reads of a search, and the writes of a save, take few system calls
// however many lines the file holds.
void TestScoreFile::readsAreBuffered() {
    // 400 lines make 53 + 400 * 22 = 8853 bytes. The one sought is the last, so the whole file is
    // gone through, and one read per line would exceed the limit of 4 a hundred times over.
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += Ligne("T" + QByteArray::number(i), "TAVODPR", i, i % 101);
    WriteAll(Path("PIERRE.sco"), Fiche("DUPONT") + lines);
    FakeCalls calls;
    Installed installed(&calls);
    TFicheEleve fiche;
    TLigneScore ligne = Cherchee("T399", "TAVODPR");
    LireLigne("PIERRE", ligne, fiche);
    QCOMPARE(int(ligne.NbEssais), 399);
    QVERIFY2(calls.reads <= 4, qPrintable(QString::number(calls.reads)));
    calls.reads = 0;
    // The pair is new, so the save too has to search to the end before it appends. One write in
    // all: the search before it made none.
    QVERIFY(EcrireLigne("PIERRE", Cherchee("Nouveau", "TAVODPR", 1, 1)));
    QVERIFY2(calls.reads <= 5, qPrintable(QString::number(calls.reads)));
    QCOMPARE(calls.writes, 1);
    QCOMPARE(ReadAll(Path("PIERRE.sco")).size(), 53 + 401 * 22);
}

// A scores folder at the root is "", and names still read "/CODE.sco".
void TestScoreFile::rootFolderGivesSlashNames() {
    SetDossierScores("");
    FakeCalls calls;
    // Every open is refused, so the test leaves nothing at the root of the disk even when root
    // runs it. What matters is the name asked for, which FakeCalls notes before it calls the hook.
    calls.open = [](const char*, int) -> std::optional<int> {
        errno = EACCES;
        return -1;
    };
    Installed installed(&calls);
    const QString code = "ZZTAVOQ9"; // a file no root folder holds
    QVERIFY(!ScoreInit(code, TFicheEleve()));
    // The header goes first to a temporary file beside the pupil's.
    QCOMPARE(calls.opened.size(), 1);
    // A leading dot, the pupil's file name, then a suffix. It must start with a single slash,
    // since an empty folder name gives "" and not "/".
    QVERIFY2(calls.opened.front().startsWith("/.ZZTAVOQ9.sco."), qPrintable(calls.opened.front()));
}

void TestScoreFile::fichiersScores() {
    // The extension matches in any letter case but must come last and after a dot: "sco" and
    // "E.sco.bak" are left out, while ".sco" counts.
    for (const char* name : {"b.SCO", "A.sco", "c.txt", "D.Sco", "sco", "E.sco.bak", ".sco"})
        WriteAll(Path(name), "x");
    QVERIFY(QDir().mkpath(Path("F.sco")));
    // The order goes by character code, so b.SCO comes after all the capitals. The folder F.sco is
    // listed as well: names are filtered here, not kinds of file.
    QCOMPARE(FichiersScores(), (QStringList{".sco", "A.sco", "D.Sco", "F.sco", "b.SCO"}));
    SetDossierScores(Path("none"));
    QCOMPARE(FichiersScores(), QStringList());
}

void TestScoreFile::charsetConversion_data() {
    QTest::addColumn<QString>("ansi");
    QTest::addColumn<QByteArray>("oem");
    QTest::newRow("Élève") << QString("Élève") << QByteArray("\x90l\x8Ave");
    QTest::newRow("Françoise Noël")
        << QString("Françoise Noël") << QByteArray("Fran\x87oise No\x89l");
    QTest::newRow("empty") << QString() << QByteArray();
    // A NUL ends the conversion; what follows comes back unconverted.
    QTest::newRow("after a NUL") << QString::fromUtf16(u"é\0é", 3) << QByteArray("\x82\0\xE9", 3);
}

// Each row is checked both ways, so it may only hold characters that exist in the two sets. In the
// row with a NUL, the second é keeps its value 0xE9 instead of becoming 0x82.
void TestScoreFile::charsetConversion() {
    QFETCH(QString, ansi);
    QFETCH(QByteArray, oem);
    QCOMPARE(EnOem(ansi), oem);
    QCOMPARE(EnAnsi(oem), ansi);
}

void TestScoreFile::charsetOneWay() {
    // œ has no place in the stored set and becomes a question mark, which can't be turned back;
    // that is why this text is not among the rows above.
    QCOMPARE(EnOem(u"cœur"), QByteArray("c?ur"));
    // The first 0x82 is converted to é. The second follows the NUL and keeps its value, the
    // character U+0082.
    QCOMPARE(EnAnsi(QByteArray("\x82\0\x82", 3)), QString::fromUtf16(u"é\0\u0082", 3));
}

// A name typed at registration comes back the same from the file.
void TestScoreFile::namesRoundTripThroughTheFile() {
    TFicheEleve fiche;
    // 22 characters, one byte each once converted, for a field of 20: the last two are lost and
    // the œ before them is stored as a question mark, hence "Duc?" below.
    fiche.Nom.Assign(EnOem(u"Bérénice-Hélène Ducœur"));
    fiche.Prenom.Assign(EnOem(u"Anaïs"));
    // Exactly 10 characters, as many as the field holds. Converting before assigning matters: in
    // UTF-8 the two accented letters would take two bytes each, and the text would be cut.
    fiche.Classe.Assign(EnOem(u"CE2 à Noël"));
    QVERIFY(ScoreInit("LEA", fiche));
    TFicheEleve read;
    LireFiche("LEA", read);
    QCOMPARE(EnAnsi(read.Nom.Bytes()), QString("Bérénice-Hélène Duc?"));
    QCOMPARE(EnAnsi(read.Prenom.Bytes()), QString("Anaïs"));
    QCOMPARE(EnAnsi(read.Classe.Bytes()), QString("CE2 à Noël"));
}

QTEST_MAIN(TestScoreFile)
#include "tst_scorefile.moc"
