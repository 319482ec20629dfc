#include "exercise/programme.h"
#include "platform/application.h"
#include "platform/traductions.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::UseMetricCompatibleFonts();
    platform::ChargerTraductionsQt();
    return ExecuterProgramme();
}
