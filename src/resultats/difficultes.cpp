/*
 * Turns the scores and journals of a folder into reasons to look at a pupil, then into CSV. All
 * the pupils are first grouped by class, while a filter gives the rows whose pupils are to be
 * listed. The figures of a class are computed when its first listed pupil comes up and reused for
 * the next ones. Each pupil is then judged against those figures and the thresholds, at a time
 * given by the caller. The exercise filters apply to the pupil and the class alike, whereas the
 * search only limits who is listed.
 */
#include "resultats/difficultes.h"

#include "resultats/exportation.h"
#include "resultats/nomsexercices.h"
#include "resultats/resume.h"

#include "platform/numberformat.h"
#include "platform/reglages.h"

#include <QLocale>

#include <algorithm>
#include <unordered_map>

namespace resultats {

namespace {

// A whole number of [min, max] from the settings file, else defaut.
int ReglageEntier(const char* cle, int defaut, int min, int max) {
    // An empty text leaves ok false and gives the default. A value out of range is not brought
    // back to the nearest limit: a DifficulteScore of 102, over the maximum of 101, gives 50 and
    // not 101.
    bool ok = false;
    const int v = platform::Reglage(QLatin1String(cle), QString()).toInt(&ok);
    return ok && v >= min && v <= max ? v : defaut;
}

// Tries the text with a point and then with a comma as the decimal mark, so "1.5" and "1,5" are
// both read. Out of range, the default is returned, as for whole numbers.
double ReglageReel(const char* cle, double defaut, double min, double max) {
    const QString texte = platform::Reglage(QLatin1String(cle), QString());
    long double v = 0;
    if (texte.isEmpty() || (!platform::TryStrToFloat(texte, v, QLatin1Char('.')) &&
                            !platform::TryStrToFloat(texte, v, QLatin1Char(','))))
        return defaut;
    return v >= min && v <= max ? static_cast<double>(v) : defaut;
}

// The French locale is fixed here, so the numbers match the French sentences around them whatever
// the locale of the machine.
QString Nombre(double v) {
    return TexteNombre(v, QLocale(QLocale::French, QLocale::France));
}

QString TexteCas(bool lire, int cas) {
    return QStringLiteral("au cas %1 en %2")
        .arg(cas)
        .arg(lire ? QStringLiteral("lecture") : QStringLiteral("placement"));
}

// The theme of one precision case and mode, as the exercise names it.
QString ThemeDuCas(bool lire, int cas) {
    return (lire ? QStringLiteral("Lire") : QStringLiteral("Placer")) + QString::number(cas);
}

} // namespace

TSeuils SeuilsReglages() {
    // The initial values of TSeuils serve as the defaults, so they are written in one place only.
    TSeuils s;
    s.Score = ReglageEntier("DifficulteScore", s.Score, 0, 101);
    s.Essais = ReglageEntier("DifficulteEssais", s.Essais, 1, 32767);
    s.Jours = ReglageEntier("DifficulteJours", s.Jours, 1, 3660);
    s.RapportPae = ReglageReel("DifficultePAE", s.RapportPae, 1.0, 100.0);
    s.ReponsesPae = ReglageEntier("DifficulteReponses", s.ReponsesPae, 1, 1000000);
    return s;
}

QString TexteSeuils(const TSeuils& s) {
    return QStringLiteral("Seuils : un dernier score sous %1 après %2 essais ou plus ; "
                          "un exercice de la classe jamais fait ; aucune réponse depuis %3 "
                          "jours ou plus ; une erreur moyenne (PAE) d'au moins %4 fois celle "
                          "de la classe au même cas, sur %5 réponses ou plus.")
        .arg(s.Score)
        .arg(s.Essais)
        .arg(s.Jours)
        .arg(Nombre(s.RapportPae))
        .arg(s.ReponsesPae);
}

// An empty filter keeps everything; otherwise the whole name must match, not a part of it. Both
// filters must pass.
bool ExerciceRetenu(const QString& programme, const QString& theme, const TFiltres& filtres) {
    const Qt::CaseSensitivity casse = filtres.SansCasse ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return (filtres.Programme.isEmpty() || programme.compare(filtres.Programme, casse) == 0) &&
           (filtres.Theme.isEmpty() || theme.compare(filtres.Theme, casse) == 0);
}

// The values in eleves are indexes into dossier.Eleves and must be valid there.
TFiguresClasse FiguresClasse(const TDossierLu& dossier, const std::vector<int>& eleves,
                             const TFiltres& filtres) {
    TFiguresClasse f;
    for (int e : eleves) {
        const TEleveLu& eleve = dossier.Eleves[e];
        for (const TScoreLu& s : eleve.Scores) {
            if (!ExerciceRetenu(s.Programme, s.Theme, filtres))
                continue;
            const std::pair<QString, QString> ex{s.Programme, s.Theme};
            // The search keeps each pair once, in the order first met, which is also the order of
            // a pupil's never-done reasons.
            if (std::find(f.Exercices.begin(), f.Exercices.end(), ex) == f.Exercices.end())
                f.Exercices.push_back(ex);
        }
        for (const TCumulCas& c : eleve.Journal.ParCas) {
            if (!ExerciceRetenu(c.Programme, c.Theme, filtres))
                continue;
            // Only the mode and the case identify a sum. Answers to case 3 in reading from two
            // programmes add up in one entry, which keeps the programme met first.
            auto it = std::find_if(f.ParCas.begin(), f.ParCas.end(), [&](const auto& k) {
                return k.Lire == c.Lire && k.Cas == c.Cas;
            });
            if (it == f.ParCas.end()) {
                f.ParCas.push_back({c.Programme, c.Lire, c.Cas, {}});
                // Adding an entry may move the vector's storage, so the iterator is taken again
                // from the end.
                it = f.ParCas.end() - 1;
            }
            it->Cumul.Ajouter(c.Cumul);
        }
    }
    return f;
}

// The class's figures must have been computed with the same filters: the never-done rule goes
// through classe.Exercices without testing them again.
std::vector<TDifficulte> MotifsEleve(const TEleveLu& eleve, int indexEleve,
                                     const TFiguresClasse& classe, const TFiltres& filtres,
                                     const TSeuils& seuils, const QDateTime& maintenant) {
    std::vector<TDifficulte> motifs;
    auto ajouter = [&](Motif quoi, const QString& programme, const QString& theme,
                       const QString& raison) {
        motifs.push_back(TDifficulte{indexEleve, quoi, programme, theme, raison});
    };
    // With the defaults of 50 and 2, a score of 49 after 2 attempts is reported; a score of 50, or
    // 49 after a single attempt, is not.
    for (const TScoreLu& s : eleve.Scores)
        if (ExerciceRetenu(s.Programme, s.Theme, filtres) && s.Essais >= seuils.Essais &&
            s.Score < seuils.Score)
            ajouter(
                Motif::ScoreBas, s.Programme, s.Theme,
                QStringLiteral("dernier score de %1 après %2 essais").arg(s.Score).arg(s.Essais));

    // A pupil known by a journal alone has no score file to say what was
    // done.
    if (!eleve.Fichier.isEmpty())
        for (const auto& [programme, theme] : classe.Exercices) {
            // The pair is compared exactly, letter case included, whatever the filters say, as it
            // is when the class's exercises are gathered.
            const bool fait =
                std::any_of(eleve.Scores.begin(), eleve.Scores.end(), [&](const TScoreLu& s) {
                    return s.Programme == programme && s.Theme == theme;
                });
            if (!fait)
                ajouter(Motif::JamaisFait, programme, theme,
                        QStringLiteral("exercice de la classe jamais fait"));
        }

    // Without a journal's answer, the score file tells when the last series
    // was saved: its lines hold no date, but each save rewrites one, so its
    // time of change is that save's (a pupil who never saved a series has
    // the never-done reasons instead).
    const bool parJournal = eleve.Journal.Derniere.isValid();
    const QDateTime derniere = parJournal ? eleve.Journal.Derniere
                               : !eleve.Scores.isEmpty() && eleve.ModifieMs > 0
                                   ? QDateTime::fromMSecsSinceEpoch(eleve.ModifieMs).toLocalTime()
                                   : QDateTime();
    // With neither a journal answer nor a dated score file there is no date to count from, and no
    // reason is given.
    if (derniere.isValid() && maintenant.isValid()) {
        // daysTo counts changes of date, not periods of 24 hours: from 23:00 to 01:00 the next day
        // is 1. With the default of 14, a last answer on 2 March is reported from 16 March. A date
        // in the future gives a negative count, which stays under any threshold of 1 or more.
        const qint64 jours = derniere.daysTo(maintenant);
        const QString date = derniere.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (jours >= seuils.Jours)
            ajouter(Motif::SansReponse, QString(), QString(),
                    parJournal
                        ? QStringLiteral("aucune réponse depuis %1 jours (la dernière le %2)")
                              .arg(jours)
                              .arg(date)
                        : QStringLiteral("aucune réponse depuis %1 jours (le dernier score "
                                         "enregistré le %2)")
                              .arg(jours)
                              .arg(date));
    }

    // The pupil's sums per mode and case, over the exercises kept.
    std::vector<TFiguresClasse::Cas> siens;
    for (const TCumulCas& c : eleve.Journal.ParCas) {
        if (!ExerciceRetenu(c.Programme, c.Theme, filtres))
            continue;
        // Grouped by mode and case exactly as the class's sums are, so that the two means compared
        // below cover the same kind of answers.
        auto it = std::find_if(siens.begin(), siens.end(),
                               [&](const auto& k) { return k.Lire == c.Lire && k.Cas == c.Cas; });
        if (it == siens.end()) {
            siens.push_back({c.Programme, c.Lire, c.Cas, {}});
            it = siens.end() - 1;
        }
        it->Cumul.Ajouter(c.Cumul);
    }
    // Reading comes before placement, then the cases in rising order; the reasons follow this
    // order and not that of the journal.
    std::sort(siens.begin(), siens.end(), [](const auto& a, const auto& b) {
        return a.Lire != b.Lire ? a.Lire : a.Cas < b.Cas;
    });
    for (const auto& sien : siens) {
        // Too few answers make a mean that says little: with the default of 10, a pupil with 9 is
        // passed over in this case.
        if (sien.Cumul.AvecPae < seuils.ReponsesPae)
            continue;
        const auto it =
            std::find_if(classe.ParCas.begin(), classe.ParCas.end(),
                         [&](const auto& k) { return k.Lire == sien.Lire && k.Cas == sien.Cas; });
        // Figures that do not include this pupil may lack the case; there is then nothing to
        // compare with.
        if (it == classe.ParCas.end())
            continue;
        // With a ratio of 1.5 and a class mean of 4, a pupil's mean of 6 is reported and 5.9 is
        // not. A class mean of 0 makes the product 0, so any mean above 0 passes.
        const double lui = sien.Cumul.PaeMoyenne();
        const double eux = it->Cumul.PaeMoyenne();
        // A class whose answers are all exact has no error to be above:
        // any error at all then stands out, which the ratio cannot say.
        if (eux < 0 || lui <= 0 || lui < eux * seuils.RapportPae)
            continue;
        // The theme is rebuilt from the mode and the case because the sum may cover several
        // themes. In the sentence, a percent sign followed by a space is no place marker and is
        // printed as it stands.
        ajouter(Motif::ErreurForte, sien.Programme, ThemeDuCas(sien.Lire, sien.Cas),
                QStringLiteral("erreur moyenne de %1 % de la droite %2, la classe %3 % (sur %4 "
                               "réponses)")
                    .arg(Nombre(lui), TexteCas(sien.Lire, sien.Cas), Nombre(eux))
                    .arg(sien.Cumul.AvecPae));
    }
    return motifs;
}

std::vector<TDifficulte> Difficultes(const TModeleResultats& modele, const TFiltres& filtres,
                                     const TSeuils& seuils, const QDateTime& maintenant) {
    const TDossierLu& dossier = modele.Dossier();
    // The pupils of each class, all of them: the class's figures do not
    // depend on whom the teacher searches for.
    QHash<QString, std::vector<int>> classes;
    // These indexes are the ones FiguresClasse expects.
    for (int e = 0; e < dossier.Eleves.size(); ++e)
        classes[dossier.Eleves[e].Classe].push_back(e);
    QHash<QString, TFiguresClasse> figures;
    // The pupils the class and search filters keep, in the model's order.
    TFiltreResultats filtre;
    // setSourceModel wants a non-const pointer, hence the cast; the filter is local and disappears
    // when the function returns.
    filtre.setSourceModel(const_cast<TModeleResultats*>(&modele));
    // The exercise filters are taken out of the copy so that they cannot remove the rows of a
    // pupil who never did the exercise, whom the never-done rule has to report. MotifsEleve
    // applies them through the full filters.
    TFiltres sansExercice = filtres;
    sansExercice.Programme.clear();
    sansExercice.Theme.clear();
    filtre.SetFiltres(sansExercice);
    std::vector<bool> vu(static_cast<size_t>(dossier.Eleves.size()));
    std::vector<TDifficulte> liste;
    for (int row : filtre.RangeesMontrees()) {
        const int e = modele.IndexEleve(row);
        // A pupil can have several rows; only the first one counts, which keeps the model's order
        // and lists each reason once.
        if (vu[static_cast<size_t>(e)])
            continue;
        vu[static_cast<size_t>(e)] = true;
        const TEleveLu& eleve = dossier.Eleves[e];
        auto f = figures.find(eleve.Classe);
        if (f == figures.end())
            f = figures.insert(eleve.Classe,
                               FiguresClasse(dossier, classes.value(eleve.Classe), filtres));
        // The returned vector lives as long as the loop, so its strings can be moved into the list
        // instead of copied.
        for (TDifficulte& d : MotifsEleve(eleve, e, *f, filtres, seuils, maintenant))
            liste.push_back(std::move(d));
    }
    return liste;
}

} // namespace resultats

namespace resultats {

// The model must be the one the list was computed from, since each reason holds only the pupil's
// index in its folder.
QByteArray CsvDifficultes(const TModeleResultats& modele,
                          const std::vector<TDifficulte>& difficultes) {
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding and show the accents
    // correctly.
    QByteArray csv("\xEF\xBB\xBF");
    auto ligne = [&](const QStringList& champs) {
        QList<QByteArray> octets;
        for (const QString& c : champs)
            octets.append(ChampCsv(c));
        // Semicolons separate the fields, leaving the comma free for French decimals; each line,
        // the last included, ends with CR LF.
        csv += octets.join(';');
        csv += "\r\n";
    };
    ligne({TitreColonne(ColCode), TitreColonne(ColNom), TitreColonne(ColPrenom),
           TitreColonne(ColClasse), QStringLiteral("Exercice"), QStringLiteral("Raison")});
    for (const TDifficulte& d : difficultes) {
        const TEleveLu& e = modele.Dossier().Eleves[d.Eleve];
        // A reason without a theme, such as a long silence, concerns no single exercise and leaves
        // that field empty.
        ligne({e.Code, e.Nom, e.Prenom, e.Classe,
               d.Theme.isEmpty() ? QString() : NomExercice(d.Theme, d.Programme), d.Raison});
    }
    return csv;
}

} // namespace resultats
