#include "scores/listecodes.h"

#include "ui_listecodes.h"

#include "platform/errors.h"
#include "platform/messagebox.h"
#include "scores/enregistrement.h"
#include "scores/scorefile.h"

#include <QApplication>
#include <QEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace scores {

namespace {

// The list's lines are as high as its form says, whatever the font.
class HauteurDeLigne : public QStyledItemDelegate {
public:
    HauteurDeLigne(int hauteur, QObject* parent) : QStyledItemDelegate(parent), hauteur_(hauteur) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(hauteur_);
        return size;
    }

private:
    int hauteur_;
};

} // namespace

TListeCodesForm::TListeCodesForm(QWidget* owner)
    : FormeIdentification(owner), ui(std::make_unique<Ui::TListeCodesForm>()) {
    ui->setupUi(this);
    // For screen readers: the list's caption is a separate label, the
    // picture has no text.
    ui->ListBoxCodes->setAccessibleName(QStringLiteral("Clique sur ton code"));
    ui->ListBoxCodes->setAccessibleDescription(
        QStringLiteral("Les codes des élèves inscrits, avec leur nom et leur prénom."));
    ui->Image2->setAccessibleName(QStringLiteral("Logo RodaZuve"));
    ui->Image2->setAccessibleDescription(QStringLiteral("Logo de RodaZuve : son nom en blanc sur fond noir, avec une clé jaune."));
    FormeChargee(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    const int hauteur = ui->ListBoxCodes->property("itemHeight").toInt();
    if (hauteur > 0)
        ui->ListBoxCodes->setItemDelegate(new HauteurDeLigne(hauteur, ui->ListBoxCodes));
    connect(ui->BitBtnOK, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { BitBtnOKClick(); }); });
    connect(ui->BitBtnAnnuler, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    MarquerSortie(ui->BitBtnAnnuler);
    // A double click anywhere in the list, on a line or below the last one.
    ui->ListBoxCodes->viewport()->installEventFilter(this);
    platform::RunGuarded([this] {
        try {
            FormCreate();
        } catch (const platform::Abandon&) {
            abandonnee_ = true;
            throw;
        }
    });
}

TListeCodesForm::~TListeCodesForm() = default;

void TListeCodesForm::FormCreate() {
    ui->ListBoxCodes->clear();
    QStringList lignes;
    // Off the window's thread, with the hourglass when it takes time
    // (enregistrement.h); the dialog is not shown yet: its owner waits.
    for (const QString& nom : LireHorsFenetre(parentWidget(), [] { return FichiersScores(); }))
        lignes.append(QLatin1Char(' ') + nom.left(nom.indexOf(QLatin1Char('.'))));
    // A sorted list box orders its lines as the platform compares texts,
    // without regard to letter case.
    std::stable_sort(lignes.begin(), lignes.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    ui->ListBoxCodes->addItems(lignes);
}

int TListeCodesForm::ItemIndex() const {
    const QList<QListWidgetItem*> choisies = ui->ListBoxCodes->selectedItems();
    return choisies.isEmpty() ? -1 : ui->ListBoxCodes->row(choisies.front());
}

QString TListeCodesForm::LigneChoisie() const {
    const int index = ItemIndex();
    return index < 0 ? QString() : ui->ListBoxCodes->item(index)->text();
}

void TListeCodesForm::BitBtnOKClick() {
    done(ItemIndex() >= 0 ? platform::mrOk : platform::mrCancel);
}

bool TListeCodesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->ListBoxCodes->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        platform::RunGuarded([this] { BitBtnOKClick(); });
        return true;
    }
    return FormeIdentification::eventFilter(watched, event);
}

} // namespace scores
