#include "resultats/modele.h"

#include "resultats/fils.h"
#include "resultats/nomsexercices.h"
#include "resultats/recherche.h"

#include <QCollator>
#include <QColor>
#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace resultats {

QString TitreColonne(int colonne) {
    switch (colonne) {
    case ColClasse:
        return QStringLiteral("Classe");
    case ColNom:
        return QStringLiteral("Nom");
    case ColPrenom:
        return QStringLiteral("Prénom");
    case ColCode:
        return QStringLiteral("Code");
    case ColTheme:
        return QStringLiteral("Thème");
    case ColProgramme:
        return QStringLiteral("Programme");
    case ColEssais:
        return QStringLiteral("Essais");
    case ColScore:
        return QStringLiteral("Dernier score");
    case ColEtat:
        return QStringLiteral("État");
    default:
        return QString();
    }
}

namespace {

// A pale colour from red (0) through yellow to green (100), light enough for
// black text to stay readable on it.
QColor CouleurScore(int score) {
    const int borne = std::clamp(score, 0, 100);
    return QColor::fromHsv(borne * 120 / 100, 110, 255);
}

// The collator of every ranking: French order, letter case second, numbers
// by their value.
QCollator Collateur() {
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

// Past this many distinct texts their collation keys are made on a few
// threads, each with its collator: a school's folder has tens of
// thousands of names and codes, each key a few microseconds.
constexpr qsizetype kClesParFil = 2048;
constexpr int kFilsCles = 8;

std::vector<QCollatorSortKey> ClesDe(const QStringList& textes) {
    std::vector<std::optional<QCollatorSortKey>> cles(static_cast<size_t>(textes.size()));
    const size_t nb = cles.size();
    const auto fils =
        static_cast<size_t>(NombreDeFils(static_cast<qsizetype>(nb), kClesParFil, kFilsCles));
    SurFils(static_cast<int>(fils), [&](int f) {
        const QCollator collator = Collateur();
        for (size_t i = nb * static_cast<size_t>(f) / fils,
                    fin = nb * static_cast<size_t>(f + 1) / fils;
             i < fin; ++i)
            cles[i].emplace(collator.sortKey(textes[static_cast<qsizetype>(i)]));
    });
    std::vector<QCollatorSortKey> out;
    out.reserve(nb);
    for (auto& c : cles)
        out.push_back(std::move(*c));
    return out;
}

// Ranks of the distinct texts in the order a French reader expects (letter
// case second), each distinct text given its collation key once: a class
// folder holds a few thousand names but hundreds of thousands of lines.
class Rangs {
public:
    // The reading shares one text among all the lines of a theme or a
    // programme: its address finds it again without hashing the text. The
    // texts all live in the model while it ranks them.
    void Ajouter(const QString& texte) {
        int& id = Place(texte.constData());
        if (id >= 0)
            return;
        auto it = ids_.constFind(texte);
        if (it == ids_.cend()) {
            it = ids_.insert(texte, static_cast<int>(textes_.size()));
            textes_.append(texte);
        }
        id = *it;
    }
    // The rank of a text added, once the texts are in order.
    int Rang(const QString& texte) { return rangs_[static_cast<size_t>(Place(texte.constData()))]; }
    // The distinct texts, in order.
    QStringList Classer() {
        const std::vector<QCollatorSortKey> cles = ClesDe(textes_);
        std::vector<int> ordre(cles.size());
        std::iota(ordre.begin(), ordre.end(), 0);
        std::sort(ordre.begin(), ordre.end(), [&](int a, int b) {
            if (const int c = cles[static_cast<size_t>(a)].compare(cles[static_cast<size_t>(b)]))
                return c < 0;
            return textes_[a] < textes_[b]; // texts that collate alike keep one order
        });
        rangs_.assign(ordre.size(), 0);
        QStringList textes;
        textes.reserve(static_cast<qsizetype>(ordre.size()));
        for (size_t i = 0; i < ordre.size(); ++i) {
            rangs_[static_cast<size_t>(ordre[i])] = static_cast<int>(i);
            textes.append(textes_[ordre[i]]);
        }
        return textes;
    }

private:
    // The id of the text at this address (-1 for one not seen yet), in a
    // table of open addressing: a look-up per line costs a few loads.
    int& Place(const QChar* adresse) {
        if (2 * (nbPlaces_ + 1) > places_.size())
            Agrandir();
        const size_t masque = places_.size() - 1;
        for (size_t i = Hacher(adresse) & masque;; i = (i + 1) & masque) {
            auto& [a, id] = places_[i];
            if (a == adresse)
                return id;
            if (!a) {
                a = adresse;
                ++nbPlaces_;
                return id;
            }
        }
    }
    static size_t Hacher(const QChar* adresse) {
        return static_cast<size_t>(
            (reinterpret_cast<quintptr>(adresse) >> 1) * quintptr(0x9E3779B97F4A7C15ull) >> 16);
    }
    void Agrandir() {
        std::vector<std::pair<const QChar*, int>> anciennes(
            std::max<size_t>(64, 2 * places_.size()), {nullptr, -1});
        anciennes.swap(places_);
        const size_t masque = places_.size() - 1;
        for (const auto& [a, id] : anciennes) {
            if (!a)
                continue;
            size_t i = Hacher(a) & masque;
            while (places_[i].first)
                i = (i + 1) & masque;
            places_[i] = {a, id};
        }
    }

    QStringList textes_;
    QHash<QString, int> ids_;
    std::vector<int> rangs_;
    std::vector<std::pair<const QChar*, int>> places_;
    size_t nbPlaces_ = 0;
};

// What is kept for each exercise's id: a table for the few exercises of a
// folder, a hash past that (a damaged folder may name thousands of themes,
// whose ids would make too big a table).
template <class T> class ParExercice {
public:
    ParExercice(size_t nbIds, T vide) : vide_(vide) {
        if (nbIds <= kTableMax)
            table_.assign(nbIds, vide);
    }
    T& operator[](size_t id) {
        return table_.empty() ? hash_.try_emplace(id, vide_).first->second : table_[id];
    }

private:
    static constexpr size_t kTableMax = 1 << 16;
    T vide_;
    std::vector<T> table_;
    std::unordered_map<size_t, T> hash_;
};

QStringList SansVide(QStringList textes) {
    textes.removeAll(QString());
    return textes;
}

} // namespace

TModeleResultats::TModeleResultats(QObject* parent) : QAbstractTableModel(parent) {}

void TModeleResultats::Charger(TDossierLu dossier) {
    beginResetModel();
    ++generation_;
    ++generationRangees_;
    dossier_ = std::move(dossier);
    rangees_.clear();
    nomsExercices_.clear();
    clesRecherche_.clear();
    clesRecherche_.reserve(static_cast<size_t>(dossier_.Eleves.size()));
    for (const TEleveLu& eleve : dossier_.Eleves)
        clesRecherche_.push_back(Replier(eleve.Nom) + QChar(0x1F) + Replier(eleve.Prenom) +
                                 QChar(0x1F) + Replier(eleve.Code));
    Rangs rangs[ColEtat + 1];
    for (int e = 0; e < dossier_.Eleves.size(); ++e) {
        const TEleveLu& eleve = dossier_.Eleves[e];
        rangs[ColClasse].Ajouter(eleve.Classe);
        rangs[ColNom].Ajouter(eleve.Nom);
        rangs[ColPrenom].Ajouter(eleve.Prenom);
        rangs[ColCode].Ajouter(eleve.Code);
        for (const TScoreLu& s : eleve.Scores) {
            rangs[ColTheme].Ajouter(s.Theme);
            rangs[ColProgramme].Ajouter(s.Programme);
        }
    }
    for (int c : {ColNom, ColPrenom, ColCode})
        rangs[c].Classer();
    classes_ = SansVide(rangs[ColClasse].Classer());
    themes_ = SansVide(rangs[ColTheme].Classer());
    programmes_ = SansVide(rangs[ColProgramme].Classer());
    // Themes ranked within programmes: the id of each exercise, in the
    // order of programme then theme.
    const int nbThemes = static_cast<int>(themes_.size()) + 1;
    const size_t nbIds =
        static_cast<size_t>(programmes_.size() + 1) * static_cast<size_t>(nbThemes);
    // The last pupil with a line of each exercise: a second line of the same
    // pupil is told at once.
    ParExercice<int> dernierEleve(nbIds, -1);
    // The rows are made in the order of the class list, which Ranger would
    // otherwise give them over all the lines at once: the pupils are put in
    // order first, then the few lines of each pupil (or of pupils who rank
    // alike) among themselves.
    const int nbEleves = static_cast<int>(dossier_.Eleves.size());
    std::vector<std::array<int, 4>> parEleve(static_cast<size_t>(nbEleves));
    std::vector<int> liste(static_cast<size_t>(nbEleves));
    for (int e = 0; e < nbEleves; ++e) {
        const TEleveLu& eleve = dossier_.Eleves[e];
        parEleve[static_cast<size_t>(e)] = {
            rangs[ColClasse].Rang(eleve.Classe), rangs[ColNom].Rang(eleve.Nom),
            rangs[ColPrenom].Rang(eleve.Prenom), rangs[ColCode].Rang(eleve.Code)};
        liste[static_cast<size_t>(e)] = e;
    }
    std::stable_sort(liste.begin(), liste.end(), [&](int a, int b) {
        return parEleve[static_cast<size_t>(a)] < parEleve[static_cast<size_t>(b)];
    });
    size_t nbRangees = 0;
    for (const TEleveLu& eleve : dossier_.Eleves)
        nbRangees += static_cast<size_t>(std::max<qsizetype>(1, eleve.Scores.size()));
    rangees_.reserve(nbRangees);
    size_t debutGroupe = 0;
    for (size_t k = 0; k < liste.size(); ++k) {
        const int e = liste[k];
        const TEleveLu& eleve = dossier_.Eleves[e];
        if (k == 0 ||
            parEleve[static_cast<size_t>(e)] != parEleve[static_cast<size_t>(liste[k - 1])])
            debutGroupe = rangees_.size();
        Rangee r{};
        r.eleve = e;
        r.rang[ColClasse] = parEleve[static_cast<size_t>(e)][0];
        r.rang[ColNom] = parEleve[static_cast<size_t>(e)][1];
        r.rang[ColPrenom] = parEleve[static_cast<size_t>(e)][2];
        r.rang[ColCode] = parEleve[static_cast<size_t>(e)][3];
        r.rang[ColEtat] = eleve.Illisible ? 3 : eleve.Abime ? 2 : eleve.Inachevee ? 1 : 0;
        if (eleve.Scores.isEmpty()) {
            r.score = -1;
            r.exercice = -1;
            r.doublon = false;
            r.rang[ColTheme] = r.rang[ColProgramme] = -1;
            r.rang[ColEssais] = r.rang[ColScore] = std::numeric_limits<int>::min();
            rangees_.push_back(r);
        } else {
            for (int s = 0; s < eleve.Scores.size(); ++s) {
                const TScoreLu& score = eleve.Scores[s];
                r.score = s;
                r.rang[ColTheme] = rangs[ColTheme].Rang(score.Theme);
                r.rang[ColProgramme] = rangs[ColProgramme].Rang(score.Programme);
                r.rang[ColEssais] = score.Essais;
                r.rang[ColScore] = score.Score;
                r.exercice = r.rang[ColProgramme] * nbThemes + r.rang[ColTheme];
                const auto id = static_cast<size_t>(r.exercice);
                const int avant = dernierEleve[id];
                r.doublon = avant == e;
                dernierEleve[id] = e;
                if (avant < 0)
                    nomsExercices_.insert(r.exercice, NomExercice(score.Theme, score.Programme));
                rangees_.push_back(r);
            }
        }
        const bool finGroupe =
            k + 1 == liste.size() ||
            parEleve[static_cast<size_t>(e)] != parEleve[static_cast<size_t>(liste[k + 1])];
        if (finGroupe)
            std::stable_sort(rangees_.begin() + static_cast<std::ptrdiff_t>(debutGroupe),
                             rangees_.end(), [](const Rangee& a, const Rangee& b) {
                                 for (int c : {ColProgramme, ColTheme, ColEssais, ColScore})
                                     if (a.rang[c] != b.rang[c])
                                         return a.rang[c] < b.rang[c];
                                 return false;
                             });
    }
    // The exercises present, densely numbered in the order of their ids.
    {
        std::vector<int> ids;
        for (const Rangee& r : rangees_)
            if (r.exercice >= 0)
                ids.push_back(r.exercice);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        nbExercices_ = static_cast<int>(ids.size());
        for (Rangee& r : rangees_)
            r.dense = r.exercice < 0
                          ? -1
                          : static_cast<int>(std::lower_bound(ids.begin(), ids.end(), r.exercice) -
                                             ids.begin());
    }
    // In the class-list order now: a sort on the column asked for alone
    // keeps it after that column (the class first is that order already).
    const int colonne = colonneTri_;
    if (colonne != ColClasse || ordreTri_ != Qt::AscendingOrder) {
        const bool descendant = ordreTri_ == Qt::DescendingOrder;
        std::stable_sort(rangees_.begin(), rangees_.end(), [&](const Rangee& a, const Rangee& b) {
            return descendant ? a.rang[colonne] > b.rang[colonne]
                              : a.rang[colonne] < b.rang[colonne];
        });
    }
    endResetModel();
}

void TModeleResultats::Ranger() {
    // After the column asked for, the rows follow the class list: class,
    // name, first name, code, then programme and theme.
    static constexpr int kSuite[] = {ColClasse,    ColNom,   ColPrenom, ColCode,
                                     ColProgramme, ColTheme, ColEssais, ColScore};
    const int colonne = colonneTri_;
    const bool descendant = ordreTri_ == Qt::DescendingOrder;
    std::stable_sort(rangees_.begin(), rangees_.end(), [&](const Rangee& a, const Rangee& b) {
        if (a.rang[colonne] != b.rang[colonne])
            return descendant ? a.rang[colonne] > b.rang[colonne]
                              : a.rang[colonne] < b.rang[colonne];
        for (int c : kSuite)
            if (a.rang[c] != b.rang[c])
                return a.rang[c] < b.rang[c];
        return false;
    });
}

void TModeleResultats::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= NbColonnes)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList avant = persistentIndexList();
    std::vector<std::pair<int, int>> cles; // (pupil, line) of each persistent index
    cles.reserve(avant.size());
    for (const QModelIndex& i : avant)
        cles.emplace_back(rangees_[i.row()].eleve, rangees_[i.row()].score);
    colonneTri_ = column;
    ordreTri_ = order;
    ++generationRangees_;
    Ranger();
    QHash<std::pair<int, int>, int> place;
    for (int row = 0; row < static_cast<int>(rangees_.size()); ++row)
        place.insert({rangees_[row].eleve, rangees_[row].score}, row);
    QModelIndexList apres;
    apres.reserve(avant.size());
    for (int k = 0; k < avant.size(); ++k)
        apres.append(index(place.value(cles[k]), avant[k].column()));
    changePersistentIndexList(avant, apres);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TModeleResultats::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rangees_.size());
}

int TModeleResultats::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NbColonnes;
}

const TEleveLu& TModeleResultats::EleveDe(int row) const {
    return dossier_.Eleves[rangees_[row].eleve];
}

const TScoreLu* TModeleResultats::ScoreDe(int row) const {
    const Rangee& r = rangees_[row];
    return r.score < 0 ? nullptr : &dossier_.Eleves[r.eleve].Scores[r.score];
}

QString TModeleResultats::Texte(int row, int colonne) const {
    const TEleveLu& eleve = EleveDe(row);
    const TScoreLu* score = ScoreDe(row);
    switch (colonne) {
    case ColClasse:
        return eleve.Classe;
    case ColNom:
        return eleve.Nom;
    case ColPrenom:
        return eleve.Prenom;
    case ColCode:
        return eleve.Code;
    case ColTheme:
        return score ? score->Theme : QString();
    case ColProgramme:
        return score ? score->Programme : QString();
    case ColEssais:
        return score ? QString::number(score->Essais) : QString();
    case ColScore:
        return score ? QString::number(score->Score) : QString();
    case ColEtat:
        return eleve.Etat();
    default:
        return QString();
    }
}

QVariant TModeleResultats::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= NbColonnes)
        return {};
    const int colonne = index.column();
    const TScoreLu* score = ScoreDe(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (colonne == ColEssais || colonne == ColScore)
            return score ? QVariant(colonne == ColEssais ? score->Essais : score->Score)
                         : QVariant();
        if (colonne == ColTheme)
            return NomExerciceDe(index.row());
        return Texte(index.row(), colonne);
    case Qt::TextAlignmentRole:
        if (colonne == ColEssais || colonne == ColScore)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        if (colonne == ColScore && score)
            return CouleurScore(score->Score);
        if (colonne == ColEtat && !EleveDe(index.row()).Etat().isEmpty())
            return QColor(255, 200, 200);
        return {};
    case Qt::ForegroundRole:
        if ((colonne == ColScore && score) ||
            (colonne == ColEtat && !EleveDe(index.row()).Etat().isEmpty()))
            return QColor(Qt::black);
        return {};
    case Qt::ToolTipRole:
        if (colonne == ColCode)
            return EleveDe(index.row()).Fichier;
        if (colonne == ColScore && score && score->Score >= kScoreBravo)
            return QStringLiteral("Bravo !");
        return {};
    default:
        return {};
    }
}

QVariant TModeleResultats::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return TitreColonne(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int TModeleResultats::ExerciceDe(int row) const {
    return rangees_[row].exercice;
}

QString TModeleResultats::NomExerciceDe(int row) const {
    return nomsExercices_.value(rangees_[static_cast<size_t>(row)].exercice);
}

QStringList TModeleResultats::NomsExercices() const {
    QStringList noms = nomsExercices_.values();
    noms.removeDuplicates();
    return noms;
}

// ---------------------------------------------------------------- filter

TFiltreResultats::TFiltreResultats(QObject* parent) : QSortFilterProxyModel(parent) {}

void TFiltreResultats::setSourceModel(QAbstractItemModel* source) {
    // Asked for at every row the proxy walks: kept rather than cast.
    modele_ = qobject_cast<TModeleResultats*>(source);
    generationEleves_ = generationRangees_ = ~quint64(0);
    QSortFilterProxyModel::setSourceModel(source);
}

void TFiltreResultats::SetFiltres(const TFiltres& filtres) {
    // The same filters keep the same rows: what the model's changes change
    // is worked out again by itself (see the generations). A reading of a
    // big folder would otherwise sift all its rows twice.
    if (filtres == filtres_)
        return;
    filtres_ = filtres;
    rechercheRepliee_ = Replier(filtres.Recherche);
    generationEleves_ = ~quint64(0);
    generationRangees_ = ~quint64(0);
    // Rebuilt whole rather than row by row: the proxy's own update sends one
    // removal or insertion per run of rows that changed, thousands when a
    // search begins or ends on a big folder, and the view answers each.
    invalidate();
}

const std::vector<char>& TFiltreResultats::ElevesRetenus() const {
    const TModeleResultats* modele = Modele();
    if (generationEleves_ == modele->Generation())
        return eleves_;
    generationEleves_ = modele->Generation();
    const auto& eleves = modele->Dossier().Eleves;
    eleves_.assign(static_cast<size_t>(eleves.size()), 1);
    const Qt::CaseSensitivity casse = filtres_.SansCasse ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int e = 0; e < eleves.size(); ++e) {
        if (!filtres_.Classe.isEmpty() && eleves[e].Classe.compare(filtres_.Classe, casse) != 0)
            eleves_[static_cast<size_t>(e)] = 0;
        else if (!rechercheRepliee_.isEmpty() &&
                 !modele->CleRecherche(e).contains(rechercheRepliee_))
            eleves_[static_cast<size_t>(e)] = 0;
    }
    return eleves_;
}

void TFiltreResultats::sort(int column, Qt::SortOrder order) {
    if (TModeleResultats* modele = Modele())
        modele->sort(column, order);
}

const std::vector<char>& TFiltreResultats::RangeesRetenues() const {
    const TModeleResultats* modele = Modele();
    if (generationRangees_ == modele->GenerationRangees())
        return rangees_;
    generationRangees_ = modele->GenerationRangees();
    const int nb = modele->rowCount();
    rangees_.assign(static_cast<size_t>(nb), 1);
    montrees_.clear();
    if (filtres_.EstVide()) {
        montrees_.resize(static_cast<size_t>(nb));
        std::iota(montrees_.begin(), montrees_.end(), 0);
        return rangees_;
    }
    const std::vector<char>& eleves = ElevesRetenus();
    const Qt::CaseSensitivity casse = filtres_.SansCasse ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Programme and theme are shared texts, few of them: each distinct one
    // is compared once.
    QHash<const QChar*, bool> programmes;
    QHash<const QChar*, bool> themes;
    const auto garde = [casse](QHash<const QChar*, bool>& vus, const QString& texte,
                               const QString& filtre) {
        auto it = vus.constFind(texte.constData());
        if (it == vus.cend())
            it = vus.insert(texte.constData(), texte.compare(filtre, casse) == 0);
        return *it;
    };
    for (int row = 0; row < nb; ++row) {
        bool garder = eleves[static_cast<size_t>(modele->IndexEleve(row))] != 0;
        const TScoreLu* score = garder ? modele->ScoreDe(row) : nullptr;
        if (garder && !filtres_.Programme.isEmpty())
            garder = score && garde(programmes, score->Programme, filtres_.Programme);
        if (garder && !filtres_.Theme.isEmpty())
            garder = score && garde(themes, score->Theme, filtres_.Theme);
        rangees_[static_cast<size_t>(row)] = garder;
        if (garder)
            montrees_.push_back(row);
    }
    return rangees_;
}

bool TFiltreResultats::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!Modele())
        return true;
    return RangeesRetenues()[static_cast<size_t>(sourceRow)] != 0;
}

std::vector<int> TFiltreResultats::RangeesMontrees() const {
    // The proxy never sorts: the rows shown are the model's rows that the
    // filter keeps, in the model's order, which is much quicker to walk than
    // the proxy's mapping.
    if (!Modele())
        return {};
    RangeesRetenues();
    return montrees_;
}

} // namespace resultats
