/*
 * Turns a stored theme code into a readable exercise name and falls back to the code itself
 * whenever it is not fully recognised. NomExercice checks the programme, the prefix, the length
 * and then the digit, and NomExerciceEtProgramme builds on it to tell a translated name from an
 * untouched one.
 */
#include "resultats/nomsexercices.h"

namespace resultats {

namespace {

// The graduation of each precision case, by its digit.
QString Graduation(QChar chiffre) {
    switch (chiffre.unicode()) {
    case u'1':
        return QStringLiteral("graduation 1");
    case u'2':
        return QStringLiteral("graduation 10");
    case u'3':
        return QStringLiteral("graduation 0,5");
    case u'4':
        return QStringLiteral("graduation 0,01 autour de 1,5");
    case u'5':
        return QStringLiteral("graduation 0,001 autour de 1,75");
    case u'6':
        return QStringLiteral("graduation personnalisée");
    case u'7':
        return QStringLiteral("fractions");
    case u'8':
        return QStringLiteral("série mélangée");
    default:
        return QString();
    }
}

} // namespace

QString NomExercice(const QString& theme, const QString& programme) {
    // Other programmes of the family name their themes their own way.
    if (programme.compare(QLatin1String("TAVODPR"), Qt::CaseInsensitive) != 0)
        return theme;
    QString mode;
    qsizetype longueur = 0;
    if (theme.startsWith(QLatin1String("Placer"))) {
        mode = QStringLiteral("Placer un point");
        longueur = 6;
    } else if (theme.startsWith(QLatin1String("Lire"))) {
        mode = QStringLiteral("Lire une abscisse");
        longueur = 4;
    } else {
        return theme;
    }
    // Exactly one character may follow the prefix: "Placer12" has 8 characters, not 7, and comes
    // back unchanged.
    if (theme.size() != longueur + 1)
        return theme;
    const QString graduation = Graduation(theme.back());
    // A last character outside 1 to 8 has no words, so "Lire9" stays "Lire9" while "Lire7" becomes
    // "Lire une abscisse — fractions (Lire7)".
    if (graduation.isEmpty())
        return theme;
    return QStringLiteral("%1 — %2 (%3)").arg(mode, graduation, theme);
}

QString NomExerciceEtProgramme(const QString& theme, const QString& programme) {
    const QString nom = NomExercice(theme, programme);
    // A translated name holds more than the code, so equality means that nothing was translated.
    if (nom != theme)
        return nom;
    return QStringLiteral("%1 (%2)").arg(theme, programme);
}

} // namespace resultats
