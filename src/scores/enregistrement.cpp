#include "scores/enregistrement.h"

#include <cstdint>

#include "platform/errors.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace scores {

bool EcrireEssai(const QString& code, TLigneScore& ligne, TFicheEleve& fiche, int16_t note,
                 EssaiEnregistre& essai) {
    // From the read of the line to its write, no other program of ours, on
    // this station or another, can save into the same file: its attempt
    // would be lost.
    const VerrouScore verrou(code);
    LireLigne(code, ligne, fiche);
    const TLigneScore lue = ligne;
    // The count an earlier save meant to write is there: its write reached
    // the file though its outcome was an error (a connection lost after the
    // write, a save given up at the bound). This save is that attempt.
    const bool dejaCompte = essai.connu && essai.ligne.MemePaire(ligne) &&
                            essai.ligne.NbEssais == lue.NbEssais;
    // The count stops at the largest the line can hold, where it would
    // otherwise wrap to a negative count.
    if (!dejaCompte)
        ligne.NbEssais = lue.NbEssais < INT16_MAX ? int16_t(lue.NbEssais + 1) : lue.NbEssais;
    ligne.Score = note;
    if (dejaCompte && lue.Score == note) {
        essai = EssaiEnregistre();
        return true;
    }
    essai = EssaiEnregistre{true, ligne};
    const bool ecrit = EcrireLigne(code, ligne);
    essai = EssaiEnregistre();
    return ecrit;
}

namespace {

int borneMs = kBorneEnregistrementMs;
int borneLectureMs = kBorneLectureMs;
std::atomic<int> enCours{0};

// The end of a piece of file work, told to the window's thread: a flag it
// polls while its events run, and a wake-up for the first moments, when it
// waits without running them.
struct Fin {
    std::atomic<bool> fini{false};
    std::mutex mutex;
    std::condition_variable signal;

    void Finir() {
        {
            const std::lock_guard<std::mutex> verrou(mutex);
            fini.store(true);
        }
        signal.notify_all();
    }
    bool AttendreUnPeu(int ms) {
        std::unique_lock<std::mutex> verrou(mutex);
        return signal.wait_for(verrou, std::chrono::milliseconds(ms),
                               [this] { return fini.load(); });
    }
};

// One save on its thread. The window's thread reads the results only once
// `fini` is set; the thread touches nothing else of the module's state.
struct Travail {
    QString code;
    TLigneScore ligne;
    int16_t note = 0;
    EssaiEnregistre essai;
    TFicheEleve fiche;
    bool ecrit = false;
    std::exception_ptr erreur;
    Fin fin;

    bool Meme(const QString& c, const TLigneScore& l, int16_t n) const {
        return code == c && ligne.MemePaire(l) && note == n;
    }
};

// Window's thread only.
struct Module {
    std::shared_ptr<Travail> travail; // the save under way, if any
    EssaiEnregistre essai;
};

Module& TheModule() {
    static Module module;
    return module;
}

std::shared_ptr<Travail> Lancer(const QString& code, const TLigneScore& ligne, int16_t note,
                                const EssaiEnregistre& essai) {
    auto travail = std::make_shared<Travail>();
    travail->code = code;
    travail->ligne = ligne;
    travail->note = note;
    travail->essai = essai;
    ++enCours;
    std::thread([travail] {
        try {
            travail->ecrit = EcrireEssai(travail->code, travail->ligne, travail->fiche,
                                         travail->note, travail->essai);
        } catch (...) {
            travail->erreur = std::current_exception();
        }
        // Counted out before the window hears of the end: the window may
        // then tell at once that nothing runs any more.
        --enCours;
        travail->fin.Finir();
    }).detach();
    return travail;
}

// Runs the window's events (paint, timers) until the work is done or the
// deadline passes; what the pupil types or clicks meanwhile waits. Work
// that ends within the first moments (a local disk) shows nothing: no
// busy cursor, no note.
void Attendre(QWidget* fenetre, Fin& fin, QDeadlineTimer limite, const char* texteNote,
              const QString& nomNote) {
    if (fin.AttendreUnPeu(int(std::min<qint64>(kAttenteSilencieuseMs, limite.remainingTime()))))
        return;
    const bool fenetres = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (fenetres)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<QLabel> note;
    QPointer<QWidget> ou(fenetre);
    QEventLoop boucle;
    QTimer scrutation;
    QObject::connect(&scrutation, &QTimer::timeout, &boucle, [&] {
        if (fin.fini.load() || limite.hasExpired())
            boucle.quit();
    });
    scrutation.start(5);
    QTimer delai;
    delai.setSingleShot(true);
    QObject::connect(&delai, &QTimer::timeout, &boucle, [&] {
        if (!fenetres || !ou)
            return;
        note = new QLabel(QString::fromUtf8(texteNote), ou);
        note->setObjectName(nomNote);
        note->setFrameShape(QFrame::Box);
        note->setMargin(6);
        note->setAutoFillBackground(true);
        note->setAccessibleName(note->text());
        note->adjustSize();
        note->move((ou->width() - note->width()) / 2, (ou->height() - note->height()) / 2);
        note->show();
        note->raise();
        QAccessibleEvent montre(note, QAccessible::Alert);
        QAccessible::updateAccessibility(&montre);
    });
    delai.start(kDelaiNoteEnregistrementMs);
    if (!fin.fini.load() && !limite.hasExpired())
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    delete note;
    if (fenetres)
        QApplication::restoreOverrideCursor();
}

// A read given up at its bound, still waiting on the server. Window's
// thread only.
std::shared_ptr<Fin>& LecturePendante() {
    static std::shared_ptr<Fin> pendante;
    return pendante;
}

} // namespace

void SetBorneEnregistrementMs(int ms) {
    borneMs = ms > 0 ? ms : kBorneEnregistrementMs;
    borneLectureMs = ms > 0 ? ms : kBorneLectureMs;
}

void AttendreHorsFenetre(QWidget* fenetre, std::function<void()> lecture) {
    // Without an event loop to run meanwhile, or off the window's thread
    // (a save's own work), the read runs here.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        lecture();
        return;
    }
    const QDeadlineTimer limite(borneLectureMs);
    // One thread at most waits on a stalled server, however often the
    // pupil tries again: the read given up is waited for first.
    std::shared_ptr<Fin>& pendante = LecturePendante();
    if (pendante) {
        Attendre(fenetre, *pendante, limite, kTexteLecture, QStringLiteral("NoteLecture"));
        if (!pendante->fini.load())
            throw platform::PlatformError(TexteDossierMuet());
        pendante.reset();
    }
    auto fin = std::make_shared<Fin>();
    auto erreur = std::make_shared<std::exception_ptr>();
    ++enCours;
    std::thread([fin, erreur, lecture = std::move(lecture)] {
        try {
            lecture();
        } catch (...) {
            *erreur = std::current_exception();
        }
        --enCours;
        fin->Finir();
    }).detach();
    Attendre(fenetre, *fin, limite, kTexteLecture, QStringLiteral("NoteLecture"));
    if (!fin->fini.load()) {
        pendante = fin;
        throw platform::PlatformError(TexteDossierMuet());
    }
    if (*erreur)
        std::rethrow_exception(*erreur);
}

QString TexteDossierMuet() {
    return QStringLiteral("Le dossier des scores ne répond pas : « %1 ».\rRéessaie dans un "
                          "instant.")
        .arg(DossierScores());
}

bool EnregistrementEnCours() {
    return enCours.load() > 0;
}

bool EnregistrerHorsFenetre(QWidget* fenetre, const QString& theme, const QString& programme,
                            int16_t note) {
    Module& module = TheModule();
    TLigneScore ligne;
    ligne.Theme.AssignLatin1(theme.left(8));
    ligne.Programme.AssignLatin1(programme.left(8));
    const QString code = CodeEleve();
    // Without an event loop to run meanwhile, the save runs here.
    if (!QCoreApplication::instance()) {
        const bool ecrit = EcrireEssai(code, ligne, FicheEleve(), note, module.essai);
        LigneScore() = ligne;
        return ecrit;
    }
    const QDeadlineTimer limite(borneMs);
    for (;;) {
        if (!module.travail)
            module.travail = Lancer(code, ligne, note, module.essai);
        Attendre(fenetre, module.travail->fin, limite, kTexteEnregistrement,
                 QStringLiteral("NoteEnregistrement"));
        if (!module.travail->fin.fini.load())
            throw platform::PlatformError(TexteDossierMuet());
        const std::shared_ptr<Travail> fait = std::move(module.travail);
        FicheEleve() = fait->fiche;
        LigneScore() = fait->ligne;
        if (!fait->Meme(code, ligne, note)) {
            // A save given up earlier, of another score: its line, written
            // or not, is what this one starts from. Written, it was never
            // told to the pupil and is the attempt this save makes.
            module.essai = fait->erreur || !fait->ecrit ? fait->essai
                                                        : EssaiEnregistre{true, fait->ligne};
            continue;
        }
        module.essai = fait->essai;
        if (fait->erreur)
            std::rethrow_exception(fait->erreur);
        return fait->ecrit;
    }
}

} // namespace scores
