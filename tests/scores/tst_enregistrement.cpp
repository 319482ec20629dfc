// A save on a share whose connection is lost, or whose server stops
// answering: the error says so and names the folder, a later save counts
// the attempt once whatever the earlier one left in the file, and a save
// that blocks never stops the window's events. The same for the reads of
// identification and of the « Scores » button.

#include "common/appels.h"
#include "common/eleves.h"
#include "platform/errors.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/reglages.h"
#include "scores/codeeleve.h"
#include "scores/enregistrement.h"
#include "scores/inscription.h"
#include "scores/maskcodeedit.h"
#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <thread>

using namespace scores;

namespace {

// Calls whose connection goes at one call of the score file: from then on
// every call fails with the error, on every file, as on a mount whose
// server went away, until Retablir. "write landed": the bytes reach the
// file and the call fails all the same, as when the answer is what was
// lost.
class Reseau : public FileCalls {
public:
    QString appel;
    int erreur = 0;

    void Retablir() { perdu_ = false, appel.clear(); }

    int Open(const char* path, int flags, int mode) override {
        const bool score = QByteArrayView(path).endsWith(".sco");
        if (perdu_ || (score && Coupe("open")))
            return Echec();
        const int fd = FileCalls::Open(path, flags, mode);
        if (score && fd >= 0)
            scores_.insert(fd);
        return fd;
    }
    long Read(int fd, char* buffer, unsigned long count) override {
        if (perdu_ || (scores_.contains(fd) && Coupe("read")))
            return Echec();
        return FileCalls::Read(fd, buffer, count);
    }
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        if (perdu_ || (scores_.contains(fd) && Coupe("write")))
            return Echec();
        if (scores_.contains(fd) && Coupe("write landed")) {
            FileCalls::WriteAt(fd, buffer, count, offset);
            return Echec();
        }
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }
    int Truncate(int fd, long long length) override {
        return perdu_ ? Echec() : FileCalls::Truncate(fd, length);
    }
    int Sync(int fd) override {
        if (perdu_ || (scores_.contains(fd) && Coupe("sync")))
            return Echec();
        return FileCalls::Sync(fd);
    }
    int Close(int fd) override {
        const int r = FileCalls::Close(fd);
        const bool score = scores_.remove(fd);
        if (perdu_ || (score && written_ && Coupe("close")))
            return Echec();
        return r;
    }
    int Lock(int fd, short type) override {
        if (perdu_ || (scores_.contains(fd) && Coupe("lock")))
            return Echec();
        return FileCalls::Lock(fd, type);
    }
    int Access(const char* path, int mode) override {
        if (perdu_)
            return Echec();
        return FileCalls::Access(path, mode);
    }
    int Stat(const char* path, struct stat* st) override {
        if (perdu_ || Coupe("lookup"))
            return Echec();
        const int r = FileCalls::Stat(path, st);
        // Unmounted: the folder's path is now a folder of another disk.
        if (r == 0 && appel == QLatin1String("unmounted") && S_ISDIR(st->st_mode))
            ++st->st_dev;
        return r;
    }
    int Rename(const char* from, const char* to) override {
        return perdu_ ? Echec() : FileCalls::Rename(from, to);
    }
    int Unlink(const char* path) override {
        return perdu_ ? Echec() : FileCalls::Unlink(path);
    }

private:
    bool Coupe(const char* nom) {
        if (nom == QLatin1String("write landed") || nom == QLatin1String("write"))
            written_ = true;
        if (appel != QLatin1String(nom))
            return false;
        perdu_ = true;
        return true;
    }
    int Echec() const {
        errno = erreur;
        return -1;
    }
    bool perdu_ = false;
    bool written_ = false;
    QSet<int> scores_;
};

const QByteArray kFiche = eleves::Fiche("DUPONT", "Pierre", "CM2");

QByteArray Ligne(int essais, int score) {
    return eleves::Ligne("Lire1", "TAVODPR", int16_t(essais), int16_t(score));
}

// A server that stops answering and comes back by itself long after any
// bound of these tests, so that a read still made where it must not be
// (the window's thread, before any window) fails the test instead of
// hanging it. Relacher lets it answer at once.
class ServeurQuiRevient {
public:
    explicit ServeurQuiRevient(const QString& dossier, const QByteArray& seulement = {},
                               int apresMs = 8000)
        : serveur_(dossier, seulement), reveil_([this, apresMs] {
              for (int k = 0; k < apresMs / 50 && !relache_.load(); ++k)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              Relacher();
          }) {}
    ~ServeurQuiRevient() {
        Relacher();
        reveil_.join();
    }
    ServeurQuiRevient(const ServeurQuiRevient&) = delete;
    ServeurQuiRevient& operator=(const ServeurQuiRevient&) = delete;
    void Relacher() {
        relache_.store(true);
        serveur_.Relacher();
    }
    bool Relache() const { return relache_.load(); }
    int Attentes() { return serveur_.Attentes(); }

private:
    eleves::ServeurMuet serveur_;
    std::atomic<bool> relache_{false};
    std::thread reveil_;
};

// The dialog of an action on the scores folder, filled in as the pupil
// does: "code" (PIERRE typed in the code dialog) or "inscription" (PAUL
// registering as MARTIN Paul, CM1). None for the other actions.
struct DialogueRempli {
    std::unique_ptr<QDialog> dialogue;
    QPushButton* ok = nullptr;
    QPushButton* annuler = nullptr;
};

DialogueRempli Remplir(const QString& action) {
    DialogueRempli d;
    if (action == "code") {
        auto* code = new TCodeEleveForm(nullptr);
        d.dialogue.reset(code);
        code->findChild<MaskCodeEdit*>("MaskCodeEleve")->SetText("PIERRE");
        d.ok = code->findChild<QPushButton*>("BitBtnOK");
        d.annuler = code->findChild<QPushButton*>("BitBtnAnnuler");
    } else if (action == "inscription") {
        auto* inscription = new TInscriptionForm(nullptr);
        d.dialogue.reset(inscription);
        inscription->CodeInscription = "PAUL";
        inscription->findChild<QLineEdit*>("EditNom")->setText("MARTIN");
        inscription->findChild<QLineEdit*>("EditPrenom")->setText("Paul");
        inscription->findChild<QLineEdit*>("EditClasse")->setText("CM1");
        d.ok = inscription->findChild<QPushButton*>("BitBtnOK");
        d.annuler = inscription->findChild<QPushButton*>("BitBtn1");
    }
    return d;
}

// What the window's thread does while a piece of file work waits: its
// timer ticks, whether the note named nomNote showed its text in fenetre,
// and whether the cursor was busy.
struct Veilleur {
    Veilleur(QWidget* fenetre, const char* nomNote, const char* texte) {
        QObject::connect(&tic, &QTimer::timeout, [this, fenetre, nomNote, texte] {
            ++tics;
            if (const auto* note = fenetre->findChild<QLabel*>(nomNote))
                noteVue = note->isVisible() && note->text() == QString::fromUtf8(texte);
            if (QApplication::overrideCursor())
                curseurOccupe = QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        tic.start(20);
    }
    QTimer tic;
    int tics = 0;
    bool noteVue = false;
    bool curseurOccupe = false;
};

} // namespace

class TestEnregistrement : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void connexionPerdue_data();
    void connexionPerdue();
    void sauvegardeBloquee();
    void sauvegardeAbandonneePuisAutreScore();
    void compteDesEssais_data();
    void compteDesEssais();
    void lectureSansReponse_data();
    void lectureSansReponse();
    void demarrageSansReponse_data();
    void demarrageSansReponse();
    void sortieSansAttendre_data();
    void sortieSansAttendre();

private:
    QString Score() const { return dossier_->Chemin("PIERRE.sco"); }
    std::unique_ptr<eleves::DossierDeTest> dossier_;
    std::unique_ptr<TTavoScore> score_;
};

void TestEnregistrement::init() {
    dossier_ = std::make_unique<eleves::DossierDeTest>();
    QVERIFY(dossier_->isValid());
    eleves::EleveConnu(dossier_->path());
    score_ = std::make_unique<TTavoScore>();
    score_->SetProgramme("TAVODPR");
    score_->SetTheme("Lire1");
    score_->SetNote(80);
}

void TestEnregistrement::cleanup() {
    SetFileCalls(nullptr);
    SetBorneEnregistrementMs(0);
    score_.reset();
    dossier_.reset();
}

// before: the pupil's lines before the save; after: what the save that
// follows the mended connection leaves, the attempt counted once.
void TestEnregistrement::connexionPerdue_data() {
    QTest::addColumn<QString>("appel");
    QTest::addColumn<int>("erreur");
    QTest::addColumn<QByteArray>("before");

    const QByteArray une = Ligne(3, 70);
    for (const char* appel : {"lookup", "open", "lock", "read", "write", "write landed", "sync",
                              "close"})
        QTest::addRow("%s, ENOTCONN", appel) << QString(appel) << ENOTCONN << une;
    // The share unmounted when its connection ended: the folder's path is
    // an empty folder of the local disk.
    QTest::newRow("unmounted") << "unmounted" << 0 << une;
    QTest::newRow("open, EIO") << "open" << EIO << une;
    QTest::newRow("open, ESTALE") << "open" << ESTALE << une;
    QTest::newRow("open, ENETDOWN") << "open" << ENETDOWN << une;
    QTest::newRow("open, EHOSTDOWN") << "open" << EHOSTDOWN << une;
    QTest::newRow("read, EIO") << "read" << EIO << une;
    QTest::newRow("write landed, EIO") << "write landed" << EIO << une;
    QTest::newRow("close, ECONNRESET") << "close" << ECONNRESET << une;
    // A first save of the pair appends its line: a write that landed
    // leaves a line that the next save must find and not add to.
    QTest::newRow("appended line landed") << "write landed" << ENOTCONN << QByteArray();
    QTest::newRow("appended line, sync") << "sync" << EIO << QByteArray();
}

void TestEnregistrement::connexionPerdue() {
    QFETCH(QString, appel);
    QFETCH(int, erreur);
    QFETCH(QByteArray, before);
    eleves::Ecrire(Score(), kFiche + before);
    const int avant = before.isEmpty() ? 0 : 3;
    // A mount whose server went away lists nothing.
    // As at start-up, the pupil was found there.
    LireFiche("PIERRE", FicheEleve());
    QCOMPARE(FicheEleve().Nom.Bytes(), QByteArray("DUPONT"));
    const QString cache = dossier_->Chemin("PIERRE.cache");
    const bool cachee = appel == "lookup" || appel == "unmounted";
    if (cachee)
        QVERIFY(QFile::rename(Score(), cache));
    Reseau reseau;
    reseau.appel = appel;
    reseau.erreur = erreur;
    QString message;
    {
        eleves::AppelsInstalles installe(&reseau);
        try {
            score_->Enregistrer();
        } catch (const platform::PlatformError& e) {
            message = e.Message();
        }
    }
    QCOMPARE(message, TexteConnexionPerdue());
    QVERIFY(message.contains(dossier_->path()));
    if (cachee)
        QVERIFY(QFile::rename(cache, Score()));

    // The connection back, the same save again: one attempt more than
    // before the first, whatever the first left in the file.
    reseau.Retablir();
    {
        eleves::AppelsInstalles installe(&reseau);
        QVERIFY(score_->Enregistrer());
    }
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(avant + 1, 80));
    QCOMPARE(QDir(dossier_->path()).entryList(QDir::Files), QStringList{"PIERRE.sco"});

    // And a save after that is an attempt of its own.
    QVERIFY(score_->Enregistrer());
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(avant + 2, 80));
}

// The save waits on a server that does not answer: the window's events go
// on (its timers fire, the note shows after a second, the cursor is busy)
// and the bound ends the wait with its message. The save given up is not
// lost: once the server answers, the next save takes its outcome and
// counts the attempt once.
void TestEnregistrement::sauvegardeBloquee() {
    eleves::Ecrire(Score(), kFiche + Ligne(3, 70));
    QWidget fenetre;
    fenetre.resize(640, 480);
    fenetre.show();
    score_->setParent(&fenetre);
    const auto detache = qScopeGuard([this] { score_->setParent(nullptr); });
    eleves::ServeurMuet serveur;
    SetBorneEnregistrementMs(1500);

    Veilleur veilleur(&fenetre, "NoteEnregistrement", "Enregistrement…");
    QElapsedTimer montre;
    montre.start();
    QString message;
    try {
        score_->Enregistrer();
    } catch (const platform::PlatformError& e) {
        message = e.Message();
    }
    const qint64 duree = montre.elapsed();
    QCOMPARE(message, TexteDossierMuet());
    QVERIFY2(duree >= 1500 && duree < 5000, qPrintable(QString::number(duree)));
    QVERIFY2(veilleur.tics >= 20, qPrintable(QString::number(veilleur.tics)));
    QVERIFY(veilleur.noteVue);
    QVERIFY(veilleur.curseurOccupe);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!fenetre.findChild<QLabel*>("NoteEnregistrement"));
    QVERIFY(EnregistrementEnCours());

    // Tried again while the server still sleeps: the same wait, the same
    // message, and no second save started beside the first.
    SetBorneEnregistrementMs(200);
    message.clear();
    try {
        score_->Enregistrer();
    } catch (const platform::PlatformError& e) {
        message = e.Message();
    }
    QCOMPARE(message, TexteDossierMuet());
    QCOMPARE(serveur.Attentes(), 1);

    serveur.Relacher();
    SetBorneEnregistrementMs(0);
    QVERIFY(score_->Enregistrer());
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(4, 80));
    QTRY_VERIFY(!EnregistrementEnCours());
}

// A save given up during the series, then the series' own at its end with
// another score: the first one's write, never told to the pupil, is that
// same attempt.
void TestEnregistrement::sauvegardeAbandonneePuisAutreScore() {
    eleves::Ecrire(Score(), kFiche + Ligne(3, 70));
    eleves::ServeurMuet serveur;
    SetBorneEnregistrementMs(200);
    score_->SetNote(40);
    QVERIFY_THROWS_EXCEPTION(platform::PlatformError, score_->Enregistrer());
    serveur.Relacher();
    SetBorneEnregistrementMs(0);
    score_->SetNote(90);
    QVERIFY(score_->Enregistrer());
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(4, 90));
}

// The count grows by one at each save and stops at the largest a line can
// hold, where it would otherwise wrap to a negative count.
void TestEnregistrement::compteDesEssais_data() {
    QTest::addColumn<int>("avant");
    QTest::addColumn<int>("apres");
    QTest::newRow("first attempts") << 3 << 4;
    QTest::newRow("one below the largest") << 32766 << 32767;
    QTest::newRow("at the largest") << 32767 << 32767;
}

void TestEnregistrement::compteDesEssais() {
    QFETCH(int, avant);
    QFETCH(int, apres);
    eleves::Ecrire(Score(), kFiche + Ligne(avant, 70));
    QVERIFY(score_->Enregistrer());
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(apres, 80));
}

// What the pupil does that reads the scores folder, on a server that stops
// answering or whose connection ends: the window's events go on meanwhile
// (timers, the note, the busy cursor), the pupil is told, the dialog or
// the window stays, and the same action once the server is back does what
// it always did. action: "code" (a known code typed in the code dialog),
// "inscription" (a new pupil's registration), "scores" (the « Scores »
// button's box), "dossier" (the folder's check before the code dialog,
// which tells and lets the dialog come).
void TestEnregistrement::lectureSansReponse_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("panne");
    for (const char* action : {"code", "inscription", "scores", "dossier"})
        QTest::addRow("%s, server not answering", action) << QString(action) << "muet";
    for (const char* action : {"code", "scores"})
        QTest::addRow("%s, connection lost", action) << QString(action) << "coupee";
}

void TestEnregistrement::lectureSansReponse() {
    QFETCH(QString, action);
    QFETCH(QString, panne);
    eleves::Ecrire(Score(), kFiche + Ligne(3, 70));
    const QByteArray paul = eleves::Fiche("MARTIN", "Paul", "CM1");
    SetCodeEleve(QString());
    FicheEleve() = TFicheEleve();

    QWidget fenetre;
    fenetre.resize(640, 480);
    fenetre.show();
    score_->setParent(&fenetre);
    const auto detache = qScopeGuard([this] { score_->setParent(nullptr); });
    DialogueRempli rempli = Remplir(action);
    std::unique_ptr<QDialog> dialogue = std::move(rempli.dialogue);
    std::function<void()> agir;
    if (dialogue) {
        agir = [ok = rempli.ok] { ok->click(); };
    } else if (action == "scores") {
        SetCodeEleve("PIERRE");
        agir = [this] { platform::RunGuarded([this] { score_->AfficherScore(); }); };
    } else {
        agir = [&fenetre] { SignalerDossierInutilisable(&fenetre); };
    }
    QWidget* attend = dialogue ? dialogue.get() : &fenetre;
    if (dialogue) {
        dialogue->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogue.get()));
    }

    std::unique_ptr<ServeurQuiRevient> muet;
    eleves::ConnexionCoupee coupee;
    std::unique_ptr<eleves::AppelsInstalles> installe;
    if (panne == "muet")
        muet = std::make_unique<ServeurQuiRevient>(dossier_->path(), QByteArray(), 6000);
    else
        installe = std::make_unique<eleves::AppelsInstalles>(&coupee);
    SetBorneEnregistrementMs(1500);
    Veilleur veilleur(attend, "NoteLecture", "Lecture…");
    {
        platform::BoxRecorder boxes;
        agir();
        veilleur.tic.stop();
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().text, panne == "muet" ? TexteDossierMuet() : TexteConnexionPerdue());
        QCOMPARE(boxes.Last().icon, platform::BoxIcon::Error);
    }
    if (panne == "muet") {
        QVERIFY2(veilleur.tics >= 20, qPrintable(QString::number(veilleur.tics)));
        QVERIFY(veilleur.noteVue);
        QVERIFY(veilleur.curseurOccupe);
    }
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!attend->findChild<QLabel*>("NoteLecture"));
    if (dialogue) {
        QVERIFY(dialogue->isVisible());
        QCOMPARE(dialogue->result(), int(platform::mrNone));
    }

    // The server back: the same action again.
    if (muet)
        muet->Relacher();
    coupee.coupee = false;
    SetBorneEnregistrementMs(0);
    platform::BoxRecorder boxes;
    agir();
    if (action == "scores") {
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(boxes.Last().text,
                 QStringLiteral("80 : score actuel\r3 : nombre d'essais\r70 : score inscrit"));
    } else {
        QCOMPARE(boxes.Count(), 0);
    }
    if (dialogue)
        QCOMPARE(dialogue->result(), int(platform::mrOk));
    if (action == "code") {
        QCOMPARE(CodeEleve(), QString("PIERRE"));
        QCOMPARE(FicheEleve().Nom.Bytes(), QByteArray("DUPONT"));
    }
    if (action == "inscription")
        QCOMPARE(eleves::Lire(dossier_->Chemin("PAUL.sco")), paul);
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(3, 70));
    QTRY_VERIFY(!EnregistrementEnCours());
}

// The program's start on a scores folder whose server stops answering, by
// the read that waits: the class's settings (the first setting the start
// reads is the scale), the folder's check (no code given), the pupil's
// header (his code on the command line). A dialog the pupil can answer is
// on the screen while a read of his waits, with the note; nothing waits
// with no window at all; the bound tells him, and the dialog lets him try
// again once the server is back. The class's settings never hold the
// start: they count as absent until their read ends.
void TestEnregistrement::demarrageSansReponse_data() {
    QTest::addColumn<QByteArray>("seulement"); // the path that waits; "dossier": the folder
    QTest::addColumn<bool>("code");            // the pupil's code on the command line
    QTest::addColumn<bool>("dialogue");        // the code dialog on the screen while it waits
    QTest::addColumn<bool>("boite");           // the bound's message
    QTest::addColumn<QString>("contraste");    // the class's setting as the start reads it
    QTest::newRow("class settings, code given")
        << QByteArray("/reglages-classe.ini") << true << false << false << "normal";
    QTest::newRow("folder check, no code") << QByteArray("dossier") << false << true << true
                                           << "fort";
    QTest::newRow("folder check, code given") << QByteArray("dossier") << true << true << true
                                              << "fort";
    QTest::newRow("pupil's header, code given") << QByteArray("/PIERRE.sco") << true << true
                                                << true << "fort";
}

void TestEnregistrement::demarrageSansReponse() {
    QFETCH(QByteArray, seulement);
    QFETCH(bool, code);
    QFETCH(bool, dialogue);
    QFETCH(bool, boite);
    QFETCH(QString, contraste);
    eleves::Ecrire(Score(), kFiche + Ligne(3, 70));
    eleves::Ecrire(dossier_->Chemin("reglages-classe.ini"), "[TAVODPR]\nContraste=fort\n");
    SetCodeEleve(QString());
    FicheEleve() = TFicheEleve();
    if (code)
        platform::SetParams({"PIERRE"});
    if (seulement == "dossier")
        seulement = QFile::encodeName(QFileInfo(dossier_->path()).fileName());
    ServeurQuiRevient muet(dossier_->path(), seulement);
    SetBorneEnregistrementMs(1500);
    platform::BoxRecorder boxes;
    // What the pupil sees while the server sleeps; once told, he types
    // his code (given or not) and OK, the server being back.
    bool dialogueVu = false, noteVue = false, agi = false;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, [&] {
        auto* modale = qobject_cast<TCodeEleveForm*>(QApplication::activeModalWidget());
        if (!muet.Relache()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TCodeEleveForm*>(w); d && d->isVisible()) {
                    dialogueVu = true;
                    const auto* note = d->findChild<QLabel*>("NoteLecture");
                    noteVue = noteVue || (note && note->isVisible());
                }
        }
        if (agi || !modale || boxes.Count() < (boite ? 1 : 0))
            return;
        agi = true;
        muet.Relacher();
        modale->findChild<MaskCodeEdit*>("MaskCodeEleve")->SetText("PIERRE");
        modale->findChild<QPushButton*>("BitBtnOK")->click();
    });
    regard.start(20);

    // As the program starts: the scale first, then the pupil.
    QCOMPARE(platform::Reglage("Contraste", "normal"), contraste);
    TTavoScore eleve;
    QVERIFY(eleve.Identifier());
    regard.stop();
    QCOMPARE(CodeEleve(), QString("PIERRE"));
    QCOMPARE(FicheEleve().Nom.Bytes(), QByteArray("DUPONT"));
    QCOMPARE(dialogueVu, dialogue);
    QCOMPARE(noteVue, dialogue);
    QCOMPARE(boxes.Count(), boite ? 1 : 0);
    if (boite)
        QCOMPARE(boxes.Last().text, TexteDossierMuet());

    // The server back, the class's settings are those of its file again.
    muet.Relacher();
    QTRY_COMPARE(platform::Reglage("Contraste", "normal"), QString("fort"));
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(3, 70));
    QTRY_VERIFY(!EnregistrementEnCours());
    QTRY_VERIFY(!platform::LectureReglagesClasseEnCours());
}

// The pupil leaves while a read of the scores folder waits on a server
// that does not answer (his code typed, a registration, « Scores »), by
// the way out of the window he is in, each way he may take it: the wait
// ends at once, before the bound and with the server still asleep, nothing
// is told, and the way out does what it always does (the dialog cancelled,
// the window closed). The read given up ends when the server answers, the
// pupil's files whole. While a save waits, the way out ends the wait as
// the bound does: the pupil is told, and the window stays.
void TestEnregistrement::sortieSansAttendre_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("maniere");
    for (const char* maniere : {"clic", "echap", "alt", "fermeture"})
        QTest::addRow("code typed, %s", maniere) << "code" << QString(maniere);
    QTest::newRow("registration, clic") << "inscription" << "clic";
    QTest::newRow("registration, alt") << "inscription" << "alt";
    QTest::newRow("Scores, clic") << "scores" << "clic";
    QTest::newRow("Scores, fermeture") << "scores" << "fermeture";
    QTest::newRow("save, clic") << "enregistrement" << "clic";
    QTest::newRow("save, fermeture") << "enregistrement" << "fermeture";
}

void TestEnregistrement::sortieSansAttendre() {
    QFETCH(QString, action);
    QFETCH(QString, maniere);
    eleves::Ecrire(Score(), kFiche + Ligne(3, 70));
    const QByteArray paul = eleves::Fiche("MARTIN", "Paul", "CM1");
    if (action != "enregistrement") {
        SetCodeEleve(QString());
        FicheEleve() = TFicheEleve();
    }

    QWidget fenetre;
    fenetre.resize(640, 480);
    auto* quitter = new QPushButton("&Quitter", &fenetre);
    quitter->move(500, 420);
    MarquerSortie(quitter);
    QObject::connect(quitter, &QPushButton::clicked, &fenetre, &QWidget::close);
    score_->setParent(&fenetre);
    const auto detache = qScopeGuard([this] { score_->setParent(nullptr); });
    DialogueRempli rempli = Remplir(action);
    std::unique_ptr<QDialog> dialogue = std::move(rempli.dialogue);
    QAbstractButton* sortie = quitter;
    std::function<void()> agir;
    QString message;
    if (dialogue) {
        sortie = rempli.annuler;
        agir = [ok = rempli.ok] { ok->click(); };
    } else if (action == "scores") {
        SetCodeEleve("PIERRE");
        agir = [this] { platform::RunGuarded([this] { score_->AfficherScore(); }); };
    } else {
        agir = [&] {
            try {
                score_->Enregistrer();
            } catch (const platform::PlatformError& e) {
                message = e.Message();
            }
        };
    }
    QWidget* attend = dialogue ? dialogue.get() : &fenetre;
    attend->show();
    QVERIFY(QTest::qWaitForWindowExposed(attend));

    ServeurQuiRevient muet(dossier_->path());
    // Far beyond the server's own return: only the way out ends the wait.
    SetBorneEnregistrementMs(30000);
    // Once the read waits on the server, the pupil takes the way out.
    QTimer pupille;
    bool pris = false;
    QObject::connect(&pupille, &QTimer::timeout, [&] {
        if (pris || muet.Attentes() == 0)
            return;
        pris = true;
        QWindow* w = sortie->window()->windowHandle();
        if (maniere == "clic")
            QTest::mouseClick(w, Qt::LeftButton, {},
                              sortie->mapTo(sortie->window(), sortie->rect().center()));
        else if (maniere == "echap")
            QTest::keyClick(w, Qt::Key_Escape);
        else if (maniere == "alt")
            QTest::keyClick(w, Qt::Key(QKeySequence::mnemonic(sortie->text())[0].key()),
                            Qt::AltModifier);
        else {
            // As the window manager asks it (its close button).
            QCloseEvent fermer;
            QCoreApplication::sendEvent(w, &fermer);
        }
    });
    pupille.start(20);
    {
        platform::BoxRecorder boxes;
        agir();
        const bool serveurDormait = !muet.Relache();
        pupille.stop();
        QVERIFY(pris);
        QVERIFY(serveurDormait);
        QCOMPARE(boxes.Count(), 0);
    }
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!attend->findChild<QLabel*>("NoteLecture"));
    QVERIFY(!attend->findChild<QLabel*>("NoteEnregistrement"));
    if (action == "enregistrement") {
        // Taken by the wait: the window stays, the pupil told.
        QCOMPARE(message, TexteDossierMuet());
        QTest::qWait(50);
        QVERIFY(fenetre.isVisible());
    } else if (dialogue) {
        QTRY_COMPARE(dialogue->result(), int(platform::mrCancel));
        QVERIFY(!dialogue->isVisible());
    } else {
        QTRY_VERIFY(!fenetre.isVisible());
    }
    QVERIFY(EnregistrementEnCours());

    // The server back: the read given up ends, and leaves whole files.
    muet.Relacher();
    QTRY_VERIFY(!EnregistrementEnCours());
    QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(action == "enregistrement" ? 4 : 3,
                                                   action == "enregistrement" ? 80 : 70));
    if (action == "inscription")
        QCOMPARE(eleves::Lire(dossier_->Chemin("PAUL.sco")), paul);
    // The save tried again is the one given up: its attempt counted once.
    if (action == "enregistrement") {
        QVERIFY(score_->Enregistrer());
        QCOMPARE(eleves::Lire(Score()), kFiche + Ligne(4, 80));
    }
}

QTEST_MAIN(TestEnregistrement)
#include "tst_enregistrement.moc"
