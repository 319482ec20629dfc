/*
 * Plays the options dialog from a prepared list, with no window shown.
 */
#include "common/fauxdialogue.h"

FauxDialogue::FauxDialogue(std::vector<Choix> choix) : choix_(std::move(choix)) {}

int FauxDialogue::ShowModal() {
    // The first showing keeps set 0; two sets shown three times give 0, 1, 1.
    if (shown_ > 0 && courant_ + 1 < choix_.size())
        ++courant_;
    ++shown_;
    return choix_[courant_].resultat;
}

Choix Personnalise(int nombres, QString depart, QString unite, int resultat) {
    Choix c;
    c.nombres = nombres;
    c.precision = 5;
    c.depart = std::move(depart);
    c.unite = std::move(unite);
    c.resultat = resultat;
    return c;
}
