#include "scores/tavoscore.h"

#include "platform/application.h"
#include "platform/messagebox.h"
#include "scores/codeeleve.h"
#include "scores/enregistrement.h"
#include "scores/scorefile.h"

#include <QApplication>
#include <QWidget>

#include <memory>
#include <utility>

namespace scores {

namespace {

constexpr int kLongueurTexte = 255; // the length of the platform's strings

} // namespace

TTavoScore::TTavoScore(QObject* owner) : QObject(owner) {
    programme_ = platform::ProgramName().left(kLongueurTexte);
}

void TTavoScore::SetProgramme(const QString& programme) {
    programme_ = programme.left(kLongueurTexte);
}

void TTavoScore::SetTheme(const QString& theme) {
    theme_ = theme.left(kLongueurTexte);
}

void TTavoScore::SetNote(int16_t note) {
    if (note == note_)
        return;
    note_ = note;
    if (note_ < 0)
        note_ = 0;
    if (note_ > 100)
        note_ = 100;
}

QString TTavoScore::DossierScores() const {
    return scores::DossierScores();
}

void TTavoScore::SetDossierScores(const QString& dossier) {
    ChangerDossier(dossier);
}

QString TTavoScore::CodeEleve() const {
    return scores::CodeEleve();
}

QWidget* TTavoScore::Fenetre() const {
    if (auto* w = qobject_cast<QWidget*>(parent()))
        return w->window();
    return QApplication::activeWindow();
}

bool TTavoScore::Identifier() {
    if (scores::DossierScores().isEmpty())
        ChercherDossier();
    // The command line's pupil is read first: on a folder that takes time
    // to answer, the dialog comes up at once with his code, and nothing
    // waits with no window on the screen.
    const auto dialogue = std::make_unique<TCodeEleveForm>(Fenetre(), TCodeEleveForm::Widgets::OnFirstUse);
    // Told before any work, so that nobody plays ten questions for a score
    // that cannot be kept; a read of his that did not end well has told
    // already (or the pupil left).
    if (!dialogue->LectureEchouee())
        dialogue->SignalerDossierInutilisable();
    const int resultat = dialogue->ObtenirEleve(nom_, prenom_, classe_, premierAppel_);
    premierAppel_ = false;
    if (resultat != platform::mrOk && scores::CodeEleve().isEmpty())
        platform::Terminate();
    return resultat == platform::mrOk;
}

void TTavoScore::ReprendreEleve(const TTavoScore& identifie) {
    nom_ = identifie.nom_;
    prenom_ = identifie.prenom_;
    classe_ = identifie.classe_;
    premierAppel_ = identifie.premierAppel_;
}

void TTavoScore::AfficherScore() {
    TLigneScore ligne;
    ligne.Theme.AssignLatin1(theme_.left(8));
    ligne.Programme.AssignLatin1(programme_.left(8));
    // Off the window's thread (enregistrement.h): a stalled server makes
    // the window wait, then say so, and the button tries again.
    const auto lue = LireHorsFenetre(
        Fenetre(), [code = scores::CodeEleve(), ligne, fiche = FicheEleve()]() mutable {
            LireLigne(code, ligne, fiche);
            return std::pair(ligne, fiche);
        });
    ligne = lue.first;
    FicheEleve() = lue.second;
    const QString texte = QString::number(note_) + QStringLiteral(" : score actuel\r") +
                          QString::number(ligne.NbEssais) + QStringLiteral(" : nombre d'essais\r") +
                          QString::number(ligne.Score) + QStringLiteral(" : score inscrit");
    platform::SystemMessageBox(Fenetre(), texte, QStringLiteral("Etat du Score"),
                               platform::BoxIcon::None);
}

bool TTavoScore::Enregistrer() {
    // The code dialog carries the save; it is never shown here.
    const auto dialogue = std::make_unique<TCodeEleveForm>(Fenetre(), TCodeEleveForm::Widgets::OnFirstUse);
    return dialogue->EnregistrerScore(theme_, programme_, note_);
}

} // namespace scores
