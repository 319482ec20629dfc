#pragma once

#include <QString>
#include <QStringList>

// What the command line asks before any window exists: the exercise's own
// arguments (a preset like /3, a pupil's code) go on to the program; --help
// and -h print the usage and leave; any other option written with two dashes
// is a mistake, reported with the usage. The options of Qt itself (-platform,
// --style, -reverse ...) are left to Qt.
enum class DemandeLigneCommande { Executer, Aide, Erreur };

struct AnalyseLigneCommande {
    DemandeLigneCommande Demande = DemandeLigneCommande::Executer;
    QString OptionInconnue; // the first unknown option, for Erreur
};

// arguments: without the program's name.
AnalyseLigneCommande AnalyserLigneCommande(const QStringList& arguments);

// The usage, in French, as the manual page gives it.
QString TexteUsage();
