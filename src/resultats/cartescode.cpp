/*
 * Turns the pupils read from a folder into a PDF of code cards, two to a row on A4 pages. CartesDe
 * filters and sorts the pupils; EcrireCartesPdf takes its list, has DessinerCartes draw it through
 * a PDF writer, then puts the finished file in place. A page gets its cutting lines first, then
 * its cards. Lengths are written in millimetres and multiplied by mm, a factor worked out from the
 * device's page. A failure comes back as a page count of 0.
 */
#include "resultats/cartescode.h"

#include "resultats/importeleves.h"

#include <QCollator>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace resultats {

namespace {

// Explicit ranges, since QChar's own letter and digit tests would also take accented letters and
// the digits of other scripts: "lea07" passes, "léa" does not.
bool CodeTapable(const QString& code) {
    if (code.isEmpty() || code.size() > 8)
        return false;
    for (QChar c : code)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// The page in millimetres: the grid of cards leaves a margin that printers
// can reach, where the cutting marks stand.
constexpr double kLargeurPage = 210.0;
constexpr double kHauteurPage = 297.0;
constexpr double kMarge = 12.0;
constexpr double kColonnes = 2;
constexpr double kTrait = 5.0; // length of a cutting mark in the margin

// A text fitted into a width: the font shrinks until it fits, never below
// half its size (a longer text is then cut by the card's edge).
void TexteAjuste(QPainter& p, const QRectF& zone, QFont police, const QString& texte,
                 Qt::Alignment alignement) {
    const double taille = police.pointSizeF();
    // Measured for the painter's device, as one point size covers more units on a 300 dpi page
    // than on a screen. Each turn takes off a tenth and the limit is tested before the step, so at
    // most seven turns run: a 36 pt code stops at about 17.2 pt.
    while (QFontMetricsF(police, p.device()).horizontalAdvance(texte) > zone.width() &&
           police.pointSizeF() > taille / 2)
        police.setPointSizeF(police.pointSizeF() * 0.9);
    p.setFont(police);
    p.drawText(zone, alignement | Qt::TextSingleLine, texte);
}

void DessinerCarte(QPainter& p, const QRectF& carte, const TCarte& c, double mm, bool petite) {
    const QRectF dedans = carte.adjusted(5 * mm, 4 * mm, -5 * mm, -4 * mm);
    QFont petitePolice(QStringLiteral("DejaVu Sans"));
    petitePolice.setPointSizeF(8);
    QFont grande(QStringLiteral("DejaVu Sans"));
    grande.setPointSizeF(petite ? 13 : 15);
    grande.setBold(true);
    QFont normale(QStringLiteral("DejaVu Sans"));
    normale.setPointSizeF(petite ? 10 : 11);
    QFont code(QStringLiteral("DejaVu Sans Mono"));
    code.setStyleHint(QFont::Monospace);
    code.setPointSizeF(petite ? 30 : 36);
    code.setBold(true);

    // The bands below are shares of this height and add up to 1 (0.12 + 0.2 + 0.14 + 0.14 + 0.4),
    // so enlarging one means taking from another. At 8 cards a page a card is 273 / 4 = 68.25 mm
    // high, 60.25 inside, and the code's frame gets 24.1 mm.
    const double h = dedans.height();
    p.setPen(QColor(90, 90, 90));
    p.setFont(petitePolice);
    p.drawText(QRectF(dedans.left(), dedans.top(), dedans.width(), 0.12 * h),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Carte de code RodaZuve"));
    p.setPen(Qt::black);
    TexteAjuste(p, QRectF(dedans.left(), dedans.top() + 0.12 * h, dedans.width(), 0.2 * h), grande,
                c.Prenom + QLatin1Char(' ') + c.Nom, Qt::AlignLeft | Qt::AlignVCenter);
    TexteAjuste(p, QRectF(dedans.left(), dedans.top() + 0.32 * h, dedans.width(), 0.14 * h),
                normale, QStringLiteral("Classe : %1").arg(c.Classe),
                Qt::AlignLeft | Qt::AlignVCenter);
    p.setFont(normale);
    p.drawText(QRectF(dedans.left(), dedans.top() + 0.46 * h, dedans.width(), 0.14 * h),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ton code :"));
    // The code on a light frame, as the code dialog shows what was typed.
    const QRectF cadre(dedans.left(), dedans.top() + 0.6 * h, dedans.width(), 0.4 * h);
    p.setPen(QPen(QColor(120, 120, 120), 0.3 * mm));
    p.setBrush(QColor(245, 245, 245));
    p.drawRoundedRect(cadre, 2 * mm, 2 * mm);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    TexteAjuste(p, cadre.adjusted(2 * mm, 0, -2 * mm, 0), code, c.Code, Qt::AlignCenter);
}

// The cutting lines: dashed between and around the cards, and full marks
// in the margin in line with each cut, which stay visible once the dashes
// are cut away.
void DessinerCoupes(QPainter& p, const QRectF& grille, int lignes, double mm) {
    const double largeur = grille.width() / kColonnes;
    const double hauteur = grille.height() / lignes;
    QPen tirets(QColor(150, 150, 150), 0.2 * mm, Qt::DashLine);
    p.setPen(tirets);
    // One line more than there are columns, for the outer edges: 2 columns give 3 lines, 4 rows
    // give 5.
    for (int c = 0; c <= int(kColonnes); ++c) {
        const double x = grille.left() + c * largeur;
        p.drawLine(QPointF(x, grille.top()), QPointF(x, grille.bottom()));
    }
    for (int l = 0; l <= lignes; ++l) {
        const double y = grille.top() + l * hauteur;
        p.drawLine(QPointF(grille.left(), y), QPointF(grille.right(), y));
    }
    p.setPen(QPen(Qt::black, 0.25 * mm));
    for (int c = 0; c <= int(kColonnes); ++c) {
        const double x = grille.left() + c * largeur;
        // From 1 mm to 6 mm outside the grid, which stays within the 12 mm margin.
        p.drawLine(QPointF(x, grille.top() - 1 * mm), QPointF(x, grille.top() - (1 + kTrait) * mm));
        p.drawLine(QPointF(x, grille.bottom() + 1 * mm),
                   QPointF(x, grille.bottom() + (1 + kTrait) * mm));
    }
    for (int l = 0; l <= lignes; ++l) {
        const double y = grille.top() + l * hauteur;
        p.drawLine(QPointF(grille.left() - 1 * mm, y),
                   QPointF(grille.left() - (1 + kTrait) * mm, y));
        p.drawLine(QPointF(grille.right() + 1 * mm, y),
                   QPointF(grille.right() + (1 + kTrait) * mm, y));
    }
}

} // namespace

QList<TCarte> CartesDe(const TDossierLu& dossier, const QString& classe) {
    QList<TCarte> cartes;
    for (const TEleveLu& e : dossier.Eleves) {
        if (e.Illisible || e.Nom.isEmpty() || !CodeTapable(e.Code))
            continue;
        if (!classe.isEmpty() && CleClasse(e.Classe) != CleClasse(classe))
            continue;
        cartes.append({e.Nom, e.Prenom, e.Classe, e.Code});
    }
    // The collator puts accented letters beside their plain ones; comparing character codes would
    // put "Émile" after "Zoé".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so that pupils equal in class, name and first name keep the folder's order.
    std::stable_sort(cartes.begin(), cartes.end(), [&](const TCarte& a, const TCarte& b) {
        if (const int c = collator.compare(a.Classe, b.Classe))
            return c < 0;
        if (const int c = collator.compare(a.Nom, b.Nom))
            return c < 0;
        return collator.compare(a.Prenom, b.Prenom) < 0;
    });
    return cartes;
}

int DessinerCartes(QPagedPaintDevice& device, const QList<TCarte>& cartes, int parPage) {
    parPage = parPage == 10 ? 10 : 8;
    // Without margins the painter's origin is the corner of the paper, from which the grid is
    // counted. Set before the painter begins, so that the first page has this layout too.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&device))
        return 0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Millimetres to the device's units, from the page it really gives.
    const QRectF page = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double mm = page.width() / kLargeurPage;
    const int lignes = parPage / int(kColonnes);
    const QRectF grille(page.left() + kMarge * mm, page.top() + kMarge * mm,
                        (kLargeurPage - 2 * kMarge) * mm, (kHauteurPage - 2 * kMarge) * mm);
    const double largeur = grille.width() / kColonnes;
    const double hauteur = grille.height() / lignes;
    // Rounded up: 9 cards at 8 a page give (9 + 7) / 8 = 2 pages. An empty list still gives one
    // page, of cutting lines alone, so its result differs from the 0 of a failure.
    const int pages = std::max<int>(1, int((cartes.size() + parPage - 1) / parPage));
    for (int n = 0; n < pages; ++n) {
        // begin has already opened the first page.
        if (n > 0 && !device.newPage()) {
            p.end();
            return 0;
        }
        DessinerCoupes(p, grille, lignes, mm);
        for (int i = 0; i < parPage; ++i) {
            // On the second page of 8, i = 3 is index 11, in the right-hand column (3 % 2 = 1) of
            // the second row (3 / 2 = 1).
            const qsizetype k = qsizetype(n) * parPage + i;
            if (k >= cartes.size())
                break;
            const QRectF carte(grille.left() + (i % int(kColonnes)) * largeur,
                               grille.top() + (i / int(kColonnes)) * hauteur, largeur, hauteur);
            DessinerCarte(p, carte, cartes[k], mm, parPage == 10);
        }
    }
    return p.end() ? pages : 0;
}

int EcrireCartesPdf(const QString& chemin, const QList<TCarte>& cartes, int parPage) {
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return 0;
    int pages = 0;
    {
        // This block ends the writer's life before the commit, since it writes into the file.
        QPdfWriter pdf(&fichier);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Cartes de code"));
        pdf.setCreator(QStringLiteral("rodazuve-resultats"));
        pages = DessinerCartes(pdf, cartes, parPage);
    }
    // Without the commit QSaveFile drops what was written, and a file already at chemin stays as
    // it was.
    if (pages == 0 || !fichier.commit())
        return 0;
    return pages;
}

} // namespace resultats
