/*
 * Computes the column a key sends the mark to, changing nothing itself; the grid columns must be
 * sorted, since both grid moves search them by halves.
 */
#include "exercise/clavierligne.h"

#include <algorithm>

int16_t ColonneDeplacee(const std::vector<int16_t>& grille, int16_t colonne, int16_t largeur,
                        DeplacementMarque deplacement) {
    switch (deplacement) {
    case DeplacementMarque::PixelGauche:
        return colonne > 0 ? int16_t(colonne - 1) : colonne;
    case DeplacementMarque::PixelDroite:
        return colonne < largeur - 1 ? int16_t(colonne + 1) : colonne;
    case DeplacementMarque::Debut:
        return grille.empty() ? colonne : grille.front();
    case DeplacementMarque::Fin:
        return grille.empty() ? colonne : grille.back();
    case DeplacementMarque::GrilleGauche: {
        auto it = std::lower_bound(grille.begin(), grille.end(), colonne);
        return it == grille.begin() ? colonne : *(it - 1);
    }
    case DeplacementMarque::GrilleDroite: {
        // Strictly greater, so a mark already on a line leaves it: with lines at 10, 20 and 30,
        // column 20 goes to 30 and column 15 to 20.
        auto it = std::upper_bound(grille.begin(), grille.end(), colonne);
        return it == grille.end() ? colonne : *it;
    }
    }
    return colonne;
}
