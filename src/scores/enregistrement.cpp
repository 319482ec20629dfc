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

#include <atomic>
#include <exception>
#include <memory>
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
std::atomic<int> enCours{0};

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
    std::atomic<bool> fini{false};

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
        travail->fini.store(true);
        --enCours;
    }).detach();
    return travail;
}

// Runs the window's events (paint, timers) until the save is done or the
// deadline passes; what the pupil types or clicks meanwhile waits.
void Attendre(QWidget* fenetre, const Travail& travail, QDeadlineTimer limite) {
    if (travail.fini.load())
        return;
    const bool fenetres = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (fenetres)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<QLabel> note;
    QEventLoop boucle;
    QTimer scrutation;
    QObject::connect(&scrutation, &QTimer::timeout, &boucle, [&] {
        if (travail.fini.load() || limite.hasExpired())
            boucle.quit();
    });
    scrutation.start(5);
    QTimer delai;
    delai.setSingleShot(true);
    QObject::connect(&delai, &QTimer::timeout, &boucle, [&] {
        if (!fenetres || !fenetre)
            return;
        note = new QLabel(QString::fromUtf8(kTexteEnregistrement), fenetre);
        note->setObjectName(QStringLiteral("NoteEnregistrement"));
        note->setFrameShape(QFrame::Box);
        note->setMargin(6);
        note->setAutoFillBackground(true);
        note->setAccessibleName(note->text());
        note->adjustSize();
        note->move((fenetre->width() - note->width()) / 2,
                   (fenetre->height() - note->height()) / 2);
        note->show();
        note->raise();
        QAccessibleEvent montre(note, QAccessible::Alert);
        QAccessible::updateAccessibility(&montre);
    });
    delai.start(kDelaiNoteEnregistrementMs);
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
    delete note;
    if (fenetres)
        QApplication::restoreOverrideCursor();
}

} // namespace

void SetBorneEnregistrementMs(int ms) {
    borneMs = ms > 0 ? ms : kBorneEnregistrementMs;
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
        Attendre(fenetre, *module.travail, limite);
        if (!module.travail->fini.load())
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
