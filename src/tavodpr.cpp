#include "exercise/programme.h"
#include "platform/application.h"
#include "platform/traductions.h"
#include "platform/zoom.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVO_DESKTOP_ID));
    platform::UseMetricCompatibleFonts();
    platform::ChargerTraductionsQt();
    // Before the first window: every window is laid out at the chosen scale.
    platform::AppliquerZoom();
    return ExecuterProgramme();
}
