#pragma once

// Every teacher's setting of the exercise in one table: its key, what the
// settings window shows of it (a title, its help, its default) and the
// values it takes. The exercise reads each with Reglage or ReglageOuiNon
// and the same default; the results program's settings window is built
// from this table, so a new setting is one more row here (and its line in
// the help and the README).

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

enum class SorteReglage {
    OuiNon, // "1" or "0"
    Choix,  // one of Valeurs
    Nombre  // a number, or one of Valeurs (such as "auto")
};

struct ReglageConnu {
    QString Cle;
    QString Titre;
    SorteReglage Sorte;
    QString Defaut;      // as written in the file ("1", "auto", "normal")
    QStringList Valeurs; // the values offered besides the default
    QString Aide;        // one or two sentences for the teacher
};

const std::vector<ReglageConnu>& ReglagesConnus();
// The row of key (letter case ignored), or null.
const ReglageConnu* ReglageConnuDe(const QString& key);

} // namespace platform
