/*
 * Turns chosen rows of the results model into files: CSV, spreadsheets, a PDF with summary and
 * charts, or class sheets. EcrireExport picks the path by format: the CSV is built and saved here,
 * while the other formats are prepared as a table, blocks or sheets and handed to their writers.
 * The rows come as model row numbers, and the CSV and the printed detail table keep the caller's
 * order, so a filtered or sorted view comes out as it was given. The writers here do not consult
 * RefusExport, so a caller has to ask it before writing.
 */
#include "resultats/exportation.h"

#include "resultats/feuilleclasse.h"
#include "resultats/impression.h"
#include "resultats/nomsexercices.h"
#include "resultats/tableur.h"

#include <QChart>
#include <QFileInfo>
#include <QFont>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace resultats {

// Takes its text by value and edits it in place. The apostrophe goes in before the quoting, so it
// ends up inside the quotes: =A;B first becomes '=A;B, then "'=A;B".
QByteArray ChampCsv(QString texte) {
    // What spreadsheets take for the start of a formula, a tab and a
    // carriage return before one included.
    if (!texte.isEmpty() && QStringLiteral("=+-@\t\r").contains(texte.front()))
        texte.prepend(QLatin1Char('\''));
    if (texte.contains(QLatin1Char(';')) || texte.contains(QLatin1Char('"')) ||
        texte.contains(QLatin1Char('\n')) || texte.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added; the other way round, the outer
        // pair would be doubled too and the field would no longer read as quoted.
        texte.replace(QLatin1String("\""), QLatin1String("\"\""));
        texte = QLatin1Char('"') + texte + QLatin1Char('"');
    }
    return texte.toUtf8();
}

QByteArray TexteCsv(const TModeleResultats& modele, const std::vector<int>& rangees,
                    const QLocale& locale) {
    // A copy, since the number options are changed on it. Without the group separator 1234 stays
    // 1234, which a spreadsheet reads as a number; with it, the thousands could be set apart by a
    // space that makes the cell text.
    QLocale nombres = locale;
    nombres.setNumberOptions(QLocale::OmitGroupSeparator);
    // The UTF-8 byte-order mark, by which spreadsheets tell the encoding; without it accented
    // names may be read in a local code page.
    QByteArray csv("\xEF\xBB\xBF");
    auto ligne = [&](const QList<QByteArray>& champs) {
        csv += champs.join(';');
        csv += "\r\n";
    };
    QList<QByteArray> titres;
    for (int c = 0; c < NbColonnes; ++c)
        titres.append(ChampCsv(TitreColonne(c)));
    ligne(titres);
    for (int row : rangees) {
        const TScoreLu* score = modele.ScoreDe(row);
        QList<QByteArray> champs;
        for (int c = 0; c < NbColonnes; ++c) {
            // A row without a score leaves both fields empty, which is not the same as a 0. The
            // numbers bypass ChampCsv on purpose: a leading minus sign there would earn an
            // apostrophe and turn the number into text.
            if (c == ColEssais || c == ColScore)
                champs.append(
                    score ? nombres.toString(c == ColEssais ? score->Essais : score->Score).toUtf8()
                          : QByteArray());
            else
                champs.append(ChampCsv(modele.Texte(row, c)));
        }
        ligne(champs);
    }
    return csv;
}

// Gathers the filters that are set, in a fixed order, and joins them with commas: class CM1 and
// search "du" give "classe CM1, recherche « du »".
QString DescriptionFiltres(const TFiltres& filtres) {
    QStringList parties;
    if (!filtres.Classe.isEmpty())
        parties << QStringLiteral("classe %1").arg(filtres.Classe);
    if (!filtres.Programme.isEmpty())
        parties << QStringLiteral("programme %1").arg(filtres.Programme);
    if (!filtres.Theme.isEmpty())
        parties << QStringLiteral("thème %1").arg(filtres.Theme);
    if (!filtres.Recherche.isEmpty())
        parties << QStringLiteral("recherche « %1 »").arg(filtres.Recherche);
    return parties.isEmpty() ? QStringLiteral("aucun") : parties.join(QStringLiteral(", "));
}

namespace {

// One exercise's chart as printed, its name above it (the window shows the
// name in the box beside its chart).
QImage ImageGraphique(const TResumeTheme& resume) {
    // Lives on the stack and deletes the chart with it on return, so only the finished image
    // leaves this function.
    QGraphicsScene scene;
    QChart* chart = CreerGraphique(&resume);
    scene.addItem(chart); // the scene owns it from now on
    // Drawn at about the size it is printed, so that its texts stay legible.
    const QSizeF taille(440, 300);
    const double nom = 34;
    chart->resize(taille);
    // The chart is rendered at once, with no event loop to advance an animation, so it has to be
    // in its final state from the start.
    chart->setAnimationOptions(QChart::NoAnimation);
    // Twice the logical size for a sharper print: 440 by 300 plus the name's band of 34 gives 880
    // by 668 pixels. With the pixel ratio of 2 set below, the painter still counts in 440 by 334,
    // so the coordinates that follow are logical ones.
    QImage image((QSizeF(taille.width(), taille.height() + nom) * 2).toSize(),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont police = painter.font();
    police.setBold(true);
    painter.setFont(police);
    painter.drawText(QRectF(4, 0, taille.width() - 8, nom), Qt::AlignCenter | Qt::TextWordWrap,
                     NomExercice(resume));
    // Source and target have the same size, so the chart is not rescaled, just moved down below
    // the name's band.
    scene.render(&painter, QRectF(QPointF(0, nom), taille), QRectF(QPointF(0, 0), taille));
    return image;
}

} // namespace

// Looks at what follows the last dot: "a.SCO" is refused, "a.sco.csv" is not. The file need not
// exist for the refusal to apply.
QString RefusExport(const QString& chemin) {
    if (QFileInfo(chemin).suffix().compare(QLatin1String("sco"), Qt::CaseInsensitive) != 0)
        return QString();
    return QStringLiteral("« %1 » est un fichier de scores : il n'est jamais remplacé.")
        .arg(chemin);
}

// Builds a single block whose elements print in the order they are pushed: heading lines, summary,
// charts, then the detail table. The summary is computed from the same rows as the detail, so the
// two parts agree.
std::vector<TBloc> BlocsResultats(const TModeleResultats& modele, const std::vector<int>& rangees,
                                  const TEnTete& enTete, const QLocale& locale) {
    const std::vector<TResumeTheme> resumes = Resumer(modele, rangees);
    TBloc bloc;
    bloc.Titre = QStringLiteral("Résultats des élèves");
    const auto texte = [&](const QString& t, bool intertitre = false) {
        TElement e;
        e.Texte = t;
        e.Intertitre = intertitre;
        bloc.Elements.push_back(e);
    };
    texte(QStringLiteral("Dossier : %1").arg(enTete.Dossier));
    texte(QStringLiteral("Date : %1")
              .arg(locale.toString(enTete.Date, QStringLiteral("dd/MM/yyyy HH:mm"))));
    texte(QStringLiteral("Filtres : %1").arg(enTete.Filtres));
    texte(QStringLiteral("Lignes : %1").arg(rangees.size()));
    texte(QStringLiteral("Résumé par exercice"), true);
    if (resumes.empty()) {
        texte(QStringLiteral("Aucun exercice fait parmi les lignes montrées."));
    } else {
        TElement resume;
        resume.Tableau.Entetes = {QStringLiteral("Exercice"), QStringLiteral("Programme"),
                                  QStringLiteral("Élèves"),   QStringLiteral("Moyenne"),
                                  QStringLiteral("Médiane"),  QStringLiteral("76 et plus")};
        // One flag per heading above, in the same order, true for the columns of figures. A new
        // column has to be added to the headings, to these flags and to the lines pushed in the
        // loop.
        resume.Tableau.Nombres = {false, false, true, true, true, true};
        TElement graphiques;
        // One pass fills two elements, so the charts come after the whole table, in the same order
        // as its lines.
        for (const TResumeTheme& r : resumes) {
            resume.Tableau.Lignes.push_back({NomExercice(r), r.Programme, QString::number(r.Eleves),
                                             TexteNombre(r.Moyenne, locale),
                                             TexteNombre(r.Mediane, locale),
                                             QString::number(r.AuDessus)});
            graphiques.Images.push_back(ImageGraphique(r));
        }
        bloc.Elements.push_back(std::move(resume));
        bloc.Elements.push_back(std::move(graphiques));
    }
    texte(QStringLiteral("Détail"), true);
    TElement detail;
    for (int c = 0; c < NbColonnes; ++c) {
        detail.Tableau.Entetes << TitreColonne(c);
        detail.Tableau.Nombres.push_back(c == ColEssais || c == ColScore);
    }
    for (int row : rangees) {
        QStringList ligne;
        // The exercise column prints the exercise's name, where the CSV writes the model's own
        // text for that column.
        for (int c = 0; c < NbColonnes; ++c)
            ligne << (c == ColTheme ? modele.NomExerciceDe(row) : modele.Texte(row, c));
        detail.Tableau.Lignes.push_back(ligne);
    }
    bloc.Elements.push_back(std::move(detail));
    return {bloc};
}

// Goes through ExtensionDe so that the two functions cannot disagree. Feuille is left out because
// it shares "pdf": a .pdf path gives Pdf, and class sheets have to be asked for by format. On
// false, format is left as it was.
bool FormatSelonExtension(const QString& chemin, TFormat& format) {
    const QString extension = QFileInfo(chemin).suffix().toLower();
    for (TFormat f : {TFormat::Csv, TFormat::Ods, TFormat::Xlsx, TFormat::Pdf})
        if (extension == ExtensionDe(f)) {
            format = f;
            return true;
        }
    return false;
}

QString ExtensionDe(TFormat format) {
    switch (format) {
    case TFormat::Csv:
        return QStringLiteral("csv");
    case TFormat::Ods:
        return QStringLiteral("ods");
    case TFormat::Xlsx:
        return QStringLiteral("xlsx");
    case TFormat::Pdf:
    case TFormat::Feuille:
        return QStringLiteral("pdf");
    }
    // Reached just for a value outside the enumeration, as the switch covers its five formats.
    return QString();
}

bool EcrireExport(const QString& chemin, TFormat format, const TModeleResultats& modele,
                  const std::vector<int>& rangees, const TEnTete& enTete, const QLocale& locale) {
    switch (format) {
    case TFormat::Csv: {
        QSaveFile fichier(chemin);
        const QByteArray csv = TexteCsv(modele, rangees, locale);
        // QSaveFile writes beside the target and replaces it at commit. A failed open or a short
        // write stops the chain before commit, so a file already there keeps its content.
        return fichier.open(QIODevice::WriteOnly) && fichier.write(csv) == csv.size() &&
               fichier.commit();
    }
    case TFormat::Ods:
        return EcrireOds(chemin, TableurResultats(modele, rangees));
    case TFormat::Xlsx:
        return EcrireXlsx(chemin, TableurResultats(modele, rangees));
    case TFormat::Pdf:
        return EcrirePdf(chemin, modele, rangees, enTete, locale) > 0;
    case TFormat::Feuille: {
        const std::vector<TFeuilleClasse> feuilles = FeuillesClasses(modele, rangees);
        // With no sheet to print nothing is written and the export counts as failed. The sheets
        // take just the day from the heading, not its folder or filters.
        return !feuilles.empty() && EcrireFeuillesPdf(chemin, feuilles, enTete.Date.date()) > 0;
    }
    }
    return false;
}

int EcrirePdf(const QString& chemin, const TModeleResultats& modele,
              const std::vector<int>& rangees, const TEnTete& enTete, const QLocale& locale) {
    return EcrireDocumentPdf(chemin, BlocsResultats(modele, rangees, enTete, locale),
                             QPageLayout::Portrait, QStringLiteral("Résultats des élèves"));
}

} // namespace resultats
