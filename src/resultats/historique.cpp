#include "resultats/historique.h"

#include "resultats/difficultes.h"
#include "resultats/exportation.h"
#include "resultats/nomsexercices.h"
#include "resultats/reponses.h"
#include "resultats/resume.h"

#include <QAbstractTextDocumentLayout>
#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScatterSeries>
#include <QTextDocument>
#include <QUrl>
#include <QValueAxis>

#include <algorithm>
#include <map>

namespace resultats {

void THistorique::Ajouter(const TReponse& r) {
    total_.Ajouter(r);
    const bool nouvelle = series_.empty() || series_.back().Theme != r.Theme ||
                          series_.back().Programme != r.Programme ||
                          r.Question <= derniereQuestion_;
    if (nouvelle) {
        if (static_cast<int>(series_.size()) >= kSeriesGardees) {
            series_.erase(series_.begin());
            ++oubliees_;
        }
        series_.push_back(TSerieHistorique{r.Date, r.Programme, r.Theme, 0, 0, 0, 0});
    }
    derniereQuestion_ = r.Question;
    TSerieHistorique& s = series_.back();
    ++s.Questions;
    s.Justes += r.Juste ? 1 : 0;
    if (r.AvecValeur) {
        ++s.AvecPae;
        s.SommePae += r.Pae;
    }
    if (r.Juste)
        return;
    const QString cle = r.Theme + QChar(0) + r.Demande + QChar(0) + r.Reponse;
    auto it = indexErreurs_.constFind(cle);
    if (it != indexErreurs_.cend()) {
        ++erreurs_[static_cast<size_t>(*it)].Fois;
    } else if (static_cast<int>(erreurs_.size()) < kErreursComptees) {
        indexErreurs_.insert(cle, static_cast<int>(erreurs_.size()));
        erreurs_.push_back(TErreurFrequente{r.Theme, r.Demande, r.Reponse, 1});
    }
}

std::vector<TErreurFrequente> THistorique::Frequentes(int n) const {
    std::vector<TErreurFrequente> f = erreurs_;
    std::stable_sort(f.begin(), f.end(),
                     [](const auto& a, const auto& b) { return a.Fois > b.Fois; });
    if (static_cast<int>(f.size()) > n)
        f.resize(static_cast<size_t>(n));
    return f;
}

THistoriqueEleve LireHistorique(const QString& dossier, const TEleveLu& eleve,
                                const TFiltres* filtres) {
    THistoriqueEleve h;
    h.Eleve = eleve;
    if (!eleve.Journal.Present())
        return h;
    h.Bilan.Fichier = eleve.Journal.Fichier;
    ParcourirJournal(
        dossier + QLatin1Char('/') + eleve.Journal.Fichier,
        [&](const TReponse& r) {
            if (!filtres || ExerciceRetenu(r.Programme, r.Theme, *filtres))
                h.Historique.Ajouter(r);
        },
        &h.Bilan);
    return h;
}

QString TexteValeur(const QString& valeur, const QLocale& locale) {
    QString t = valeur;
    t.replace(QLatin1Char('.'), locale.decimalPoint());
    return t;
}

namespace {

QString Pae(double pae, const QLocale& locale) {
    return pae < 0 ? QString() : TexteNombre(pae, locale);
}

QString Date(const QDateTime& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

void LigneCsv(QByteArray& csv, const QStringList& champs) {
    QList<QByteArray> octets;
    for (const QString& c : champs)
        octets.append(ChampCsv(c));
    csv += octets.join(';');
    csv += "\r\n";
}

} // namespace

QByteArray CsvHistorique(const QString& dossier, const THistoriqueEleve& h, const QLocale& locale,
                         const TFiltres* filtres) {
    QByteArray csv("\xEF\xBB\xBF");
    const TEleveLu& e = h.Eleve;
    LigneCsv(csv, {TitreColonne(ColCode), TitreColonne(ColNom), TitreColonne(ColPrenom),
                   TitreColonne(ColClasse)});
    LigneCsv(csv, {e.Code, e.Nom, e.Prenom, e.Classe});
    csv += "\r\n";
    LigneCsv(csv, {QStringLiteral("Série"), QStringLiteral("Date"), QStringLiteral("Exercice"),
                   QStringLiteral("Questions"), QStringLiteral("Justes"), QStringLiteral("Score"),
                   QStringLiteral("Erreur moyenne (%)")});
    int n = static_cast<int>(h.Historique.SeriesOubliees());
    for (const TSerieHistorique& s : h.Historique.Series())
        LigneCsv(csv, {QString::number(++n), Date(s.Debut), NomExercice(s.Theme, s.Programme),
                       QString::number(s.Questions), QString::number(s.Justes),
                       QString::number(s.Score()), Pae(s.PaeMoyenne(), locale)});
    csv += "\r\n";
    std::function<bool(const TReponse&)> retenue;
    if (filtres)
        retenue = [filtres](const TReponse& r) {
            return ExerciceRetenu(r.Programme, r.Theme, *filtres);
        };
    EcrireCsvReponses(csv, dossier, e, retenue, locale, true);
    return csv;
}

// ------------------------------------------------------------- the chart

QChart* CreerGraphiqueHistorique(const THistorique& h) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Score et erreur moyenne, série après série"));
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* axeX = new QDateTimeAxis;
    axeX->setFormat(QStringLiteral("dd/MM"));
    axeX->setTitleText(QStringLiteral("Date"));
    auto* axeScore = new QValueAxis;
    axeScore->setRange(0, 100);
    axeScore->setLabelFormat(QStringLiteral("%d"));
    axeScore->setTitleText(QStringLiteral("Score"));
    auto* axePae = new QValueAxis;
    axePae->setLabelFormat(QStringLiteral("%.1f"));
    axePae->setTitleText(QStringLiteral("Erreur moyenne (% de la droite)"));
    chart->addAxis(axeX, Qt::AlignBottom);
    chart->addAxis(axeScore, Qt::AlignLeft);
    chart->addAxis(axePae, Qt::AlignRight);

    // One pair of lines per exercise, in the order of their names.
    std::map<QString, std::pair<QLineSeries*, QLineSeries*>> lignes;
    double paeMax = 1;
    qint64 debut = std::numeric_limits<qint64>::max(), fin = std::numeric_limits<qint64>::min();
    for (const TSerieHistorique& s : h.Series()) {
        // The theme's code: the legend holds two lines per exercise.
        const QString nom = s.Theme;
        auto& [score, pae] = lignes[nom];
        if (!score) {
            score = new QLineSeries;
            score->setName(QStringLiteral("%1 : score").arg(nom));
            score->setPointsVisible(true);
            pae = new QLineSeries;
            pae->setName(QStringLiteral("%1 : erreur").arg(nom));
            pae->setPointsVisible(true);
            QPen pointille = pae->pen();
            pointille.setStyle(Qt::DashLine);
            pae->setPen(pointille);
        }
        const qint64 t = s.Debut.toMSecsSinceEpoch();
        debut = std::min(debut, t);
        fin = std::max(fin, t);
        score->append(static_cast<qreal>(t), s.Score());
        if (s.PaeMoyenne() >= 0) {
            pae->append(static_cast<qreal>(t), s.PaeMoyenne());
            paeMax = std::max(paeMax, s.PaeMoyenne());
        }
    }
    for (auto& [nom, paire] : lignes) {
        for (QLineSeries* serie : {paire.first, paire.second}) {
            chart->addSeries(serie);
            serie->attachAxis(axeX);
            serie->attachAxis(serie == paire.first ? axeScore : axePae);
        }
        // The error in the colour of its score, dashed.
        QPen pen = paire.second->pen();
        pen.setColor(paire.first->color());
        paire.second->setPen(pen);
    }
    if (debut > fin) {
        debut = QDateTime::currentMSecsSinceEpoch();
        fin = debut;
    }
    // Series of a day or two are told apart by their hour.
    if (fin - debut < 2LL * 86400 * 1000)
        axeX->setFormat(QStringLiteral("dd/MM HH:mm"));
    // A margin on each side (a single series still shows as a span).
    const qint64 marge = std::max<qint64>((fin - debut) / 20, 5 * 60 * 1000);
    axeX->setRange(QDateTime::fromMSecsSinceEpoch(debut - marge),
                   QDateTime::fromMSecsSinceEpoch(fin + marge));
    axePae->setRange(0, std::ceil(paeMax * 1.1));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// ------------------------------------------------------------- the sheet

namespace {

QImage ImageGraphique(const THistorique& h, const QSizeF& taille) {
    QGraphicsScene scene;
    QChart* chart = CreerGraphiqueHistorique(h);
    scene.addItem(chart);
    chart->resize(taille);
    QImage image((taille * 2).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), taille), QRectF(QPointF(0, 0), taille));
    return image;
}

QString E(const QString& t) {
    return t.toHtmlEscaped();
}

} // namespace

QString HtmlHistorique(const THistoriqueEleve& h, const QLocale& locale, int seriesMax,
                       bool avecGraphique) {
    const TEleveLu& e = h.Eleve;
    const THistorique& hist = h.Historique;
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h2>%1 %2</h2><p>Classe : %3 &nbsp; Code : %4</p>")
                .arg(E(e.Prenom), E(e.Nom), E(e.Classe), E(e.Code));
    const TCumul& t = hist.Total();
    if (t.Reponses == 0) {
        html += QStringLiteral("<p>Aucune réponse dans le journal de cet élève.</p>");
    } else {
        html += QStringLiteral("<p>%1 réponse(s), dont %2 juste(s), en %3 série(s)")
                    .arg(t.Reponses)
                    .arg(t.Justes)
                    .arg(hist.Series().size() + static_cast<size_t>(hist.SeriesOubliees()));
        if (t.PaeMoyenne() >= 0)
            html += QStringLiteral(" ; erreur moyenne : %1 % de la droite")
                        .arg(TexteNombre(t.PaeMoyenne(), locale));
        html += QStringLiteral(".</p>");
    }
    if (!h.Bilan.Detail().isEmpty())
        html +=
            QStringLiteral("<p><b>%1</b> : %2.</p>").arg(MarqueJournalAbime(), E(h.Bilan.Detail()));
    if (avecGraphique && !hist.Series().empty())
        html += QStringLiteral("<p><img src=\"graphique:historique\" width=\"620\"></p>");

    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr>"
                           "<td valign=\"top\" width=\"45%\"><h3>Types d'erreurs</h3>");
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
    for (int k = 0; k < NbTypesErreur; ++k)
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                    .arg(E(TexteTypeErreur(k)))
                    .arg(t.Erreurs[static_cast<size_t>(k)]);
    html += QStringLiteral("</table></td><td valign=\"top\"><h3>Erreurs les plus fréquentes</h3>");
    const std::vector<TErreurFrequente> frequentes = hist.Frequentes(5);
    if (frequentes.empty()) {
        html += QStringLiteral("<p>Aucune.</p>");
    } else {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                               "<th>Exercice</th><th>Réponse donnée</th><th>Bonne réponse</th>"
                               "<th>Fois</th></tr>");
        for (const TErreurFrequente& f : frequentes)
            html +=
                QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td align=\"right\">%4</td>"
                               "</tr>")
                    .arg(E(f.Theme), E(TexteValeur(f.Reponse, locale)),
                         E(TexteValeur(f.Demande, locale)))
                    .arg(f.Fois);
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("</td></tr></table>");

    html += QStringLiteral("<h3>Séries</h3>");
    const auto& series = hist.Series();
    size_t premiere = 0;
    if (seriesMax >= 0 && series.size() > static_cast<size_t>(seriesMax))
        premiere = series.size() - static_cast<size_t>(seriesMax);
    const qint64 plusAnciennes = static_cast<qint64>(premiere) + hist.SeriesOubliees();
    if (plusAnciennes > 0)
        html += QStringLiteral("<p>Les %1 dernières séries ; %2 plus ancienne(s) ne sont pas "
                               "montrées.</p>")
                    .arg(series.size() - premiere)
                    .arg(plusAnciennes);
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
                           "<tr><th>Date</th><th>Exercice</th><th>Questions</th><th>Score</th>"
                           "<th>Erreur moyenne</th></tr>");
    // The latest first: what the teacher and the parents look at.
    for (size_t k = series.size(); k-- > premiere;) {
        const TSerieHistorique& s = series[k];
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td>"
                               "<td align=\"right\">%4</td><td align=\"right\">%5</td></tr>")
                    .arg(E(Date(s.Debut)), E(NomExercice(s.Theme, s.Programme)))
                    .arg(s.Questions)
                    .arg(s.Score())
                    .arg(s.PaeMoyenne() < 0
                             ? QString()
                             : TexteNombre(s.PaeMoyenne(), locale) + QStringLiteral(" %"));
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

int ImprimerHistorique(QPagedPaintDevice* page, const THistoriqueEleve& h, const QLocale& locale) {
    // The latest series that fit, to keep the sheet legible on one page.
    constexpr int kSeriesImprimees = 24;
    QTextDocument document;
    QFont police = document.defaultFont();
    police.setPointSizeF(9);
    document.setDefaultFont(police);
    if (!h.Historique.Series().empty())
        document.addResource(QTextDocument::ImageResource,
                             QUrl(QStringLiteral("graphique:historique")),
                             ImageGraphique(h.Historique, QSizeF(760, 330)));
    document.setHtml(HtmlHistorique(h, locale, kSeriesImprimees));

    QPainter painter;
    if (!painter.begin(page))
        return 0;
    const QRectF zone = page->pageLayout().paintRectPixels(page->logicalDpiX());
    // Laid out at the width of the page, then scaled down as a whole when
    // taller than it.
    const qreal echelle = zone.width() / 700.0;
    document.setTextWidth(700);
    const qreal hauteur = document.documentLayout()->documentSize().height() * echelle;
    const qreal reduction = hauteur > zone.height() ? zone.height() / hauteur : 1.0;
    painter.scale(echelle * reduction, echelle * reduction);
    document.drawContents(&painter);
    painter.end();
    return 1;
}

int EcrirePdfHistorique(const QString& chemin, const THistoriqueEleve& h, const QLocale& locale) {
    if (!RefusExport(chemin).isEmpty())
        return 0;
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return 0;
    int pages = 0;
    {
        QPdfWriter pdf(&fichier);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Historique de %1 %2").arg(h.Eleve.Prenom, h.Eleve.Nom));
        pdf.setCreator(QStringLiteral("rodazuve-resultats"));
        pages = ImprimerHistorique(&pdf, h, locale);
    }
    if (pages == 0 || !fichier.commit())
        return 0;
    return pages;
}

} // namespace resultats
