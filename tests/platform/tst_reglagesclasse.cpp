/*
 * Checks how a class's settings file combines with the account's own rodazuve.ini, and how the
 * class file is written. Reglage and ReglageOuiNon look in both files: the account's key wins
 * unless the class file sets Imposer, and the default comes last. The path of the class file is
 * held for the whole process, set by SetFichierReglagesClasse or through scores::SetDossierScores,
 * so init and cleanup set and clear it around each row. Other tests cover writing several keys at
 * once, waiting for the lock, and the table of known settings.
 */
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/reglages.h"
#include "platform/reglagesconnus.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// Creates the parent folder first, so it serves both for the class file and for an account file
// whose settings folder does not exist yet.
void Ecrire(const QString& chemin, const QByteArray& octets) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The class's settings file beside the account's rodazuve.ini.
class TestReglagesClasse : public QObject {
    Q_OBJECT
private slots:
    // Both files are absent when a row starts: the account's is removed, and the class's is only a
    // path in a new empty folder. A test writes the ones it needs.
    void init() {
        QFile::remove(SettingsFilePath(QStringLiteral("rodazuve.ini")));
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        classe_ = dir_->filePath("reglages-classe.ini");
        SetFichierReglagesClasse(classe_);
    }
    void cleanup() {
        // The path is cleared before the folder is deleted, so the process never keeps the name of
        // a file that has gone.
        SetFichierReglagesClasse(QString());
        dir_.reset();
    }
    void precedence_data();
    void precedence();
    void ouiNonDeLaClasse();
    void fichierIllisible();
    void dossierDesScoresNommeLeFichier();
    void ecritEtRelu();
    void attendLeVerrou();
    void tableDesReglages();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString classe_;
};

void TestReglagesClasse::precedence_data() {
    QTest::addColumn<QByteArray>("compte"); // null: no file
    QTest::addColumn<QByteArray>("classe");
    QTest::addColumn<QString>("attendu");
    const QByteArray compte = "[TAVODPR]\nContraste=normal\n";
    const QByteArray classe = "[TAVODPR]\nContraste=fort\n";
    const QByteArray imposee = "[TAVODPR]\nImposer=1\nContraste=fort\n";
    QTest::newRow("no file: the default") << QByteArray() << QByteArray() << "defaut";
    QTest::newRow("class alone") << QByteArray() << classe << "fort";
    QTest::newRow("account's own key wins") << compte << classe << "normal";
    QTest::newRow("account without the key: the class's")
        << QByteArray("[TAVODPR]\nZoom=2\n") << classe << "fort";
    // Same account file as in the row "account's own key wins"; the one added line Imposer=1 turns
    // "normal" into "fort".
    QTest::newRow("Imposer=1: the class's wins") << compte << imposee << "fort";
    QTest::newRow("Imposer=oui, any letter case")
        << compte << QByteArray("[tavodpr]\nimposer = Oui\ncontraste=fort\n") << "fort";
    QTest::newRow("Imposer=0") << compte << QByteArray("[TAVODPR]\nImposer=0\nContraste=fort\n")
                               << "normal";
    // Imposing works key by key: an empty Contraste in the class file imposes nothing, and the
    // account's value stands.
    QTest::newRow("imposed but the class leaves it unset: the account's")
        << compte << QByteArray("[TAVODPR]\nImposer=1\nContraste=\nZoom=2\n") << "normal";
    // Imposer is obeyed only in the class file, so an account cannot use it to change the order.
    QTest::newRow("Imposer in the account's file imposes nothing")
        << QByteArray("[TAVODPR]\nImposer=1\n") << classe << "fort";
    QTest::newRow("class key of another section is not ours")
        << QByteArray() << QByteArray("[Installation]\nContraste=fort\n") << "defaut";
    // The length is given because the text holds NUL bytes, at the first of which a plain C string
    // would end: 10 bytes of section line, 15 of key line, 3 NULs and 1 last byte make 29.
    QTest::newRow("damaged class file (NUL bytes): ignored")
        << QByteArray() << QByteArray("[TAVODPR]\nContraste=fort\n\0\0\0\xFF", 29) << "defaut";
    // A lone E9 byte followed by a line break is not valid UTF-8. The whole file is dropped,
    // Imposer included, so the account's value wins.
    QTest::newRow("class file not UTF-8: ignored")
        << compte << QByteArray("[TAVODPR]\nImposer=1\nContraste=fort\xE9\n") << "normal";
    // The padding is 71680 semicolons on a line of their own, which reads as a comment. The
    // content is otherwise good, so only its size can have it ignored.
    QTest::newRow("class file far too big for settings: ignored")
        << QByteArray() << classe + QByteArray(70 * 1024, ';') << "defaut";
}

void TestReglagesClasse::precedence() {
    QFETCH(QByteArray, compte);
    QFETCH(QByteArray, classe);
    QFETCH(QString, attendu);
    if (!compte.isNull())
        Ecrire(SettingsFilePath(QStringLiteral("rodazuve.ini")), compte);
    if (!classe.isNull())
        Ecrire(classe_, classe);
    QCOMPARE(Reglage(QStringLiteral("Contraste"), QStringLiteral("defaut")), attendu);
}

void TestReglagesClasse::ouiNonDeLaClasse() {
    Ecrire(classe_, "[TAVODPR]\nRevue=1\nCorrection=non\n");
    QCOMPARE(ReglageOuiNon(QStringLiteral("Revue"), false), true);
    QCOMPARE(ReglageOuiNon(QStringLiteral("Correction"), true), false);
    // Pave is not in the file, so its default stands even though the file is there and is read.
    QCOMPARE(ReglageOuiNon(QStringLiteral("Pave"), true), true);
}

void TestReglagesClasse::fichierIllisible() {
    // A folder where the file should be cannot be read as one.
    QVERIFY(QDir().mkpath(classe_));
    QCOMPARE(Reglage(QStringLiteral("Contraste"), QStringLiteral("normal")), QString("normal"));
    // Here even the folder is missing. As with the folder in the file's place, the default is
    // returned and no error raised.
    SetFichierReglagesClasse(dir_->filePath("absent/reglages-classe.ini"));
    QCOMPARE(Reglage(QStringLiteral("Contraste"), QStringLiteral("normal")), QString("normal"));
}

void TestReglagesClasse::dossierDesScoresNommeLeFichier() {
    scores::SetDossierScores(dir_->path());
    QCOMPARE(FichierReglagesClasse(), classe_);
    Ecrire(classe_, "[TAVODPR]\nZoom=2\n");
    QCOMPARE(Reglage(QStringLiteral("Zoom"), QStringLiteral("auto")), QString("2"));
    // An empty scores folder means no class file: Zoom=2 is still on the disk but is no longer
    // read.
    scores::SetDossierScores(QString());
    QCOMPARE(FichierReglagesClasse(), QString());
    QCOMPARE(Reglage(QStringLiteral("Zoom"), QStringLiteral("auto")), QString("auto"));
}

void TestReglagesClasse::ecritEtRelu() {
    // The file does not exist yet, so the first lines are put at its top, and the keys follow in
    // the order given.
    WriteProfileStrings(classe_, "TAVODPR", {{"Contraste", "fort"}, {"Imposer", "1"}},
                        "; first line\n");
    QCOMPARE(Lire(classe_), QByteArray("; first line\n[TAVODPR]\nContraste=fort\nImposer=1\n"));
    QCOMPARE(Reglage(QStringLiteral("Contraste"), QStringLiteral("normal")), QString("fort"));
    // A second write keeps what it does not set, comments and other
    // sections included, and adds no first lines again.
    Ecrire(classe_, "; mine\r\n[Autre]\r\nX=1\r\n[TAVODPR]\r\nContraste=fort\r\nImposer=1\r\n");
    // Contraste is emptied in its place rather than removed, and Revue, which is new, goes at the
    // end of the section with the file's CRLF.
    WriteProfileStrings(classe_, "TAVODPR", {{"Contraste", ""}, {"Revue", "1"}}, "; first\n");
    QCOMPARE(Lire(classe_), QByteArray("; mine\r\n[Autre]\r\nX=1\r\n[TAVODPR]\r\nContraste=\r\n"
                                       "Imposer=1\r\nRevue=1\r\n"));
    // The emptied key now counts as unset, which gives the default again.
    QCOMPARE(Reglage(QStringLiteral("Contraste"), QStringLiteral("normal")), QString("normal"));
    // No temporary file is left behind; the lock's companion stays.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".reglages-classe.ini.lock", "reglages-classe.ini"}));
    // A file that cannot be replaced says so and stays.
    QVERIFY(QDir().mkpath(dir_->filePath("dossier.ini")));
    // The target is a folder, which no file can replace, so the write must throw.
    QVERIFY_THROWS_EXCEPTION(PlatformError, WriteProfileStrings(dir_->filePath("dossier.ini"),
                                                                "TAVODPR", {{"Zoom", "2"}}));
}

void TestReglagesClasse::attendLeVerrou() {
    // Another program holds the settings lock: the write waits for it, then
    // finds the other's keys, which it keeps.
    const QByteArray verrou = QFile::encodeName(dir_->filePath(".reglages-classe.ini.lock"));
    const int fd = ::open(verrou.constData(), O_RDWR | O_CREAT, 0666);
    QVERIFY(fd >= 0);
    // Zeroed on purpose: a start and length of 0 cover the whole file, and an F_OFD lock requires
    // l_pid to be 0.
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    // An F_OFD lock belongs to this opening of the file, not to the process. An ordinary fcntl
    // lock would not hold back a write made by the same process, and the test could not play the
    // other program.
    QCOMPARE(::fcntl(fd, F_OFD_SETLK, &l), 0);
    QElapsedTimer montre;
    montre.start();
    // The thread writes the file before it closes fd, which releases the lock. The other way
    // round, the waiting write could go first and the thread would then overwrite its key.
    std::thread autre([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Ecrire(classe_, "[TAVODPR]\nZoom=2\n");
        ::close(fd);
    });
    // Blocks in this thread until the other has closed fd. It must read the file after getting the
    // lock, or it would miss Zoom=2.
    WriteProfileStrings(classe_, "TAVODPR", {{"Revue", "1"}});
    // Measured before the join, so that waiting for the thread is not taken for waiting for the
    // lock.
    const qint64 attente = montre.elapsed();
    // Joined before any check: a failing check returns, and destroying a thread that is still
    // joinable ends the program.
    autre.join();
    // The lock is held for at least 300 ms; the limit of 250 leaves some slack for when the clock
    // was started.
    QVERIFY2(attente >= 250, qPrintable(QString::number(attente)));
    QCOMPARE(Lire(classe_), QByteArray("[TAVODPR]\nZoom=2\nRevue=1\n"));
}

void TestReglagesClasse::tableDesReglages() {
    // The keys the exercise reads, once each, with a default the window can
    // show among the values it offers.
    QStringList cles;
    for (const ReglageConnu& r : ReglagesConnus()) {
        QVERIFY(!cles.contains(r.Cle));
        cles << r.Cle;
        QVERIFY2(!r.Aide.isEmpty() && !r.Titre.isEmpty(), qPrintable(r.Cle));
        // A default missing from Valeurs could not be shown as the current choice.
        QVERIFY2(r.Valeurs.contains(r.Defaut), qPrintable(r.Cle));
    }
    // The names are put in lower case first, so the lookup has to ignore letter case as the files
    // do.
    for (const char* cle : {"Correction", "Revue", "Pave", "Zoom", "Contraste", "Fractions"})
        QVERIFY2(ReglageConnuDe(QString::fromLatin1(cle).toLower()), cle);
    // Imposer says how the class file applies and is not itself a setting, so it stays out of the
    // table.
    QVERIFY(!ReglageConnuDe("Imposer"));
}

QTEST_GUILESS_MAIN(TestReglagesClasse)
#include "tst_reglagesclasse.moc"
