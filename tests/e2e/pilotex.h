#pragma once

// What the end-to-end drivers share to steer the real program on the X
// server: running a helper program, xdotool, and finding windows by title.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace pilotex {

// Runs the program; gives its standard output, or a null string when it
// failed or did not end in time.
inline QString Executer(const QString& programme, const QStringList& arguments,
                        int delai = 10000) {
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForFinished(delai)) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString Xdotool(const QStringList& arguments, int delai = 5000) {
    return Executer(QStringLiteral("xdotool"), arguments, delai).trimmed();
}

// The visible windows whose title is exactly titre.
inline QStringList Fenetres(const QString& titre) {
    const QString ids =
        Xdotool({"search", "--onlyvisible", "--name", QLatin1Char('^') + titre + QLatin1Char('$')});
    return ids.isEmpty() ? QStringList() : ids.split(QLatin1Char('\n'));
}

// The last visible window of that title to appear within the delay, or an
// empty string.
inline QString AttendreFenetre(const QString& titre, int delai = 10000) {
    QElapsedTimer horloge;
    horloge.start();
    while (horloge.elapsed() < delai) {
        const QStringList ids = Fenetres(titre);
        if (!ids.isEmpty())
            return ids.last();
        QTest::qWait(20);
    }
    return QString();
}

} // namespace pilotex
