/*
 * Exports journal answers as CSV or as an in-memory sheet, limited to what the shown rows cover.
 * PourChaqueEleveMontre reduces the rows to distinct pupils, each with a test on programme and
 * theme, and ParEleve turns that into a test on answers. Both exports then walk each pupil's
 * journal and build every row with Cellules, so their columns agree. The CSV goes out in pieces
 * through a buffer, while the sheet gathers all its rows.
 */
#include "resultats/reponses.h"

#include "resultats/exportation.h"
#include "resultats/historique.h"
#include "resultats/journaux.h"

#include <QIODevice>

namespace resultats {

namespace {

// Twelve significant digits hide binary rounding noise: 0.1 + 0.2 gives 0.3, with the locale's
// decimal sign. Group separators are left out so that a large number stays one plain run of
// digits.
QString Nombre(double v, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 12);
}

// The order must match Cellules cell for cell: nothing else ties a title to its value.
QStringList EntetesReponses() {
    return {TitreColonne(ColCode),
            TitreColonne(ColNom),
            TitreColonne(ColPrenom),
            TitreColonne(ColClasse),
            QStringLiteral("Date"),
            TitreColonne(ColProgramme),
            TitreColonne(ColTheme),
            QStringLiteral("Mode"),
            QStringLiteral("Cas"),
            QStringLiteral("Question"),
            QStringLiteral("Demandé"),
            QStringLiteral("Réponse"),
            QStringLiteral("Valeur"),
            QStringLiteral("Juste"),
            QStringLiteral("Écart (graduations)"),
            QStringLiteral("Erreur (% de la droite)"),
            QStringLiteral("Durée (ms)"),
            QStringLiteral("Saisie"),
            QStringLiteral("Erreur")};
}

// One answer's cells, for the CSV and the spreadsheets alike: text, whole
// numbers (int), measures (double) or nothing. The journal's own words
// stay (mode, way of answering, kind of mistake): a spreadsheet filters on
// them.
std::vector<QVariant> Cellules(const TEleveLu& e, const TReponse& r, const QLocale& locale) {
    // An answer without a value gets empty cells rather than zeros, which would count in a
    // spreadsheet's averages.
    const auto mesure = [&](double v) { return r.AvecValeur ? QVariant(v) : QVariant(); };
    // The duration is capped before the cast to int: 3000000000 ms becomes 2147483647 instead of
    // wrapping round.
    return {e.Code,
            e.Nom,
            e.Prenom,
            e.Classe,
            r.Date.toString(Qt::ISODate),
            r.Programme,
            r.Theme,
            r.Lire ? QStringLiteral("lire") : QStringLiteral("placer"),
            r.Cas,
            r.Question,
            TexteValeur(r.Demande, locale),
            r.Reponse,
            mesure(r.Valeur),
            r.Juste ? QStringLiteral("oui") : QStringLiteral("non"),
            mesure(r.Ecart),
            mesure(r.Pae),
            static_cast<int>(std::min<qint64>(r.DureeMs, std::numeric_limits<int>::max())),
            r.Saisie,
            MotTypeErreur(r.Erreur)};
}

} // namespace

qint64 EcrireCsvReponses(QByteArray& csv, const QString& dossier, const TEleveLu& eleve,
                         const std::function<bool(const TReponse&)>& retenue, const QLocale& locale,
                         bool enTete) {
    auto ligne = [&](const std::vector<QVariant>& cellules) {
        QList<QByteArray> octets;
        // The cell's type picks its format: measures follow the locale, whole numbers are plain
        // digits, and the rest, empty cells included, goes through ChampCsv as text.
        for (const QVariant& c : cellules)
            octets.append(c.typeId() == QMetaType::Double ? Nombre(c.toDouble(), locale).toUtf8()
                          : c.typeId() == QMetaType::Int  ? QByteArray::number(c.toInt())
                                                          : ChampCsv(c.toString()));
        csv += octets.join(';');
        csv += "\r\n";
    };
    // The header comes before the journal check, so a pupil without a journal can still be the one
    // that brings it.
    if (enTete) {
        std::vector<QVariant> titres;
        for (const QString& t : EntetesReponses())
            titres.emplace_back(t);
        ligne(titres);
    }
    if (!eleve.Journal.Present())
        return 0;
    qint64 lignes = 0;
    ParcourirJournal(dossier + QLatin1Char('/') + eleve.Journal.Fichier, [&](const TReponse& r) {
        // An empty function must be tested before the call, since calling it would throw.
        if (retenue && !retenue(r))
            return;
        ++lignes;
        ligne(Cellules(eleve, r, locale));
    });
    return lignes;
}

// A first pass over the rows gathers what each pupil shows, a second calls chaque. Rows of pupils
// 4, 2, 4 give the order 4, 2, with both exercises of pupil 4 in one call. Every row must give a
// valid pupil index, as it is used unchecked.
void PourChaqueEleveMontre(const TModeleResultats& modele, const std::vector<int>& rangees,
                           const std::function<void(int, const TExerciceMontre&)>& chaque) {
    const int nbEleves = static_cast<int>(modele.Dossier().Eleves.size());
    std::vector<int> ordre;
    std::vector<QStringList> exercices(static_cast<size_t>(nbEleves));
    std::vector<char> tout(static_cast<size_t>(nbEleves), 0), vu(static_cast<size_t>(nbEleves), 0);
    for (int row : rangees) {
        const auto e = static_cast<size_t>(modele.IndexEleve(row));
        if (!vu[e])
            ordre.push_back(static_cast<int>(e));
        vu[e] = 1;
        // The null character keeps the two parts apart: "AB" with "C" and "A" with "BC" would
        // otherwise make the same key. A row without a score opens all the pupil's exercises,
        // whatever their other rows say.
        if (const TScoreLu* s = modele.ScoreDe(row))
            exercices[e].append(s->Programme + QChar(0) + s->Theme);
        else
            tout[e] = 1;
    }
    for (int e : ordre) {
        const QStringList& siens = exercices[static_cast<size_t>(e)];
        const bool tous = tout[static_cast<size_t>(e)];
        // The test refers to lists local to this function, so chaque may use it during the call
        // but must not keep it.
        chaque(e, [&siens, tous](const QString& programme, const QString& theme) {
            return tous || siens.contains(programme + QChar(0) + theme);
        });
    }
}

namespace {

// The same for the answers of a journal.
void ParEleve(const TModeleResultats& modele, const std::vector<int>& rangees,
              const std::function<void(const TEleveLu&,
                                       const std::function<bool(const TReponse&)>&)>& chaque) {
    PourChaqueEleveMontre(modele, rangees, [&](int e, const TExerciceMontre& montre) {
        chaque(modele.Dossier().Eleves[e],
               [&montre](const TReponse& r) { return montre(r.Programme, r.Theme); });
    });
}

} // namespace

TTableur TableurReponses(const TModeleResultats& modele, const std::vector<int>& rangees,
                         const QString& dossier) {
    TTableur t;
    t.Feuille = QStringLiteral("Réponses");
    t.Entetes = EntetesReponses();
    // The default locale only shapes the text of the value asked for; the measures stay doubles in
    // the cells.
    const QLocale locale;
    ParEleve(modele, rangees,
             [&](const TEleveLu& e, const std::function<bool(const TReponse&)>& retenue) {
                 if (!e.Journal.Present())
                     return;
                 ParcourirJournal(dossier + QLatin1Char('/') + e.Journal.Fichier,
                                  [&](const TReponse& r) {
                                      if (!retenue || retenue(r))
                                          t.Lignes.push_back(Cellules(e, r, locale));
                                  });
             });
    return t;
}

bool ExporterCsvReponses(QIODevice& sortie, const TModeleResultats& modele,
                         const std::vector<int>& rangees, const QString& dossier,
                         const QLocale& locale) {
    // The byte-order mark starts the buffer, so it leaves with the first write and tells a
    // spreadsheet that the text is UTF-8.
    QByteArray csv("\xEF\xBB\xBF");
    bool enTete = true;
    bool ecrit = true;
    ParEleve(modele, rangees,
             [&](const TEleveLu& e, const std::function<bool(const TReponse&)>& retenue) {
                 EcrireCsvReponses(csv, dossier, e, retenue, locale, enTete);
                 // The first pupil has brought the header, with or without a journal, so the
                 // following ones must not repeat it.
                 enTete = false;
                 // The size is checked between pupils, so the buffer can pass 1 MiB (1048576
                 // bytes) by up to one pupil's rows.
                 if (csv.size() > (1 << 20)) {
                     // A short write counts as a failure. After one, nothing more is written,
                     // though the remaining journals are still read.
                     ecrit = ecrit && sortie.write(csv) == csv.size();
                     csv.clear();
                 }
             });
    // Still true only when the rows held no pupil: the export then gets its header all the same.
    if (enTete)
        EcrireCsvReponses(csv, dossier, TEleveLu(), {}, locale, true);
    // Sends what is left since the last full buffer; a small export is written entirely here.
    return ecrit && sortie.write(csv) == csv.size();
}

} // namespace resultats
