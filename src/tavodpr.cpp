#include "exercise/programme.h"
#include "platform/application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::UseMetricCompatibleFonts();
    return ExecuterProgramme();
}
