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

#include "common/eleves.h"

namespace fichiers {

// A big class folder: pupils E0.sco... of classes 6A to 6E, each with the
// given number of lines (Lire and Placer of every case, then other
// programmes' lines), names made of the number.
inline void GrandDossier(const QString& dossier, int nbEleves, int nbLignes) {
    QDir().mkpath(dossier);
    for (int e = 0; e < nbEleves; ++e) {
        QByteArray octets = eleves::Fiche("Nom" + QByteArray::number(e * 7919 % 100003),
                                          "Pr\x82nom" + QByteArray::number(e % 97),
                                          "6" + QByteArray(1, char('A' + e % 5)));
        for (int l = 0; l < nbLignes; ++l)
            octets += eleves::Ligne((l % 2 ? "Lire" : "Placer") + QByteArray::number(1 + l / 2 % 8),
                                    l < 16 ? "TAVODPR" : "AUTRE" + QByteArray::number(l),
                                    int16_t(1 + (e + l) % 9), int16_t((e * 31 + l * 17) % 11 * 10));
        QFile f(dossier + QStringLiteral("/E%1.sco").arg(e));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(octets);
    }
}

} // namespace fichiers
