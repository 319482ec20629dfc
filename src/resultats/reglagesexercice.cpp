/*
 * Builds a dialog from the list of known settings, fills it from the class's settings file and
 * writes the choices back to that file. The constructor makes one box per setting and keeps it in
 * choix_ under the setting's key; Enregistrer walks the same list and finds each box by that key.
 * An empty value stands for the default in both directions. Accepting the dialog saves first and
 * closes it only if the save succeeded.
 */
#include "resultats/reglagesexercice.h"

#include "platform/errors.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/reglages.h"
#include "platform/reglagesconnus.h"
#include "scores/scorefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace resultats {

namespace {

// Only the wording shown changes: the boxes keep the raw value as their data, and that is what
// gets saved. Values other than "1" and "0" pass through, also for Pave.
QString TexteValeur(const platform::ReglageConnu& r, const QString& valeur) {
    if (r.Sorte == platform::SorteReglage::OuiNon || r.Cle == QLatin1String("Pave")) {
        if (valeur == QLatin1String("1"))
            return QStringLiteral("oui");
        if (valeur == QLatin1String("0"))
            return QStringLiteral("non");
    }
    return valeur;
}

const QString kTitre = QStringLiteral("Réglages de l'exercice pour la classe");

} // namespace

TDialogueReglages::TDialogueReglages(const QString& dossier, QWidget* parent)
    : QDialog(parent), fichier_(scores::CheminReglagesClasse(dossier)),
      imposer_(new QCheckBox(QStringLiteral(
          "&Imposer ces réglages : ils passent avant ceux du rodazuve.ini de chaque compte"))) {
    setWindowTitle(kTitre);
    QByteArray contenu;
    // At most 64 KiB are read. If the file cannot be opened, contenu stays empty and the dialog
    // still opens. The file is closed at the end of this statement, before any save.
    if (QFile f(fichier_); f.open(QIODevice::ReadOnly))
        contenu = f.read(64 * 1024);
    const QString section = QLatin1String(platform::kSectionReglages);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Ces réglages valent pour tous les comptes qui utilisent le dossier des "
                       "scores\n%1.\nUn compte qui a sa propre valeur dans son rodazuve.ini la "
                       "garde, sauf si les réglages sont imposés.")
            .arg(dossier));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grille = new QGridLayout;
    int ligne = 0;
    for (const platform::ReglageConnu& r : platform::ReglagesConnus()) {
        auto* choix = new QComboBox;
        choix->setObjectName(r.Cle);
        // The default comes first with empty data, so a box left alone saves an empty value rather
        // than a copy of today's default.
        choix->addItem(QStringLiteral("par défaut (%1)").arg(TexteValeur(r, r.Defaut)), QString());
        for (const QString& v : r.Valeurs)
            choix->addItem(TexteValeur(r, v), v);
        if (r.Sorte == platform::SorteReglage::Nombre)
            choix->setEditable(true);
        const QString actuel = platform::ProfileValue(contenu, section, r.Cle);
        // An empty stored value means the same as the first entry, which is already selected.
        if (!actuel.isEmpty()) {
            int at = choix->findData(actuel);
            if (at < 0) {
                // A value written by hand stays as it is until changed.
                choix->addItem(actuel, actuel);
                at = choix->count() - 1;
            }
            choix->setCurrentIndex(at);
        }
        auto* titre = new QLabel(QStringLiteral("%1 (%2) :").arg(r.Titre, r.Cle));
        titre->setBuddy(choix);
        auto* aide = new QLabel(r.Aide);
        aide->setWordWrap(true);
        QPalette grise = aide->palette();
        grise.setColor(QPalette::WindowText, QColor(90, 90, 90));
        aide->setPalette(grise);
        choix->setAccessibleName(r.Titre);
        choix->setAccessibleDescription(r.Aide);
        grille->addWidget(titre, ligne, 0);
        grille->addWidget(choix, ligne, 1);
        // Each setting takes two grid rows, the help spanning both columns under the title and its
        // box; hence the step of 2. The third setting, for instance, uses rows 4 and 5.
        grille->addWidget(aide, ligne + 1, 0, 1, 2);
        ligne += 2;
        // Enregistrer uses what it finds under this key without a null check, so every setting of
        // the list must have its box here.
        choix_.insert(r.Cle, choix);
    }
    grille->setColumnStretch(1, 1);
    // The boxes and labels were made without a parent; joining the dialog's layout gives them to
    // the dialog, which then deletes them.
    layout->addLayout(grille);
    // Only a reading of 1 ticks the box; any other result leaves it clear.
    imposer_->setChecked(platform::LireOuiNon(platform::ProfileValue(
                             contenu, section, QLatin1String(platform::kCleImposer))) == 1);
    layout->addWidget(imposer_);
    auto* fichier = new QLabel(QStringLiteral("Fichier : %1").arg(fichier_));
    fichier->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(fichier);

    auto* boutons = new QDialogButtonBox;
    boutons->addButton(QStringLiteral("&Enregistrer"), QDialogButtonBox::AcceptRole);
    boutons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    connect(boutons, &QDialogButtonBox::accepted, this, &TDialogueReglages::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &TDialogueReglages::reject);
    layout->addWidget(boutons);
    resize(640, sizeHint().height());
}

// Collects every setting, defaults included, and hands them over in a single write. Only a
// PlatformError becomes a message and false; any other exception goes on to the caller.
bool TDialogueReglages::Enregistrer() {
    QList<QPair<QString, QString>> valeurs;
    for (const platform::ReglageConnu& r : platform::ReglagesConnus()) {
        QComboBox* choix = choix_.value(r.Cle);
        // A number typed in is taken as typed; an entry chosen, by its value.
        QString valeur = choix->currentData().toString();
        if (choix->isEditable()) {
            // In an editable box the current data may still belong to the entry selected before
            // typing, so the visible text decides. The text of an entry gives its data, so "par
            // défaut (…)" gives an empty value; anything else, such as " 15 ", is saved trimmed as
            // "15".
            const int at = choix->findText(choix->currentText());
            valeur = at >= 0 ? choix->itemData(at).toString() : choix->currentText().trimmed();
        }
        valeurs.append({r.Cle, valeur});
    }
    // Written as 0 too, so that clearing the box replaces an earlier 1.
    valeurs.append({QLatin1String(platform::kCleImposer),
                    imposer_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    try {
        platform::WriteProfileStrings(
            fichier_, QLatin1String(platform::kSectionReglages), valeurs,
            QByteArrayLiteral(
                "; reglages-classe.ini, format 1 : réglages de l'exercice TAVODPR pour "
                "toute la classe, écrits par rodazuve-resultats.\n; Une valeur vide : le réglage du compte, sinon "
                "celui par défaut. Imposer=1 : ces valeurs passent avant celles du "
                "compte.\n"));
    } catch (const platform::PlatformError& erreur) {
        platform::SystemMessageBox(this, erreur.Message(), kTitre, platform::BoxIcon::Warning);
        return false;
    }
    return true;
}

// After a failed save the dialog stays open with its choices, so the teacher can try again or
// cancel.
void TDialogueReglages::accept() {
    if (Enregistrer())
        QDialog::accept();
}

} // namespace resultats
