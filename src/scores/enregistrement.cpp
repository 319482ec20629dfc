#include "scores/enregistrement.h"

#include <cstdint>

#include "platform/disquelocal.h"
#include "platform/errors.h"
#include "platform/filecalls.h"
#include "platform/saisie.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWindow>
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
#include <optional>
#include <thread>
#include <vector>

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

// The way out of a window the pupil reached for while it waited: the
// button marked as such (MarquerSortie), if visible, enabled and not
// behind another modal window.
QAbstractButton* BoutonDeSortie(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        auto* bouton = qobject_cast<QAbstractButton*>(w);
        if (!bouton || !bouton->property(kProprieteSortie).toBool())
            continue;
        if (!bouton->isVisible() || !bouton->isEnabled())
            return nullptr;
        const QWidget* modale = QApplication::activeModalWidget();
        return !modale || bouton->window() == modale ? bouton : nullptr;
    }
    return nullptr;
}

// The widget of a window of ours (the window system's side of it).
QWidget* WidgetDeFenetre(const QWindow* fenetre) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == fenetre)
            return w;
    return nullptr;
}

QAbstractButton* SortieDeFenetre(const QWindow* fenetre) {
    QWidget* haut = WidgetDeFenetre(fenetre);
    if (!haut)
        return nullptr;
    for (QAbstractButton* bouton : haut->findChildren<QAbstractButton*>())
        if (QAbstractButton* sortie = BoutonDeSortie(bouton))
            return sortie;
    return nullptr;
}

// What the pupil types or clicks while the window waits: held, and given
// back in its order once the wait ends, as the window system would have
// given it then (a code typed meanwhile reaches its box). One thing ends
// the wait at once: the way out — a click on a button marked by
// MarquerSortie, Space or Enter on it, Escape or its letter with Alt in
// its dialog, or the window's close. For a read the way out is then given
// back too, and does what it always does; for a save it is taken: the
// wait ends as at its bound, and the pupil is told.
class SaisieEnAttente : public QObject {
public:
    explicit SaisieEnAttente(QEventLoop& boucle) : boucle_(boucle) {
        qApp->installEventFilter(this);
    }
    ~SaisieEnAttente() override { qApp->removeEventFilter(this); }
    SaisieEnAttente(const SaisieEnAttente&) = delete;
    SaisieEnAttente& operator=(const SaisieEnAttente&) = delete;

    bool Sortie() const { return sortie_; }

    // rendreSortie: the way out given back with the rest.
    void Rendre(bool rendreSortie) {
        qApp->removeEventFilter(this);
        // A click on the way out is given back as a click of its own (the
        // window system's copy of the press and the release, given again,
        // would reach the button as a press its pointer no longer holds).
        if (sortie_ && (!rendreSortie || cliquer_))
            retenues_.resize(debutSortie_);
        for (auto& [fenetre, evenement] : retenues_)
            if (fenetre)
                QCoreApplication::postEvent(fenetre, evenement.release());
        retenues_.clear();
        // So is a button's letter with Alt, which acts through the window
        // system's shortcuts, which a key given back does not reach.
        // To its window, as a click comes: a wait that starts before it
        // arrives holds it in its turn.
        QWindow* fenetre = cliquer_ ? cliquer_->window()->windowHandle() : nullptr;
        if (rendreSortie && fenetre) {
            const QPoint centre = cliquer_->rect().center();
            const QPointF dansFenetre = cliquer_->mapTo(cliquer_->window(), centre);
            const QPointF global = cliquer_->mapToGlobal(centre);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    fenetre, new QMouseEvent(type, dansFenetre, dansFenetre, global, Qt::LeftButton,
                                             type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                              : Qt::NoButton,
                                             Qt::NoModifier));
        }
    }

protected:
    bool eventFilter(QObject* cible, QEvent* evenement) override {
        const QEvent::Type type = evenement->type();
        if (type == QEvent::ShortcutOverride) {
            // No shortcut acts while the window waits; a way out's letter
            // ends the wait.
            auto* touche = static_cast<QKeyEvent*>(evenement);
            if (QAbstractButton* bouton = SortieParLettre(cible, touche)) {
                cliquer_ = bouton;
                Sortir(retenues_.size());
            }
            evenement->accept();
            return true;
        }
        if (!platform::EstSaisie(type) && type != QEvent::Close)
            return false;
        // As the window system gives them, to a window; a widget's copy of
        // them comes after, from the window. (The program closes its
        // windows through their widgets.)
        auto* fenetre = qobject_cast<QWindow*>(cible);
        if (!fenetre)
            return false;
        if (sortie_)
            return true; // the wait is over; what comes now comes after it
        const std::size_t ici = retenues_.size();
        retenues_.emplace_back(fenetre, std::unique_ptr<QEvent>(evenement->clone()));
        if (type == QEvent::Close) {
            Sortir(ici);
        } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(evenement);
            if (souris->button() != Qt::LeftButton)
                return true;
            QAbstractButton* bouton =
                BoutonDeSortie(QApplication::widgetAt(souris->globalPosition().toPoint()));
            if (type == QEvent::MouseButtonPress) {
                pressee_ = bouton;
                debutClic_ = ici;
            } else if (bouton && bouton == pressee_) {
                cliquer_ = bouton;
                Sortir(debutClic_);
            }
        } else if (type == QEvent::KeyPress) {
            const auto* touche = static_cast<QKeyEvent*>(evenement);
            const int k = touche->key();
            if ((k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) &&
                BoutonDeSortie(QApplication::focusWidget()))
                Sortir(ici);
            else if (k == Qt::Key_Escape && qobject_cast<QDialog*>(WidgetDeFenetre(fenetre)) &&
                     SortieDeFenetre(fenetre))
                Sortir(ici);
        }
        return true;
    }

private:
    // The way out of the window that has the keyboard (cible: where the
    // keys go), when the key is its letter with Alt.
    static QAbstractButton* SortieParLettre(QObject* cible, const QKeyEvent* touche) {
        if (!(touche->modifiers() & Qt::AltModifier))
            return nullptr;
        const QWindow* fenetre = qobject_cast<QWindow*>(cible);
        if (auto* w = qobject_cast<QWidget*>(cible))
            fenetre = w->window()->windowHandle();
        QAbstractButton* bouton = fenetre ? SortieDeFenetre(fenetre) : nullptr;
        if (!bouton)
            return nullptr;
        const QKeySequence lettre = QKeySequence::mnemonic(bouton->text());
        return !lettre.isEmpty() && lettre[0].key() == Qt::Key(touche->key()) ? bouton : nullptr;
    }
    void Sortir(std::size_t debut) {
        sortie_ = true;
        debutSortie_ = debut;
        boucle_.quit();
    }

    QEventLoop& boucle_;
    std::vector<std::pair<QPointer<QWindow>, std::unique_ptr<QEvent>>> retenues_;
    QPointer<QAbstractButton> pressee_;
    QPointer<QAbstractButton> cliquer_;
    std::size_t debutClic_ = 0;
    std::size_t debutSortie_ = 0;
    bool sortie_ = false;
};

// How a wait ended.
enum class FinAttente { Fini, Borne, Sortie };

// Runs the window's events (paint, timers) until the work is done, the
// deadline passes or the pupil takes the way out; what the pupil types or
// clicks meanwhile waits (SaisieEnAttente). Work that ends within the
// first moments (a local disk) shows nothing: no busy cursor, no note.
// siLongue runs once those moments are past (a window to show while the
// work waits). rendreSortie: see SaisieEnAttente.
FinAttente Attendre(QWidget* fenetre, Fin& fin, QDeadlineTimer limite, const char* texteNote,
                    const QString& nomNote, bool rendreSortie,
                    const std::function<void()>& siLongue = {}) {
    if (fin.AttendreUnPeu(int(std::min<qint64>(kAttenteSilencieuseMs, limite.remainingTime()))))
        return FinAttente::Fini;
    const bool fenetres = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (siLongue && fenetres)
        siLongue();
    if (fenetres)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<QLabel> note;
    QPointer<QWidget> ou(fenetre);
    QEventLoop boucle;
    std::optional<SaisieEnAttente> saisie;
    if (fenetres)
        saisie.emplace(boucle);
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
        boucle.exec(fenetres ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    delete note;
    if (fenetres)
        QApplication::restoreOverrideCursor();
    // Done just as the pupil reached for the way out: the work's outcome
    // holds, and the way out comes after it.
    const bool sortie = saisie && saisie->Sortie() && !fin.fini.load();
    if (saisie)
        saisie->Rendre(rendreSortie || !sortie);
    if (sortie)
        return FinAttente::Sortie;
    return fin.fini.load() ? FinAttente::Fini : FinAttente::Borne;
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

void MarquerSortie(QAbstractButton* bouton) {
    bouton->setProperty(kProprieteSortie, true);
}

void AttendreHorsFenetre(QWidget* fenetre, std::function<void()> lecture,
                         const std::function<void()>& siLongue) {
    // Without an event loop to run meanwhile, or off the window's thread
    // (a save's own work), the read runs here.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        lecture();
        return;
    }
    // A scores folder on the machine's own disks does not stall as a
    // share's can: read here, with no thread to be scheduled and waited for
    // (which, on a loaded machine, costs milliseconds each). A read given up
    // before is still waited for first, below.
    if (!LecturePendante() && platform::RealFileCalls() &&
        platform::SurDisqueLocal(DossierScores())) {
        lecture();
        return;
    }
    const QDeadlineTimer limite(borneLectureMs);
    // One thread at most waits on a stalled server, however often the
    // pupil tries again: the read given up is waited for first.
    std::shared_ptr<Fin>& pendante = LecturePendante();
    if (pendante) {
        const FinAttente fin = Attendre(fenetre, *pendante, limite, kTexteLecture,
                                        QStringLiteral("NoteLecture"), true, siLongue);
        if (fin == FinAttente::Sortie)
            throw platform::Abandon();
        if (fin == FinAttente::Borne)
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
    const FinAttente fini = Attendre(fenetre, *fin, limite, kTexteLecture,
                                     QStringLiteral("NoteLecture"), true, siLongue);
    if (fini != FinAttente::Fini) {
        pendante = fin;
        if (fini == FinAttente::Sortie)
            throw platform::Abandon();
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
        const FinAttente fin = Attendre(fenetre, module.travail->fin, limite,
                                        kTexteEnregistrement, QStringLiteral("NoteEnregistrement"),
                                        false);
        if (fin == FinAttente::Sortie)
            throw EnregistrementQuitte();
        if (fin == FinAttente::Borne)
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
