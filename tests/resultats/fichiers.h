#pragma once

// Whole files written and read back by the results program's tests.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace fichiers {

inline void Ecrire(const QString& chemin, const QByteArray& octets) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin));
    QCOMPARE(f.write(octets), octets.size());
}

// "<absent>" for a file that cannot be read.
inline QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace fichiers
