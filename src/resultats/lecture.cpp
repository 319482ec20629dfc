#include "resultats/lecture.h"

#include "resultats/fils.h"

#include "scores/scorefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace resultats {

using scores::TFicheEleve;
using scores::TLigneScore;

QString MarqueAbime() {
    return QStringLiteral("fichier abîmé");
}

QString MarqueIllisible() {
    return QStringLiteral("fichier illisible");
}

QString MarqueInachevee() {
    return QStringLiteral("inscription inachevée");
}

QString MarqueNomMalCode() {
    return QStringLiteral("nom de fichier mal codé");
}

QString TEleveLu::Etat() const {
    QString etat = Illisible   ? MarqueIllisible()
                   : Abime     ? MarqueAbime()
                   : Inachevee ? MarqueInachevee()
                               : QString();
    if (NomMalCode)
        etat += (etat.isEmpty() ? QString() : QStringLiteral(", ")) + MarqueNomMalCode();
    if (Journal.Abime())
        etat += (etat.isEmpty() ? QString() : QStringLiteral(", ")) + MarqueJournalAbime();
    return etat;
}

namespace {

template <int N> bool LongueurPossible(const scores::ShortString<N>& s) {
    return s.LengthByte() <= N;
}

enum class Lecture { Lu, Illisible, PasUnFichier };

// The whole file, opened for reading only. Only regular files count (a pipe
// would block the listing).
// The file, opened for reading only, up to kTailleScoreMax bytes: whatever
// its size, the reading costs at most that much memory. Only regular files
// count (a pipe would block the listing). trop: the file holds more;
// modifieMs: its last change.
Lecture LireOctets(const QByteArray& chemin, QByteArray& octets, bool& trop, qint64& modifieMs) {
    trop = false;
    modifieMs = 0;
    const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        struct stat st {};
        return ::stat(chemin.constData(), &st) == 0 && S_ISREG(st.st_mode) ? Lecture::Illisible
                                                                           : Lecture::PasUnFichier;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Lecture::PasUnFichier;
    }
    modifieMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    bool ok = true;
    // One byte past the bound tells a file that holds more.
    octets.resize(static_cast<qsizetype>(std::min<long long>(st.st_size, kTailleScoreMax) + 1));
    qsizetype lus = 0;
    for (;;) {
        if (lus == octets.size()) {
            if (lus > kTailleScoreMax)
                break;
            octets.resize(std::min<qsizetype>(lus + 4096, kTailleScoreMax + 1)); // it grew
        }
        const ssize_t n = ::read(fd, octets.data() + lus, static_cast<size_t>(octets.size() - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        lus += n;
        // The whole file as its size said, in one read (a file that grows
        // meanwhile changes its time, and is read again at the next look).
        if (lus == st.st_size && lus <= kTailleScoreMax)
            break;
    }
    trop = lus > kTailleScoreMax;
    octets.resize(std::min<qsizetype>(lus, kTailleScoreMax));
    ::close(fd);
    return ok ? Lecture::Lu : Lecture::Illisible;
}

} // namespace

namespace {

// A folder holds few distinct themes and programmes in many lines: each is
// converted once and its text shared.
class Textes {
public:
    // stored: the string as the file holds it, its length byte first
    // (already known to be possible). Read in place, without a copy.
    QString Texte(const char* stored) {
        const int longueur = static_cast<uint8_t>(stored[0]);
        quint64 cle = 0;
        std::memcpy(&cle, stored + 1, static_cast<size_t>(longueur));
        auto& place = textes_[longueur];
        auto it = place.find(cle);
        if (it == place.end())
            it = place.emplace(cle, QString::fromLatin1(stored + 1, longueur)).first;
        return it->second;
    }

private:
    std::unordered_map<quint64, QString> textes_[9];
};

TEleveLu LireEleve(const QString& fichier, const QByteArray& octets, Textes& textes) {
    TEleveLu eleve;
    eleve.Fichier = fichier;
    eleve.Code = fichier;
    if (eleve.Code.endsWith(QLatin1String(".sco"), Qt::CaseInsensitive))
        eleve.Code.chop(4);
    if (octets.size() < TFicheEleve::kSize) {
        eleve.Inachevee = true;
        return eleve;
    }
    const TFicheEleve fiche = TFicheEleve::FromBytes(octets);
    eleve.Nom = scores::EnAnsi(fiche.Nom.Bytes());
    eleve.Prenom = scores::EnAnsi(fiche.Prenom.Bytes());
    eleve.Classe = scores::EnAnsi(fiche.Classe.Bytes());
    eleve.Abime = !LongueurPossible(fiche.Nom) || !LongueurPossible(fiche.Prenom) ||
                  !LongueurPossible(fiche.Classe);
    const qsizetype lignes = (octets.size() - TFicheEleve::kSize) / TLigneScore::kSize;
    if (TFicheEleve::kSize + lignes * TLigneScore::kSize != octets.size())
        eleve.Abime = true;
    eleve.Scores.reserve(lignes);
    for (qsizetype k = 0; k < lignes; ++k) {
        const char* stored = octets.constData() + TFicheEleve::kSize + k * TLigneScore::kSize;
        const TLigneScore ligne =
            TLigneScore::FromBytes(QByteArrayView(stored, TLigneScore::kSize));
        // A line whose theme or programme cannot be what was written is
        // unreadable: it is left out, and the file is marked.
        // Nor does a line of no theme and no programme, which no program
        // saves: zero bytes, as a sparse or runaway file holds.
        if (!LongueurPossible(ligne.Theme) || !LongueurPossible(ligne.Programme) ||
            (ligne.Theme.IsEmpty() && ligne.Programme.IsEmpty())) {
            eleve.Abime = true;
            continue;
        }
        // The theme first in the line, the programme right after it.
        eleve.Scores.append(TScoreLu{textes.Texte(stored),
                                     textes.Texte(stored + scores::ShortString<8>::kSize),
                                     ligne.NbEssais, ligne.Score});
    }
    return eleve;
}

} // namespace

TEleveLu LireEleveDepuis(const QString& fichier, const QByteArray& octets) {
    Textes textes;
    return LireEleve(fichier, octets, textes);
}

QByteArray EmpreinteDossier(const QString& dossier) {
    QByteArray empreinte;
    if (!DossierLisible(dossier))
        return empreinte;
    const QByteArray prefixe = QFile::encodeName(dossier) + '/';
    for (const QByteArray& nom : scores::NomsFichiersScoresDe(dossier)) {
        struct stat st {};
        empreinte += nom;
        if (::stat((prefixe + nom).constData(), &st) == 0)
            empreinte += QByteArray::number(static_cast<qlonglong>(st.st_size)) + ':' +
                         QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.' +
                         QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
        empreinte += '\0';
    }
    return empreinte;
}

bool DossierLisible(const QString& dossier) {
    if (dossier.isEmpty())
        return false;
    const QFileInfo info(dossier);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

namespace {

// One file of the folder; nothing for a name that is no regular file (a
// folder named *.sco, or a file that vanished).
std::optional<TEleveLu> LireFichier(const QByteArray& prefixe, const QByteArray& brut,
                                    QByteArray& octets, Textes& textes) {
    // A name that is not UTF-8 shows with replacement marks, and its row
    // says so: the teacher still sees the pupil.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString fichier = utf8(brut);
    const bool malCode = utf8.hasError();
    bool trop = false;
    qint64 modifieMs = 0;
    TEleveLu eleve;
    switch (LireOctets(prefixe + brut, octets, trop, modifieMs)) {
    case Lecture::Lu:
        eleve = LireEleve(fichier, octets, textes);
        // Bigger than any score file can be: what was read is kept.
        eleve.Abime |= trop;
        break;
    case Lecture::Illisible:
        eleve = LireEleveDepuis(fichier, QByteArray());
        eleve.Abime = false;
        eleve.Inachevee = false;
        eleve.Illisible = true;
        break;
    case Lecture::PasUnFichier:
        return std::nullopt;
    }
    eleve.NomMalCode = malCode;
    eleve.ModifieMs = modifieMs;
    return eleve;
}

// A school's folder is read on a few threads, each taking the next files
// in turn: opening a file costs the system more than reading its few
// bytes, and the system opens files side by side.
constexpr qsizetype kFichiersParTranche = 64;
constexpr qsizetype kFichiersParFil = 512;
constexpr int kFilsLecture = 8;

} // namespace

TDossierLu LireDossier(const QString& dossier) {
    TDossierLu lu;
    lu.Dossier = dossier;
    lu.Lisible = DossierLisible(dossier);
    if (!lu.Lisible)
        return lu;
    const QList<QByteArray> fichiers = scores::NomsFichiersScoresDe(dossier);
    const QByteArray prefixe = QFile::encodeName(dossier) + '/';
    const qsizetype nb = fichiers.size();
    std::vector<std::optional<TEleveLu>> eleves(static_cast<size_t>(nb));
    std::atomic<qsizetype> suivante{0};
    SurFils(NombreDeFils(nb, kFichiersParFil, kFilsLecture), [&](int) {
        QByteArray octets;
        Textes textes;
        for (qsizetype debut; (debut = suivante.fetch_add(kFichiersParTranche)) < nb;)
            for (qsizetype i = debut, fin = std::min(nb, debut + kFichiersParTranche); i < fin; ++i)
                eleves[static_cast<size_t>(i)] = LireFichier(prefixe, fichiers[i], octets, textes);
    });
    lu.Eleves.reserve(nb);
    for (std::optional<TEleveLu>& eleve : eleves)
        if (eleve)
            lu.Eleves.append(std::move(*eleve));
    LireJournaux(lu);
    return lu;
}

} // namespace resultats
