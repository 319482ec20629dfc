#include "resultats/reponses.h"

#include "resultats/exportation.h"
#include "resultats/historique.h"
#include "resultats/journaux.h"

#include <QIODevice>

namespace resultats {

namespace {

QString Nombre(double v, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 12);
}

QString Mot(int type) {
    // The journal's own words stay: a spreadsheet filters on them.
    static const char* const kMots[NbTypesErreur] = {
        "virgule", "une_graduation", "graduation_comptee_1", "signe", "non_nombre", "autre"};
    return type >= 0 && type < NbTypesErreur ? QLatin1String(kMots[type]) : QString();
}

} // namespace

qint64 EcrireCsvReponses(QByteArray& csv, const QString& dossier, const TEleveLu& eleve,
                         const std::function<bool(const TReponse&)>& retenue, const QLocale& locale,
                         bool enTete) {
    auto ligne = [&](const QStringList& champs) {
        QList<QByteArray> octets;
        for (const QString& c : champs)
            octets.append(ChampCsv(c));
        csv += octets.join(';');
        csv += "\r\n";
    };
    if (enTete)
        ligne({TitreColonne(ColCode), TitreColonne(ColNom), TitreColonne(ColPrenom),
               TitreColonne(ColClasse), QStringLiteral("Date"), TitreColonne(ColProgramme),
               TitreColonne(ColTheme), QStringLiteral("Mode"), QStringLiteral("Cas"),
               QStringLiteral("Question"), QStringLiteral("Demandé"), QStringLiteral("Réponse"),
               QStringLiteral("Valeur"), QStringLiteral("Juste"),
               QStringLiteral("Écart (graduations)"), QStringLiteral("Erreur (% de la droite)"),
               QStringLiteral("Durée (ms)"), QStringLiteral("Saisie"), QStringLiteral("Erreur")});
    if (!eleve.Journal.Present())
        return 0;
    qint64 lignes = 0;
    ParcourirJournal(dossier + QLatin1Char('/') + eleve.Journal.Fichier, [&](const TReponse& r) {
        if (retenue && !retenue(r))
            return;
        ++lignes;
        ligne({eleve.Code, eleve.Nom, eleve.Prenom, eleve.Classe, r.Date.toString(Qt::ISODate),
               r.Programme, r.Theme, r.Lire ? QStringLiteral("lire") : QStringLiteral("placer"),
               QString::number(r.Cas), QString::number(r.Question), TexteValeur(r.Demande, locale),
               r.Reponse, r.AvecValeur ? Nombre(r.Valeur, locale) : QString(),
               r.Juste ? QStringLiteral("oui") : QStringLiteral("non"),
               r.AvecValeur ? Nombre(r.Ecart, locale) : QString(),
               r.AvecValeur ? Nombre(r.Pae, locale) : QString(), QString::number(r.DureeMs),
               r.Saisie, Mot(r.Erreur)});
    });
    return lignes;
}

bool ExporterCsvReponses(QIODevice& sortie, const TModeleResultats& modele,
                         const std::vector<int>& rangees, const QString& dossier,
                         const QLocale& locale) {
    QByteArray csv("\xEF\xBB\xBF");
    bool enTete = true;
    // The exercises shown of each pupil, in the order of the rows; a
    // pupil's row without any line shows all of their answers.
    const int nbEleves = static_cast<int>(modele.Dossier().Eleves.size());
    std::vector<int> ordre;
    std::vector<QStringList> exercices(static_cast<size_t>(nbEleves));
    std::vector<char> tout(static_cast<size_t>(nbEleves), 0), vu(static_cast<size_t>(nbEleves), 0);
    for (int row : rangees) {
        const auto e = static_cast<size_t>(modele.IndexEleve(row));
        if (!vu[e])
            ordre.push_back(static_cast<int>(e));
        vu[e] = 1;
        if (const TScoreLu* s = modele.ScoreDe(row))
            exercices[e].append(s->Programme + QChar(0) + s->Theme);
        else
            tout[e] = 1;
    }
    for (int e : ordre) {
        const auto k = static_cast<size_t>(e);
        const QStringList& siens = exercices[k];
        const auto retenue = [&siens](const TReponse& r) {
            return siens.contains(r.Programme + QChar(0) + r.Theme);
        };
        EcrireCsvReponses(csv, dossier, modele.Dossier().Eleves[e],
                          tout[k] ? std::function<bool(const TReponse&)>() : retenue, locale,
                          enTete);
        enTete = false;
        if (csv.size() > (1 << 20)) {
            if (sortie.write(csv) != csv.size())
                return false;
            csv.clear();
        }
    }
    if (enTete)
        EcrireCsvReponses(csv, dossier, TEleveLu(), {}, locale, true);
    return sortie.write(csv) == csv.size();
}

} // namespace resultats
