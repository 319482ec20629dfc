/*
 * Finds a program's help file on disk and shows it in a single reusable window. ShowContents
 * drives the rest: it takes the first existing path from Locate, reports a failure in a warning
 * box, creates and places the window if none is open, then loads the document and brings the
 * window forward. The window and its permitted area live in function-local statics shared by the
 * functions of the help namespace, so SetArea has to come before the opening it is meant to
 * affect.
 */
#include "platform/help.h"

#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/rolesaccessibles.h"
#include "platform/zoom.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)),
      contentsButton_(new QPushButton(QStringLiteral("&Sommaire"), this)),
      backButton_(new QPushButton(QStringLiteral("&Précédent"), this)),
      closeButton_(new QPushButton(QStringLiteral("&Fermer"), this)) {
    platform::InstallerRolesAccessibles();
    setObjectName(QStringLiteral("HelpWindow"));
    // The document stays inside the window: links outside it are not
    // followed, so a help file cannot make us open anything else.
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(backButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    // Nothing has been visited yet; from here on the browser's backwardAvailable signal alone
    // switches this button.
    backButton_->setEnabled(false);
    connect(contentsButton_, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(backButton_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QPushButton::setEnabled);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // ShowContents reads this size as the wanted one before the window is first shown.
    resize(620, 520);
}

void HelpWindow::ShowDocument(const QString& path) {
    path_ = path;
    // The help file's extension says nothing of its format: it is HTML.
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    // The window is reused from one help file to the next: without this, the back button could
    // return to the previous file. It also makes the new document the one that home() goes to.
    browser_->clearHistory();
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Aide - ") + QFileInfo(path).fileName()
                                   : QStringLiteral("Aide - ") + title);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace help {

namespace {

// The window deletes itself when closed, and the QPointer then turns null, which is how
// ShowContents knows to build another.
QPointer<HelpWindow>& Window() {
    static QPointer<HelpWindow> window;
    return window;
}

QRect& Area() {
    static QRect area;
    return area;
}

void Report(const QString& text) {
    SystemMessageBox(nullptr, text, QStringLiteral("Aide"), BoxIcon::Warning);
}

} // namespace

QStringList Candidates(const QString& helpFile) {
    QStringList candidates;
    if (helpFile.isEmpty())
        return candidates;
    candidates << helpFile;
    const QString file = QFileInfo(helpFile).fileName();
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    // The folder is in lower case while the file keeps its own case: "Calcul.v2.hlp" gives
    // "calcul/Calcul.v2.hlp". A name that starts with a dot, or has none, is used whole.
    const QString folder = (dot > 0 ? file.left(dot) : file).toLower();
    const QString relative = folder + QLatin1Char('/') + file;
    const QString programDir = QFileInfo(ProgramFilePath()).absolutePath();
    candidates << QDir::cleanPath(programDir + QStringLiteral("/../share/") + relative);
    for (const QString& dataDir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << QDir::cleanPath(dataDir + QLatin1Char('/') + relative);
    // The program's own share folder is often a standard data folder too: a program in /usr/bin
    // gives /usr/share both ways. The first occurrence stays, so the search order holds.
    candidates.removeDuplicates();
    return candidates;
}

QString Locate(const QString& helpFile) {
    for (const QString& candidate : Candidates(helpFile))
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

bool ShowContents(const QString& helpFile) {
    if (helpFile.isEmpty()) {
        Report(QStringLiteral("Aucun fichier d'aide n'est défini pour ce programme."));
        return false;
    }
    const QString found = Locate(helpFile);
    if (found.isEmpty()) {
        Report(QStringLiteral("Le fichier d'aide %1 est introuvable.\rL'aide ne peut pas être "
                              "affichée.")
                   .arg(QFileInfo(helpFile).fileName()));
        return false;
    }
    // Locate only checks that the file exists, so one without read permission gets this far and is
    // reported with its full path.
    if (!QFileInfo(found).isReadable()) {
        Report(QStringLiteral("Le fichier d'aide %1 ne peut pas être lu.").arg(found));
        return false;
    }
    if (!Window()) {
        Window() = new HelpWindow;
        Window()->setAttribute(Qt::WA_DeleteOnClose);
        // Over the middle of the full-screen exercise, where the pupil looks,
        // and whole on the screen above the program's bottom bar (at
        // 640 x 480, or with the design zoomed, its designed size would put
        // its buttons off the screen or over the bar's).
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            // An area that lies wholly off the available screen gives an empty intersection, and
            // the whole available area is used instead.
            const QRect area = Area().isNull() ? available : Area().intersected(available);
            Window()->setGeometry(PlaceInArea(Window()->size(), area.isEmpty() ? available : area));
        }
    }
    HelpWindow* window = Window();
    window->ShowDocument(found);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void Quit() {
    // Deletes at once rather than through close(); with no window open the pointer is null and
    // nothing happens.
    delete Window().data();
}

void SetArea(const QRect& area) {
    Area() = area;
}

QRect PlaceInArea(QSize wanted, const QRect& area) {
    // What a window manager adds around the client area: a title bar above,
    // thin borders elsewhere (TailleDansEcran keeps the same room).
    constexpr int kTitre = 30;
    constexpr int kBord = 10;
    const QRect inner = area.adjusted(kBord, kTitre, -kBord, -kBord);
    const QSize size = TailleDansEcran(wanted, area);
    // In an area of 1000 x 700 at (0, 0), inner is 980 x 660 at (10, 30), so a size of 620 x 520
    // goes to (190, 100). A size larger than inner starts at its top left corner, which keeps the
    // title bar's room.
    const int x = inner.left() + std::max(0, (inner.width() - size.width()) / 2);
    const int y = inner.top() + std::max(0, (inner.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

HelpWindow* CurrentWindow() {
    return Window();
}

} // namespace help

} // namespace platform
