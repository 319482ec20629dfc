#include "exercise/programme.h"
#include "platform/application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVO_DESKTOP_ID));
    platform::UseMetricCompatibleFonts();
    return ExecuterProgramme();
}
