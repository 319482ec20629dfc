#include "resultats/exportation.h"

#include <QBuffer>
#include <QChart>
#include <QFileInfo>
#include <QFont>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include <memory>

namespace resultats {

QByteArray ChampCsv(QString texte) {
    if (!texte.isEmpty() && QStringLiteral("=+-@").contains(texte.front()))
        texte.prepend(QLatin1Char('\''));
    if (texte.contains(QLatin1Char(';')) || texte.contains(QLatin1Char('"')) ||
        texte.contains(QLatin1Char('\n')) || texte.contains(QLatin1Char('\r'))) {
        texte.replace(QLatin1String("\""), QLatin1String("\"\""));
        texte = QLatin1Char('"') + texte + QLatin1Char('"');
    }
    return texte.toUtf8();
}

QByteArray TexteCsv(const TModeleResultats& modele, const std::vector<int>& rangees,
                    const QLocale& locale) {
    QLocale nombres = locale;
    nombres.setNumberOptions(QLocale::OmitGroupSeparator);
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

// Counts the pages as the document is printed onto it.
class TPdfCompte : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    bool newPage() override {
        ++pages_;
        return QPdfWriter::newPage();
    }
    int Pages() const { return pages_; }

private:
    int pages_ = 1;
};

QImage ImageGraphique(const TResumeTheme& resume) {
    QGraphicsScene scene;
    QChart* chart = CreerGraphique(&resume);
    scene.addItem(chart); // the scene owns it from now on
    // Drawn at about the size it is printed, so that its texts stay legible.
    const QSizeF taille(380, 260);
    chart->resize(taille);
    chart->setAnimationOptions(QChart::NoAnimation);
    QImage image((taille * 2).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), taille), QRectF(QPointF(0, 0), taille));
    return image;
}

QString Echappe(const QString& texte) {
    return texte.toHtmlEscaped();
}

} // namespace

QString RefusExport(const QString& chemin) {
    if (QFileInfo(chemin).suffix().compare(QLatin1String("sco"), Qt::CaseInsensitive) != 0)
        return QString();
    return QStringLiteral("« %1 » est un fichier de scores : il n'est jamais remplacé.")
        .arg(chemin);
}

int EcrirePdf(const QString& chemin, const TModeleResultats& modele,
              const std::vector<int>& rangees, const TEnTete& enTete, const QLocale& locale) {
    const std::vector<TResumeTheme> resumes = Resumer(modele, rangees);

    QString html;
    html += QStringLiteral("<html><body>");
    html += QStringLiteral("<h2>Résultats des élèves</h2><p>Dossier : %1<br>Date : %2<br>"
                           "Filtres : %3<br>Lignes : %4</p>")
                .arg(Echappe(enTete.Dossier),
                     Echappe(locale.toString(enTete.Date, QStringLiteral("dd/MM/yyyy HH:mm"))),
                     Echappe(enTete.Filtres), QString::number(rangees.size()));
    html += QStringLiteral("<h3>Résumé par thème</h3>");
    if (resumes.empty()) {
        html += QStringLiteral("<p>Aucun exercice fait parmi les lignes montrées.</p>");
    } else {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>"
                               "<th>Thème</th><th>Programme</th><th>Élèves</th><th>Moyenne</th>"
                               "<th>Médiane</th><th>76 et plus</th></tr>");
        for (const TResumeTheme& r : resumes)
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td>"
                                   "<td align=\"right\">%4</td><td align=\"right\">%5</td>"
                                   "<td align=\"right\">%6</td></tr>")
                        .arg(Echappe(r.Theme), Echappe(r.Programme), QString::number(r.Eleves),
                             TexteNombre(r.Moyenne, locale), TexteNombre(r.Mediane, locale),
                             QString::number(r.AuDessus));
        html += QStringLiteral("</table>");
        html += QStringLiteral("<p>");
        for (size_t i = 0; i < resumes.size(); ++i)
            html += QStringLiteral("<img src=\"graphique:%1\" width=\"220\"> ").arg(i);
        html += QStringLiteral("</p>");
    }
    html += QStringLiteral("<h3>Détail</h3><table border=\"1\" cellspacing=\"0\" "
                           "cellpadding=\"2\" width=\"100%\"><thead><tr>");
    for (int c = 0; c < NbColonnes; ++c)
        html += QStringLiteral("<th>%1</th>").arg(Echappe(TitreColonne(c)));
    html += QStringLiteral("</tr></thead>");
    for (int row : rangees) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < NbColonnes; ++c) {
            const bool nombre = c == ColEssais || c == ColScore;
            html += nombre ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            html += Echappe(modele.Texte(row, c));
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></body></html>");

    QTextDocument document;
    QFont police = document.defaultFont();
    police.setPointSizeF(8.5);
    document.setDefaultFont(police);
    for (size_t i = 0; i < resumes.size(); ++i)
        document.addResource(QTextDocument::ImageResource,
                             QUrl(QStringLiteral("graphique:%1").arg(i)),
                             ImageGraphique(resumes[i]));
    document.setHtml(html);

    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return 0;
    int pages = 0;
    {
        TPdfCompte pdf(&fichier);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Résultats des élèves"));
        pdf.setCreator(QStringLiteral("rodazuve-resultats"));
        document.print(&pdf);
        pages = pdf.Pages();
    }
    if (!fichier.commit())
        return 0;
    return pages;
}

} // namespace resultats
