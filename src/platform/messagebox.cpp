#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

BoxHandler& Handler() {
    static BoxHandler handler;
    return handler;
}

QMessageBox::Icon QtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    const char* text;
    int result;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonSpec> ButtonsOf(const BoxRequest& request) {
    // The message dialog labels its buttons with access keys; the system box
    // keeps the system's own labels.
    const bool dialog = request.kind == BoxKind::MessageDialog;
    switch (request.buttons) {
    case BoxButtons::Ok:
        return {{dialog ? "&OK" : "OK", mrOk, QMessageBox::AcceptRole}};
    case BoxButtons::OkCancel:
        return {{dialog ? "&OK" : "OK", mrOk, QMessageBox::AcceptRole},
                {dialog ? "&Annuler" : "Annuler", mrCancel, QMessageBox::RejectRole}};
    case BoxButtons::YesNo:
        return {{"&Oui", mrYes, QMessageBox::YesRole}, {"&Non", mrNo, QMessageBox::NoRole}};
    }
    return {};
}

bool& GlyphsShown() {
    static bool shown = true;
    return shown;
}

QIcon GlyphOf(int result) {
    QStyle* style = QApplication::style();
    switch (result) {
    case mrOk:
        return style->standardIcon(QStyle::SP_DialogOkButton);
    case mrCancel:
        return style->standardIcon(QStyle::SP_DialogCancelButton);
    case mrYes:
        return style->standardIcon(QStyle::SP_DialogYesButton);
    case mrNo:
        return style->standardIcon(QStyle::SP_DialogNoButton);
    default:
        return {};
    }
}

} // namespace

void SetMsgDialogGlyphs(bool shown) {
    GlyphsShown() = shown;
}

bool MsgDialogGlyphs() {
    return GlyphsShown();
}

void TraceBox(const BoxRequest& request) {
    static const bool on = qEnvironmentVariableIsSet("TAVODPR_TRACE_BOITES");
    if (!on)
        return;
    QString text = request.text;
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QByteArray line = "BOITE\t" + request.caption.toUtf8() + '\t' + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void SetBoxHandler(BoxHandler handler) {
    Handler() = std::move(handler);
}

int ShowBox(const BoxRequest& request) {
    TraceBox(request);
    if (Handler()) {
        const int result = Handler()(request);
        if (request.beforeClose)
            request.beforeClose();
        return result;
    }
    return ShowRealBox(request);
}

QString BoxDisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

int TitleBarWidth(const QString& title, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The window's icon on the left, three buttons on the right, each about
    // as wide as the bar is high, and a margin at each end.
    const int bar = metrics.height() + 10;
    return metrics.horizontalAdvance(title) + 4 * bar + 2 * metrics.averageCharWidth();
}

namespace {

// A box that stays clear of a part of the screen: centred across the zone,
// just below it (or above when the screen has no room below); a box that
// fits neither way keeps its usual place. Placed once its size is final,
// before it reaches the screen.
class BoxBeside : public QMessageBox {
public:
    BoxBeside(QWidget* owner, const QRect& zone, std::function<void()> beforeClose)
        : QMessageBox(owner), zone_(zone), beforeClose_(std::move(beforeClose)) {
        // A button (Enter and Escape press one) is signalled before the box
        // hides itself; closing the window goes through done().
        connect(this, &QMessageBox::buttonClicked, this, [this] { BeforeClose(); });
    }

    void done(int result) override {
        BeforeClose();
        QMessageBox::done(result);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (zone_.isEmpty())
            return;
        QScreen* screen = QGuiApplication::screenAt(zone_.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        // The frame that the window manager puts around the box.
        const QRect frame = frameGeometry();
        const QSize size = frame.size();
        const int gap = 8;
        int y = zone_.bottom() + 1 + gap;
        if (y + size.height() > area.bottom() + 1) {
            y = zone_.top() - gap - size.height();
            if (y < area.top())
                return;
        }
        const int x = std::clamp(zone_.center().x() - size.width() / 2, area.left(),
                                 std::max(area.left(), area.right() + 1 - size.width()));
        move(x, y); // a window's position is its frame's
    }

private:
    void BeforeClose() {
        if (auto before = std::exchange(beforeClose_, nullptr))
            before();
    }

    QRect zone_;
    std::function<void()> beforeClose_;
};

} // namespace

int ShowRealBox(const BoxRequest& request) {
    BoxBeside box(request.owner, request.keepVisible, request.beforeClose);
    box.setWindowTitle(request.caption);
    box.setText(BoxDisplayText(request.text));
    box.setIcon(QtIcon(request.icon));
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    const auto specs = ButtonsOf(request);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const ButtonSpec& spec : specs) {
        QPushButton* b = box.addButton(QString::fromUtf8(spec.text), spec.role);
        const bool glyph = request.kind == BoxKind::MessageDialog && MsgDialogGlyphs();
        b->setIcon(glyph ? GlyphOf(spec.result) : QIcon());
        buttons.emplace_back(b, spec.result);
    }
    QAbstractButton* byDefault = buttons.front().first;
    for (const auto& [button, result] : buttons)
        if (result == request.defaultResult)
            byDefault = button;
    box.setDefaultButton(static_cast<QPushButton*>(byDefault));
    if (!request.readerText.isEmpty())
        box.setAccessibleDescription(request.readerText);
    if (specs.size() > 1 && specs.back().role == QMessageBox::RejectRole)
        box.setEscapeButton(buttons.back().first);
    // A narrow box (a short text, one button) would have its title cut by
    // the window manager: its layout is given the title's width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(request.caption, box.font()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, result] : buttons)
        if (button == clicked)
            return result;
    // Closed without a button (Escape with no cancel button): the last
    // button's answer, as the platform gives for a box closed that way.
    return request.buttons == BoxButtons::Ok ? mrOk : buttons.back().second;
}

int SystemMessageBox(QWidget* owner, const QString& text, const QString& caption, BoxIcon icon,
                     BoxButtons buttons) {
    BoxRequest request;
    request.kind = BoxKind::SystemBox;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    return ShowBox(request);
}

QString DialogTitle(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return QStringLiteral("Avertissement");
    case DialogType::Error:
        return QStringLiteral("Erreur");
    case DialogType::Information:
        return QStringLiteral("Information");
    case DialogType::Confirmation:
        return QStringLiteral("Confirmation");
    }
    return {};
}

BoxRequest MessageDlgRequest(const QString& text, DialogType type, BoxButtons buttons) {
    static const BoxIcon icons[] = {BoxIcon::Warning, BoxIcon::Error, BoxIcon::Information,
                                    BoxIcon::Question};
    BoxRequest request;
    request.kind = BoxKind::MessageDialog;
    request.caption = DialogTitle(type);
    request.text = text;
    request.icon = icons[static_cast<int>(type)];
    request.buttons = buttons;
    request.owner = QApplication::activeWindow();
    return request;
}

int MessageDlg(const QString& text, DialogType type, BoxButtons buttons, const QRect& keepVisible) {
    BoxRequest request = MessageDlgRequest(text, type, buttons);
    request.keepVisible = keepVisible;
    return ShowBox(request);
}

BoxRecorder::BoxRecorder() : previous_(std::move(Handler())) {
    SetBoxHandler([this](const BoxRequest& request) {
        boxes_.push_back(request);
        if (onBox)
            onBox(request);
        if (next_ < answers_.size())
            return answers_[next_++];
        return ButtonsOf(request).front().result;
    });
}

BoxRecorder::~BoxRecorder() {
    SetBoxHandler(std::move(previous_));
}

} // namespace platform
