/*
 * Turns blocks of text, pictures and tables into pages on a paged device, and reports in
 * millimetres where everything landed. Imprimer runs the same layout twice, once without painting
 * to learn the page count and once for the result, with painting if asked. The layout engine moves
 * a cursor down the page: each element works out its height, opens a new page if it would cross
 * the bottom limit, then places itself and advances the cursor. Positions are in device units from
 * the margins' corner until they are reported. A page's footer has to be placed before the next
 * page is opened.
 */
#include "resultats/impression.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace resultats {

namespace {

constexpr double kPoliceTexte = 9;
constexpr double kPoliceTitre = 12;
constexpr double kPoliceTableau = 9;
// The floor at which Colonnes stops shrinking a table, even if its words still do not fit side by
// side.
constexpr double kPoliceMinimale = 4;

// The lines of a text set in a width, broken between words only (the
// widths given are never below the longest word's).
QStringList LignesDe(const QString& texte, const QFont& police, QPaintDevice* appareil,
                     double largeur) {
    QStringList lignes;
    // An empty text still counts as one line, so an empty cell or paragraph keeps a line's height.
    if (texte.isEmpty())
        return {QString()};
    QTextLayout mise(texte, police, appareil);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    mise.setTextOption(option);
    mise.beginLayout();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(largeur);
        // Trimming drops the space left at the break, which would otherwise shift right-aligned
        // cells and widen the measured text.
        lignes << texte.mid(ligne.textStart(), ligne.textLength()).trimmed();
    }
    mise.endLayout();
    return lignes;
}

// Words are split at spaces only, so this is the narrowest width in which the text can be set
// without any word sticking out: for "12 graduations" it is the width of "graduations".
double PlusLongMot(const QString& texte, const QFontMetricsF& fm) {
    double plus = 0;
    for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        plus = std::max(plus, fm.horizontalAdvance(mot));
    return plus;
}

QFont Police(double points, bool gras = false) {
    QFont police = QGuiApplication::font();
    police.setPointSizeF(points);
    police.setBold(gras);
    return police;
}

// A table's font and column widths for a given width.
struct TColonnes {
    // Widths and margin are in device units, and Largeurs has one entry per header. They hold only
    // for these two fonts, so measuring and drawing must use the same ones.
    QFont Police;
    QFont PoliceEntete;
    std::vector<double> Largeurs;
    double Marge = 0; // inside each cell, on each side
};

// Tries font sizes from kPoliceTableau down until the longest words of all columns fit side by
// side, then shares out the width. The headers set the number of columns: extra cells in a row are
// ignored and missing ones add nothing.
TColonnes Colonnes(const TTableau& tableau, QPaintDevice* appareil, double largeur,
                   double unitesParMm) {
    TColonnes c;
    const size_t n = static_cast<size_t>(tableau.Entetes.size());
    c.Marge = 1.0 * unitesParMm;
    // Each try is 8 % smaller: 9, 8.28, 7.62 and so on. The max makes the last try exactly
    // kPoliceMinimale, which is what lets the test below end the loop.
    for (double points = kPoliceTableau;; points = std::max(kPoliceMinimale, points * 0.92)) {
        c.Police = Police(points);
        c.PoliceEntete = Police(points, true);
        const QFontMetricsF fm(c.Police, appareil);
        const QFontMetricsF fmEntete(c.PoliceEntete, appareil);
        // mini is the width of a column's longest word, naturelle the width of its longest cell on
        // a single line. Headers are measured in bold, as they are drawn.
        std::vector<double> mini(n), naturelle(n);
        for (size_t k = 0; k < n; ++k) {
            mini[k] = PlusLongMot(tableau.Entetes[static_cast<qsizetype>(k)], fmEntete);
            naturelle[k] = fmEntete.horizontalAdvance(tableau.Entetes[static_cast<qsizetype>(k)]);
        }
        for (const QStringList& ligne : tableau.Lignes)
            for (size_t k = 0; k < n && k < static_cast<size_t>(ligne.size()); ++k) {
                const QString& t = ligne[static_cast<qsizetype>(k)];
                mini[k] = std::max(mini[k], PlusLongMot(t, fm));
                naturelle[k] = std::max(naturelle[k], fm.horizontalAdvance(t));
            }
        // A hair more than the text, so that a word measured to fit is
        // never pushed to a line of its own by rounding.
        for (size_t k = 0; k < n; ++k) {
            mini[k] += 2 * c.Marge + 0.3 * unitesParMm;
            naturelle[k] += 2 * c.Marge + 0.3 * unitesParMm;
        }
        const double sommeMini = std::accumulate(mini.begin(), mini.end(), 0.0);
        const double sommeNaturelle = std::accumulate(naturelle.begin(), naturelle.end(), 0.0);
        if (sommeMini > largeur && points > kPoliceMinimale)
            continue;
        c.Largeurs.resize(n);
        // Nothing needs to wrap here. With 180 available and natural widths 60 and 90, reste is 15
        // and the columns become 75 and 105.
        if (sommeNaturelle <= largeur) {
            // Room to spare goes to every column alike.
            const double reste = (largeur - sommeNaturelle) / std::max<size_t>(n, 1);
            for (size_t k = 0; k < n; ++k)
                c.Largeurs[k] = naturelle[k] + reste;
        } else if (sommeMini <= largeur) {
            // Each column gets its minimum plus the same fraction of what it lacks. With 110
            // available, minima 20 and 30 and natural widths 40 and 130, t is 60 / 120 = 0.5,
            // giving 30 and 80. The divisor is above zero, since the minima fit in largeur and the
            // natural widths do not.
            const double t = (largeur - sommeMini) / (sommeNaturelle - sommeMini);
            for (size_t k = 0; k < n; ++k)
                c.Largeurs[k] = mini[k] + (naturelle[k] - mini[k]) * t;
        } else {
            c.Largeurs = mini; // at the smallest font: wider than the page
        }
        return c;
    }
}

// One pass over a document: call Bloc for each block in order, then Fin once, since Fin places the
// last footer. With dessiner false the device is only measured, but the cursor moves exactly as it
// does when painting.
class TMetteurEnPage {
public:
    TMetteurEnPage(QPagedPaintDevice& appareil, bool dessiner, int totalPages)
        : appareil_(appareil), dessiner_(dessiner), total_(totalPages) {
        dpi_ = appareil.logicalDpiY();
        const QPageLayout page = appareil.pageLayout();
        const QRect pleine = page.fullRectPixels(static_cast<int>(dpi_));
        const QRect utile = page.paintRectPixels(static_cast<int>(dpi_));
        // The painter's origin is already the margins' corner, so this offset is added only to
        // reported rectangles, which count from the sheet's corner.
        origine_ = utile.topLeft();
        largeur_ = utile.width();
        hauteurPage_ = utile.height();
        mise_.Page = QSizeF(Mm(pleine.width()), Mm(pleine.height()));
        mise_.Contenu =
            QRectF(Mm(utile.left()), Mm(utile.top()), Mm(utile.width()), Mm(utile.height()));
        const QFontMetricsF fm(Police(kPoliceTexte), &appareil_);
        piedDePage_ = fm.lineSpacing() * 1.5;
        // Content stops above a strip of one and a half text lines kept for the footer, which is
        // itself placed against hauteurPage_.
        hauteur_ = hauteurPage_ - piedDePage_;
        if (dessiner_)
            peintre_.begin(&appareil_);
    }
    ~TMetteurEnPage() {
        // The painter must let go of the device before the caller finishes or destroys it.
        if (peintre_.isActive())
            peintre_.end();
    }

    void Bloc(const TBloc& bloc) {
        // Set before the page is opened, because NouvellePage writes the title, here and on each
        // page the block runs on to.
        titre_ = bloc.Titre;
        // The device starts with a page already open, so the first block uses it; asking for a new
        // one would leave a blank sheet in front.
        NouvellePage(premierBloc_);
        premierBloc_ = false;
        // A table with headers wins over pictures, and the text is used only when there is
        // neither.
        for (const TElement& e : bloc.Elements) {
            if (!e.Tableau.Entetes.isEmpty())
                Tableau(e.Tableau);
            else if (!e.Images.empty())
                Images(e.Images, e.PleineLargeur ? 1 : 2);
            else
                Paragraphe(e.Texte, e.Intertitre);
        }
    }

    TMiseEnPage Fin() {
        FinDePage();
        return mise_;
    }

private:
    // One inch of units is 25.4 mm: at 300 dpi, 150 units give 12.7 mm.
    double Mm(double unites) const { return unites * 25.4 / dpi_; }
    double UnitesParMm() const { return dpi_ / 25.4; }

    // Takes a rectangle in painting units and grows the current page's inked area to include it.
    // It needs an open page, since it writes to the last entry of Encre.
    void Marquer(const QRectF& r) {
        const QRectF mm(Mm(origine_.x() + r.left()), Mm(origine_.y() + r.top()), Mm(r.width()),
                        Mm(r.height()));
        mise_.Encre.back() = mise_.Encre.back().isNull() ? mm : mise_.Encre.back().united(mm);
    }

    void FinDePage() {
        // No page has been opened yet, as when Fin is called on a document without blocks.
        if (mise_.Rangees.empty())
            return;
        const QFont police = Police(kPoliceTexte);
        const QFontMetricsF fm(police, &appareil_);
        const QString texte =
            QStringLiteral("page %1 / %2").arg(page_).arg(std::max(total_, page_));
        const QRectF r(largeur_ - fm.horizontalAdvance(texte), hauteurPage_ - fm.height(),
                       fm.horizontalAdvance(texte), fm.height());
        if (dessiner_) {
            peintre_.setFont(police);
            peintre_.setPen(Qt::black);
            peintre_.drawText(r, Qt::AlignRight | Qt::AlignBottom, texte);
        }
        Marquer(r);
    }

    void NouvellePage(bool premiere) {
        if (!premiere) {
            // The footer belongs to the page being left, so it comes before newPage and before
            // page_ changes.
            FinDePage();
            if (dessiner_)
                appareil_.newPage();
        }
        ++page_;
        // Rangees and Encre grow together, one entry per page, even for a page without tables:
        // Pages() counts the entries of Rangees.
        mise_.Rangees.emplace_back();
        mise_.Encre.emplace_back();
        y_ = 0;
        // The last argument stops Paragraphe from asking for a new page, which would call back
        // here without end.
        if (!titre_.isEmpty())
            Paragraphe(titre_, false, kPoliceTitre, true);
    }

    void Paragraphe(const QString& texte, bool intertitre, double points = kPoliceTexte,
                    bool titre = false) {
        const QFont police = Police(intertitre ? points + 1.5 : points, intertitre || titre);
        const QFontMetricsF fm(police, &appareil_);
        const QStringList lignes = LignesDe(texte, police, &appareil_, largeur_);
        const double avant = intertitre ? fm.lineSpacing() * 0.6 : 0;
        // Space before a subheading, the lines, then a small gap: a two-line paragraph takes 2.3
        // line spacings, a one-line subheading 0.6 + 1 + 0.3 = 1.9.
        const double h = avant + lignes.size() * fm.lineSpacing() + fm.lineSpacing() * 0.3;
        // A paragraph moves to the next page whole. At the very top of a page there is nothing to
        // gain by moving, hence the test on y_.
        if (!titre && y_ + h > hauteur_ && y_ > 0)
            NouvellePage(false);
        double y = y_ + avant;
        if (dessiner_) {
            peintre_.setFont(police);
            peintre_.setPen(Qt::black);
        }
        for (const QString& l : lignes) {
            const QRectF r(0, y, largeur_, fm.lineSpacing());
            if (dessiner_)
                peintre_.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, l);
            // Only the text's own width is marked, not the full line it is drawn in.
            Marquer(QRectF(0, y, fm.horizontalAdvance(l), fm.lineSpacing()));
            y += fm.lineSpacing();
        }
        y_ += h;
    }

    void Images(const std::vector<QImage>& images, size_t parRangee) {
        const double ecart = 4 * UnitesParMm();
        // Pictures in a row share the width left by the 4 mm gaps: two in 180 mm get 88 mm each.
        // Heights follow each picture's proportions, and the tallest one sets the row's height.
        const double l = (largeur_ - ecart * double(parRangee - 1)) / double(parRangee);
        for (size_t i = 0; i < images.size(); i += parRangee) {
            double h = 0;
            // The lower bound of 1 avoids dividing by zero for a null image, which then takes no
            // height.
            for (size_t k = i; k < std::min(i + parRangee, images.size()); ++k)
                h = std::max(h, l * images[k].height() / std::max(1, images[k].width()));
            if (y_ + h > hauteur_ && y_ > 0)
                NouvellePage(false);
            for (size_t k = i; k < std::min(i + parRangee, images.size()); ++k) {
                const QImage& image = images[k];
                const QRectF r((k - i) * (l + ecart), y_, l,
                               l * image.height() / std::max(1, image.width()));
                if (dessiner_)
                    peintre_.drawImage(r, image);
                Marquer(r);
            }
            y_ += h + ecart / 2;
        }
    }

    // Places one row, as tall as its cell with the most lines. A row that would cross the bottom
    // limit goes whole to a new page, under a repeated header.
    void Rangee(const TColonnes& c, const QStringList& cellules, const std::vector<bool>& nombres,
                bool entete) {
        const QFont& police = entete ? c.PoliceEntete : c.Police;
        const QFontMetricsF fm(police, &appareil_);
        std::vector<QStringList> lignes;
        qsizetype plus = 1;
        for (size_t k = 0; k < c.Largeurs.size(); ++k) {
            // value() gives an empty string for a missing cell, so short rows still get all their
            // boxes. The wrapping width leaves out the same margins that Colonnes added.
            lignes.push_back(LignesDe(cellules.value(static_cast<qsizetype>(k)), police, &appareil_,
                                      c.Largeurs[k] - 2 * c.Marge));
            plus = std::max(plus, lignes.back().size());
        }
        const double h = plus * fm.lineSpacing() + 2 * c.Marge;
        // The header is exempt, which keeps the call below from recursing further. Page and header
        // come before y_ is read for this row, so the row lands just under them; its wrapped lines
        // stay valid because the widths do not change.
        if (y_ + h > hauteur_ && !entete) {
            NouvellePage(false);
            Rangee(c, enteteCourant_, nombres, true);
        }
        const double largeurTotale = std::accumulate(c.Largeurs.begin(), c.Largeurs.end(), 0.0);
        const QRectF rangee(0, y_, largeurTotale, h);
        if (dessiner_) {
            if (entete)
                peintre_.fillRect(rangee, QColor(225, 225, 225));
            peintre_.setFont(police);
            QPen trait(QColor(110, 110, 110));
            trait.setWidthF(0.2 * UnitesParMm());
            double x = 0;
            for (size_t k = 0; k < c.Largeurs.size(); ++k) {
                const QRectF cellule(x, y_, c.Largeurs[k], h);
                peintre_.setPen(trait);
                peintre_.drawRect(cellule);
                peintre_.setPen(Qt::black);
                double y = y_ + c.Marge;
                // Headers stay left-aligned even over number columns, and columns beyond the end
                // of nombres count as text.
                const bool droite = k < nombres.size() && nombres[k] && !entete;
                for (const QString& l : lignes[k]) {
                    peintre_.drawText(
                        QRectF(x + c.Marge, y, c.Largeurs[k] - 2 * c.Marge, fm.lineSpacing()),
                        (droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, l);
                    y += fm.lineSpacing();
                }
                x += c.Largeurs[k];
            }
        }
        mise_.Rangees.back().push_back(QRectF(Mm(origine_.x() + rangee.left()),
                                              Mm(origine_.y() + rangee.top()), Mm(rangee.width()),
                                              Mm(rangee.height())));
        Marquer(rangee);
        y_ += h;
    }

    void Tableau(const TTableau& tableau) {
        const TColonnes c = Colonnes(tableau, &appareil_, largeur_, UnitesParMm());
        // Zero means no table so far; after that the smallest size is kept.
        mise_.PoliceTableaux = mise_.PoliceTableaux == 0
                                   ? c.Police.pointSizeF()
                                   : std::min(mise_.PoliceTableaux, c.Police.pointSizeF());
        // Must be set before the rows are placed, as Rangee repeats it after a page break.
        enteteCourant_ = tableau.Entetes;
        // The header never stays alone at the foot of a page.
        const QFontMetricsF fm(c.Police, &appareil_);
        // Asks for room for three single-line rows, the header and two more.
        if (y_ + 3 * (fm.lineSpacing() + 2 * c.Marge) > hauteur_ && y_ > 0)
            NouvellePage(false);
        Rangee(c, tableau.Entetes, tableau.Nombres, true);
        for (const QStringList& ligne : tableau.Lignes)
            Rangee(c, ligne, tableau.Nombres, false);
        y_ += fm.lineSpacing() * 0.5;
    }

    QPagedPaintDevice& appareil_;
    QPainter peintre_;
    bool dessiner_;
    int total_;
    double dpi_ = 72;
    QPoint origine_;
    double largeur_ = 0;
    double hauteurPage_ = 0;
    double hauteur_ = 0;
    double piedDePage_ = 0;
    // Top of the next free space, measured down from the top margin; 0 only while nothing is
    // placed on the page.
    double y_ = 0;
    int page_ = 0;
    bool premierBloc_ = true;
    QString titre_;
    QStringList enteteCourant_;
    TMiseEnPage mise_;
};

} // namespace

TMiseEnPage Imprimer(QPagedPaintDevice& appareil, const std::vector<TBloc>& blocs, bool dessiner) {
    // Laid out once to count the pages that "page n / total" names.
    int total = 0;
    {
        // This pass neither starts a painter nor asks for pages, so the device is still on its
        // first page for the real one.
        TMetteurEnPage essai(appareil, false, 0);
        for (const TBloc& b : blocs)
            essai.Bloc(b);
        total = essai.Fin().Pages();
    }
    if (!dessiner) {
        // Laid out again with the known total, so that the footers' widths in Encre match those of
        // a painted document.
        TMetteurEnPage mise(appareil, false, total);
        for (const TBloc& b : blocs)
            mise.Bloc(b);
        return mise.Fin();
    }
    TMetteurEnPage mise(appareil, true, total);
    for (const TBloc& b : blocs)
        mise.Bloc(b);
    return mise.Fin();
}

int EcrireDocumentPdf(const QString& chemin, const std::vector<TBloc>& blocs,
                      QPageLayout::Orientation orientation, const QString& titre,
                      TMiseEnPage* mise) {
    // Data goes to a temporary file until commit, so returning early leaves any earlier file at
    // this path as it was.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return 0;
    int pages = 0;
    {
        // The inner scope destroys the writer before commit, so that nothing still writes to the
        // file then.
        QPdfWriter pdf(&fichier);
        // The page layout must be set before Imprimer, which reads its size and margins when it
        // starts.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                      QMarginsF(kMargesMm, kMargesMm, kMargesMm, kMargesMm),
                                      QPageLayout::Millimeter));
        pdf.setTitle(titre);
        pdf.setCreator(QStringLiteral("rodazuve-resultats"));
        const TMiseEnPage m = Imprimer(pdf, blocs);
        pages = m.Pages();
        // Filled in before commit, so the caller gets the layout even when 0 is returned for a
        // failed commit.
        if (mise)
            *mise = m;
    }
    if (!fichier.commit())
        return 0;
    return pages;
}

} // namespace resultats
