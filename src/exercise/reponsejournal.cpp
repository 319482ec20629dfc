#include "exercise/reponsejournal.h"

#include "exercise/casfractions.h"
#include "exercise/decimalexact.h"
#include "exercise/fraction.h"
#include "exercise/serie.h"
#include "platform/numberformat.h"

#include <cmath>

long double EtendueVisible(const TSerieExercice& exercice, double xmin, double xmax) {
    const long double plan = (long double)exercice.PositionGradu2 - exercice.PositionGradu1;
    if (plan == 0)
        return 0;
    const long double parUnite =
        ((long double)exercice.ValeurGradu2 - exercice.ValeurGradu1) / plan;
    return std::fabs((static_cast<long double>(xmax) - xmin) * parUnite);
}

std::optional<long double> ValeurDeLaReponse(const TSerieExercice& exercice, const QString& texte) {
    if (exercice.QuestionCourante && exercice.QuestionCourante->EstFraction()) {
        const LectureFraction lue = LireFraction(texte);
        if (!lue.Valide)
            return std::nullopt;
        return static_cast<long double>(lue.Valeur.Num) / lue.Valeur.Den;
    }
    long double valeur = 0;
    const QChar systeme = platform::DecimalSeparator();
    if (platform::TryStrToFloat(texte, valeur, systeme))
        return valeur;
    // The other of "," and ".", as the judging reads it.
    for (const QChar marque : {QLatin1Char(','), QLatin1Char('.')})
        if (marque != systeme && platform::TryStrToFloat(texte, valeur, marque))
            return valeur;
    return std::nullopt;
}

QString EcartEnGraduations(const TSerieExercice& exercice, std::optional<long double> valeur) {
    const long double pas = exercice.PasGrille();
    if (!valeur || !exercice.QuestionCourante || pas == 0)
        return QString();
    long double ecart = (*valeur - exercice.QuestionCourante->Abscisse) / pas;
    // To the tenth of a step on the decimal the quotient stands for: a click
    // 0,55 of a step off (1,6055 for 1,6) is 0,6 away as the review's 1,606
    // is, whatever the binary rounding; halfway away from 0, as a wrong
    // answer is shown away from the right one.
    if (const auto exact = DecimalArrondi(ecart, 6)) {
        const DecimalExact dixiemes = ArrondiAuChiffre(*exact, -1);
        ecart = static_cast<long double>(dixiemes.Chiffres) / (dixiemes.Exposant < 0 ? 10 : 1);
    } else {
        ecart = std::round(ecart * 10) / 10;
    }
    const QString texte = platform::FormatFloat(ecart == 0 ? 0 : ecart);
    return ecart > 0 ? QLatin1Char('+') + texte : texte;
}

scores::LigneJournal LigneDeJournal(const TSerieExercice& exercice, const ReponseDonnee& reponse,
                                    long double etendue, const QString& programme,
                                    const QDateTime& quand) {
    scores::LigneJournal l;
    l.date = quand;
    l.programme = programme;
    l.theme = exercice.Theme;
    l.mode =
        QString::fromLatin1(exercice.ModeLire ? scores::journal::kLire : scores::journal::kPlacer);
    const TData* question = exercice.QuestionCourante;
    // In a mixed series, the question's own case.
    const QChar chiffre =
        question && !question->Cas.isNull() ? question->Cas : exercice.ChiffrePrecision;
    l.cas = chiffre >= u'1' && chiffre <= u'9' ? chiffre.digitValue() : 0;
    l.question = exercice.IndexQuestion + 1;
    const long double demande = question ? question->Abscisse : 0;
    if (question && question->EstFraction()) {
        const Fraction f = FractionDeLaQuestion(*question);
        l.demande = QString::number(f.Num) + QLatin1Char('/') + QString::number(f.Den);
    } else {
        l.demande = scores::NombreJournal(double(demande), 9);
    }
    l.reponse = reponse.Texte;
    l.juste = reponse.Juste;
    l.dureeMs = reponse.DureeMs;
    l.saisie = reponse.Saisie;
    const QuestionExpliquee q = QuestionDeLExercice(exercice);
    if (reponse.Valeur) {
        const long double a = *reponse.Valeur;
        l.valeur = double(a);
        const long double pas = exercice.PasGrille();
        if (pas != 0)
            l.ecart = double((a - demande) / pas);
        if (etendue > 0)
            l.pae = double(std::fabs(a - demande) / etendue * 100);
    }
    l.erreur = reponse.Juste ? QString() : MotDuJournal(GenreDeLErreur(q, reponse.Valeur));
    // A wrong answer the kinds take for right (within a click's reach of
    // the number) is still a mistake of its own.
    if (!reponse.Juste && l.erreur.isEmpty())
        l.erreur = MotDuJournal(GenreErreur::Autre);
    return l;
}
