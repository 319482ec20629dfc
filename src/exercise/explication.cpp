#include "exercise/explication.h"

#include "exercise/fraction.h"
#include "exercise/serie.h"
#include "platform/numberformat.h"

#include <cmath>
#include <cstdlib>

namespace {

// Close enough to stand for the same number: typed numbers are exact up to
// their binary rounding; a click lands within a quarter of a graduation of
// the one it aimed at.
bool Proche(const QuestionExpliquee& q, long double a, long double b) {
    const long double tolerance =
        q.ModeLire ? 1e-9L * std::max(1.0L, std::fabs(b)) : std::fabs(q.Pas) / 4;
    return std::fabs(a - b) <= tolerance;
}

// The labelled graduation nearer to the right value (the first on a tie),
// and how many graduations separate them, negative on the left.
struct Repere {
    long double Valeur = 0;
    long long Graduations = 0;
};

Repere RepereProche(const QuestionExpliquee& q) {
    const long double pas = q.Pas != 0 ? q.Pas : 1;
    const long double n1 = (q.Demande - q.Valeur1) / pas;
    const long double n2 = (q.Demande - q.Valeur2) / pas;
    if (std::fabs(n2) < std::fabs(n1))
        return {q.Valeur2, std::llround(n2)};
    return {q.Valeur1, std::llround(n1)};
}

// The unit each graduation was taken for when the graduations from a
// labelled one were counted right but each taken for 1 (or for the unit of
// the case before); 0 when the answer is not that.
long double UniteComptee(const QuestionExpliquee& q, long double a) {
    const long double pas = std::fabs(q.Pas);
    if (pas == 0)
        return 0;
    for (const long double unite : {1.0L, q.UniteCasPrecedent}) {
        if (unite == 0 || std::fabs(unite - pas) <= 1e-12L * unite)
            continue;
        const long double u = q.Pas < 0 ? -unite : unite;
        for (const long double repere : {q.Valeur1, q.Valeur2}) {
            // Reading, the graduations from the labelled one to A are
            // counted right and each read as u; placing, the pupil counts as
            // many graduations as u makes up the distance, each worth Pas.
            const long double n = (q.Demande - repere) / (q.ModeLire ? q.Pas : u);
            const long long entier = std::llround(n);
            if (entier == 0 || std::fabs(n - entier) > 1e-6L)
                continue;
            if (Proche(q, a, repere + entier * (q.ModeLire ? u : q.Pas)))
                return unite;
        }
    }
    return 0;
}

// The number the answer stands for when its decimal mark was moved or
// dropped: 22 or 0,22 for 2,2; 175 for 1,75. Between whole numbers (5 for
// 50) no decimal mark was there to move: that is graduations counted as 1.
std::optional<long double> VirguleDeplacee(const QuestionExpliquee& q, long double a) {
    const long double d = q.Demande;
    const auto entier = [](long double v) { return std::fabs(v - std::round(v)) < 1e-9L; };
    if (d == 0 || (entier(a) && entier(d)))
        return std::nullopt;
    for (int k = -3; k <= 3; ++k) {
        const long double deplace = d * std::pow(10.0L, k);
        // A click cannot aim at a number closer to 0 than one graduation:
        // near 0 it would pass for any shift of the mark.
        if (!q.ModeLire && std::fabs(deplace) < std::fabs(q.Pas))
            continue;
        if (k != 0 && Proche(q, a, deplace))
            return deplace;
    }
    return std::nullopt;
}

QString EnGraduations(long long n) {
    return QString::number(std::llabs(n)) +
           (std::llabs(n) == 1 ? QStringLiteral(" graduation") : QStringLiteral(" graduations"));
}

} // namespace

long double UniteDuCasPrecedent(QChar chiffre) {
    switch (chiffre.unicode()) {
    case u'2':
        return 1;
    case u'3':
        return 10;
    case u'4':
        return 0.5L;
    case u'5':
        return 0.01L;
    default:
        return 0;
    }
}

QuestionExpliquee QuestionDeLExercice(const TSerieExercice& exercice) {
    QuestionExpliquee q;
    q.ModeLire = exercice.ModeLire;
    q.Demande = exercice.QuestionCourante ? exercice.QuestionCourante->Abscisse : 0;
    q.Pas = exercice.PasGrille();
    q.Valeur1 = exercice.ValeurGradu1;
    q.Valeur2 = exercice.ValeurGradu2;
    const TData* question = exercice.QuestionCourante;
    q.UniteCasPrecedent = UniteDuCasPrecedent(
        question && !question->Cas.isNull() ? question->Cas : exercice.ChiffrePrecision);
    // A line cut into fractions writes its numbers as the pupil reads them
    // there, in parts of its unit.
    if (question && question->EstFraction()) {
        const int d = question->Denominateur;
        const EcritureFraction ecriture = exercice.Ecriture;
        q.EcrireNombre = [d, ecriture](long double v) {
            return EcrireFraction(FractionReduite(std::llround(v * d), d), ecriture);
        };
    }
    return q;
}

QString NombreExplique(const QuestionExpliquee& q, long double valeur) {
    // -0 is written 0.
    if (valeur == 0)
        valeur = 0;
    return q.EcrireNombre ? q.EcrireNombre(valeur) : platform::FormatFloat(valeur);
}

GenreErreur GenreDeLErreur(const QuestionExpliquee& q, std::optional<long double> reponse) {
    if (!reponse)
        return GenreErreur::NonNombre;
    const long double a = *reponse;
    const long double d = q.Demande;
    if (Proche(q, a, d))
        return GenreErreur::Aucune;
    if (VirguleDeplacee(q, a))
        return GenreErreur::Virgule;
    if (d != 0 && Proche(q, a, -d))
        return GenreErreur::Signe;
    const long double pas = std::fabs(q.Pas);
    if (pas > 0 && (Proche(q, a, d + pas) || Proche(q, a, d - pas)))
        return GenreErreur::UneGraduation;
    if (UniteComptee(q, a) != 0)
        return GenreErreur::GraduationCompteeUn;
    return GenreErreur::Autre;
}

QString MotDuJournal(GenreErreur genre) {
    switch (genre) {
    case GenreErreur::Aucune:
        return QString();
    case GenreErreur::Virgule:
        return QStringLiteral("virgule");
    case GenreErreur::UneGraduation:
        return QStringLiteral("une_graduation");
    case GenreErreur::GraduationCompteeUn:
        return QStringLiteral("graduation_comptee_1");
    case GenreErreur::Signe:
        return QStringLiteral("signe");
    case GenreErreur::NonNombre:
        return QStringLiteral("non_nombre");
    case GenreErreur::Autre:
        break;
    }
    return QStringLiteral("autre");
}

QString PhraseDeLaBonneReponse(const QuestionExpliquee& q) {
    const QString demande = NombreExplique(q, q.Demande);
    const QString texte = QStringLiteral("Une graduation vaut ") +
                          NombreExplique(q, std::fabs(q.Pas)) + QStringLiteral(". ");
    const Repere r = RepereProche(q);
    const QString repere = NombreExplique(q, r.Valeur);
    if (r.Graduations == 0) {
        if (q.ModeLire)
            return texte + QStringLiteral("A est sur la graduation où est écrit ") + repere +
                   QStringLiteral(" : son abscisse est ") + demande + QLatin1Char('.');
        return texte + demande + QStringLiteral(" est le nombre écrit sous sa graduation.");
    }
    // A line whose values grow to the left counts the other way.
    const bool droite = (r.Graduations > 0) == (q.Pas > 0);
    const QString ou =
        QStringLiteral(" à ") + EnGraduations(r.Graduations) +
        (droite ? QStringLiteral(" à droite de ") : QStringLiteral(" à gauche de ")) + repere;
    if (q.ModeLire)
        return texte + QStringLiteral("A est") + ou + QStringLiteral(" : son abscisse est ") +
               demande + QLatin1Char('.');
    return texte + demande + QStringLiteral(" est") + ou + QLatin1Char('.');
}

QString PhraseDuGenre(const QuestionExpliquee& q, GenreErreur genre, long double reponse) {
    const QString demande = NombreExplique(q, q.Demande);
    switch (genre) {
    case GenreErreur::Virgule:
        return QStringLiteral("Attention à la virgule : tu as répondu ") +
               NombreExplique(q, VirguleDeplacee(q, reponse).value_or(reponse)) +
               QStringLiteral(" au lieu de ") + demande + QLatin1Char('.');
    case GenreErreur::UneGraduation:
        return QStringLiteral("Tu es à une graduation de la bonne réponse : compte les "
                              "graduations une par une.");
    case GenreErreur::GraduationCompteeUn:
        return QStringLiteral("Attention : une graduation ne vaut pas ") +
               NombreExplique(q, UniteComptee(q, reponse)) + QStringLiteral(", elle vaut ") +
               NombreExplique(q, std::fabs(q.Pas)) + QLatin1Char('.');
    case GenreErreur::Signe:
        // The number aimed at, not the click's few pixels off it.
        return QStringLiteral("Attention au signe : c'était ") + demande +
               QStringLiteral(", pas ") + NombreExplique(q, -q.Demande) + QLatin1Char('.');
    case GenreErreur::Aucune:
    case GenreErreur::NonNombre:
    case GenreErreur::Autre:
        break;
    }
    return QString();
}

QString ExplicationDeLErreur(const QuestionExpliquee& q, std::optional<long double> reponse,
                             const QString& entre) {
    QString texte = PhraseDeLaBonneReponse(q);
    if (reponse) {
        const QString genre = PhraseDuGenre(q, GenreDeLErreur(q, reponse), *reponse);
        if (!genre.isEmpty())
            texte += entre + genre;
    }
    return texte;
}
