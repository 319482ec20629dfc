#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QFont;
class QWidget;

namespace platform {

// Modal results, as the forms report them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

enum class BoxIcon { None, Information, Warning, Error, Question };

enum class BoxButtons { Ok, OkCancel, YesNo };

// Which of the two kinds of box is asked for: the platform's message dialog
// (its title comes from its type, its buttons are "&OK", "&Oui", "&Non") or
// the system message box (a caption of the caller's own).
enum class BoxKind { MessageDialog, SystemBox };

struct BoxRequest {
    BoxKind kind = BoxKind::SystemBox;
    QString caption;
    QString text; // lines separated by "\r", as the program writes them
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    QWidget* owner = nullptr;
    // A part of the screen the box must leave visible (global coordinates;
    // empty: the box is placed as usual), and parts it leaves clear where
    // the screen has room for it (see PlacerBoite). Left empty, they are
    // what the window beneath gives (SetBoxZones). Those of keepClearIfRoom
    // matter less: they are left clear only where the screen has room clear
    // of them all.
    QRect keepVisible;
    std::vector<QRect> keepClear;
    std::vector<QRect> keepClearIfRoom;
    // What a screen reader says with the box beyond its text: what the box
    // stands for but does not show (the right answer beside "Erreur").
    // Given as the box's description, which the reader speaks with the
    // box's text as the box comes up.
    QString readerText;
    // The button that Enter presses: its modal result (mrNo), or mrNone for
    // the first button.
    int defaultResult = 0;
    // Called once the box is answered, before it leaves the screen and the
    // focus goes back to the window beneath: the owner puts there what
    // follows, so that a screen reader following the focus never reads what
    // the box answered.
    std::function<void()> beforeClose;
};

// What the boxes must leave in sight at the moment one comes up: the
// exercise's window gives its line and its question's sentence, so that
// every box over it leaves them readable. A source that gives nothing (its
// window gone or hidden) leaves the boxes at their usual place.
struct BoxZones {
    QRect keepVisible;
    std::vector<QRect> keepClear;
    std::vector<QRect> keepClearIfRoom;
};
using BoxZonesSource = std::function<BoxZones()>;
void SetBoxZonesSource(BoxZonesSource source);

// Every box of the program goes through ShowBox. A handler installed by a
// test sees the request and gives the button pressed instead of a real box.
using BoxHandler = std::function<int(const BoxRequest&)>;
void SetBoxHandler(BoxHandler handler);
int ShowBox(const BoxRequest& request);

// With TAVODPR_TRACE_BOITES set in the environment, every box is also written
// to the standard error as one line: "BOITE", a tab, the caption, a tab and
// the text with "\r", "\n" and "\\" escaped. Lets a test that drives the real
// program from outside know what it was told.
void TraceBox(const BoxRequest& request);

// The real box, bypassing any handler.
int ShowRealBox(const BoxRequest& request);

// The system message box: own caption, icon and buttons; the owner may be
// null (a box with no owner window).
int SystemMessageBox(QWidget* owner, const QString& text, const QString& caption, BoxIcon icon,
                     BoxButtons buttons = BoxButtons::Ok);

// The platform's message dialog: its title follows its type.
enum class DialogType { Warning, Error, Information, Confirmation };
QString DialogTitle(DialogType type);
int MessageDlg(const QString& text, DialogType type, BoxButtons buttons = BoxButtons::Ok,
               const QRect& keepVisible = QRect());
// The request MessageDlg shows, for a caller that sets more of it.
BoxRequest MessageDlgRequest(const QString& text, DialogType type,
                             BoxButtons buttons = BoxButtons::Ok);

// Whether the buttons of the message dialog carry pictures beside their
// texts. The platform shows them; the program turns them off at start-up.
void SetMsgDialogGlyphs(bool shown);
bool MsgDialogGlyphs();

// The width a window needs for a window manager to show its whole title in
// the given font: the title in bold, and room for the title bar's icon and
// buttons.
int TitleBarWidth(const QString& title, const QFont& font);

// Shows "\r" line breaks as line breaks on the screen.
QString BoxDisplayText(const QString& text);

// For tests: records every box and answers them in turn from a queue (OK,
// or the box's first button, once the queue is empty). Restores the previous
// handler when it goes out of scope.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    void Answer(int result) { answers_.push_back(result); }
    const std::vector<BoxRequest>& Boxes() const { return boxes_; }
    int Count() const { return static_cast<int>(boxes_.size()); }
    const BoxRequest& Last() const { return boxes_.back(); }
    void Clear() { boxes_.clear(); }
    // Called on every box, before it is answered (a test may act on the
    // program while the box would be on screen).
    std::function<void(const BoxRequest&)> onBox;

private:
    std::vector<BoxRequest> boxes_;
    std::vector<int> answers_;
    size_t next_ = 0;
    BoxHandler previous_;
};

} // namespace platform
