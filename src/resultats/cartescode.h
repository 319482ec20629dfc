#pragma once

// The code cards for the pupils' desks: one card per pupil with his names,
// his class and, in large letters, the code he types in the exercise's code
// dialog; 8 or 10 cards on an A4 page, with marks where to cut.

#include "resultats/lecture.h"

#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace resultats {

struct TCarte {
    QString Nom;
    QString Prenom;
    QString Classe;
    QString Code;
};

// The cards of the folder's pupils (of one class when classe is not
// empty, its letter case, accents and blanks ignored: "cm2a" is "CM2 A"),
// by class, name and first name. A file that could not be read, holds no name, or whose name is no
// code a pupil can type (1 to 8 ASCII letters or digits) gets no card.
QList<TCarte> CartesDe(const TDossierLu& dossier, const QString& classe);

// The cards drawn on the device's pages (A4 is asked for), parPage (8 or
// 10) to a page. Gives the number of pages, 0 when nothing could be drawn.
int DessinerCartes(QPagedPaintDevice& device, const QList<TCarte>& cartes, int parPage);

// The same into a PDF file, replaced whole once written. Gives the number
// of pages, or 0 when the file could not be written.
int EcrireCartesPdf(const QString& chemin, const QList<TCarte>& cartes, int parPage);

} // namespace resultats
