#include "scores/inscription.h"

#include "ui_inscription.h"

#include "platform/errors.h"
#include "platform/messagebox.h"
#include "scores/enregistrement.h"
#include "scores/scorefile.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace scores {

namespace {

void WatchKeys(QObject* form, QObject* object) {
    if (object->isWidgetType()) {
        object->installEventFilter(form);
        for (QObject* child : object->children())
            WatchKeys(form, child);
    }
}

} // namespace

TInscriptionForm::TInscriptionForm(QWidget* owner)
    : FormeIdentification(owner), ui(std::make_unique<Ui::TInscriptionForm>()) {
    ui->setupUi(this);
    FormeChargee(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // For screen readers: the captions stand beside the entries, the
    // picture has no text.
    ui->EditNom->setAccessibleName(QStringLiteral("Nom"));
    ui->EditPrenom->setAccessibleName(QStringLiteral("Prénom"));
    ui->EditClasse->setAccessibleName(QStringLiteral("Classe"));
    ui->Image2->setAccessibleName(QStringLiteral("Logo RodaZuve"));
    ui->Image2->setAccessibleDescription(QStringLiteral("Logo de RodaZuve : son nom en blanc sur fond noir, avec une clé jaune."));
    // The labels size themselves to their captions, so that none of them
    // covers the entry beside it.
    for (QLabel* label : {ui->Label1, ui->Label2, ui->Label3})
        label->adjustSize();
    connect(ui->BitBtnOK, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { BitBtnOKClick(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    MarquerSortie(ui->BitBtn1);
    for (QObject* child : children())
        WatchKeys(this, child);
}

TInscriptionForm::~TInscriptionForm() = default;

void TInscriptionForm::childEvent(QChildEvent* event) {
    // Widgets added later (a line edit's own children) are watched too.
    if (event->added())
        WatchKeys(this, event->child());
    FormeIdentification::childEvent(event);
}

void TInscriptionForm::BitBtnOKClick() {
    const QString nom = ui->EditNom->text();
    const QString prenom = ui->EditPrenom->text();
    const QString classe = ui->EditClasse->text();
    // Blanks count: only an entry with nothing in it is missing.
    if (nom.isEmpty() || prenom.isEmpty() || classe.isEmpty()) {
        platform::MessageDlg(
            QStringLiteral("\r\r     Il faut remplir les trois rubriques !     \r\r"),
            platform::DialogType::Warning);
        return;
    }
    TFicheEleve& fiche = FicheEleve();
    fiche.Nom.Assign(EnOem(nom).left(20));
    fiche.Prenom.Assign(EnOem(prenom).left(20));
    fiche.Classe.Assign(EnOem(classe).left(10));
    // Off the window's thread (enregistrement.h); a server that does not
    // answer ends here with its message, and OK tries again.
    // A registration given up at the bound may have made the file since:
    // the retry then finds the very header it meant to write, which is
    // that registration done, not a code taken by somebody else.
    bool inscrit = false;
    try {
        inscrit = LireHorsFenetre(
            this, [code = CodeInscription, copie = fiche, apresAbandon = abandonnee_] {
                if (ScoreInit(code, copie))
                    return true;
                if (!apresAbandon)
                    return false;
                TFicheEleve lue;
                LireFiche(code, lue);
                return lue.ToBytes() == copie.ToBytes();
            });
    } catch (const platform::PlatformError&) {
        abandonnee_ = true;
        throw;
    } catch (const platform::Abandon&) {
        abandonnee_ = true;
        throw;
    }
    if (!inscrit)
        platform::MessageDlg(QStringLiteral("Problème avec ScoreInit"),
                             platform::DialogType::Warning);
    // Accepted for this run even without a file: the score is then lost at
    // the end, which the save reports.
    done(platform::mrOk);
}

void TInscriptionForm::QueueTab() {
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void TInscriptionForm::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Down) {
        key = 0;
        QueueTab();
    } else if (key == Qt::Key_Up) {
        // Two steps forward round the three entries is one step back.
        key = 0;
        QueueTab();
        QueueTab();
    }
}

void TInscriptionForm::FormKeyUp(int& key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Down || key == Qt::Key_Up)
        key = 0;
}

bool TInscriptionForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        if (event->type() == QEvent::KeyPress)
            FormKeyDown(key, keyEvent->modifiers());
        else
            FormKeyUp(key, keyEvent->modifiers());
        if (key == 0)
            return true;
    }
    return FormeIdentification::eventFilter(watched, event);
}

} // namespace scores
