#include "resultats/journaux.h"

#include "resultats/fils.h"
#include "resultats/lecture.h"

#include "scores/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>

namespace resultats {

namespace {

// The journal's words for the kinds of mistakes, in TypeErreur's order.
constexpr const char* kMotsErreur[NbTypesErreur] = {
    "virgule", "une_graduation", "graduation_comptee_1", "signe", "non_nombre", "autre"};

} // namespace

int TypeErreurDe(const QString& mot) {
    if (mot.isEmpty())
        return -1;
    for (int t = 0; t < NbTypesErreur; ++t)
        if (mot == QLatin1String(kMotsErreur[t]))
            return t;
    return ErreurAutre;
}

QString MotTypeErreur(int type) {
    return type >= 0 && type < NbTypesErreur ? QLatin1String(kMotsErreur[type]) : QString();
}

QString TexteTypeErreur(int type) {
    switch (type) {
    case ErreurVirgule:
        return QStringLiteral("virgule mal placée ou oubliée");
    case ErreurUneGraduation:
        return QStringLiteral("une graduation d'écart");
    case ErreurGraduationComptee1:
        return QStringLiteral("chaque graduation comptée pour 1");
    case ErreurSigne:
        return QStringLiteral("signe oublié");
    case ErreurNonNombre:
        return QStringLiteral("réponse qui n'est pas un nombre");
    case ErreurAutre:
        return QStringLiteral("autre erreur");
    default:
        return QString();
    }
}

qint64 OctetsJournalMax() {
    // A pupil writes some 130 bytes per answer, so this is hundreds of
    // thousands of answers; a longer file is damage (a sparse or runaway
    // file must not cost the listing its time), of which the newest answers
    // are the ones a teacher wants.
    return 64LL << 20;
}

QString MarqueJournalAbime() {
    return QStringLiteral("journal abîmé");
}

void TCumul::Ajouter(const TReponse& r) {
    ++Reponses;
    Justes += r.Juste ? 1 : 0;
    if (r.AvecValeur) {
        ++AvecPae;
        SommePae += r.Pae;
    }
    if (!r.Juste && r.Erreur >= 0 && r.Erreur < NbTypesErreur)
        ++Erreurs[static_cast<size_t>(r.Erreur)];
}

void TCumul::Ajouter(const TCumul& c) {
    Reponses += c.Reponses;
    Justes += c.Justes;
    AvecPae += c.AvecPae;
    SommePae += c.SommePae;
    for (size_t t = 0; t < Erreurs.size(); ++t)
        Erreurs[t] += c.Erreurs[t];
}

int TCumul::ErreurFrequente() const {
    int meilleure = -1;
    for (int t = 0; t < NbTypesErreur; ++t)
        if (Erreurs[static_cast<size_t>(t)] > 0 &&
            (meilleure < 0 ||
             Erreurs[static_cast<size_t>(t)] > Erreurs[static_cast<size_t>(meilleure)]))
            meilleure = t;
    return meilleure;
}

QDate LundiDe(const QDate& date) {
    return date.isValid() ? date.addDays(1 - date.dayOfWeek()) : QDate();
}

QString TBilanJournal::Detail() const {
    QStringList parties;
    if (Illisible)
        parties << QStringLiteral("le journal n'a pas pu être lu");
    if (AnciennesOmises)
        parties << QStringLiteral("réponses les plus anciennes laissées de côté (seuls les %1 "
                                  "derniers Mio du journal sont lus)")
                       .arg(OctetsJournalMax() >> 20);
    if (EnTeteAbime)
        parties << QStringLiteral("la première ligne du journal ne nomme pas son format");
    if (Abimees > 0)
        parties << QStringLiteral("%1 ligne(s) illisible(s) laissée(s) de côté").arg(Abimees);
    if (Inconnues > 0)
        parties << QStringLiteral("%1 ligne(s) d'une version plus récente laissée(s) de côté")
                       .arg(Inconnues);
    return parties.join(QStringLiteral(" ; "));
}

void TBilanJournal::Ajouter(const TReponse& r) {
    ++Reponses;
    if (r.Date.isValid() && (!Derniere.isValid() || r.Date > Derniere))
        Derniere = r.Date;
    // A pupil plays few exercises in few cases: a walk finds the place
    // sooner than a map would, and the answers of one series come together.
    auto cas = std::find_if(ParCas.rbegin(), ParCas.rend(), [&](const TCumulCas& c) {
        return c.Cas == r.Cas && c.Lire == r.Lire && c.Theme == r.Theme &&
               c.Programme == r.Programme;
    });
    if (cas == ParCas.rend()) {
        ParCas.push_back(TCumulCas{r.Programme, r.Theme, r.Lire, r.Cas, {}});
        cas = ParCas.rbegin();
    }
    cas->Cumul.Ajouter(r);
    const QDate lundi = LundiDe(r.Date.date());
    auto semaine =
        std::find_if(ParSemaine.rbegin(), ParSemaine.rend(), [&](const TCumulSemaine& s) {
            return s.Lundi == lundi && s.Theme == r.Theme && s.Programme == r.Programme;
        });
    if (semaine == ParSemaine.rend()) {
        ParSemaine.push_back(TCumulSemaine{r.Programme, r.Theme, lundi, {}});
        semaine = ParSemaine.rbegin();
    }
    semaine->Cumul.Ajouter(r);
}

namespace {

// The most threads that read journals at once.
constexpr int kFilsLecture = 8;

TReponse ReponseDe(const scores::LigneJournal& l) {
    TReponse r;
    r.Date = l.date;
    r.Programme = l.programme;
    r.Theme = l.theme;
    r.Lire = l.mode == QLatin1String(scores::journal::kLire);
    r.Cas = l.cas;
    r.Question = l.question;
    r.Demande = l.demande;
    r.Reponse = l.reponse;
    r.AvecValeur = l.valeur.has_value();
    r.Valeur = l.valeur.value_or(0);
    r.Juste = l.juste;
    r.Ecart = l.ecart.value_or(0);
    r.Pae = l.pae.value_or(0);
    r.AvecValeur = r.AvecValeur && l.pae.has_value();
    r.DureeMs = l.dureeMs;
    r.Saisie = l.saisie;
    r.Erreur = l.juste ? -1 : TypeErreurDe(l.erreur);
    return r;
}

} // namespace

bool ParcourirJournal(const QString& chemin, const std::function<void(const TReponse&)>& chaque,
                      TBilanJournal* bilan) {
    const scores::BilanJournal lu = scores::LireJournal(
        chemin,
        [&](const scores::LigneJournal& l) {
            chaque(ReponseDe(l));
            return true;
        },
        OctetsJournalMax());
    if (bilan) {
        bilan->Illisible = !lu.ouvert;
        // An empty journal is one whose first write never came: no damage.
        bilan->EnTeteAbime = lu.ouvert && !lu.entete && QFileInfo(chemin).size() > 0;
        bilan->Abimees += lu.abimees + (lu.dechiree ? 1 : 0);
        bilan->Inconnues += lu.inconnues;
        bilan->AnciennesOmises = lu.debutOmis;
    }
    return lu.ouvert;
}

QStringList FichiersJournauxDe(const QString& dossier) {
    // One pass over the names, as a listing by pattern would give them
    // (regular files and links to them, not hidden, the extension in any
    // letter case), with a stat only where the listing does not tell the
    // type: a school's folder holds tens of thousands of names, which a
    // pattern's listing would match and stat one by one.
    QStringList fichiers;
    DIR* dir = ::opendir(QFile::encodeName(dossier).constData());
    if (!dir)
        return fichiers;
    while (const dirent* entree = ::readdir(dir)) {
        const QByteArrayView nom(entree->d_name);
        if (nom.size() < 4 || nom.front() == '.' ||
            qstrnicmp(nom.data() + nom.size() - 4, ".jrn", 4) != 0)
            continue;
        bool fichier = entree->d_type == DT_REG;
        if (entree->d_type == DT_LNK || entree->d_type == DT_UNKNOWN) {
            struct stat st {};
            fichier = ::fstatat(::dirfd(dir), entree->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (fichier)
            fichiers.append(QFile::decodeName(nom.toByteArray()));
    }
    ::closedir(dir);
    fichiers.sort();
    return fichiers;
}

QByteArray EmpreinteJournaux(const QString& dossier) {
    QByteArray empreinte;
    for (const QString& fichier : FichiersJournauxDe(dossier)) {
        struct stat st {};
        empreinte += QFile::encodeName(fichier);
        if (::stat(QFile::encodeName(dossier + QLatin1Char('/') + fichier).constData(), &st) == 0)
            empreinte += QByteArray::number(static_cast<qlonglong>(st.st_size)) + ':' +
                         QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.' +
                         QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
        empreinte += '\0';
    }
    return empreinte;
}

void LireJournaux(TDossierLu& dossier) {
    if (!dossier.Lisible)
        return;
    // Each journal's pupil, by the name before its extension in any letter
    // case: the exact name first, as the score files are found.
    const QStringList journaux = FichiersJournauxDe(dossier.Dossier);
    QHash<QString, int> parNom;
    for (int k = 0; k < journaux.size(); ++k) {
        const QString base = journaux[k].chopped(4);
        parNom.insert(base, k);
        if (!parNom.contains(base.toLower()))
            parNom.insert(base.toLower(), k);
    }
    std::vector<bool> pris(static_cast<size_t>(journaux.size()));
    // The pupil of each journal to read, then the readings.
    std::vector<std::pair<int, int>> aLire; // (pupil, journal)
    for (int e = 0; e < dossier.Eleves.size(); ++e) {
        const TEleveLu& eleve = dossier.Eleves[e];
        auto it = parNom.constFind(eleve.Code);
        if (it == parNom.cend() || pris[static_cast<size_t>(*it)])
            it = parNom.constFind(eleve.Code.toLower());
        if (it != parNom.cend() && !pris[static_cast<size_t>(*it)]) {
            pris[static_cast<size_t>(*it)] = true;
            aLire.emplace_back(e, *it);
        }
    }
    for (int k = 0; k < journaux.size(); ++k) {
        if (pris[static_cast<size_t>(k)])
            continue;
        TEleveLu eleve;
        eleve.Code = journaux[k].chopped(4);
        dossier.Eleves.append(std::move(eleve));
        aLire.emplace_back(static_cast<int>(dossier.Eleves.size()) - 1, k);
    }
    // Each journal is summed into its own pupil alone: a class's journals
    // are read side by side, on as many threads as the machine offers (a
    // few; the parsing, not the disk, is what costs).
    TEleveLu* eleves = dossier.Eleves.data(); // detaches once, before the threads
    std::atomic<size_t> suivant{0};
    const auto travail = [&](int) {
        for (size_t i; (i = suivant.fetch_add(1)) < aLire.size();) {
            TEleveLu& eleve = eleves[aLire[i].first];
            const QString& nom = journaux[aLire[i].second];
            eleve.Journal.Fichier = nom;
            ParcourirJournal(
                dossier.Dossier + QLatin1Char('/') + nom,
                [&](const TReponse& r) { eleve.Journal.Ajouter(r); }, &eleve.Journal);
        }
    };
    SurFils(aLire.size() < 64 ? 1
                              : NombreDeFils(static_cast<qsizetype>(aLire.size()), 1, kFilsLecture),
            travail);
}

} // namespace resultats
