// The floor of the start-up measure: the least a Qt Widgets program with a
// full-screen window and one line of text does before its first paint.

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Dizuvedid ir avedez udavodadu"));
    window.setObjectName(QStringLiteral("Floor"));
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return QApplication::exec();
}
