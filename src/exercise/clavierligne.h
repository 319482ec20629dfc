#pragma once

#include <cstdint>
#include <vector>

// How a key moves the mark A along the line in place mode.
enum class DeplacementMarque {
    GrilleGauche, // Left: to the next grid line on the left
    GrilleDroite, // Right
    PixelGauche,  // Shift+Left: one pixel
    PixelDroite,  // Shift+Right
    Debut,        // Home: the first grid line within the line
    Fin,          // End: the last one
};

// The column of the mark after the move, from the column where it stands,
// on a line of largeur pixels whose grid lines stand at the columns given
// (left to right). A mark between two grid lines goes to the next one in
// the key's direction, so that every grid line, and so every abscissa of a
// series, is reached; a move that would leave the line keeps the column.
int16_t ColonneDeplacee(const std::vector<int16_t>& grille, int16_t colonne, int16_t largeur,
                        DeplacementMarque deplacement);
