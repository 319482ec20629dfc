/*
 * Turns the rows shown in the results model into printable class sheets. FeuillesClasses copies
 * what it needs from the model into plain structures, in which a pupil's cells and the sheet's
 * exercises match by position. BlocsFeuilles then cuts each sheet into blocks of at most eight
 * exercise columns. The PDF and the printer both start from these blocks, so they show the same
 * tables.
 */
#include "resultats/feuilleclasse.h"

#include "resultats/nomsexercices.h"

#include <QLocale>

#include <algorithm>
#include <map>

namespace resultats {

std::vector<TFeuilleClasse> FeuillesClasses(const TModeleResultats& modele,
                                            const std::vector<int>& rangees) {
    // Per class (by its rank, so in order): the pupils and the exercises
    // of its rows, each pupil's first line of each exercise.
    struct Classe {
        // Gathered in a first pass over the rows; the sheets are built in a second one, once every
        // exercise of the class, and so every column, is known.
        QString Nom;
        std::map<int, int> exercices;              // dense id -> a row of it
        std::vector<int> eleves;                   // pupil indexes, in the order met
        std::map<std::pair<int, int>, int> lignes; // (pupil, dense id) -> row
        std::map<int, std::array<int, 3>> rangs;   // pupil -> ranks of name, first name, code
    };
    std::map<int, Classe> classes;
    for (int row : rangees) {
        Classe& c = classes[modele.RangDe(row, ColClasse)];
        const int eleve = modele.IndexEleve(row);
        c.Nom = modele.EleveDe(row).Classe;
        // The second member of the result is true only the first time a pupil is met, so a pupil
        // with ten rows enters the list once.
        if (c.rangs
                .try_emplace(eleve, std::array<int, 3>{modele.RangDe(row, ColNom),
                                                       modele.RangDe(row, ColPrenom),
                                                       modele.RangDe(row, ColCode)})
                .second)
            c.eleves.push_back(eleve);
        // The pupil is already listed at this point: one whose rows are all skipped here still
        // gets a line, with "—" in each cell.
        const int exercice = modele.ExerciceDenseDe(row);
        if (exercice < 0 || modele.EstDoublon(row))
            continue;
        // Any row of the exercise will do, since only its theme and programme are read from it
        // later.
        c.exercices.try_emplace(exercice, row);
        // A later row for the same pair changes nothing, so the order of rangees decides which
        // score is shown.
        c.lignes.try_emplace({eleve, exercice}, row);
    }
    std::vector<TFeuilleClasse> feuilles;
    for (auto& [rang, c] : classes) {
        TFeuilleClasse f;
        f.Classe = c.Nom;
        // The dense ids in column order: position k here is column k in f.Exercices and cell k of
        // each pupil.
        std::vector<int> ids;
        for (const auto& [id, row] : c.exercices) {
            const TScoreLu* s = modele.ScoreDe(row);
            f.Exercices.push_back(
                {s->Theme, s->Programme, NomExerciceEtProgramme(s->Theme, s->Programme)});
            ids.push_back(id);
        }
        // Arrays compare from left to right, so the first name counts only for equal names and the
        // code only after both: {3, 1, 9} comes before {3, 2, 0}. Equal ranks keep the order met.
        std::stable_sort(c.eleves.begin(), c.eleves.end(),
                         [&](int a, int b) { return c.rangs[a] < c.rangs[b]; });
        for (int eleve : c.eleves) {
            const TEleveLu& e = modele.Dossier().Eleves[eleve];
            TEleveFeuille ef{e.Nom, e.Prenom, e.Code, {}};
            for (int id : ids) {
                // Stays "not done" when no row is found, and is added all the same, to keep the
                // cells under their columns.
                TCaseFeuille cas;
                if (auto it = c.lignes.find({eleve, id}); it != c.lignes.end()) {
                    const TScoreLu* s = modele.ScoreDe(it->second);
                    cas = {true, s->Score, s->Essais};
                }
                ef.Cases.push_back(cas);
            }
            f.Eleves.push_back(std::move(ef));
        }
        feuilles.push_back(std::move(f));
    }
    return feuilles;
}

// Fait decides, not the score: an exercise done with a score of 0 reads "0 (2 essais)".
QString TexteCase(const TCaseFeuille& c) {
    if (!c.Fait)
        return QStringLiteral("—");
    return c.Essais == 1 ? QStringLiteral("%1 (1 essai)").arg(c.Score)
                         : QStringLiteral("%1 (%2 essais)").arg(c.Score).arg(c.Essais);
}

QString TitreFeuille(const TFeuilleClasse& feuille, const QDate& date) {
    const QString classe =
        feuille.Classe.isEmpty() ? QStringLiteral("sans classe") : feuille.Classe;
    // Both values go in with a single call, so a class name that holds "%2" is not itself filled
    // in.
    return QStringLiteral("Classe %1 — %2")
        .arg(classe, date.toString(QStringLiteral("dd/MM/yyyy")));
}

namespace {

// Past this many exercises a sheet goes on over more pages, the pupils'
// names again on each, rather than in a font too small to read.
constexpr size_t kExercicesParPage = 8;

} // namespace

std::vector<TBloc> BlocsFeuilles(const std::vector<TFeuilleClasse>& feuilles, const QDate& date) {
    std::vector<TBloc> blocs;
    for (const TFeuilleClasse& f : feuilles) {
        const size_t nb = f.Exercices.size();
        // The test on 0 lets a class without exercises through once, to list its pupils. With 19
        // exercises the blocks hold columns 0 to 7, 8 to 15 and 16 to 18.
        for (size_t debut = 0; debut == 0 || debut < nb; debut += kExercicesParPage) {
            const size_t fin = std::min(nb, debut + kExercicesParPage);
            TBloc b;
            b.Titre = TitreFeuille(f, date);
            // Counted from 1 for the reader: the second block of 19 exercises says "exercices 9 à
            // 16 sur 19".
            if (nb > kExercicesParPage)
                b.Titre +=
                    QStringLiteral(" (exercices %1 à %2 sur %3)").arg(debut + 1).arg(fin).arg(nb);
            TElement note;
            note.Texte = QStringLiteral("%1 élève(s). Dans chaque case : le dernier score et le "
                                        "nombre d'essais ; « — » : pas encore fait.")
                             .arg(f.Eleves.size());
            b.Elements.push_back(note);
            TElement table;
            table.Tableau.Entetes = {QStringLiteral("Nom"), QStringLiteral("Prénom"),
                                     QStringLiteral("Code")};
            // One flag for each heading, in the same order; the loop below adds to both lists
            // together.
            table.Tableau.Nombres = {false, false, false};
            for (size_t k = debut; k < fin; ++k) {
                table.Tableau.Entetes << f.Exercices[k].Nom;
                table.Tableau.Nombres.push_back(true);
            }
            for (const TEleveFeuille& e : f.Eleves) {
                QStringList ligne{e.Nom, e.Prenom, e.Code};
                for (size_t k = debut; k < fin && k < e.Cases.size(); ++k)
                    ligne << TexteCase(e.Cases[k]);
                table.Tableau.Lignes.push_back(ligne);
            }
            b.Elements.push_back(std::move(table));
            blocs.push_back(std::move(b));
        }
    }
    return blocs;
}

QPageLayout::Orientation OrientationFeuilles(const std::vector<TFeuilleClasse>& feuilles) {
    // The fullest sheet decides for the whole document: 4 exercises stay in portrait, 5 in one
    // class turn every sheet.
    size_t plus = 0;
    for (const TFeuilleClasse& f : feuilles)
        plus = std::max(plus, f.Exercices.size());
    return plus > 4 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int EcrireFeuillesPdf(const QString& chemin, const std::vector<TFeuilleClasse>& feuilles,
                      const QDate& date, TMiseEnPage* mise) {
    return EcrireDocumentPdf(chemin, BlocsFeuilles(feuilles, date), OrientationFeuilles(feuilles),
                             QStringLiteral("Feuille de classe"), mise);
}

TMiseEnPage ImprimerFeuilles(QPagedPaintDevice& appareil,
                             const std::vector<TFeuilleClasse>& feuilles, const QDate& date) {
    // The orientation is not set here: the device keeps the one it came with.
    return Imprimer(appareil, BlocsFeuilles(feuilles, date));
}

} // namespace resultats
