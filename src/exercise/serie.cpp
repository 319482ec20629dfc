#include "exercise/serie.h"

#include "exercise/casfractions.h"
#include "exercise/jugement.h"
#include "exercise/seriemelangee.h"
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

TData* TDataList::Add(std::unique_ptr<TData> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
}

TData* TDataList::Items(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("TDataList: index hors de la liste");
    return items_[static_cast<size_t>(index)].get();
}

PresetSerie LirePreset(const QString& parametre) {
    // A position past the end counts as no character at all.
    auto at = [&](qsizetype i) { return i < parametre.size() ? parametre.at(i) : QChar(); };
    PresetSerie preset;
    preset.ModeLire = at(1) == QLatin1Char('-');
    preset.Chiffre = at(preset.ModeLire ? 2 : 1);
    return preset;
}

bool PresetComplet(QChar chiffre) {
    return (chiffre >= QLatin1Char('1') && chiffre <= QLatin1Char('5')) ||
           chiffre == QLatin1Char('7') || chiffre == QLatin1Char('8');
}

Graduations GraduationsDuCas(QChar chiffre, long double depart, long double unite) {
    Graduations g;
    switch (chiffre.unicode()) {
    case '1':
        g = {0, 1, 0, 1};
        break;
    case '2':
        g = {0, 10, 0, 1};
        break;
    case '3':
        g = {0, 0.5, 0, 1};
        break;
    case '4':
        g = {1.5, 1.6, -5, 5};
        break;
    case '5':
        g = {1.75, 1.76, -5, 5};
        break;
    case '6': {
        g.ValeurGradu1 = static_cast<double>(depart);
        g.ValeurGradu2 = static_cast<double>(unite * 10 + g.ValeurGradu1);
        g.PositionGradu1 = -5;
        g.PositionGradu2 = 5;
        break;
    }
    case '7':
        g = GraduationsFractions();
        break;
    default:
        break;
    }
    return g;
}

namespace {

bool CasVoisines(QChar chiffre) {
    return chiffre >= QLatin1Char('1') && chiffre <= QLatin1Char('3');
}

bool CasDixPas(QChar chiffre) {
    return chiffre == QLatin1Char('4') || chiffre == QLatin1Char('5');
}

} // namespace

int NombreDeTirages(QChar chiffre, bool relatifs) {
    if (CasVoisines(chiffre) || CasDixPas(chiffre))
        return 21;
    return relatifs ? 21 : 16;
}

double AbscisseTiree(QChar chiffre, bool relatifs, const Graduations& g, int m) {
    const long double v1 = g.ValeurGradu1;
    const long double v2 = g.ValeurGradu2;
    const long double lm = m;
    long double a;
    switch (chiffre.unicode()) {
    case '1':
        a = lm - 10;
        break;
    case '2':
        a = 10 * lm - 100;
        break;
    case '3':
        a = lm / 2 - 5;
        break;
    case '4':
    case '5':
        a = v1 + ((lm - 5) * (v2 - v1)) / 10;
        break;
    default: {
        // Case 6, and the rule any other digit falls back on.
        const long double x = relatifs ? lm - 5 : lm;
        a = v1 + ((v2 - v1) * x) / 10;
        break;
    }
    }
    // The graduation that stands for zero comes out of S + k U as a few
    // units of the last place (0.3 - 3 x 0.1 is about -2.8E-17), which the
    // general format would show digit by digit. Nothing on the line can be
    // a billionth of a grid step away from a graduation, so that is zero.
    if (std::fabs(a) < std::fabs(v2 - v1) / 10 * 1e-9L)
        a = 0;
    return static_cast<double>(a);
}

int16_t PointsParQuestionPour(int16_t nbQuestions) {
    int16_t p = static_cast<int16_t>(100 / nbQuestions);
    while (p * nbQuestions < 100)
        ++p;
    return p;
}

QString ValiderPersonnalise(const QString& depart, const QString& unite) {
    long double s = 0;
    long double u = 0;
    if (!platform::TryStrToFloat(depart, s, QLatin1Char('.')))
        return QStringLiteral("Valeur de départ : '%1' n'est pas un nombre.").arg(depart);
    if (!platform::TryStrToFloat(unite, u, QLatin1Char('.')))
        return QStringLiteral("Unité : '%1' n'est pas un nombre.").arg(unite);
    if (u == 0)
        return QStringLiteral("Unité : l'unité ne peut pas être 0.");
    if (u < 0)
        return QStringLiteral("Unité : l'unité ne peut pas être négative.");
    const QString neConvientPas =
        QStringLiteral("Unité : '%1' ne convient pas à la valeur de départ '%2'.")
            .arg(unite, depart);
    // The graduations must carry two different finite values, or the place
    // of a value on the line would divide by zero or be lost.
    const Graduations g = GraduationsDuCas(QLatin1Char('6'), s, u);
    if (!std::isfinite(g.ValeurGradu1) || !std::isfinite(g.ValeurGradu2) ||
        g.ValeurGradu1 == g.ValeurGradu2)
        return neConvientPas;
    // Every graduation from S to S + 10 U, as the line writes it, must be a
    // number of its own, stand within a hundredth of U of its value, and be
    // judged right when typed as the answer to its own question: otherwise
    // two labels read the same, or the exact reading counts as wrong.
    QStringList textes;
    for (int k = 0; k <= 10; ++k) {
        const double valeur = AbscisseTiree(QLatin1Char('6'), false, g, k);
        const QString texte = platform::FormatFloat(valeur);
        long double lu = 0;
        if (!std::isfinite(valeur) || textes.contains(texte) ||
            !platform::TryStrToFloat(texte, lu) || !(std::fabs(lu - (s + k * u)) < u / 100) ||
            !::ReponseLueJuste(valeur, texte, u))
            return neConvientPas;
        textes << texte;
    }
    return QString();
}

void TSerieExercice::AppliquerGraduations(const Graduations& g) {
    ValeurGradu1 = g.ValeurGradu1;
    ValeurGradu2 = g.ValeurGradu2;
    PositionGradu1 = g.PositionGradu1;
    PositionGradu2 = g.PositionGradu2;
}

void TSerieExercice::PreparerSerie(DialogueOptions& options) {
    QuestionCourante = nullptr;
    Serie = std::make_unique<TDataList>();
    TirerSerie(options);
    NbQuestions = static_cast<int16_t>(Serie->Count());
    IndexQuestion = -1;
    PointsParQuestion = PointsParQuestionPour(NbQuestions);
    PointsQuestion = PointsParQuestion;
}

void TSerieExercice::TirerSerie(DialogueOptions& options) {
    AppliquerGraduations(Graduations());

    const PresetSerie preset = LirePreset(Parametre);
    ModeLire = preset.ModeLire;
    QChar chiffre = preset.Chiffre;
    bool relatifs = false;
    long double depart = 0;
    long double unite = 1;
    if (!PresetComplet(chiffre)) {
        // However the dialog was closed, its choices stand, as if OK had
        // been pressed: a series is always drawn under a real case. The
        // dialog refuses OK on a start value or unit that cannot draw; a
        // close by another way gets the same warning and the dialog again.
        for (;;) {
            options.ShowModal();
            ModeLire = options.ChoixMode() == 0;
            relatifs = options.ChoixNombres() == 1;
            chiffre = QChar(u'1' + options.ChoixPrecision());
            if (chiffre != QLatin1Char('6'))
                break;
            const QString refus = ValiderPersonnalise(options.TexteDepart(), options.TexteUnite());
            if (refus.isEmpty()) {
                depart = platform::StrToFloat(options.TexteDepart(), QLatin1Char('.'));
                unite = platform::StrToFloat(options.TexteUnite(), QLatin1Char('.'));
                break;
            }
            platform::MessageDlg(refus, platform::DialogType::Warning);
        }
    }
    ChiffrePrecision = chiffre;
    Theme = (ModeLire ? QStringLiteral("Lire") : QStringLiteral("Placer")) + chiffre;

    if (chiffre == QLatin1Char('7') || chiffre == QLatin1Char('8')) {
        Ecriture = EcritureFractionDuReglage();
        TirerQuestionsParCas(chiffre == QLatin1Char('8'));
        return;
    }
    const Graduations g = GraduationsDuCas(chiffre, depart, unite);
    AppliquerGraduations(g);
    const int n = NombreDeTirages(chiffre, relatifs);
    for (int i = 0; i < TailleSerie; ++i) {
        TData* question = Serie->Add(std::make_unique<TData>());
        question->Cas = chiffre;
        question->Abscisse = AbscisseTiree(chiffre, relatifs, g, platform::Random(n));
    }
}

void TSerieExercice::TirerQuestionsParCas(bool melange) {
    QChar precedent;
    for (int i = 0; i < TailleSerie; ++i) {
        TData* question = Serie->Add(std::make_unique<TData>());
        const QChar cas = melange ? TirerCasMelange(precedent) : QChar(u'7');
        precedent = cas;
        if (cas == QLatin1Char('7')) {
            TirerFraction(*question);
        } else {
            question->Cas = cas;
            question->Abscisse = AbscisseTiree(cas, false, GraduationsDuCas(cas),
                                               platform::Random(NombreDeTirages(cas, false)));
        }
    }
    // The line shows the first question's case until it is asked.
    AppliquerGraduations(GraduationsDuCas(Serie->Items(0)->Cas));
}

double TSerieExercice::PositionDeValeur(double v) const {
    const long double p1 = PositionGradu1;
    const long double p2 = PositionGradu2;
    const long double v1 = ValeurGradu1;
    const long double v2 = ValeurGradu2;
    return static_cast<double>(p1 + (v - v1) / (v2 - v1) * (p2 - p1));
}

bool TSerieExercice::PasserQuestionSuivante() {
    ++IndexQuestion;
    if (IndexQuestion >= NbQuestions)
        return false;
    QuestionCourante = Serie->Items(IndexQuestion);
    // Each question of a mixed series is asked on the line of its own case.
    if (ChiffrePrecision == QLatin1Char('8'))
        AppliquerGraduations(GraduationsDuCas(QuestionCourante->Cas));
    PointsQuestion = PointsParQuestion;
    return true;
}

bool TSerieExercice::ReponseLueJuste(const QString& texte) const {
    if (QuestionCourante->EstFraction())
        return FractionLueJuste(*QuestionCourante, texte);
    return ::ReponseLueJuste(QuestionCourante->Abscisse, texte, PasGrille());
}

long double TSerieExercice::PasGrille() const {
    const long double pas =
        ((long double)ValeurGradu2 - ValeurGradu1) / ((long double)PositionGradu2 - PositionGradu1);
    if (QuestionCourante && QuestionCourante->EstFraction())
        return pas * PasDuPlan();
    return pas;
}

double TSerieExercice::PasDuPlan() const {
    if (QuestionCourante && QuestionCourante->EstFraction())
        return PasDuPlanFractions(QuestionCourante->Denominateur);
    return 1.0;
}

QString TSerieExercice::TexteAbscisse(const TData& question) const {
    if (question.EstFraction())
        return EcrireFraction(FractionDeLaQuestion(question), Ecriture);
    return platform::FormatFloat(question.Abscisse);
}

bool TSerieExercice::PointPlaceJuste(double x) const {
    if (QuestionCourante->EstFraction()) {
        return FractionPlaceeJuste(x, GraduationsCourantes(), *QuestionCourante);
    }
    const double b = PositionDeValeur(QuestionCourante->Abscisse);
    const double e = PositionGradu2 - PositionGradu1;
    return ::PointPlaceJuste(x, b, e);
}
