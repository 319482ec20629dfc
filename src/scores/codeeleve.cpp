#include "scores/codeeleve.h"

#include "ui_codeeleve.h"

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/formfonts.h"
#include "platform/messagebox.h"
#include "scores/enregistrement.h"
#include "scores/inscription.h"
#include "scores/listecodes.h"
#include "scores/scorefile.h"

namespace scores {

namespace {

// Upper case as the run-time gave it for file names: only a to z change.
QString MajusculesAscii(QString s) {
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

// From the last "." to the end, unless a folder separator follows it.
QString Extension(const QString& nom) {
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    if (point < 0 || nom.indexOf(QLatin1Char('/'), point) >= 0)
        return {};
    return nom.mid(point);
}

const QString kCodeVide =
    QStringLiteral("\r  CODE VIDE ! \r  Tape 1 à 8 caractères (lettres ou chiffres)  \r");
const QString kCodeInconnu = QStringLiteral("\r    CODE INCONNU !                     \r\r"
                                            "    Faut-il faire une inscription ?    \r");

// The pupil's header as his file holds it, read off the window's thread
// (enregistrement.h): on a stalled server the window waits, then says so.
void LireFicheSansFiger(QWidget* fenetre, const QString& code,
                        const std::function<void()>& siLongue = {}) {
    FicheEleve() = LireHorsFenetre(
        fenetre,
        [code, fiche = FicheEleve()]() mutable {
            LireFiche(code, fiche);
            return fiche;
        },
        siLongue);
}

// DossierUtilisable, off the window's thread; throws at the bound.
bool DossierUtilisableSansFiger(QWidget* fenetre, const std::function<void()>& siLongue = {}) {
    return LireHorsFenetre(fenetre, [] { return DossierUtilisable(); }, siLongue);
}

void AvertirDossierInutilisable(QWidget* parent) {
    platform::SystemMessageBox(parent, TexteDossierInutilisable(),
                               QStringLiteral("Dossier des scores"), platform::BoxIcon::Warning);
}

} // namespace

QString CodeDeLArgument(const QString& argument) {
    QString a = argument;
    const QString e = MajusculesAscii(Extension(a));
    if (e == QLatin1String(".CFG"))
        return QString(); // the exercise's settings, no pupil
    if (e == QLatin1String(".SCO"))
        a = a.left(MajusculesAscii(a).indexOf(QLatin1String(".SCO")));
    return CouperCode(a);
}

void SignalerDossierInutilisable(QWidget* parent) {
    // A folder that does not answer is told as such; the code dialog comes
    // next all the same, and its own reads say it again or find the server
    // back.
    bool utilisable = true;
    platform::RunGuarded([&] { utilisable = DossierUtilisableSansFiger(parent); });
    if (!utilisable)
        AvertirDossierInutilisable(parent);
}

void TCodeEleveForm::SignalerDossierInutilisable() {
    // As the free function, with this dialog on the screen while the
    // folder takes time to answer.
    bool utilisable = true;
    platform::RunGuarded([&] {
        utilisable = DossierUtilisableSansFiger(this, [this] { MontrerPendantLAttente(); });
    });
    if (!utilisable)
        AvertirDossierInutilisable(isVisible() ? this : parentWidget());
}

void TCodeEleveForm::MontrerPendantLAttente() {
    Construire();
    ui->MaskCodeEleve->SetText(CodeEleve());
    // Modal already: the code dialog is the one the pupil answers next.
    setWindowModality(Qt::ApplicationModal);
    show();
}

TCodeEleveForm::TCodeEleveForm(QWidget* owner, Widgets widgets) : FormeIdentification(owner) {
    // Found by its form's name before its controls are made too.
    setObjectName(QStringLiteral("TCodeEleveForm"));
    if (widgets == Widgets::Now)
        Construire();
    // A short header read here is reported and the dialog is still made.
    platform::RunGuarded([this] { FormCreate(); });
}

TCodeEleveForm::~TCodeEleveForm() = default;

void TCodeEleveForm::Construire() {
    if (ui)
        return;
    ui = std::make_unique<Ui::TCodeEleveForm>();
    {
        // The controls hear of their fonts once, when final: each font a
        // line edit hears of loads its face.
        platform::FontChangesHeld polices(this);
        ui->setupUi(this);
        FormeChargee(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowStaysOnTopHint);
    }
    // For screen readers: the entry's caption is a separate panel, the
    // pictures have no text.
    ui->MaskCodeEleve->setAccessibleName(QStringLiteral("Entre ton code"));
    ui->MaskCodeEleve->setAccessibleDescription(
        QStringLiteral("Ton code : de 1 à 8 lettres ou chiffres."));
    ui->PanelCodeEleve->setAccessibleName(QStringLiteral("Code obtenu"));
    ui->Image2->setAccessibleName(QStringLiteral("Logo RodaZuve"));
    ui->Image2->setAccessibleDescription(QStringLiteral("Logo de RodaZuve : son nom en blanc sur fond noir, avec une clé jaune."));
    ui->Image1->setAccessibleName(QStringLiteral("Logo RodaZuve"));
    ui->Image1->setAccessibleDescription(QStringLiteral("Logo de RodaZuve : son nom en blanc sur fond noir, avec une boîte jaune."));
    connect(ui->MaskCodeEleve, &MaskCodeEdit::Change, this,
            [this] { platform::RunGuarded([this] { MaskCodeEleveChange(); }); });
    ui->MaskCodeEleve->OnKeyPress = [this](QChar& key) {
        platform::RunGuarded([this, &key] { MaskCodeEleveKeyPress(key); });
    };
    connect(ui->BitBtnOK, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { TraiterCode(); }); });
    connect(ui->BitBtnAnnuler, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    MarquerSortie(ui->BitBtnAnnuler);
    connect(ui->BitBtnLister, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { BitBtnListerClick(); }); });
    ui->MaskCodeEleve->setFocus();
}

void TCodeEleveForm::setVisible(bool visible) {
    if (visible)
        Construire();
    FormeIdentification::setVisible(visible);
}

void TCodeEleveForm::FormCreate() {
    if (platform::ParamCount() == 0 || !CodeEleve().isEmpty())
        return;
    const QString code = CodeDeLArgument(platform::ParamStr(platform::ParamCount()));
    if (code.isNull())
        return;
    SetCodeEleve(code);
    // Before the dialog is shown, which a share that answers makes no
    // need of. One that takes time has the dialog come up with the code,
    // so that the pupil sees the wait, may leave, and may try again once
    // told the folder does not answer.
    try {
        LireFicheSansFiger(this, CodeEleve(), [this] { MontrerPendantLAttente(); });
    } catch (...) {
        lectureEchouee_ = true;
        throw;
    }
    if (FicheEleve().Nom.IsEmpty() && FicheEleve().Prenom.IsEmpty())
        SetCodeEleve(QString()); // the argument names nobody
}

int TCodeEleveForm::ObtenirEleve(QString& nom, QString& prenom, QString& classe, bool premier) {
    const bool deLaLigneDeCommande = premier && !FicheEleve().Nom.IsEmpty();
    if (ui || !deLaLigneDeCommande) {
        Construire();
        ui->MaskCodeEleve->SetText(CodeEleve());
    }
    int resultat;
    if (deLaLigneDeCommande)
        resultat = platform::mrOk; // the pupil of the command line
    else
        resultat = ShowModal();
    if (resultat == platform::mrOk) {
        nom = EnAnsi(FicheEleve().Nom.Bytes());
        prenom = EnAnsi(FicheEleve().Prenom.Bytes());
        classe = EnAnsi(FicheEleve().Classe.Bytes());
    }
    return resultat;
}

bool TCodeEleveForm::EnregistrerScore(const QString& theme, const QString& programme,
                                      int16_t note) {
    // Off the window's thread, under both locks (enregistrement.h).
    return EnregistrerHorsFenetre(parentWidget(), theme, programme, note);
}

void TCodeEleveForm::MaskCodeEleveChange() {
    Construire();
    const QString texte = ui->MaskCodeEleve->Text().left(kLongueurCode);
    QString code;
    for (QChar c : texte)
        if (c != QLatin1Char(' ') && c.unicode() <= 126)
            code.append(c);
    ui->PanelCodeEleve->setText(code);
    ui->MaskCodeEleve->SetText(code); // a change only when something was removed
}

void TCodeEleveForm::MaskCodeEleveKeyPress(QChar& key) {
    Construire();
    if (key == QChar(13)) {
        key = QChar(); // taken here, so the default button does not run it again
        TraiterCode();
    }
}

void TCodeEleveForm::TraiterCode() {
    Construire();
    const QString code = ui->MaskCodeEleve->Text();
    if (code.isEmpty()) {
        platform::SystemMessageBox(this, kCodeVide, QStringLiteral("Identification RodaZuve"),
                                   platform::BoxIcon::Error);
        ui->MaskCodeEleve->setFocus();
        return;
    }
    // A server that does not answer, or a lost connection, ends here with
    // its message; the dialog stays, and OK tries again.
    LireFicheSansFiger(this, code);
    if (!FicheEleve().Nom.IsEmpty()) {
        SetCodeEleve(code);
        done(platform::mrOk);
        return;
    }
    // A pupil of a folder that is missing or out of reach is not unknown:
    // registering him would make a second file elsewhere or none at all.
    // He works without his score, as the message says.
    if (!DossierUtilisableSansFiger(this)) {
        AvertirDossierInutilisable(this);
        SetCodeEleve(code);
        done(platform::mrOk);
        return;
    }
    if (platform::SystemMessageBox(this, kCodeInconnu, QStringLiteral("Idnetification RodaZuve"),
                                   platform::BoxIcon::Question,
                                   platform::BoxButtons::OkCancel) != platform::mrOk) {
        ui->MaskCodeEleve->setFocus();
        return;
    }
    // Hiding a modal dialog ends its loop here, so the code dialog is closed
    // with the registration's result once the registration is over, rather
    // than shown again only to close at once.
    hide();
    int resultat;
    {
        TInscriptionForm inscription(this);
        inscription.CodeInscription = code;
        resultat = inscription.ShowModal();
    }
    if (resultat == platform::mrOk)
        SetCodeEleve(code);
    done(resultat);
}

void TCodeEleveForm::BitBtnListerClick() {
    Construire();
    TListeCodesForm liste(this);
    // Annuler taken while the codes were read: the pupil leaves, and the
    // list is not shown in his way.
    if (liste.Abandonnee())
        return;
    if (liste.ShowModal() == platform::mrOk && liste.ItemIndex() >= 0)
        ui->MaskCodeEleve->SetText(liste.LigneChoisie().mid(1, 9));
}

} // namespace scores
