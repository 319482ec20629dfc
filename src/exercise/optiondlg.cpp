#include "exercise/optiondlg.h"

#include "ui_optiondlg.h"

#include "exercise/serie.h"
#include "platform/errors.h"
#include "platform/formfonts.h"
#include "platform/messagebox.h"
#include "platform/rolesaccessibles.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QValidator>

TOptionDlg* OptionDlg = nullptr;

namespace {

QButtonGroup* GroupOf(QWidget* box, QObject* owner) {
    auto* group = new QButtonGroup(owner);
    int id = 0;
    for (QRadioButton* item : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        group->addButton(item, id++);
    return group;
}

void Check(QButtonGroup* group, int index) {
    if (QAbstractButton* item = group->button(index))
        item->setChecked(true);
}

// What the boxes may hold, however the text comes in (typed or pasted):
// digits and one decimal mark, a comma that the change handler turns into a
// point. Whether the number can draw a series is judged at OK.
class FiltreNombre : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        int marques = 0;
        for (const QChar c : input) {
            if (c == u'.' || c == u',')
                ++marques;
            else if (c < u'0' || c > u'9')
                return Invalid;
        }
        return marques <= 1 ? Acceptable : Invalid;
    }
};

// The pixel height the form asks for; a form description only holds points.
void SetFontPixels(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

} // namespace

TOptionDlg::TOptionDlg(QWidget* parent, Widgets widgets) : QDialog(parent) {
    platform::InstallerRolesAccessibles();
    // Found by its form's name before its controls are made too.
    setObjectName(QStringLiteral("OptionDlg"));
    if (widgets == Widgets::Now)
        Construire();
}

Ui::OptionDlg* TOptionDlg::Built() const {
    const_cast<TOptionDlg*>(this)->Construire();
    return ui_.get();
}

void TOptionDlg::Construire() {
    if (ui_)
        return;
    ui_ = std::make_unique<Ui::OptionDlg>();
    ui_->setupUi(this);
    // For screen readers: the groups say what their choice is about, the
    // boxes' captions are separate labels.
    ui_->RadioGroup1->setAccessibleDescription(
        QStringLiteral("Lire l'abscisse d'un point, ou placer un point."));
    ui_->RadioGroup2->setAccessibleDescription(
        QStringLiteral("Des nombres positifs seulement, ou aussi des négatifs."));
    ui_->RadioGroup3->setAccessibleDescription(QStringLiteral("Comment la droite est graduée."));
    ui_->Edit1->setAccessibleName(QStringLiteral("Valeur de départ"));
    ui_->Edit1->setAccessibleDescription(
        QStringLiteral("Pour la précision personnalisée, écrite avec un point."));
    ui_->Edit2->setAccessibleName(QStringLiteral("Unité"));
    ui_->Edit2->setAccessibleDescription(
        QStringLiteral("Pour la précision personnalisée, écrite avec un point."));
    // A dialog border: a close box, nothing to resize or minimise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    SetFontPixels(this, 11);

    group1_ = GroupOf(ui_->RadioGroup1, this);
    group2_ = GroupOf(ui_->RadioGroup2, this);
    group3_ = GroupOf(ui_->RadioGroup3, this);

    connect(ui_->OKBtn, &QPushButton::clicked, this, [this] { accept(); });
    connect(group3_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            platform::RunGuarded([this] { RadioGroup3Click(); });
    });
    for (QLineEdit* box : {ui_->Edit1, ui_->Edit2}) {
        box->setValidator(new FiltreNombre(box));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this,
                [this, box] { platform::RunGuarded([this, box] { Edit2Change(box); }); });
    }
}

void TOptionDlg::setVisible(bool visible) {
    if (visible)
        Construire();
    QDialog::setVisible(visible);
}

TOptionDlg::~TOptionDlg() {
    if (OptionDlg == this)
        OptionDlg = nullptr;
}

int TOptionDlg::ShowModal() {
    return exec() == QDialog::Accepted ? platform::mrOk : platform::mrCancel;
}

int TOptionDlg::RadioGroup1ItemIndex() const {
    Built();
    return group1_->checkedId();
}
int TOptionDlg::RadioGroup2ItemIndex() const {
    Built();
    return group2_->checkedId();
}
int TOptionDlg::RadioGroup3ItemIndex() const {
    Built();
    return group3_->checkedId();
}
void TOptionDlg::SetRadioGroup1ItemIndex(int index) {
    Construire();
    Check(group1_, index);
}
void TOptionDlg::SetRadioGroup2ItemIndex(int index) {
    Construire();
    Check(group2_, index);
}
void TOptionDlg::SetRadioGroup3ItemIndex(int index) {
    Construire();
    Check(group3_, index);
}
QString TOptionDlg::Edit1Text() const {
    return Built()->Edit1->text();
}
QString TOptionDlg::Edit2Text() const {
    return Built()->Edit2->text();
}

void TOptionDlg::FormActivate() {
    ActiverPersonnalise(RadioGroup3ItemIndex() == IndexPersonnalise);
}

void TOptionDlg::RadioGroup3Click() {
    FormActivate();
}

void TOptionDlg::Edit2KeyPress(QObject*, QChar& key) {
    const char16_t code = key.unicode();
    const bool passes =
        code <= 31 || code == u',' || code == u'.' || (code >= u'0' && code <= u'9');
    if (!passes)
        key = QChar();
    else if (code == u'.')
        key = QLatin1Char(',');
}

void TOptionDlg::Edit2Change(QLineEdit* sender) {
    QString text = sender->text();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return;
    text[comma] = QLatin1Char('.');
    // Rewriting the text raises the change again, which takes the next comma.
    // The caret stays where the user was typing.
    const int caret = sender->cursorPosition();
    sender->setText(text);
    sender->setCursorPosition(caret);
}

void TOptionDlg::ActiverPersonnalise(bool enabled) {
    Construire();
    ui_->Label1->setEnabled(enabled);
    ui_->Edit1->setEnabled(enabled);
    ui_->Label2->setEnabled(enabled);
    ui_->Edit2->setEnabled(enabled);
    ui_->Panel3->setEnabled(enabled);
}

void TOptionDlg::accept() {
    if (RadioGroup3ItemIndex() == IndexPersonnalise) {
        const QString refus = ValiderPersonnalise(Edit1Text(), Edit2Text());
        if (!refus.isEmpty()) {
            platform::MessageDlg(refus, platform::DialogType::Warning);
            return;
        }
    }
    QDialog::accept();
}

bool TOptionDlg::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        platform::RunGuarded([this] { FormActivate(); });
    const bool result = QDialog::event(e);
    // Centred on the screen with its frame: again when the frame it was
    // centred with turns out another (the window manager's, known only once
    // the dialog is shown), never after the user moved it.
    const QEvent::Type t = e->type();
    if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::WindowActivate) && isVisible() &&
        frameGeometry().size() != cadreCentre_) {
        cadreCentre_ = frameGeometry().size();
        platform::CentreOnScreen(this);
    }
    return result;
}

bool TOptionDlg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !ui_ || (watched != ui_->Edit1 && watched != ui_->Edit2))
        return QDialog::eventFilter(watched, e);
    auto* press = static_cast<QKeyEvent*>(e);
    const QString typed = press->text();
    // Only keys that type a character reach the filter, as with the
    // platform's character messages: arrows, Delete and the like never do.
    if (typed.size() != 1 || typed.at(0).unicode() == 0x7F)
        return false;
    QChar key = typed.at(0);
    platform::RunGuarded([&] { Edit2KeyPress(watched, key); });
    if (key.isNull())
        return true;
    if (key == typed.at(0))
        return false;
    QKeyEvent changed(QEvent::KeyPress, press->key(), press->modifiers(), QString(key),
                      press->isAutoRepeat(), press->count());
    QCoreApplication::sendEvent(watched, &changed);
    return true;
}

void TOptionDlg::showEvent(QShowEvent* e) {
    cadreCentre_ = frameGeometry().size();
    platform::CentreOnScreen(this);
    QDialog::showEvent(e);
    ui_->OKBtn->setFocus(Qt::OtherFocusReason);
}

void TOptionDlg::keyPressEvent(QKeyEvent* e) {
    // With no cancel button, Escape does not close the dialog.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
