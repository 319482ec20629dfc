/*
 * Builds a pupil's history from the answers of a journal and gives it out as CSV, HTML, a chart or
 * a printed sheet. LireHistorique passes the answers one by one to THistorique::Ajouter, which
 * keeps totals, the latest series and a bounded list of distinct errors. The outputs only read
 * that state, and the HTML and the printed sheet share their sentences and cells. The printed
 * sheet and the PDF first search for the number of series that one page holds, then lay out the
 * final version.
 */
#include "resultats/historique.h"

#include "resultats/difficultes.h"
#include "resultats/exportation.h"
#include "resultats/impression.h"
#include "resultats/nomsexercices.h"
#include "resultats/reponses.h"
#include "resultats/resume.h"

#include <QBuffer>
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
#include <QUrl>
#include <QValueAxis>

#include <algorithm>
#include <map>

namespace resultats {

// Answers must come in the order they were given: a series is recognised only by comparing an
// answer with the one before it.
void THistorique::Ajouter(const TReponse& r) {
    total_.Ajouter(r);
    // A question number that does not rise starts a new series even in the same exercise: 1, 2, 3,
    // 1, 2 makes one series of three and one of two. The empty test comes first because back()
    // needs an element.
    const bool nouvelle = series_.empty() || series_.back().Theme != r.Theme ||
                          series_.back().Programme != r.Programme ||
                          r.Question <= derniereQuestion_;
    if (nouvelle) {
        // Only the list is bounded. The totals keep the answers of a dropped series, and the count
        // of dropped ones lets the outputs number and announce them correctly.
        if (static_cast<int>(series_.size()) >= kSeriesGardees) {
            series_.erase(series_.begin());
            ++oubliees_;
        }
        series_.push_back(TSerieHistorique{r.Date, r.Programme, r.Theme, 0, 0, 0, 0});
    }
    // Set for each answer, the first of a series included, since the next call compares with it.
    derniereQuestion_ = r.Question;
    TSerieHistorique& s = series_.back();
    ++s.Questions;
    s.Justes += r.Juste ? 1 : 0;
    // Counted apart from the questions, so that answers without a value do not weigh on the mean
    // error.
    if (r.AvecValeur) {
        ++s.AvecPae;
        s.SommePae += r.Pae;
    }
    if (r.Juste)
        return;
    // The null characters keep the three parts distinct: without them "1" then "23" would give the
    // same key as "12" then "3".
    const QString cle = r.Theme + QChar(0) + r.Demande + QChar(0) + r.Reponse;
    auto it = indexErreurs_.constFind(cle);
    if (it != indexErreurs_.cend()) {
        // The index holds positions in erreurs_, which therefore must not be reordered or have
        // entries removed.
        ++erreurs_[static_cast<size_t>(*it)].Fois;
    } else if (static_cast<int>(erreurs_.size()) < kErreursComptees) {
        // The size before the addition is the position the new entry will take, so the index is
        // filled first. Once the list is full, new errors are left out while known ones go on
        // being counted.
        indexErreurs_.insert(cle, static_cast<int>(erreurs_.size()));
        erreurs_.push_back(TErreurFrequente{r.Theme, r.Demande, r.Reponse, 1});
    }
}

std::vector<TErreurFrequente> THistorique::Frequentes(int n) const {
    // Sorted on a copy, as the index of Ajouter relies on the positions in erreurs_. Errors with
    // equal counts stay in the order they first appeared.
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
    // Without a journal the result still names the pupil, with an empty history, so the sheet can
    // be made all the same.
    if (!eleve.Journal.Present())
        return h;
    h.Bilan.Fichier = eleve.Journal.Fichier;
    // The filter acts before Ajouter, so totals, errors and series all speak of the same kept
    // answers. A null filter keeps everything.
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
    // The text is changed, not read as a number, so the digits stay as recorded: "2.50" becomes
    // "2,50" where the decimal sign is a comma.
    t.replace(QLatin1Char('.'), locale.decimalPoint());
    return t;
}

namespace {

QString Pae(double pae, const QLocale& locale) {
    // A negative mean stands for "no value measured" and gives an empty cell, not a zero that
    // would read as perfect aim.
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

// Three tables one after the other, parted by empty lines: the pupil, the series, then the
// answers. The filter should be the one h was read with, or the series and the answers would not
// match.
QByteArray CsvHistorique(const QString& dossier, const THistoriqueEleve& h, const QLocale& locale,
                         const TFiltres* filtres) {
    // The UTF-8 byte order mark, by which spreadsheets recognise the encoding and show the accents
    // correctly.
    QByteArray csv("\xEF\xBB\xBF");
    const TEleveLu& e = h.Eleve;
    LigneCsv(csv, {TitreColonne(ColCode), TitreColonne(ColNom), TitreColonne(ColPrenom),
                   TitreColonne(ColClasse)});
    LigneCsv(csv, {e.Code, e.Nom, e.Prenom, e.Classe});
    csv += "\r\n";
    LigneCsv(csv, {QStringLiteral("Série"), QStringLiteral("Date"), QStringLiteral("Exercice"),
                   QStringLiteral("Questions"), QStringLiteral("Justes"), QStringLiteral("Score"),
                   QStringLiteral("Erreur moyenne (%)")});
    // Numbering goes on from the dropped series: after 3 dropped, the first line is number 4, so a
    // series keeps its true rank.
    int n = static_cast<int>(h.Historique.SeriesOubliees());
    for (const TSerieHistorique& s : h.Historique.Series())
        LigneCsv(csv, {QString::number(++n), Date(s.Debut), NomExercice(s.Theme, s.Programme),
                       QString::number(s.Questions), QString::number(s.Justes),
                       QString::number(s.Score()), Pae(s.PaeMoyenne(), locale)});
    csv += "\r\n";
    // Left empty without a filter. Otherwise it holds only the pointer, which is enough because it
    // is used before this function returns.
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
    // The chart belongs to the caller, who must delete it or hand it to an owner such as a scene.
    // The axes and series added to it go with it.
    auto* chart = new QChart;
    // On two lines, read whole in the narrowest window.
    chart->setTitle(
        QStringLiteral("Score (trait plein) et erreur moyenne (pointillés),<br>série après série"));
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
    // An axis title is cut to the plot's height, and the sheet's chart has
    // little of it: on two lines the words are read whole.
    axePae->setTitleText(QStringLiteral("Erreur moyenne<br>(% de la droite)"));
    chart->addAxis(axeX, Qt::AlignBottom);
    chart->addAxis(axeScore, Qt::AlignLeft);
    chart->addAxis(axePae, Qt::AlignRight);

    // One pair of lines per exercise, in the order of their names.
    std::map<QString, std::pair<QLineSeries*, QLineSeries*>> lignes;
    // Starts at 1 so that the error axis keeps some height when no series has a mean error.
    double paeMax = 1;
    // Starting from the opposite extremes, the first series sets both. If debut is still above fin
    // after the loop, there was no series.
    qint64 debut = std::numeric_limits<qint64>::max(), fin = std::numeric_limits<qint64>::min();
    for (const TSerieHistorique& s : h.Series()) {
        // The theme's code: the legend holds every exercise on one line.
        const QString nom = s.Theme;
        // A theme met for the first time gets two null pointers, which is how the test below knows
        // it has to create the lines. Programmes of the same theme share one pair.
        auto& [score, pae] = lignes[nom];
        if (!score) {
            score = new QLineSeries;
            score->setName(nom);
            score->setPointsVisible(true);
            pae = new QLineSeries;
            pae->setName(QStringLiteral("%1 : erreur").arg(nom));
            pae->setPointsVisible(true);
            QPen pointille = pae->pen();
            pointille.setStyle(Qt::DashLine);
            pae->setPen(pointille);
        }
        // The date axis works on milliseconds since the epoch, so the points must be given in that
        // unit.
        const qint64 t = s.Debut.toMSecsSinceEpoch();
        debut = std::min(debut, t);
        fin = std::max(fin, t);
        score->append(static_cast<qreal>(t), s.Score());
        // A series without a measured error adds no point to the dashed line, which then runs
        // straight from its neighbour before to the one after.
        if (s.PaeMoyenne() >= 0) {
            pae->append(static_cast<qreal>(t), s.PaeMoyenne());
            paeMax = std::max(paeMax, s.PaeMoyenne());
        }
    }
    // A colour of its own for each exercise, up to twelve: the chart theme's
    // five came round again from the sixth. Told apart by colour-blind
    // readers as well (P. Tol's muted scheme, then three more).
    static const QRgb couleurs[] = {0x332288, 0xCC6677, 0x117733, 0xDDCC77, 0x88CCEE, 0x882255,
                                    0x44AA99, 0x999933, 0xAA4499, 0x000000, 0xE69F00, 0x0072B2};
    size_t rang = 0;
    for (auto& [nom, paire] : lignes) {
        for (QLineSeries* serie : {paire.first, paire.second}) {
            // The series must be in the chart before an axis is attached to it, as must the axis,
            // added further up.
            chart->addSeries(serie);
            serie->attachAxis(axeX);
            serie->attachAxis(serie == paire.first ? axeScore : axePae);
        }
        // Once added, on the theme's pen.
        paire.first->setColor(QColor(couleurs[rang++ % std::size(couleurs)]));
        // The error in the colour of its score, dashed, and named once: two
        // entries per exercise left the legend's names cut to a letter.
        QPen pen = paire.second->pen();
        // Only the colour of the pen is replaced, so its dashes and width stay as they are.
        pen.setColor(paire.first->color());
        paire.second->setPen(pen);
        // Hides the legend entry only; the dashed line itself is still drawn.
        for (QLegendMarker* marque : chart->legend()->markers(paire.second))
            marque->setVisible(false);
    }
    // With no series at all the axis is placed around the present time, rather than on the two
    // extreme starting values.
    if (debut > fin) {
        debut = QDateTime::currentMSecsSinceEpoch();
        fin = debut;
    }
    // Series of a day or two are told apart by their hour.
    if (fin - debut < 2LL * 86400 * 1000)
        axeX->setFormat(QStringLiteral("dd/MM HH:mm"));
    // A margin on each side (a single series still shows as a span).
    const qint64 marge = std::max<qint64>((fin - debut) / 20, 5 * 60 * 1000);
    // A twentieth of the span, and at least five minutes: ten days give twelve hours on each side,
    // while a single series sits in the middle of ten minutes.
    axeX->setRange(QDateTime::fromMSecsSinceEpoch(debut - marge),
                   QDateTime::fromMSecsSinceEpoch(fin + marge));
    // A tenth of headroom, then rounded up: a largest error of 23.4 gives 25.74, so the axis ends
    // at 26.
    axePae->setRange(0, std::ceil(paeMax * 1.1));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// ------------------------------------------------------------- the sheet

namespace {

QImage ImageGraphique(const THistorique& h, const QSizeF& taille) {
    // The scene takes ownership of the chart and deletes it on the way out, so nothing else may
    // keep the pointer.
    QGraphicsScene scene;
    QChart* chart = CreerGraphiqueHistorique(h);
    scene.addItem(chart);
    chart->resize(taille);
    // Twice the pixels for a sharper print, while the ratio of 2 keeps the drawing in the units of
    // taille: 400 by 200 is drawn on 800 by 400 pixels.
    QImage image((taille * 2).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    // A new image holds undefined pixels, hence the fill before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), taille), QRectF(QPointF(0, 0), taille));
    return image;
}

// Names and answers pass through here so that "<" or "&" in them shows as text instead of being
// read as markup.
QString E(const QString& t) {
    return t.toHtmlEscaped();
}

} // namespace

namespace {

// The sheet's sentences, the same on screen and on paper.
QString PhraseTotal(const THistorique& hist, const QLocale& locale) {
    const TCumul& t = hist.Total();
    if (t.Reponses == 0)
        return QStringLiteral("Aucune réponse dans le journal de cet élève.");
    // Dropped series are added to the count because the answers in the total include theirs.
    QString phrase = QStringLiteral("%1 réponse(s), dont %2 juste(s), en %3 série(s)")
                         .arg(t.Reponses)
                         .arg(t.Justes)
                         .arg(hist.Series().size() + static_cast<size_t>(hist.SeriesOubliees()));
    if (t.PaeMoyenne() >= 0)
        phrase += QStringLiteral(" ; erreur moyenne : %1 % de la droite")
                      .arg(TexteNombre(t.PaeMoyenne(), locale));
    return phrase + QLatin1Char('.');
}

// The first series listed when at most seriesMax are (all when negative).
size_t PremiereSerie(const THistorique& hist, int seriesMax) {
    // A position in the kept list: 30 series with a limit of 10 start at 20. The sizes are
    // compared before the subtraction, which being unsigned would otherwise wrap round.
    const auto& series = hist.Series();
    return seriesMax >= 0 && series.size() > static_cast<size_t>(seriesMax)
               ? series.size() - static_cast<size_t>(seriesMax)
               : 0;
}

// "" when every series is listed.
QString PhraseSeriesOmises(const THistorique& hist, size_t premiere) {
    // Adds the series kept but not listed to those already dropped: starting at 20 with 5 dropped,
    // 25 are announced as missing.
    const qint64 plusAnciennes = static_cast<qint64>(premiere) + hist.SeriesOubliees();
    if (plusAnciennes <= 0)
        return QString();
    return QStringLiteral("Les %1 dernières séries ; %2 plus ancienne(s) ne sont pas montrées.")
        .arg(hist.Series().size() - premiere)
        .arg(plusAnciennes);
}

// One series' cells: date, exercise, questions, score, mean error.
QStringList CellulesSerie(const TSerieHistorique& s, const QLocale& locale) {
    // The order must follow the headings written separately in HtmlHistorique and BlocsHistorique.
    return {Date(s.Debut), NomExercice(s.Theme, s.Programme), QString::number(s.Questions),
            QString::number(s.Score()),
            s.PaeMoyenne() < 0 ? QString()
                               : TexteNombre(s.PaeMoyenne(), locale) + QStringLiteral(" %")};
}

} // namespace

QString HtmlHistorique(const THistoriqueEleve& h, const QLocale& locale) {
    const TEleveLu& e = h.Eleve;
    const THistorique& hist = h.Historique;
    QString html = QStringLiteral("<html><body>");
    // The four texts go in with one call, so a "%" followed by a digit in a name is not taken for
    // a place to fill.
    html += QStringLiteral("<h2>%1 %2</h2><p>Classe : %3 &nbsp; Code : %4</p>")
                .arg(E(e.Prenom), E(e.Nom), E(e.Classe), E(e.Code));
    const TCumul& t = hist.Total();
    html += QStringLiteral("<p>%1</p>").arg(E(PhraseTotal(hist, locale)));
    if (!h.Bilan.Detail().isEmpty())
        html +=
            QStringLiteral("<p><b>%1</b> : %2.</p>").arg(MarqueJournalAbime(), E(h.Bilan.Detail()));

    // An outer table without borders sets the error types on the left and the frequent errors on
    // the right.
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
    // No limit on screen: the sentence about older series then appears only if Ajouter had to drop
    // some.
    const size_t premiere = PremiereSerie(hist, -1);
    if (const QString omises = PhraseSeriesOmises(hist, premiere); !omises.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(E(omises));
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
                           "<tr><th>Date</th><th>Exercice</th><th>Questions</th><th>Score</th>"
                           "<th>Erreur moyenne</th></tr>");
    // The latest first: what the teacher and the parents look at.
    for (size_t k = series.size(); k-- > premiere;) {
        // The loop test has already lowered k, so it serves directly as the position: 5 series
        // starting at 2 give 4, 3, 2. Testing before lowering also ends the loop properly when
        // premiere is 0.
        const QStringList c = CellulesSerie(series[k], locale);
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td>"
                               "<td align=\"right\">%4</td><td align=\"right\">%5</td></tr>")
                    .arg(E(c[0]), E(c[1]), E(c[2]), E(c[3]), E(c[4]));
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

// seriesMax shortens only the last table and its sentence; all that comes before stays the same.
// BlocsSurUnePage counts on this when it tries several limits.
std::vector<TBloc> BlocsHistorique(const THistoriqueEleve& h, const QLocale& locale,
                                   int seriesMax) {
    const TEleveLu& e = h.Eleve;
    const THistorique& hist = h.Historique;
    TBloc bloc;
    bloc.Titre = QStringLiteral("%1 %2").arg(e.Prenom, e.Nom).trimmed();
    // A pupil with neither first name nor name is still identified on paper, by the code.
    if (bloc.Titre.isEmpty())
        bloc.Titre = e.Code;
    // Adds to the end of the block, so the order of the calls is the order on the sheet.
    const auto texte = [&](const QString& t, bool intertitre = false) {
        TElement el;
        el.Texte = t;
        el.Intertitre = intertitre;
        bloc.Elements.push_back(el);
    };
    texte(QStringLiteral("Classe : %1    Code : %2").arg(e.Classe, e.Code));
    texte(PhraseTotal(hist, locale));
    if (!h.Bilan.Detail().isEmpty())
        texte(QStringLiteral("%1 : %2.").arg(MarqueJournalAbime(), h.Bilan.Detail()));
    // Without a series there would be only empty axes, so the chart is left out.
    if (!hist.Series().empty()) {
        TElement graphique;
        graphique.PleineLargeur = true;
        graphique.Images.push_back(ImageGraphique(hist, kTailleGraphiqueFeuille));
        bloc.Elements.push_back(std::move(graphique));
    }

    const TCumul& t = hist.Total();
    texte(QStringLiteral("Types d'erreurs"), true);
    TElement types;
    QStringList comptes;
    // One column for each type and a single line of counts, which takes less height than the
    // upright table of the HTML version.
    for (int k = 0; k < NbTypesErreur; ++k) {
        types.Tableau.Entetes << TexteTypeErreur(k);
        types.Tableau.Nombres.push_back(true);
        comptes << QString::number(t.Erreurs[static_cast<size_t>(k)]);
    }
    types.Tableau.Lignes.push_back(comptes);
    bloc.Elements.push_back(std::move(types));

    texte(QStringLiteral("Erreurs les plus fréquentes"), true);
    const std::vector<TErreurFrequente> frequentes = hist.Frequentes(5);
    if (frequentes.empty()) {
        texte(QStringLiteral("Aucune."));
    } else {
        TElement tableau;
        tableau.Tableau.Entetes = {QStringLiteral("Exercice"), QStringLiteral("Réponse donnée"),
                                   QStringLiteral("Bonne réponse"), QStringLiteral("Fois")};
        // One flag for each heading, in the same order; only the count is a number here.
        tableau.Tableau.Nombres = {false, false, false, true};
        for (const TErreurFrequente& f : frequentes)
            tableau.Tableau.Lignes.push_back({f.Theme, TexteValeur(f.Reponse, locale),
                                              TexteValeur(f.Demande, locale),
                                              QString::number(f.Fois)});
        bloc.Elements.push_back(std::move(tableau));
    }

    texte(QStringLiteral("Séries"), true);
    const auto& series = hist.Series();
    const size_t premiere = PremiereSerie(hist, seriesMax);
    if (const QString omises = PhraseSeriesOmises(hist, premiere); !omises.isEmpty())
        texte(omises);
    TElement tableau;
    tableau.Tableau.Entetes = {QStringLiteral("Date"), QStringLiteral("Exercice"),
                               QStringLiteral("Questions"), QStringLiteral("Score"),
                               QStringLiteral("Erreur moyenne")};
    tableau.Tableau.Nombres = {false, false, true, true, true};
    // The latest first: what the teacher and the parents look at.
    for (size_t k = series.size(); k-- > premiere;)
        tableau.Tableau.Lignes.push_back(CellulesSerie(series[k], locale));
    bloc.Elements.push_back(std::move(tableau));
    return {bloc};
}

namespace {

// The sheet with as many of the latest series as one page of the device
// holds (the parents' meeting wants one sheet per pupil).
std::vector<TBloc> BlocsSurUnePage(QPagedPaintDevice& page, const THistoriqueEleve& h,
                                   const QLocale& locale) {
    // Lays out the whole sheet with n series and counts its pages. Each try rebuilds the blocks,
    // chart included, so few tries matter.
    const auto tient = [&](int n) {
        return Imprimer(page, BlocsHistorique(h, locale, n), false).Pages() <= 1;
    };
    // The layout alone, the most rows that fit sought by halves (the more
    // rows, the more pages).
    int tiennent = 0;
    // One above the number of series, so that the first try lists them all; most histories that
    // fit need no search.
    int trop = static_cast<int>(h.Historique.Series().size()) + 1;
    if (tient(trop - 1))
        tiennent = trop - 1;
    else
        while (trop - tiennent > 1) {
            // tiennent holds the most rows known to fit, trop a number known or assumed not to.
            // The middle lies strictly between them, so the gap shrinks at each turn. With 40
            // series of which 23 fit, the tries after 40 are 20, 30, 25, 22, 23 and 24.
            const int milieu = (tiennent + trop) / 2;
            (tient(milieu) ? tiennent : trop) = milieu;
        }
    // Zero rows is never tried: if the top of the sheet alone fills more than a page, the result
    // has no series and still runs over.
    return BlocsHistorique(h, locale, tiennent);
}

} // namespace

int ImprimerHistorique(QPagedPaintDevice* page, const THistoriqueEleve& h, const QLocale& locale) {
    // No device means no pages written, the same answer as a refused export in
    // EcrirePdfHistorique.
    if (!page)
        return 0;
    return Imprimer(*page, BlocsSurUnePage(*page, h, locale)).Pages();
}

int EcrirePdfHistorique(const QString& chemin, const THistoriqueEleve& h, const QLocale& locale,
                        TMiseEnPage* mise) {
    // Checked first, so a refused path costs no layout work; 0 tells the caller that nothing was
    // written.
    if (!RefusExport(chemin).isEmpty())
        return 0;
    // Laid out on the very page the file gets, to know what one page holds.
    QBuffer essai;
    // The trial writer needs somewhere to write, and memory keeps it from touching the disk. The
    // buffer is declared before the writer so that it outlives it.
    essai.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&essai);
    // These settings must stay those of the final document: another format or other margins would
    // change how many series fit.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMargesMm, kMargesMm, kMargesMm, kMargesMm),
                                  QPageLayout::Millimeter));
    // The trial writer serves only to choose the series; the file itself is written here from the
    // finished blocks.
    return EcrireDocumentPdf(chemin, BlocsSurUnePage(pdf, h, locale), QPageLayout::Portrait,
                             QStringLiteral("Historique de %1 %2").arg(h.Eleve.Prenom, h.Eleve.Nom),
                             mise);
}

} // namespace resultats
