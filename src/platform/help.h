#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QKeyEvent;
class QPushButton;
class QTextBrowser;

namespace platform {

// The program's help window: one HTML document, its contents page first,
// with links inside it followed in place.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Loads the document and shows it from its contents page (its top).
    void ShowDocument(const QString& path);
    QString DocumentPath() const { return path_; }
    QTextBrowser* Browser() const { return browser_; }

protected:
    // Escape closes the window, as the pupil expects of any window of
    // reading.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
    QPushButton* contentsButton_;
    QPushButton* backButton_;
    QPushButton* closeButton_;
    QString path_;
};

namespace help {

// Where the help system looks for a help file, in order: the name as given
// (in the build tree, beside the program); then, for an installed program,
// <prefix>/share/<name>/<file> beside the program's bin folder and the same
// under each XDG data folder, <name> being the file name up to its first ".".
QStringList Candidates(const QString& helpFile);

// The first candidate that exists, or "" when none does.
QString Locate(const QString& helpFile);

// Shows the help file's contents page in the help window, opening the window
// if need be. A help file that cannot be found or read is reported in a box
// and gives false.
bool ShowContents(const QString& helpFile);

// Closes the help window, if it is open.
void Quit();

// The part of the screen (in global coordinates) where the help window is
// placed: a full-screen program keeps its bottom bar outside it, so that the
// help never covers the buttons. A null rectangle, the default, gives the
// screen's available area. Taken at the window's next opening.
void SetArea(const QRect& area);

// Where a help window of the wanted client size goes inside area: made
// smaller when it must be, centred, with room kept for a window manager's
// title bar above it and its borders around it.
QRect PlaceInArea(QSize wanted, const QRect& area);

// The open help window, or null.
HelpWindow* CurrentWindow();

} // namespace help

} // namespace platform
