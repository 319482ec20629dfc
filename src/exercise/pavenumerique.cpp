/*
 * Turns clicks on the pad's buttons into Touche signals carrying a key code and its text; the pad
 * edits nothing itself, so typing is left to whoever receives the signal. The minus and decimal
 * buttons look at fractions_ and separateur_ at click time, so SetFractions and SetSeparateur act
 * on later clicks without reconnecting anything. A separate function decides from the setting and
 * the input devices whether the pad is wanted.
 */
#include "exercise/pavenumerique.h"

#include "ui_pavenumerique.h"

#include "platform/numberformat.h"
#include "platform/reglages.h"

#include <QInputDevice>
#include <QKeySequence>
#include <QPushButton>

TPaveNumerique::TPaveNumerique(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::PaveNumerique>()) {
    ui_->setupUi(this);
    QFont police = font();
    police.setPixelSize(16);
    setFont(police);
    // Its letter stays the answer box's own button's: two buttons on one
    // mnemonic would make Alt+V only move the focus between them.
    ui_->ToucheVerification->setShortcut(QKeySequence());

    // A button's position here is the digit it types, so the order matters: index 7 sends
    // Qt::Key_7 with "7".
    QPushButton* chiffres[] = {ui_->Touche0, ui_->Touche1, ui_->Touche2, ui_->Touche3,
                               ui_->Touche4, ui_->Touche5, ui_->Touche6, ui_->Touche7,
                               ui_->Touche8, ui_->Touche9};
    for (int d = 0; d < 10; ++d)
        connect(chiffres[d], &QPushButton::clicked, this,
                [this, d] { emit Touche(Qt::Key_0 + d, QString(QChar('0' + d))); });
    connect(ui_->ToucheMoins, &QPushButton::clicked, this, [this] {
        if (fractions_)
            emit Touche(Qt::Key_Slash, QStringLiteral("/"));
        else
            emit Touche(Qt::Key_Minus, QStringLiteral("-"));
    });
    // Qt's key codes for comma and period equal their character codes, so the mark gives its own
    // key.
    connect(ui_->ToucheSeparateur, &QPushButton::clicked, this,
            [this] { emit Touche(separateur_.unicode(), QString(separateur_)); });
    connect(ui_->ToucheEffacer, &QPushButton::clicked, this,
            [this] { emit Touche(Qt::Key_Backspace, QStringLiteral("\b")); });
    connect(ui_->ToucheVerification, &QPushButton::clicked, this,
            [this] { emit Touche(Qt::Key_Return, QStringLiteral("\r")); });
    SetSeparateur(platform::DecimalSeparator());
}

TPaveNumerique::~TPaveNumerique() = default;

void TPaveNumerique::SetSeparateur(QChar separateur) {
    separateur_ = separateur;
    ui_->ToucheSeparateur->setText(QString(separateur));
}

void TPaveNumerique::SetFractions(bool fractions) {
    fractions_ = fractions;
    ui_->ToucheMoins->setText(fractions ? QStringLiteral("/") : QStringLiteral("-"));
    // Said as what it types; the minus key keeps the name its text gives.
    ui_->ToucheMoins->setAccessibleName(fractions ? QStringLiteral("Barre de fraction")
                                                  : QString());
}

bool PaveNumeriqueVoulu() {
    // One touch screen is enough; with no device listed, the default stays false.
    bool tactile = false;
    for (const QInputDevice* device : QInputDevice::devices())
        tactile = tactile || device->type() == QInputDevice::DeviceType::TouchScreen;
    return platform::ReglageOuiNon(QStringLiteral("Pave"), tactile);
}
