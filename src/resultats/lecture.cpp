#include "resultats/lecture.h"

#include "scores/scorefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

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

QString TEleveLu::Etat() const {
    QString etat = Illisible   ? MarqueIllisible()
                   : Abime     ? MarqueAbime()
                   : Inachevee ? MarqueInachevee()
                               : QString();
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
Lecture LireOctets(const QString& chemin, QByteArray& octets) {
    const int fd =
        ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        struct stat st {};
        return ::stat(QFile::encodeName(chemin).constData(), &st) == 0 && S_ISREG(st.st_mode)
                   ? Lecture::Illisible
                   : Lecture::PasUnFichier;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Lecture::PasUnFichier;
    }
    bool ok = true;
    {
        octets.resize(static_cast<qsizetype>(st.st_size));
        qsizetype lus = 0;
        for (;;) {
            if (lus == octets.size())
                octets.resize(lus + 4096); // the file grew while we read it
            const ssize_t n =
                ::read(fd, octets.data() + lus, static_cast<size_t>(octets.size() - lus));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            lus += n;
        }
        octets.resize(lus);
    }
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
        if (!LongueurPossible(ligne.Theme) || !LongueurPossible(ligne.Programme)) {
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

namespace {

QStringList FichiersDe(const QString& dossier) {
    // The listing of the scores module, over the folder asked for.
    return scores::FichiersScoresDe(dossier);
}

} // namespace

QByteArray EmpreinteDossier(const QString& dossier) {
    QByteArray empreinte;
    if (!DossierLisible(dossier))
        return empreinte;
    for (const QString& fichier : FichiersDe(dossier)) {
        struct stat st {};
        const QByteArray nom = QFile::encodeName(fichier);
        empreinte += nom;
        if (::stat(QFile::encodeName(dossier + QLatin1Char('/') + fichier).constData(), &st) == 0)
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

TDossierLu LireDossier(const QString& dossier) {
    TDossierLu lu;
    lu.Dossier = dossier;
    lu.Lisible = DossierLisible(dossier);
    if (!lu.Lisible)
        return lu;
    const QStringList fichiers = FichiersDe(dossier);
    lu.Eleves.reserve(fichiers.size());
    QByteArray octets;
    Textes textes;
    for (const QString& fichier : fichiers) {
        switch (LireOctets(dossier + QLatin1Char('/') + fichier, octets)) {
        case Lecture::Lu:
            lu.Eleves.append(LireEleve(fichier, octets, textes));
            break;
        case Lecture::Illisible: {
            TEleveLu eleve = LireEleveDepuis(fichier, QByteArray());
            eleve.Abime = false;
            eleve.Illisible = true;
            lu.Eleves.append(eleve);
            break;
        }
        case Lecture::PasUnFichier: // a folder named *.sco, or a file that vanished
            break;
        }
    }
    LireJournaux(lu);
    return lu;
}

} // namespace resultats
