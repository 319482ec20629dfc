#include "exercise/revue.h"

#include "ui_revue.h"

#include "exercise/casfractions.h"
#include "exercise/decimalexact.h"
#include "exercise/serie.h"
#include "platform/color.h"
#include "platform/numberformat.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <optional>

const char* const TFormRevue::TexteAbscisseDeA = "Abscisse de A";
const char* const TFormRevue::TexteJuste = "juste";
const char* const TFormRevue::TexteFaux = "faux";

namespace {

// On a line cut into fractions a click says the graduation it is nearest
// to, which is also what is judged: nothing finer is written on such a line.
std::optional<QString> FractionSousLaColonne(const TSerieExercice& exercice, double x) {
    const TData* q = exercice.QuestionCourante;
    if (!q || !q->EstFraction())
        return std::nullopt;
    return EcrireFraction(
        FractionReduite(GraduationLaPlusProche(x, exercice.GraduationsCourantes(), q->Denominateur),
                        q->Denominateur),
        exercice.Ecriture);
}

// The exponent of the finest digit that a whole number of steps `pas`
// from the first labelled graduation can need: the step's (-2 for 0,01 and
// 0,25, 1 for 10), or the first labelled value's where that is finer (a
// line of units from 0,25). Nothing for a step of 0.
std::optional<int> ChiffreDuPas(const TSerieExercice& exercice, long double pas) {
    const int decimales = DecimalesDuPas(pas);
    const auto pasExact = DecimalArrondi(std::fabs(pas), decimales);
    std::optional<int> chiffre = pasExact ? ExposantDuDernierChiffre(*pasExact) : std::nullopt;
    if (!chiffre)
        return std::nullopt;
    if (const auto v1 = DecimalArrondi(exercice.ValeurGradu1, decimales))
        if (const auto c1 = ExposantDuDernierChiffre(*v1))
            chiffre = std::min(*chiffre, *c1);
    return chiffre;
}

// The line's values per plane unit; 0 when both labelled graduations
// stand at one place.
long double ValeurParUnite(const TSerieExercice& exercice) {
    const long double p1 = exercice.PositionGradu1;
    const long double p2 = exercice.PositionGradu2;
    return p2 == p1 ? 0 : ((long double)exercice.ValeurGradu2 - exercice.ValeurGradu1) / (p2 - p1);
}

long double ValeurDuPlan(const TSerieExercice& exercice, double x) {
    return exercice.ValeurGradu1 +
           (x - (long double)exercice.PositionGradu1) * ValeurParUnite(exercice);
}

} // namespace

QString ReponseCliqueeMontree(const TSerieExercice& exercice, double x, bool juste) {
    if (const auto fraction = FractionSousLaColonne(exercice, x))
        return *fraction;
    const long double v = ValeurDuPlan(exercice, x);
    const auto chiffre = ChiffreDuPas(exercice, exercice.PasGrille());
    if (!chiffre)
        return platform::FormatFloat(v);
    const int montre = *chiffre - 1;
    // The decimal the binary value stands for, six digits below those shown:
    // the noise of the mapping goes, and a column exactly halfway between
    // two values shown (1,5725 on a line in hundredths) stays exactly so.
    const auto exacte = DecimalArrondi(v, std::max(0, 6 - montre));
    if (!exacte)
        return platform::FormatFloat(v);
    // Exactly halfway, either neighbour is as near: the one that agrees
    // with the verdict, toward the right value for a right answer and away
    // from it for a wrong one, so that « juste » never stands beside the
    // half graduation that the help says is wrong. The right value lies on
    // a graduation, never halfway, so the binary comparison is safe.
    SensDeLaMoitie moitie = SensDeLaMoitie::LoinDeZero;
    if (const TData* q = exercice.QuestionCourante)
        moitie =
            (v > q->Abscisse) != juste ? SensDeLaMoitie::VersLeHaut : SensDeLaMoitie::VersLeBas;
    const DecimalExact r = ArrondiAuChiffre(*exacte, montre, moitie);
    const long double echelle = std::pow(10.0L, std::abs(r.Exposant));
    const long double chiffres = static_cast<long double>(r.Chiffres);
    return platform::FormatFloat(r.Exposant < 0 ? chiffres / echelle : chiffres * echelle);
}

QString ValeurSousLaColonne(const TSerieExercice& exercice, double x, double pixelsPourX) {
    if (const auto fraction = FractionSousLaColonne(exercice, x))
        return *fraction;
    if (exercice.PositionGradu2 == exercice.PositionGradu1 || pixelsPourX <= 0)
        return platform::FormatFloat(exercice.ValeurGradu1);
    const long double v = ValeurDuPlan(exercice, x);
    // A column is a whole number of pixels from the first labelled
    // graduation: the digits of one pixel's step and of that value say it
    // exactly (0,025 a pixel on a line in halves), and no more, so that the
    // binary noise of the mapping (0.30000000000000004) never shows.
    const auto chiffre = ChiffreDuPas(exercice, ValeurParUnite(exercice) / pixelsPourX);
    const int decimales = chiffre ? std::clamp(-*chiffre, 0, 15) : 0;
    const long double echelle = std::pow(10.0L, decimales);
    return platform::FormatFloat(std::round(v * echelle) / echelle);
}

TFormRevue::TFormRevue(const std::vector<TReponseRevue>& reponses, int16_t note, QWidget* parent,
                       bool modeLire)
    : QDialog(parent), ui_(std::make_unique<Ui::FormRevue>()) {
    ui_->setupUi(this);
    // One title, in the window itself as well as on the bar that only a
    // window manager draws.
    ui_->LabelTitre->setText(windowTitle());
    QTableWidget* table = ui_->TableReponses;
    if (modeLire)
        table->horizontalHeaderItem(1)->setText(QString::fromUtf8(TexteAbscisseDeA));
    table->setRowCount(int(reponses.size()));
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QStringList explications;
    for (int i = 0; i < int(reponses.size()); ++i) {
        const TReponseRevue& r = reponses[size_t(i)];
        const QString verdict = QString::fromUtf8(r.Juste ? TexteJuste : TexteFaux);
        int colonne = 0;
        for (const QString& texte :
             {QString::number(i + 1), r.Demande, r.Reponse, verdict, r.Ecart}) {
            auto* item = new QTableWidgetItem(texte);
            item->setTextAlignment(Qt::AlignCenter);
            item->setData(Qt::AccessibleTextRole,
                          table->horizontalHeaderItem(colonne)->text() + QLatin1Char(' ') + texte);
            table->setItem(i, colonne++, item);
        }
        if (!r.Explication.isEmpty())
            explications << QStringLiteral("Question ") + QString::number(i + 1) +
                                QStringLiteral(" : ") + r.Explication;
        // Right and wrong told apart at a glance, as on the line.
        table->item(i, 3)->setForeground(
            platform::ToQColor(r.Juste ? platform::clGreen : platform::clRed));
    }
    // The whole series at once, without scrolling.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 10);
    // Under it, why each wrong answer was wrong, one paragraph each, in the
    // room the window keeps on the design's screen.
    QPlainTextEdit* pourquoi = ui_->TexteExplications;
    pourquoi->setPlainText(explications.join(QStringLiteral("\n")));
    pourquoi->setVisible(!explications.isEmpty());
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            int(reponses.size()) * table->verticalHeader()->defaultSectionSize() +
                            4);
    ui_->LabelScore->setText(QStringLiteral("Ton score est de ") + QString::number(note) +
                             QStringLiteral("%."));
    connect(ui_->BoutonFermer, &QPushButton::clicked, this, &QDialog::accept);
}

TFormRevue::~TFormRevue() = default;
