#pragma once

// Importing a class list exported by the school's register software: the
// list is read (CSV with ";", "," or TAB, UTF-8 with or without its byte
// order mark, UTF-16 with its mark, else Windows-1252), its columns found by
// their headers, and each pupil given a code, then registered the way the
// exercise's registration does it: one score file holding only the header,
// made by scores::ScoreInit. Everything up to the registration is pure, so
// that the preview shows exactly what will be written.

#include "resultats/lecture.h"
#include "scores/scorefile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace resultats {

// One row of the list as read, its fields trimmed.
struct TRangeeListe {
    int Ligne = 0; // line number in the file, from 1
    QString Nom;
    QString Prenom;
    QString Classe;
};

struct TListeEleves {
    QString Codage;      // "UTF-8", "UTF-16" or "Windows-1252"
    QChar Separateur;    // ';', ',' or '\t'
    int LigneEnTete = 0; // the header's line, from 1; 0 when none was found
    QString TitreNom;    // the headers of the columns used, as written
    QString TitrePrenom; // empty when the list has no such column
    QString TitreClasse;
    QList<TRangeeListe> Rangees; // the rows after the header, blank rows left out
    QString Erreur;              // why the list cannot be used, in words; empty when it can
};

// The list in the file's bytes.
TListeEleves LireListeEleves(const QByteArray& octets);
// The same from a file; Erreur says when it cannot be read.
TListeEleves LireFichierListe(const QString& chemin);

// A header or a name without letter case, accents and punctuation, blanks
// made single: "Prénom de l'élève" and "PRENOM DE L ELEVE" are the same.
QString CleTexte(const QString& texte);
// The same without any blank, for a class: "cm2a", "CM2 A" and "Cm2 a" are
// one class.
QString CleClasse(const QString& classe);

enum class TEtatImport {
    Nouveau,     // will be registered under Code
    DejaInscrit, // the same names and class are in the folder: keeps Code, nothing written
    Inutilisable // Remarques say why
};

// One pupil of the list as the import will treat him.
struct TEleveImporte {
    int Ligne = 0;
    QString Nom; // as in the list
    QString Prenom;
    QString Classe; // the class given to him: one spelling per class
    // The header as ScoreInit will write it, and its names as the exercise
    // will show them (cut to the file's width, characters that code page
    // 850 lacks replaced).
    scores::TFicheEleve Fiche;
    QString NomStocke;
    QString PrenomStocke;
    QString ClasseStockee;
    QString Code;
    TEtatImport Etat = TEtatImport::Nouveau;
    QStringList Remarques; // what the teacher should know, in words
    // After the registration: whether the file was made, or why not.
    bool Cree = false;
    QString Echec;
};

// What the import proposes for the list, given the folder's pupils and the
// names of every file in it (a damaged file's code is taken all the same).
// classeImposee, when not empty, is the class of every pupil imported;
// otherwise each class of the list gets one spelling: the folder's, when
// pupils of that class are there already, else the list's most frequent.
QList<TEleveImporte> ProposerImport(const TListeEleves& liste, const TDossierLu& dossier,
                                    const QString& classeImposee);

// The code proposed for a pupil, before it is made unique: up to five
// letters of the first name, then the first letters of the name, in
// capitals without accents; "ELEVE" when they hold no letter or digit.
QString CodeDeBase(const QString& nom, const QString& prenom);
// The first code from base that is not in pris (capitals): base itself,
// else base shortened with 2, 3 ... at its end, never more than 8
// characters.
QString CodeUnique(const QString& base, const QStringList& pris);

// A text in the characters code page 850 holds: a letter it lacks becomes
// its letter without accent ("Ğ" gives "G"), "Œ" gives "OE"; what has no
// such form becomes "?", as the registration stores it.
QString VersCodePage850(const QString& texte);

// Registers every new pupil in the folder through scores::ScoreInit and
// notes on each whether its file was made; a file that cannot be made
// stops nothing. Gives the number of files made.
int Importer(const QString& dossier, QList<TEleveImporte>& eleves);

// The state of a pupil in words: "nouveau", "déjà inscrit", "ignoré".
QString TexteEtat(TEtatImport etat);

} // namespace resultats
