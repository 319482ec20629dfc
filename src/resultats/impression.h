#pragma once

// Documents on paper: titles, paragraphs, pictures and tables laid out on
// pages of any size and margins (a PDF writer or a printer), with the
// margins exactly as set, each table's header again on every page, no row
// ever cut by a page's end, and no word ever cut inside a cell: a column is
// never narrower than its longest word, and the font gets smaller when the
// words of all the columns do not fit side by side.

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;

namespace resultats {

struct TTableau {
    QStringList Entetes;
    std::vector<bool> Nombres; // columns aligned right
    std::vector<QStringList> Lignes;
};

// One part of a document: a paragraph (Texte), a row of pictures, or a
// table, in that order of precedence.
struct TElement {
    QString Texte;
    bool Intertitre = false;
    std::vector<QImage> Images; // side by side, two to a row ...
    bool PleineLargeur = false; // ... or one to a row, at the page's width
    TTableau Tableau;
};

// A block begins on a new page, its title at the top of each of its pages.
struct TBloc {
    QString Titre;
    std::vector<TElement> Elements;
};

// Where things went, in millimetres from the page's top left corner.
struct TMiseEnPage {
    QSizeF Page;
    QRectF Contenu; // the page less its margins
    // Per page, each table row's rectangle, headers included.
    std::vector<std::vector<QRectF>> Rangees;
    // Per page, the rectangle of everything drawn on it.
    std::vector<QRectF> Encre;
    double PoliceTableaux = 0; // the smallest point size a table was set in
    int Pages() const { return static_cast<int>(Rangees.size()); }
};

// Lays the blocks out on the device's pages and draws them (nothing drawn
// when dessiner is false: the layout alone, for the tests).
TMiseEnPage Imprimer(QPagedPaintDevice& appareil, const std::vector<TBloc>& blocs,
                     bool dessiner = true);

// The blocks as an A4 PDF with 15 mm margins, written whole or not at all
// (QSaveFile). Pages written, 0 when the file could not be written.
int EcrireDocumentPdf(const QString& chemin, const std::vector<TBloc>& blocs,
                      QPageLayout::Orientation orientation, const QString& titre,
                      TMiseEnPage* mise = nullptr);

inline constexpr double kMargesMm = 15;

} // namespace resultats
