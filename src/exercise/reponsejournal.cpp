#include "exercise/reponsejournal.h"

#include "exercise/serie.h"

#include <cmath>

long double EtendueVisible(const TSerieExercice& exercice, double xmin, double xmax) {
    // One plane unit is one grid step on every line of the exercise.
    return std::fabs((static_cast<long double>(xmax) - xmin) * exercice.PasGrille());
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
    const QChar chiffre = exercice.ChiffrePrecision;
    l.cas = chiffre >= u'1' && chiffre <= u'9' ? chiffre.digitValue() : 0;
    l.question = exercice.IndexQuestion + 1;
    const long double demande = exercice.QuestionCourante ? exercice.QuestionCourante->Abscisse : 0;
    l.demande = scores::NombreJournal(double(demande), 9);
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
