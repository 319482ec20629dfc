// The answer journal: what the writer puts in the file, what the reader
// gives back and what it skips (torn, damaged, unknown, too long), and the
// writer under faults of the system (a crash in the middle of a line, a
// read-only folder, a full disk): never an exception, never a line that a
// later append would glue to torn bytes.

#include "common/eleves.h"
#include "scores/journal.h"
#include "scores/scorefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace scores;

namespace {

// Builds the answer that the tests start from and then alter. With juste false it stands for a
// pupil who typed "18" for 1.8, so valeur, ecart, pae and erreur change together. The tests
// compare these numbers with what is read back and don't recompute them, so a new case must set
// each one itself.
LigneJournal Reponse(int question, bool juste = true) {
    LigneJournal l;
    // A fixed offset of one hour, with no summer time, makes this the same instant on every
    // machine. It has no milliseconds either, so it comes back equal from a file that keeps whole
    // seconds.
    l.date = QDateTime(QDate(2026, 12, 25), QTime(10, 15, 3), QTimeZone(3600));
    l.programme = "TAVODPR";
    l.theme = "Lire3";
    l.mode = journal::kLire;
    l.cas = 3;
    l.question = question;
    l.demande = "1.8";
    l.reponse = juste ? "1,8" : "18";
    l.valeur = juste ? 1.8 : 18.0;
    l.juste = juste;
    l.ecart = juste ? 0.0 : 162.0;
    l.pae = juste ? 0.0 : 1620.0;
    l.dureeMs = 4200;
    l.saisie = journal::kClavier;
    l.erreur = juste ? "" : journal::kVirgule;
    return l;
}

// A file that can't be opened gives a marker no journal can equal, so the comparison in the test
// fails and shows the cause. An empty file gives empty bytes and stays distinct from it.
QByteArray Lire(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<no file>";
    return f.readAll();
}

// Writes raw bytes through QFile, past the writer under test and past its FileCalls hooks, and
// replaces what was there. A failed check here leaves only this helper: Qt marks the test as
// failed, but the caller runs on.
void Ecrire(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Collects each line the reader hands over; returning true asks it to go on, where false would
// stop it as in arretParLeLecteur. The balance is replaced whole, so one BilanJournal can serve
// several readings in a row.
QList<LigneJournal> Toutes(const QString& path, BilanJournal* bilan = nullptr) {
    QList<LigneJournal> lignes;
    const BilanJournal b = LireJournal(path, [&](const LigneJournal& l) {
        lignes.append(l);
        return true;
    });
    if (bilan)
        *bilan = b;
    return lignes;
}

// The nth write (from 1) moves `part` bytes and then the process "dies":
// nothing after it reaches the file (the cut-back included), as after a
// power cut in the middle of the line. With `survives`, the process lives
// on and the writer's own cleanup runs.
class CrashCalls : public FileCalls {
public:
    // Used only when failing is "crash". It counts calls of WriteAt, not answers; the two agree as
    // long as an append takes a single write, which the expected number of kept lines in
    // crashAuMilieuDUneLigne relies on.
    int nth = 1;
    long part = 0;
    bool survives = false;
    // There is a fourth value, "crash", driven by nth, part and survives instead of error. Left
    // empty, nothing fails and the object only records the files opened and locked.
    QString failing; // "open", "write", "sync": that call fails with `error`
    int error = 0;
    // Set by the crashing write and read by Truncate. WriteAt does not look at it, so a test must
    // make no more appends once it is true, as the loop in crashAuMilieuDUneLigne does.
    bool dead = false;
    QStringList locked; // paths of the files locked, in order
    QStringList opened;

    int Open(const char* path, int flags, int mode) override {
        opened.append(QString::fromLocal8Bit(path));
        // O_RDONLY is 0 on Linux, so it can't be tested as a bit: the access mode is masked out
        // and compared. Read-only opens still succeed, as they would in a folder that merely
        // refuses writing.
        if (failing == "open" && (flags & O_ACCMODE) != O_RDONLY)
            return Fail();
        return FileCalls::Open(path, flags, mode);
    }
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        if (failing == "write") {
            // The first write is short and reports its true count; the following ones fail. With
            // part at 17, 17 bytes reach the file and the next attempt gets the error, so the
            // writer has torn bytes of its own to take back.
            if (part > 0 && !partDone_) {
                partDone_ = true;
                return FileCalls::WriteAt(fd, buffer, std::min<unsigned long>(count, part), offset);
            }
            return Fail();
        }
        // The short-circuit keeps writes_ from moving in the other modes. Only the write whose
        // number equals nth breaks; those before and after it run normally.
        if (failing == "crash" && ++writes_ == nth) {
            // The bytes really land in the file while the caller is told of a plain failure. The
            // writer can't learn from the result how much was written, just as after a real crash.
            FileCalls::WriteAt(fd, buffer, std::min<unsigned long>(count, part), offset);
            dead = !survives;
            errno = EIO;
            return -1;
        }
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    int Truncate(int fd, long long length) override {
        // A dead process can't cut its torn bytes off, so they must stay in the file for the next
        // append to deal with.
        if (dead)
            return Fail(EIO);
        return FileCalls::Truncate(fd, length);
    }
    int Sync(int fd) override {
        if (failing == "sync")
            return Fail();
        return FileCalls::Sync(fd);
    }
    int Lock(int fd, short type) override {
        // Only a descriptor is at hand here, so its path is read back from the link Linux keeps
        // under /proc. readlink adds no final NUL, hence the zeroed buffer and the one byte held
        // back.
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char target[4096] = {};
        // Releases are left out, so the list holds the locks asked for, in order. A path is noted
        // before the real call runs, so a refused lock would be listed too.
        if (::readlink(link, target, sizeof target - 1) > 0 && type != F_UNLCK)
            locked.append(QString::fromLocal8Bit(target));
        return FileCalls::Lock(fd, type);
    }

private:
    // Answers as a system call does, with -1 and errno set. The default 0 means "use the error the
    // test chose"; a dead process passes EIO instead.
    int Fail(int e = 0) {
        errno = e ? e : error;
        return -1;
    }
    int writes_ = 0;
    bool partDone_ = false;
};

} // namespace

// Lets LigneJournal be the type of a test data column. The macro specialises a Qt template, so it
// must stand outside any namespace, and before the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(scores::LigneJournal)

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nombres_data();
    void nombres();
    void chemin_data();
    void chemin();
    void lignesEcritesRelues_data();
    void lignesEcritesRelues();
    void texteDuFichier();
    void ligneDechireeSautee();
    void premiereEcritureDechiree();
    void lignesSautees_data();
    void lignesSautees();
    void premiereLigneSansFormat_data();
    void premiereLigneSansFormat();
    void ligneTresLongueBornee();
    void lectureDeLaFin_data();
    void lectureDeLaFin();
    void arretParLeLecteur();
    void crashAuMilieuDUneLigne_data();
    void crashAuMilieuDUneLigne();
    void echecsSansException_data();
    void echecsSansException();
    void ajoutSousLeVerrouDuScore();
    void ajoutSansFichierDeScore();

private:
    // Held by pointer so that each data row can drop its folder, files included, and start with an
    // empty one.
    std::unique_ptr<QTemporaryDir> dir_;
    // The name AjouterAuJournal gives the journal of PIERRE.sco, so a test may write through the
    // path and through the code and reach the same file.
    QString Chemin() const { return dir_->path() + "/PIERRE.jrn"; }
};

// Qt Test runs this before each test and each data row. The folder is set last because resetting
// the state empties its name.
void TestJournal::init() {
    ResetScoresState();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SetDossierScores(dir_->path());
}

// Runs even when a check has left the test early. Passing nullptr drops a hook that lived on that
// test's stack, before anything else can call through it.
void TestJournal::cleanup() {
    SetFileCalls(nullptr);
    ResetScoresState();
    dir_.reset();
}

void TestJournal::nombres_data() {
    QTest::addColumn<double>("valeur");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("texte");
    QTest::newRow("whole") << -3.0 << 3 << "-3";
    QTest::newRow("one decimal") << 0.4 << 3 << "0.4";
    QTest::newRow("rounded to 3") << 12.34567 << 3 << "12.346";
    // To 3 decimals -0.0001 rounds to zero but keeps its sign in a double, and plain formatting
    // would give "-0". The journal must hold "0".
    QTest::newRow("tiny negative is 0, not -0") << -0.0001 << 3 << "0";
    QTest::newRow("value with 9 decimals") << 1.8000000000000003 << 9 << "1.8";
    // Guards two slips at once: an exponent such as 1e+06, and a trimming of final zeros that
    // would run past the decimal mark and eat those of the whole part.
    QTest::newRow("large") << 1000000.0 << 9 << "1000000";
    QTest::newRow("small step") << 0.001 << 9 << "0.001";
}

void TestJournal::nombres() {
    QFETCH(double, valeur);
    QFETCH(int, decimales);
    QFETCH(QString, texte);
    QCOMPARE(NombreJournal(valeur, decimales), texte);
}

// Only the extension changes, whatever its letter case; the base name keeps the case found on
// disk, and a name with no extension simply gains .jrn.
void TestJournal::chemin_data() {
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("journal");
    QTest::newRow("capital code") << "/s/E2.sco"
                                  << "/s/E2.jrn";
    QTest::newRow("extension in capitals") << "/s/pierre.SCO"
                                           << "/s/pierre.jrn";
    QTest::newRow("no extension") << "/s/PAUL"
                                  << "/s/PAUL.jrn";
}

void TestJournal::chemin() {
    QFETCH(QString, score);
    QFETCH(QString, journal);
    QCOMPARE(CheminJournal(score), journal);
}

// Two columns are needed because writing loses detail on purpose: separators inside a text,
// length, decimals and milliseconds. Rows that lose nothing give the same line twice.
void TestJournal::lignesEcritesRelues_data() {
    QTest::addColumn<LigneJournal>("ligne");
    QTest::addColumn<LigneJournal>("relue"); // what the reader gives back

    const LigneJournal juste = Reponse(1);
    QTest::newRow("read mode, right") << juste << juste;
    const LigneJournal faux = Reponse(2, false);
    QTest::newRow("read mode, decimal mark dropped") << faux << faux;

    LigneJournal placer = Reponse(3, false);
    placer.mode = journal::kPlacer;
    placer.theme = "Placer7";
    placer.cas = 7;
    placer.demande = "-3/4";
    placer.reponse = "-1/2";
    placer.valeur = -0.5;
    placer.ecart = 1.0;
    placer.pae = 12.5;
    placer.saisie = journal::kSouris;
    placer.erreur = journal::kUneGraduation;
    QTest::newRow("place mode, a fraction") << placer << placer;

    LigneJournal texte = Reponse(4, false);
    texte.reponse = "deux\tvirgule\r\ndeux";
    // A text that is no number has no value, error or PAE. The three optionals must come back
    // empty, not as 0, which would read as a real measure.
    texte.valeur.reset();
    texte.ecart.reset();
    texte.pae.reset();
    texte.saisie = journal::kPave;
    texte.erreur = journal::kNonNombre;
    LigneJournal texteRelu = texte;
    // TAB, CR and LF each become one blank, so the CR LF pair leaves two. Kept as they were, they
    // would split the answer into more fields or more lines.
    texteRelu.reponse = "deux virgule  deux";
    QTest::newRow("not a number, separators in the text") << texte << texteRelu;

    LigneJournal longue = Reponse(5, false);
    // The cut counts characters, not bytes: 200 of them remain, and as each "é" takes two bytes in
    // UTF-8 the field still holds 400 bytes.
    longue.reponse = QString(5000, u'é');
    longue.valeur.reset();
    longue.ecart.reset();
    longue.pae.reset();
    LigneJournal longueRelue = longue;
    longueRelue.reponse = QString(200, u'é');
    QTest::newRow("a very long typed text is cut") << longue << longueRelue;

    LigneJournal arrondi = Reponse(6, false);
    // -2.99996 goes to -3.000 and is read back as exactly -3; 0.123456 goes to 0.123. The reader
    // can give back no more than the text holds.
    arrondi.ecart = -2.99996;
    arrondi.pae = 0.123456;
    LigneJournal arrondiRelu = arrondi;
    arrondiRelu.ecart = -3.0;
    arrondiRelu.pae = 0.123;
    QTest::newRow("error and PAE to 3 decimals") << arrondi << arrondiRelu;

    LigneJournal utc = Reponse(7);
    // The 750 ms are dropped, not rounded: the expected time is 08:00:00 and not 08:00:01.
    utc.date = QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0, 750), Qt::UTC);
    LigneJournal utcRelue = utc;
    utcRelue.date = QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0), Qt::UTC);
    QTest::newRow("date to the second") << utc << utcRelue;
}

// An ordinary line goes in first, so the one under test is an append to a journal that already has
// its header. That is why two lines are counted and index 1 is examined.
void TestJournal::lignesEcritesRelues() {
    QFETCH(LigneJournal, ligne);
    QFETCH(LigneJournal, relue);
    QVERIFY(EcrireJournal(Chemin(), Reponse(1)));
    QVERIFY(EcrireJournal(Chemin(), ligne));
    BilanJournal bilan;
    const QList<LigneJournal> lignes = Toutes(Chemin(), &bilan);
    QVERIFY(bilan.ouvert && bilan.entete);
    QCOMPARE(bilan.versionEntete, 1);
    QCOMPARE(bilan.lues, 2);
    QCOMPARE(bilan.abimees + bilan.inconnues, 0);
    QVERIFY(!bilan.dechiree);
    const LigneJournal& l = lignes.at(1);
    QCOMPARE(l.format, 1);
    QCOMPARE(l.date, relue.date);
    // Qt compares dates as instants, so 10:15+01:00 equals 09:15+00:00 and the check above says
    // nothing of the offset. The line must carry the local offset in force at that instant, summer
    // time included.
    QCOMPARE(l.date.offsetFromUtc(), relue.date.toLocalTime().offsetFromUtc());
    QCOMPARE(l.programme, relue.programme);
    QCOMPARE(l.theme, relue.theme);
    QCOMPARE(l.mode, relue.mode);
    QCOMPARE(l.cas, relue.cas);
    QCOMPARE(l.question, relue.question);
    QCOMPARE(l.demande, relue.demande);
    QCOMPARE(l.reponse, relue.reponse);
    QCOMPARE(l.valeur, relue.valeur);
    QCOMPARE(l.juste, relue.juste);
    QCOMPARE(l.ecart, relue.ecart);
    QCOMPARE(l.pae, relue.pae);
    QCOMPARE(l.dureeMs, relue.dureeMs);
    QCOMPARE(l.saisie, relue.saisie);
    QCOMPARE(l.erreur, relue.erreur);
    // Holds even for the row with 5000 typed characters: two answers and the header stay under
    // twice the longest line a reader accepts.
    QVERIFY(Lire(Chemin()).size() < 2 * kLongueurLigneJournal);
    // The offset always written out, "+00:00" in UTC too.
    QVERIFY(QRegularExpression("\\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\\t")
                .match(QString::fromUtf8(TexteLigneJournal(ligne)))
                .hasMatch());
}

// The bytes a spreadsheet opens: the first line, then TAB-separated fields.
void TestJournal::texteDuFichier() {
    // The date below carries no zone, so its offset comes from the process's own: one hour in
    // Paris in December. The zone matters only until the line is written; afterwards the offset is
    // fixed text, and TZ is dropped.
    qputenv("TZ", "Europe/Paris");
    LigneJournal l = Reponse(2, false);
    l.date = QDateTime(QDate(2026, 12, 25), QTime(10, 15, 3)); // local, winter
    QVERIFY(EcrireJournal(Chemin(), l));
    qunsetenv("TZ");
    // Sixteen fields in both lines. The version stands in the first cell of the header and again
    // at the start of each answer, which lets a reader judge every line by itself.
    QCOMPARE(Lire(Chemin()),
             QByteArray("format 1\tdate\tprogramme\ttheme\tmode\tcas\tquestion\tdemande\treponse\t"
                        "valeur\tjuste\tecart\tpae\tduree_ms\tsaisie\terreur\n"
                        "1\t2026-12-25T10:15:03+01:00\tTAVODPR\tLire3\tlire\t3\t2\t1.8\t18\t18\t0\t"
                        "162\t1620\t4200\tclavier\tvirgule\n"));
}

// A crash left half a line: readers skip it, the next append starts on a
// line of its own, and the torn bytes become one damaged line among whole
// ones.
void TestJournal::ligneDechireeSautee() {
    QVERIFY(EcrireJournal(Chemin(), Reponse(1)));
    // "1", a TAB, 25 characters of date and another TAB make 28 bytes, so 30 stop two letters into
    // the programme, with no LF.
    const QByteArray torn = TexteLigneJournal(Reponse(2)).left(30);
    QFile f(Chemin());
    QVERIFY(f.open(QIODevice::Append));
    f.write(torn);
    f.close();

    BilanJournal bilan;
    QCOMPARE(Toutes(Chemin(), &bilan).size(), 1);
    // Bytes after the last LF are reported as torn and not counted as a damaged line, since they
    // may be an answer still being written.
    QVERIFY(bilan.dechiree);
    QCOMPARE(bilan.abimees, 0);

    QVERIFY(EcrireJournal(Chemin(), Reponse(3)));
    const QList<LigneJournal> lignes = Toutes(Chemin(), &bilan);
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(1).question, 3);
    QVERIFY(!bilan.dechiree);
    // The same bytes have changed category: the append closed them with an LF, so they are now a
    // complete line that can't be understood.
    QCOMPARE(bilan.abimees, 1);
    // The writer doesn't remove torn bytes it finds after a whole line; it puts an LF before its
    // own line and keeps them.
    QVERIFY(Lire(Chemin()).endsWith(torn + "\n" + TexteLigneJournal(Reponse(3))));
}

// A file whose very first write never finished holds no line at all: it is
// started again, or it would lack its first line for ever.
void TestJournal::premiereEcritureDechiree() {
    // Twelve bytes give "format 1", a TAB and "dat", with no LF. Here nothing is kept, unlike torn
    // bytes that follow a whole line.
    Ecrire(Chemin(), EnteteJournal().left(12));
    QVERIFY(EcrireJournal(Chemin(), Reponse(1)));
    QCOMPARE(Lire(Chemin()), EnteteJournal() + TexteLigneJournal(Reponse(1)));
}

void TestJournal::lignesSautees_data() {
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<bool>("inconnue");
    // The LF is taken off because lignesSautees adds one after each bad line; with both, an extra
    // empty line would be counted as damaged.
    const QByteArray bonne = TexteLigneJournal(Reponse(1)).chopped(1);
    // Replaces one field of a good line, counted from 0 in the header's order: 4 is the mode, 9
    // the value, 13 the duration. Each row thus has a single fault.
    auto champ = [&](int n, const QByteArray& v) {
        QByteArrayList c = bonne.split('\t');
        c[n] = v;
        return c.join('\t');
    };
    QTest::newRow("garbage") << QByteArray("\x01\xff garbage") << false;
    QTest::newRow("empty line") << QByteArray() << false;
    QTest::newRow("a field missing") << bonne.left(bonne.lastIndexOf('\t')) << false;
    QTest::newRow("bad date") << champ(1, "hier") << false;
    QTest::newRow("bad mode") << champ(4, "ecrire") << false;
    QTest::newRow("bad case") << champ(5, "x") << false;
    // The asked value is written with a point, so a comma is damage here, while the typed answer
    // one field further may well hold "1,8".
    QTest::newRow("bad asked value") << champ(7, "1,8") << false;
    QTest::newRow("bad value") << champ(9, "dix") << false;
    QTest::newRow("right neither 0 nor 1") << champ(10, "2") << false;
    // Qt's own conversion accepts "nan" as a number, so a successful conversion is not enough to
    // accept the field.
    QTest::newRow("bad error") << champ(11, "nan") << false;
    QTest::newRow("negative time") << champ(13, "-5") << false;
    QTest::newRow("version 0") << champ(0, "0") << false;
    // The line has the right sixteen fields, yet its version alone sets it aside. The next row has
    // two fields and is still unknown rather than damaged: the layout is not judged for a version
    // the reader doesn't know.
    QTest::newRow("later version") << champ(0, "2") << true;
    QTest::newRow("later version, other layout") << QByteArray("3\tquelque chose") << true;
}

// Each bad line is counted and skipped; the lines around it are read.
void TestJournal::lignesSautees() {
    QFETCH(QByteArray, ligne);
    QFETCH(bool, inconnue);
    Ecrire(Chemin(), EnteteJournal() + TexteLigneJournal(Reponse(1)) + ligne + "\n" +
                         TexteLigneJournal(Reponse(2)));
    BilanJournal bilan;
    const QList<LigneJournal> lignes = Toutes(Chemin(), &bilan);
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(1).question, 2);
    QCOMPARE(bilan.inconnues, inconnue ? 1 : 0);
    QCOMPARE(bilan.abimees, inconnue ? 0 : 1);
    QVERIFY(!bilan.dechiree);
}

// Without a first line of the form "format" and a number nothing is read, not even the good answer
// that follows. The file counts as opened but without header; in the first row the answer itself
// stands where the header should be.
void TestJournal::premiereLigneSansFormat_data() {
    QTest::addColumn<QByteArray>("premiere");
    QTest::newRow("no first line") << QByteArray();
    QTest::newRow("not a format") << QByteArray("date\tprogramme\n");
    QTest::newRow("format without version") << QByteArray("format x\tdate\n");
}

void TestJournal::premiereLigneSansFormat() {
    QFETCH(QByteArray, premiere);
    Ecrire(Chemin(), premiere + TexteLigneJournal(Reponse(1)));
    BilanJournal bilan;
    QCOMPARE(Toutes(Chemin(), &bilan).size(), 0);
    QVERIFY(bilan.ouvert);
    QVERIFY(!bilan.entete);
}

// A "line" of megabytes is damage, never held in memory whole; the reading
// goes on after it.
void TestJournal::ligneTresLongueBornee() {
    // Four cases in a row: a line of 3 MiB, one a single byte over the limit, a good line, then
    // 100000 bytes with no LF. The first two are damaged, the last is torn, hence 2 and true
    // below.
    Ecrire(Chemin(), EnteteJournal() + QByteArray(3 * 1024 * 1024, 'x') + "\n" +
                         QByteArray(kLongueurLigneJournal + 1, 'y') + "\n" +
                         TexteLigneJournal(Reponse(1)) + QByteArray(100000, 'z'));
    BilanJournal bilan;
    QCOMPARE(Toutes(Chemin(), &bilan).size(), 1);
    QCOMPARE(bilan.abimees, 2);
    QVERIFY(bilan.dechiree);
}

namespace {

// Counts the bytes the reader is given, to see that its reading is bounded.
class CountingCalls : public FileCalls {
public:
    qint64 read = 0;
    long Read(int fd, char* buffer, unsigned long count) override {
        // Only positive results are added: 0 at the end of the file and -1 on failure bring no
        // bytes.
        const long n = FileCalls::Read(fd, buffer, count);
        if (n > 0)
            read += n;
        return n;
    }
};

// The line of question q, its answer `reponse` ("1,8" when empty).
LigneJournal Question(int q, const QString& reponse = QString()) {
    LigneJournal l = Reponse(q);
    if (!reponse.isEmpty())
        l.reponse = reponse;
    return l;
}

} // namespace

// The bound keeps the newest answers: the first line, then the lines that
// start in the last `limite` bytes, from the first whole one after the cut.
// The journal is `debut`, then a hole up to `trou` bytes (0: none), then
// `fin`.
void TestJournal::lectureDeLaFin_data() {
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<qint64>("trou");
    QTest::addColumn<QByteArray>("fin");
    QTest::addColumn<qint64>("limite");
    QTest::addColumn<QList<int>>("questions"); // the questions read, in order
    QTest::addColumn<bool>("omis");
    QTest::addColumn<int>("abimees");
    QTest::addColumn<bool>("dechiree");

    const QByteArray entete = EnteteJournal();
    QByteArray six = entete;
    for (int q = 1; q <= 6; ++q)
        six += TexteLigneJournal(Question(q));
    // Question numbers have one digit, so the six lines are equally long and the bounds can be
    // counted in lines: the last 3 * n bytes begin exactly at question 4.
    const qint64 n = TexteLigneJournal(Question(1)).size();
    const qint64 taille = six.size();
    const QList<int> tout{1, 2, 3, 4, 5, 6};
    QTest::newRow("just under the bound")
        << six << 0LL << QByteArray() << taille + 1 << tout << false << 0 << false;
    QTest::newRow("at the bound") << six << 0LL << QByteArray() << taille << tout << false << 0
                                  << false;
    // The window starts 10 bytes into the file, inside the header. No answer lies before it, so
    // nothing counts as left out.
    QTest::newRow("over, the cut in the first line")
        << six << 0LL << QByteArray() << taille - 10 << tout << false << 0 << false;
    QTest::newRow("over, the cut at a line's start")
        << six << 0LL << QByteArray() << 3 * n << QList<int>{4, 5, 6} << true << 0 << false;
    // One byte more than three lines puts the cut on the LF that ends question 3, so question 4 is
    // still whole. One byte less, in the next row, falls inside question 4, which is then given
    // up.
    QTest::newRow("over, the cut on a line's LF")
        << six << 0LL << QByteArray() << 3 * n + 1 << QList<int>{4, 5, 6} << true << 0 << false;
    QTest::newRow("over, the cut one byte into a line")
        << six << 0LL << QByteArray() << 3 * n - 1 << QList<int>{5, 6} << true << 0 << false;
    QTest::newRow("over, the cut in the last line")
        << six << 0LL << QByteArray() << n - 1 << QList<int>{} << true << 0 << false;

    // A cut between the bytes of "€" (3 bytes) in question 2's answer.
    const QByteArray utf8 = entete + TexteLigneJournal(Question(1)) +
                            TexteLigneJournal(Question(2, "1,8 € ½")) +
                            TexteLigneJournal(Question(3, "é½€"));
    // The window is set to start at euro + 1, the second byte of the character. Question 2 is lost
    // with it, and reading resumes after its LF, at question 3.
    const qint64 euro = utf8.indexOf("\xE2\x82\xAC");
    QTest::newRow("over, the cut inside a multi-byte character")
        << utf8 << 0LL << QByteArray() << qint64(utf8.size()) - (euro + 1) << QList<int>{3} << true
        << 0 << false;
    // The torn line has n - 5 bytes, so a bound of 3 * n - 5 leaves exactly two whole lines before
    // it, questions 5 and 6.
    QTest::newRow("over, a torn line at the end")
        << six << 0LL << TexteLigneJournal(Question(7)).chopped(5) << 3 * n - 5 << QList<int>{5, 6}
        << true << 0 << true;

    // 4 GiB with holes: bounded all the same.
    const QByteArray deux =
        entete + TexteLigneJournal(Question(1)) + TexteLigneJournal(Question(2));
    // This is 2 to the power 32, one more than an unsigned 32-bit offset can hold, so a size or
    // position kept in 32 bits would fail here.
    const qint64 quatreGio = 4LL << 30;
    // The LF that opens the end part closes the run of zeros, letting question 3 start on its own
    // line. The cut falls among those zeros, and what precedes the first LF is skipped without
    // being counted as damaged.
    QTest::newRow("4 GiB sparse, the newest answers at its end")
        << deux << quatreGio
        << QByteArray("\n" + TexteLigneJournal(Question(3)) + TexteLigneJournal(Question(4)))
        << (1LL << 20) << QList<int>{3, 4} << true << 0 << false;
    // The last MiB holds only zeros and no LF: no answer can start in it, and the whole window is
    // one torn line.
    QTest::newRow("4 GiB sparse, zeros after its answers")
        << deux << quatreGio << QByteArray() << (1LL << 20) << QList<int>{} << true << 0 << true;
    QTest::newRow("4 GiB sparse, zeros from the first byte")
        << QByteArray() << quatreGio << QByteArray() << (1LL << 20) << QList<int>{} << false << 0
        << false;
}

void TestJournal::lectureDeLaFin() {
    QFETCH(QByteArray, debut);
    QFETCH(qint64, trou);
    QFETCH(QByteArray, fin);
    QFETCH(qint64, limite);
    QFETCH(QList<int>, questions);
    QFETCH(bool, omis);
    QFETCH(int, abimees);
    QFETCH(bool, dechiree);

    Ecrire(Chemin(), debut);
    if (trou > 0) {
        QFile f(Chemin());
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Growing a file this way leaves a hole that takes no disk space where the file system
        // allows it. The size is short by the end part, so that the file measures exactly trou
        // once that part is written.
        if (!f.resize(trou - fin.size()))
            QSKIP("this file system takes no sparse file of 4 GiB");
        QVERIFY(f.seek(f.size()));
        QCOMPARE(f.write(fin), fin.size());
    } else if (!fin.isEmpty()) {
        QFile f(Chemin());
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write(fin), fin.size());
    }
    const qint64 taille = QFileInfo(Chemin()).size();

    CountingCalls calls;
    // Installed once the file is ready and removed right after the reading, so the count holds the
    // reader's bytes only and no check can leave the test with the hook in place.
    FileCalls* previous = SetFileCalls(&calls);
    QList<int> lues;
    QStringList reponses;
    const BilanJournal bilan = LireJournal(
        Chemin(),
        [&](const LigneJournal& l) {
            lues.append(l.question);
            reponses.append(l.reponse);
            return true;
        },
        limite);
    SetFileCalls(previous);

    QCOMPARE(lues, questions);
    QCOMPARE(bilan.entete, !debut.isEmpty());
    QCOMPARE(bilan.debutOmis, omis);
    QCOMPARE(bilan.abimees, abimees);
    QCOMPARE(bilan.dechiree, dechiree);
    QVERIFY(!bilan.interrompue);
    // Every line read whole, its characters intact.
    const bool accents = debut.contains("\xE2\x82\xAC");
    for (int k = 0; k < lues.size(); ++k)
        QCOMPARE(reponses[k], !accents       ? QString("1,8")
                              : lues[k] == 2 ? QString("1,8 € ½")
                              : lues[k] == 3 ? QString("é½€")
                                             : QString("1,8"));
    // The first line, the bound and one buffer at most, whatever the size.
    QVERIFY2(calls.read <= limite + kLongueurLigneJournal + 64 * 1024 + 1,
             qPrintable(QString::number(calls.read)));
    // The header is read in any case and the window too, so the bytes left out are fewer than the
    // whole file even when they are most of it.
    if (omis) {
        QVERIFY(bilan.octetsOmis > 0);
        QVERIFY(bilan.octetsOmis < taille);
    } else {
        QCOMPARE(bilan.octetsOmis, 0);
    }
}

void TestJournal::arretParLeLecteur() {
    for (int q = 1; q <= 5; ++q)
        QVERIFY(EcrireJournal(Chemin(), Reponse(q)));
    int vues = 0;
    // The callback gives true for the first line and false for the second, which must end the
    // reading: the three other lines are not handed over.
    const BilanJournal bilan =
        LireJournal(Chemin(), [&](const LigneJournal&) { return ++vues < 2; });
    QCOMPARE(vues, 2);
    QVERIFY(bilan.interrompue);
}

void TestJournal::crashAuMilieuDUneLigne_data() {
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("survives");
    QTest::addColumn<int>("damaged"); // lines left damaged
    QTest::newRow("crash in the middle of the 3rd line") << 3 << 25 << false << 1;
    // The first append writes header and answer in one go. Cutting 20 bytes after the header
    // leaves a valid first line and a torn answer; the next row cuts in the header itself, and the
    // file is started again with no damage left.
    QTest::newRow("crash in the middle of the first answer")
        << 1 << int(EnteteJournal().size()) + 20 << false << 1;
    QTest::newRow("crash in the first line's header") << 1 << 10 << false << 0;
    QTest::newRow("write fails part-way, the program lives on") << 3 << 25 << true << 0;
}

// A series of 5 answers dies at one of them; the next series' 4 lines are
// all read back after what was kept.
void TestJournal::crashAuMilieuDUneLigne() {
    QFETCH(int, nth);
    QFETCH(int, part);
    QFETCH(bool, survives);
    QFETCH(int, damaged);
    CrashCalls calls;
    calls.failing = "crash";
    calls.nth = nth;
    calls.part = part;
    calls.survives = survives;
    FileCalls* previous = SetFileCalls(&calls);
    int kept = 0;
    for (int q = 1; q <= 5 && !calls.dead; ++q)
        kept += EcrireJournal(Chemin(), Reponse(q)) ? 1 : 0;
    SetFileCalls(previous);
    // When the process survives, only the answer whose write failed is lost and the four others
    // are kept. When it dies, only the answers before that write are.
    QCOMPARE(kept, survives ? 4 : nth - 1);

    // The real calls are back, as in a new run of the program. These answers are wrong ones on
    // purpose: their question numbers repeat those of the first series, and juste tells them
    // apart.
    for (int q = 1; q <= 4; ++q)
        QVERIFY(EcrireJournal(Chemin(), Reponse(q, false)));
    BilanJournal bilan;
    const QList<LigneJournal> lignes = Toutes(Chemin(), &bilan);
    QVERIFY(bilan.entete);
    QCOMPARE(bilan.lues, kept + 4);
    QCOMPARE(bilan.abimees, damaged);
    QVERIFY(!bilan.dechiree);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(lignes.at(kept + i).question, i + 1);
        QVERIFY(!lignes.at(kept + i).juste);
    }
}

void TestJournal::echecsSansException_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("error");
    QTest::addColumn<long>("part");
    QTest::newRow("read-only folder") << "open" << EACCES << 0L;
    QTest::newRow("read-only file system") << "open" << EROFS << 0L;
    QTest::newRow("full disk at once") << "write" << ENOSPC << 0L;
    QTest::newRow("full disk part-way") << "write" << ENOSPC << 17L;
    QTest::newRow("full disk at the flush") << "sync" << ENOSPC << 0L;
    QTest::newRow("flush fails") << "sync" << EIO << 0L;
}

// Nothing kept, nothing thrown, the file as it was before the call.
void TestJournal::echecsSansException() {
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(long, part);
    QVERIFY(EcrireJournal(Chemin(), Reponse(1)));
    const QByteArray before = Lire(Chemin());
    // AjouterAuJournal writes only for a pupil who has a score file. Without this one the call
    // would end in SansFichierDeScore before it met the fault.
    eleves::Ecrire(dir_->path() + "/PIERRE.sco", eleves::Fiche("DUPONT", "Pierre", "CM2"));
    CrashCalls calls;
    calls.failing = failing;
    calls.error = error;
    calls.part = part;
    FileCalls* previous = SetFileCalls(&calls);
    // Starts from the value the test doesn't expect, so a result that was not assigned can't pass
    // for a failure.
    AjoutJournal ecrit = AjoutJournal::Ecrit;
    try {
        ecrit = AjouterAuJournal("PIERRE", Reponse(2));
    } catch (...) {
        QFAIL("an exception left the journal's writer");
    }
    SetFileCalls(previous);
    QCOMPARE(ecrit, AjoutJournal::Echec);
    QCOMPARE(Lire(Chemin()), before);
    QCOMPARE(Lire(dir_->path() + "/PIERRE.sco"), eleves::Fiche("DUPONT", "Pierre", "CM2"));
}

// The append holds the score file's lock (the one its save takes) while it
// opens the journal; the journal is named after the file as found on disk.
void TestJournal::ajoutSousLeVerrouDuScore() {
    // The code is asked for in capitals while the file has another case, so the lookup has to go
    // through the folder's names. The journal must be pierre.jrn, not PIERRE.jrn.
    const QString score = dir_->path() + "/pierre.SCO";
    eleves::Ecrire(score, eleves::Fiche("DUPONT", "Pierre", "CM2"));
    CrashCalls calls;
    FileCalls* previous = SetFileCalls(&calls);
    const AjoutJournal ecrit = AjouterAuJournal("PIERRE", Reponse(1));
    SetFileCalls(previous);
    QCOMPARE(ecrit, AjoutJournal::Ecrit);
    const QString journal = dir_->path() + "/pierre.jrn";
    QCOMPARE(Toutes(journal).size(), 1);
    QVERIFY(!calls.locked.isEmpty());
    // /proc gives a resolved path while the temporary folder may be reached through a symbolic
    // link, so both sides are resolved before they are compared.
    QCOMPARE(QFileInfo(calls.locked.first()).canonicalFilePath(),
             QFileInfo(score).canonicalFilePath());
    // And the lock file beside the score file, taken before and dropped
    // after, as for a save.
    QStringList ouverts = calls.opened;
    QVERIFY(ouverts.contains(dir_->path() + "/pierre.lck"));
    // With the lock file's opens put aside, the journal must be the last file opened, after the
    // score file it is named after.
    ouverts.removeIf([](const QString& p) { return p.endsWith(".lck"); });
    QCOMPARE(ouverts.last(), journal);
    QVERIFY(!QFileInfo::exists(dir_->path() + "/pierre.lck"));
    QCOMPARE(Lire(score), eleves::Fiche("DUPONT", "Pierre", "CM2"));
}

// A pupil with no score file and a code that points out of the folder get the same answer. The
// empty listing shows that no journal was created and no lock file left behind.
void TestJournal::ajoutSansFichierDeScore() {
    QCOMPARE(AjouterAuJournal("PAUL", Reponse(1)), AjoutJournal::SansFichierDeScore);
    QCOMPARE(AjouterAuJournal("../x", Reponse(1)), AjoutJournal::SansFichierDeScore);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
