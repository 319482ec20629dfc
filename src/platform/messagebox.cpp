#include "platform/messagebox.h"

#include "platform/placementboite.h"
#include "platform/saisie.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

BoxHandler& Handler() {
    static BoxHandler handler;
    return handler;
}

BoxZonesSource& ZonesSource() {
    static BoxZonesSource source;
    return source;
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

void SetBoxZonesSource(BoxZonesSource source) {
    ZonesSource() = std::move(source);
}

int ShowBox(const BoxRequest& asked) {
    BoxRequest request = asked;
    if (request.keepVisible.isEmpty() && request.keepClear.empty() && ZonesSource()) {
        BoxZones zones = ZonesSource()();
        request.keepVisible = zones.keepVisible;
        request.keepClear = std::move(zones.keepClear);
        request.keepClearIfRoom = std::move(zones.keepClearIfRoom);
    }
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

// The keys and the mouse that reach the program's windows once a box has
// hidden but before the code that showed it has gone on. They come in the
// same batch of window events as the Enter that closed the box, and the
// box's own loop hands them out before it returns: a pupil who typed the
// next answer at once, on a slow machine, had it judged against the
// question just answered, or wiped by the next question's set-up. Held
// here, they are posted again in their order when the box returns, and
// reach the windows after whatever the box's caller does next.
class SaisieRetenue : public QObject {
public:
    explicit SaisieRetenue(const QWidget* boite) : boite_(boite) { qApp->installEventFilter(this); }
    ~SaisieRetenue() override { Rendre(); }
    SaisieRetenue(const SaisieRetenue&) = delete;
    SaisieRetenue& operator=(const SaisieRetenue&) = delete;

    void Rendre() {
        qApp->removeEventFilter(this);
        for (auto& [fenetre, evenement] : retenues_)
            if (fenetre)
                QCoreApplication::postEvent(fenetre, evenement.release());
        retenues_.clear();
    }

protected:
    bool eventFilter(QObject* cible, QEvent* evenement) override {
        if (!EstSaisie(evenement->type()))
            return false;
        // As the window system gives them, to a window (a widget's copy
        // of them comes after, from the window), the box's own aside.
        auto* fenetre = qobject_cast<QWindow*>(cible);
        if (!fenetre || (boite_ && fenetre == boite_->windowHandle()))
            return false;
        // Another modal window come up meanwhile (from a timer) takes its
        // keys at once: held, they would leave it unanswerable.
        if (const QWidget* modale = QApplication::activeModalWidget(); modale && modale != boite_)
            return false;
        retenues_.emplace_back(fenetre, std::unique_ptr<QEvent>(evenement->clone()));
        return true;
    }

private:
    QPointer<const QWidget> boite_;
    std::vector<std::pair<QPointer<QWindow>, std::unique_ptr<QEvent>>> retenues_;
};

// The frame a window manager puts around a box, as the last box framed
// showed it; none known before the first box has been on the screen.
std::optional<QMargins>& FrameSeen() {
    static std::optional<QMargins> margins;
    return margins;
}

// A box that stays clear of parts of the screen (see PlacerBoite), placed
// once its size is final, before it reaches the screen. Its frame is not
// known then: a window manager puts it round the box as it is shown, so the
// box is placed with the frame the last one had, or with room for a title
// bar. Moving it again once framed would be taken as a move of the box
// itself by some window managers, and shift it by the frame.
class BoxBeside : public QMessageBox {
public:
    explicit BoxBeside(const BoxRequest& request)
        : QMessageBox(request.owner), visible_(request.keepVisible), clear_(request.keepClear),
          clearIfRoom_(request.keepClearIfRoom), beforeClose_(request.beforeClose) {
        // A button (Enter and Escape press one) is signalled before the box
        // hides itself; closing the window goes through done().
        connect(this, &QMessageBox::buttonClicked, this, [this] { BeforeClose(); });
    }

    void done(int result) override {
        BeforeClose();
        QMessageBox::done(result);
    }

    // What was held since the box hid, given back (see SaisieRetenue).
    void RendreSaisie() {
        if (saisie_)
            saisie_->Rendre();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        Place();
    }

private:
    void Place() {
        if (visible_.isEmpty() && clear_.empty())
            return;
        // The screen the box's window shows on: the owner's, else the one
        // that shows the zone.
        QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::screenAt(visible_.isEmpty() ? clear_.front().center()
                                                                  : visible_.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        QRect frame = frameGeometry();
        QPoint inside; // from the frame's corner to the box's, while not framed
        if (frame == geometry()) {
            // A title bar as TitleBarWidth counts it, and thin borders.
            const int bar = QFontMetrics(font()).height() + 10;
            const QMargins margins = FrameSeen().value_or(QMargins(2, bar, 2, 2));
            frame = frame.marginsAdded(margins);
            inside = QPoint(margins.left(), margins.top());
        }
        const PlacementBoite placement = PlacerBoite(screen->availableGeometry(), frame.size(),
                                                     visible_, clear_, frame, clearIfRoom_);
        // Until it is framed, a window's position is its own, the frame
        // going round it.
        move(placement.cadre.topLeft() + inside);
    }

    void BeforeClose() {
        // Framed by now, if there is a window manager to frame it.
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        FrameSeen() = QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        if (auto before = std::exchange(beforeClose_, nullptr))
            before();
        // The box hides next.
        if (!saisie_)
            saisie_.emplace(this);
    }

    QRect visible_;
    std::vector<QRect> clear_;
    std::vector<QRect> clearIfRoom_;
    std::function<void()> beforeClose_;
    std::optional<SaisieRetenue> saisie_;
};

} // namespace

int ShowRealBox(const BoxRequest& request) {
    BoxBeside box(request);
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
    // The window the box comes up over, which has the keyboard back after it.
    const QPointer<QWidget> beneath =
        request.owner ? request.owner->window() : QApplication::activeWindow();
    box.exec();
    box.RendreSaisie();
    // Without a window manager nobody gives the keyboard back: the X server
    // leaves it to the root window, and the control that had it (the number
    // line, its focus frame) is left without it. A window manager does it
    // itself; asking again changes nothing there.
    if (beneath && beneath->isVisible() && !beneath->isActiveWindow())
        beneath->activateWindow();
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
