#pragma once

// The class's results as a table: one row per pupil and score line, and one
// row for a pupil who has no line yet. The model sorts its own rows (on
// ranks of every text computed once per load, so that sorting a big folder
// stays quick); the proxy in front of it only filters.

#include "resultats/lecture.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include <vector>

namespace resultats {

enum Colonne : int {
    ColClasse,
    ColNom,
    ColPrenom,
    ColCode,
    ColTheme,
    ColProgramme,
    ColEssais,
    ColScore,
    ColEtat,
    NbColonnes
};

// The header of each column, as the table and the exports show it.
QString TitreColonne(int colonne);

// The score from which the exercise says "Bravo !".
inline constexpr int kScoreBravo = 76;

class TModeleResultats : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeleResultats(QObject* parent = nullptr);

    // Replaces the whole content, kept in the current sort order.
    void Charger(TDossierLu dossier);
    const TDossierLu& Dossier() const { return dossier_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Direct access for the filter, the summary and the exports.
    const TEleveLu& EleveDe(int row) const;
    int IndexEleve(int row) const { return rangees_[static_cast<size_t>(row)].eleve; }
    // Null for the row of a pupil without any line.
    const TScoreLu* ScoreDe(int row) const;
    // The text of a cell as the table shows it ("" for no number).
    QString Texte(int row, int colonne) const;

    // Distinct values present, in sorted order (for the filters).
    const QStringList& Classes() const { return classes_; }
    const QStringList& Programmes() const { return programmes_; }
    const QStringList& Themes() const { return themes_; }

    // The same number for the rows of one (programme, theme), growing in
    // the order of programme then theme; -1 for a pupil without any line.
    int ExerciceDe(int row) const;
    // The exercise's name in words (NomExercice), "" for no line.
    QString NomExerciceDe(int row) const;
    // The names of the exercises present, each once, in no order.
    QStringList NomsExercices() const;
    // A second line of the same pupil for the same exercise, which the
    // exercise itself never reads (it finds the first): not counted again.
    bool EstDoublon(int row) const { return rangees_[static_cast<size_t>(row)].doublon; }

    // What the search looks in, for each pupil (names and code, folded by
    // Replier), made once per load so that a key typed costs no folding.
    const QString& CleRecherche(int eleve) const {
        return clesRecherche_[static_cast<size_t>(eleve)];
    }
    // Grows at every load: what was worked out from the pupils' indexes
    // before it no longer holds.
    quint64 Generation() const { return generation_; }
    // Grows at every load and every sort: the same for the rows' numbers.
    quint64 GenerationRangees() const { return generationRangees_; }
    // The exercises present, numbered 0, 1, ... in the order of programme
    // then theme (-1 for a pupil without any line), and how many there are.
    int ExerciceDenseDe(int row) const { return rangees_[static_cast<size_t>(row)].dense; }
    int NbExercices() const { return nbExercices_; }
    // The row's last score, for a row with a line (kept beside the row, so
    // that a walk over many rows reads no pupil).
    // The row's rank in a column's sorted order (its text's place among
    // the distinct texts of that column).
    int RangDe(int row, int colonne) const {
        return rangees_[static_cast<size_t>(row)].rang[colonne];
    }
    int ScoreDeRangee(int row) const { return rangees_[static_cast<size_t>(row)].rang[ColScore]; }

    int ColonneTri() const { return colonneTri_; }
    Qt::SortOrder OrdreTri() const { return ordreTri_; }

private:
    struct Rangee {
        int eleve;
        int score; // -1: no line
        int exercice;
        bool doublon;
        int dense;
        // Ranks in sorted order of each text column, for quick sorting.
        int rang[ColEtat + 1];
    };
    void Ranger();

    TDossierLu dossier_;
    std::vector<Rangee> rangees_;
    QStringList classes_;
    QStringList programmes_;
    QStringList themes_;
    QHash<int, QString> nomsExercices_;
    std::vector<QString> clesRecherche_;
    quint64 generation_ = 0;
    quint64 generationRangees_ = 0;
    int nbExercices_ = 0;
    int colonneTri_ = ColClasse;
    Qt::SortOrder ordreTri_ = Qt::AscendingOrder;
};

// What the teacher filters on. An empty field lets everything through.
struct TFiltres {
    QString Classe;
    QString Programme;
    QString Theme;
    QString Recherche; // part of a surname, first name or code, any case or accent
    // Class, programme and theme in any letter case (the command line's
    // filters, typed by hand); the window's boxes give exact values.
    bool SansCasse = false;

    bool EstVide() const {
        return Classe.isEmpty() && Programme.isEmpty() && Theme.isEmpty() && Recherche.isEmpty();
    }
    bool operator==(const TFiltres&) const = default;
};

class TFiltreResultats : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFiltreResultats(QObject* parent = nullptr);

    void SetFiltres(const TFiltres& filtres);
    const TFiltres& Filtres() const { return filtres_; }

    // Sorting is the model's: the proxy passes it on and keeps its order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The source rows shown, in the order shown.
    std::vector<int> RangeesMontrees() const;
    TModeleResultats* Modele() const { return modele_; }
    void setSourceModel(QAbstractItemModel* source) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // The pupils the class and the search keep, then the rows, worked out
    // once per change of the filters or of the model: the proxy's own
    // walk, and every later one, then costs a look-up per row.
    const std::vector<char>& ElevesRetenus() const;
    const std::vector<char>& RangeesRetenues() const;

    TModeleResultats* modele_ = nullptr;
    TFiltres filtres_;
    QString rechercheRepliee_;
    mutable std::vector<char> eleves_;
    mutable quint64 generationEleves_ = ~quint64(0);
    mutable std::vector<char> rangees_;
    mutable std::vector<int> montrees_;
    mutable quint64 generationRangees_ = ~quint64(0);
};

} // namespace resultats
