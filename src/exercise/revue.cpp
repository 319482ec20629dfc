#include "exercise/revue.h"

#include "ui_revue.h"

#include "exercise/casfractions.h"
#include "exercise/serie.h"
#include "platform/color.h"
#include "platform/numberformat.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

const char* const TFormRevue::TexteAbscisseDeA = "Abscisse de A";
const char* const TFormRevue::TexteJuste = "juste";
const char* const TFormRevue::TexteFaux = "faux";

QString ValeurSousLaColonne(const TSerieExercice& exercice, double x, double pixelsPourX) {
    // On a line cut into fractions a click says the graduation it is
    // nearest to, which is also what is judged.
    if (const TData* q = exercice.QuestionCourante; q && q->EstFraction())
        return EcrireFraction(
            FractionReduite(
                GraduationLaPlusProche(x, exercice.GraduationsCourantes(), q->Denominateur),
                q->Denominateur),
            exercice.Ecriture);
    const long double p1 = exercice.PositionGradu1;
    const long double p2 = exercice.PositionGradu2;
    const long double v1 = exercice.ValeurGradu1;
    const long double v2 = exercice.ValeurGradu2;
    if (p2 == p1 || pixelsPourX <= 0)
        return platform::FormatFloat(v1);
    const long double valeurParUnite = (v2 - v1) / (p2 - p1);
    const long double v = v1 + (x - p1) * valeurParUnite;
    const long double parPixel = std::fabs(valeurParUnite) / pixelsPourX;
    // Enough decimals for one pixel's step, and no more: the binary noise of
    // the mapping (0.30000000000000004) never shows.
    const int decimales =
        parPixel > 0 ? std::max(0, int(std::ceil(-std::log10(parPixel) - 1e-9L))) : 0;
    const long double echelle = std::pow(10.0L, std::min(decimales, 15));
    return platform::FormatFloat(std::round(v * echelle) / echelle);
}

TFormRevue::TFormRevue(const std::vector<TReponseRevue>& reponses, int16_t note, QWidget* parent,
                       bool modeLire)
    : QDialog(parent), ui_(std::make_unique<Ui::FormRevue>()) {
    ui_->setupUi(this);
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
