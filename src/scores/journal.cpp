#include "scores/journal.h"

#include "platform/errors.h"
#include "platform/filecalls.h"
#include "scores/scorefile.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace scores {

using platform::Calls;

namespace {

constexpr int kNombreChamps = 16;
constexpr int kLongueurReponse = 200;

QString SansSeparateurs(QString texte) {
    for (QChar& c : texte)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return texte;
}

// Cut to n UTF-16 units, never inside a character that takes two.
QString Couper(const QString& texte, qsizetype n) {
    if (texte.size() <= n)
        return texte;
    QString cut = texte.left(n);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QString Optionnel(const std::optional<double>& v, int decimales) {
    return v ? NombreJournal(*v, decimales) : QString();
}

// A number field: empty is nullopt, anything that is not a finite number
// makes the line damaged.
bool LireNombre(QByteArrayView champ, std::optional<double>& out) {
    if (champ.isEmpty()) {
        out.reset();
        return true;
    }
    bool ok = false;
    const double v = champ.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The text of a field whose few values come back line after line
// (programme, theme, mode, way of answering, kind of mistake): the last one
// seen in that place, on this thread, is shared instead of made again.
QString TexteRepete(QByteArrayView champ, int place) {
    struct Vu {
        QByteArray octets;
        QString texte;
    };
    thread_local Vu vus[5];
    Vu& vu = vus[place];
    if (vu.octets != champ) {
        vu.octets = champ.toByteArray();
        vu.texte = QString::fromUtf8(champ);
    }
    return vu.texte;
}

bool LireEntier(QByteArrayView champ, qint64& out) {
    bool ok = false;
    out = champ.toLongLong(&ok);
    return ok && !champ.isEmpty() && champ.front() != '+' && champ.front() != ' ';
}

} // namespace

QString CheminJournal(const QString& cheminScore) {
    if (cheminScore.endsWith(QLatin1String(".sco"), Qt::CaseInsensitive))
        return cheminScore.chopped(4) + QLatin1String(".jrn");
    return cheminScore + QLatin1String(".jrn");
}

QByteArray EnteteJournal() {
    return QByteArrayLiteral("format 1\tdate\tprogramme\ttheme\tmode\tcas\tquestion\tdemande\t"
                             "reponse\tvaleur\tjuste\tecart\tpae\tduree_ms\tsaisie\terreur\n");
}

QString NombreJournal(double valeur, int decimales) {
    if (!std::isfinite(valeur))
        return QString();
    QString texte = QString::number(valeur, 'f', decimales);
    if (texte.contains(u'.')) {
        while (texte.endsWith(u'0'))
            texte.chop(1);
        if (texte.endsWith(u'.'))
            texte.chop(1);
    }
    if (texte == QLatin1String("-0"))
        texte = QStringLiteral("0");
    return texte;
}

std::optional<double> ValeurDemande(QStringView demande) {
    const qsizetype barre = demande.indexOf(u'/');
    bool ok = false;
    if (barre < 0) {
        const double v = demande.toString().toDouble(&ok);
        return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    bool okq = false;
    const double p = demande.first(barre).toString().toDouble(&ok);
    const double q = demande.sliced(barre + 1).toString().toDouble(&okq);
    if (!ok || !okq || q == 0 || !std::isfinite(p / q))
        return std::nullopt;
    return p / q;
}

QByteArray TexteLigneJournal(const LigneJournal& l) {
    // Local time to the second, with its offset, whatever the time spec the
    // caller used.
    const QDateTime local = l.date.toLocalTime();
    // "+00:00" rather than "Z", so that every line reads alike.
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    const QString date = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
                         (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
                         QStringLiteral("%1:%2")
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    const QStringList champs = {
        QString::number(kVersionJournal),
        date,
        SansSeparateurs(Couper(l.programme, 64)),
        SansSeparateurs(Couper(l.theme, 64)),
        SansSeparateurs(Couper(l.mode, 64)),
        QString::number(l.cas),
        QString::number(l.question),
        SansSeparateurs(Couper(l.demande, 64)),
        SansSeparateurs(Couper(l.reponse, kLongueurReponse)),
        Optionnel(l.valeur, 9),
        l.juste ? QStringLiteral("1") : QStringLiteral("0"),
        Optionnel(l.ecart, 3),
        Optionnel(l.pae, 3),
        QString::number(std::max<qint64>(0, l.dureeMs)),
        SansSeparateurs(Couper(l.saisie, 64)),
        SansSeparateurs(Couper(l.erreur, 64)),
    };
    return champs.join(u'\t').toUtf8() + '\n';
}

std::optional<LigneJournal> LireLigneJournal(QByteArrayView texte, bool* versionInconnue) {
    if (versionInconnue)
        *versionInconnue = false;
    const qsizetype tab = texte.indexOf('\t');
    const QByteArrayView premier = tab < 0 ? texte : texte.first(tab);
    qint64 version = 0;
    if (!LireEntier(premier, version) || version < 1)
        return std::nullopt;
    if (version != kVersionJournal) {
        if (versionInconnue)
            *versionInconnue = true;
        return std::nullopt;
    }
    // Fields a later layout adds at the end are ignored. Views into the
    // line, not copies: a class's journals hold millions of lines.
    QVarLengthArray<QByteArrayView, kNombreChamps + 4> champs;
    for (qsizetype debut = 0;;) {
        const qsizetype fin = texte.indexOf('\t', debut);
        champs.append(texte.sliced(debut, (fin < 0 ? texte.size() : fin) - debut));
        if (fin < 0)
            break;
        debut = fin + 1;
    }
    if (champs.size() < kNombreChamps)
        return std::nullopt;
    LigneJournal l;
    l.format = int(version);
    l.date = QDateTime::fromString(QString::fromLatin1(champs[1]), Qt::ISODate);
    if (!l.date.isValid())
        return std::nullopt;
    l.programme = TexteRepete(champs[2], 0);
    l.theme = TexteRepete(champs[3], 1);
    l.mode = TexteRepete(champs[4], 2);
    if (l.mode != QLatin1String(journal::kPlacer) && l.mode != QLatin1String(journal::kLire))
        return std::nullopt;
    qint64 cas = 0, question = 0, duree = 0;
    if (!LireEntier(champs[5], cas) || cas < 1 || cas > 99 || !LireEntier(champs[6], question) ||
        question < 1 || question > 9999)
        return std::nullopt;
    l.cas = int(cas);
    l.question = int(question);
    l.demande = QString::fromUtf8(champs[7]);
    if (!ValeurDemande(l.demande))
        return std::nullopt;
    l.reponse = QString::fromUtf8(champs[8]);
    if (!LireNombre(champs[9], l.valeur))
        return std::nullopt;
    if (champs[10] != "0" && champs[10] != "1")
        return std::nullopt;
    l.juste = champs[10] == "1";
    if (!LireNombre(champs[11], l.ecart) || !LireNombre(champs[12], l.pae))
        return std::nullopt;
    if (!LireEntier(champs[13], duree) || duree < 0)
        return std::nullopt;
    l.dureeMs = duree;
    l.saisie = TexteRepete(champs[14], 3);
    l.erreur = TexteRepete(champs[15], 4);
    return l;
}

// ---------------------------------------------------------------- writing

namespace {

// An open journal, closed when it goes.
struct Descripteur {
    int fd = -1;
    ~Descripteur() {
        if (fd >= 0)
            Calls().Close(fd);
    }
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool Flush(int fd) {
    for (;;) {
        if (Calls().Sync(fd) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A file system that cannot flush has nothing more to report.
        return errno == EINVAL || errno == EROFS;
    }
}

// Every byte at the end of the file, or false.
bool WriteAll(int fd, const QByteArray& bytes, long long at) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const long n = Calls().WriteAt(fd, bytes.constData() + done,
                                       static_cast<unsigned long>(bytes.size() - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The byte at `at`, or -1.
int ByteAt(int fd, long long at) {
    if (::lseek(fd, static_cast<off_t>(at), SEEK_SET) < 0)
        return -1;
    char c = 0;
    for (;;) {
        const long n = Calls().Read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1 ? static_cast<unsigned char>(c) : -1;
    }
}

// Whether the first bytes of the file (at most one line's bound) hold an LF:
// a file without any holds only a first write that never finished.
bool HoldsALine(int fd, long long size) {
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return true; // unknown: keep it as it is
    QByteArray buffer(int(std::min<long long>(size, kLongueurLigneJournal)), '\0');
    qsizetype got = 0;
    while (got < buffer.size()) {
        const long n =
            Calls().Read(fd, buffer.data() + got, static_cast<unsigned long>(buffer.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        got += n;
    }
    return buffer.contains('\n') || size > kLongueurLigneJournal;
}

} // namespace

bool EcrireJournal(const QString& chemin, const LigneJournal& ligne) {
    if (chemin.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(chemin);
    Descripteur file;
    do
        file.fd =
            Calls().Open(name.constData(),
                         O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0)
        return false;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const long long size = st.st_size;
    QByteArray bytes;
    long long keep = size; // what the file is cut back to on failure
    if (size == 0) {
        // As a score file: another account of the pupil appends to it too.
        OpenToTheGroup(file.fd, QFileInfo(chemin).absolutePath());
        bytes = EnteteJournal();
    } else if (ByteAt(file.fd, size - 1) != '\n') {
        // A line torn by a crash stays alone, skipped by every reader; a
        // first write that never finished (no whole line at all) is started
        // again, or the file would lack its first line for ever.
        if (!HoldsALine(file.fd, size)) {
            if (Calls().Truncate(file.fd, 0) != 0)
                return false;
            keep = 0;
            bytes = EnteteJournal();
        } else {
            bytes = "\n";
        }
    }
    bytes += TexteLigneJournal(ligne);
    // O_APPEND puts the bytes at the end; the offset given is the end too.
    if (!WriteAll(file.fd, bytes, keep) || !Flush(file.fd)) {
        while (Calls().Truncate(file.fd, keep) != 0 && errno == EINTR) {
        }
        return false;
    }
    // Closing can still report a failed write on a network folder.
    return Calls().Close(file.Release()) == 0 || errno == EINTR;
}

AjoutJournal AjouterAuJournal(const QString& code, const LigneJournal& ligne) {
    try {
        const VerrouScore verrou(code);
        const QString score = TrouverFichierScore(CouperCode(code));
        if (score.isEmpty())
            return AjoutJournal::SansFichierDeScore;
        return EcrireJournal(CheminJournal(score), ligne) ? AjoutJournal::Ecrit
                                                          : AjoutJournal::Echec;
    } catch (const std::exception&) {
        // The score file kept locked by another station beyond the wait.
        return AjoutJournal::Echec;
    }
}

// ---------------------------------------------------------------- the journal's thread

struct FileJournal::Etat {
    std::mutex mutex;
    std::condition_variable travail; // something to append
    std::condition_variable fait;    // an append done
    std::deque<std::pair<QString, LigneJournal>> file;
    qint64 donnes = 0;
    qint64 faits = 0;
    int echecs = 0;
    bool lance = false;
};

FileJournal::FileJournal() : etat_(std::make_shared<Etat>()) {}

FileJournal& FileJournal::Programme() {
    // At the process's end the answers still on their way are given a
    // moment: the journal's thread reads the scores folder's name and the
    // pupil's code, which the end takes down after this queue (made at the
    // first answer, so after them). A program that leaves on a stalled
    // server ends before the teardown instead (programme.cpp).
    static struct FinAttendue {
        FileJournal file;
        ~FinAttendue() { file.Attendre(3000); }
    } programme;
    return programme.file;
}

void FileJournal::Ajouter(const QString& code, const LigneJournal& ligne) {
    std::unique_lock<std::mutex> verrou(etat_->mutex);
    etat_->file.emplace_back(code, ligne);
    ++etat_->donnes;
    if (!etat_->lance) {
        etat_->lance = true;
        // Detached, holding the state: an append that waits on a stalled
        // server must not hold up the program's end.
        std::thread([etat = etat_] {
            std::unique_lock<std::mutex> verrou(etat->mutex);
            for (;;) {
                etat->travail.wait(verrou, [&] { return !etat->file.empty(); });
                const auto [code, ligne] = std::move(etat->file.front());
                etat->file.pop_front();
                verrou.unlock();
                const AjoutJournal resultat = AjouterAuJournal(code, ligne);
                verrou.lock();
                if (resultat == AjoutJournal::Echec)
                    ++etat->echecs;
                ++etat->faits;
                etat->fait.notify_all();
            }
        }).detach();
    }
    etat_->travail.notify_one();
}

bool FileJournal::Attendre(int ms) {
    std::unique_lock<std::mutex> verrou(etat_->mutex);
    const qint64 attendus = etat_->donnes;
    return etat_->fait.wait_for(verrou, std::chrono::milliseconds(std::max(0, ms)),
                                [&] { return etat_->faits >= attendus; });
}

int FileJournal::Echecs() const {
    std::lock_guard<std::mutex> verrou(etat_->mutex);
    return etat_->echecs;
}

void FileJournal::OublierEchecs() {
    std::lock_guard<std::mutex> verrou(etat_->mutex);
    etat_->echecs = 0;
}

bool FileJournal::EnCours() const {
    std::lock_guard<std::mutex> verrou(etat_->mutex);
    return etat_->faits < etat_->donnes;
}

// ---------------------------------------------------------------- reading

BilanJournal LireJournal(const QString& chemin,
                         const std::function<bool(const LigneJournal&)>& chaque,
                         qint64 limiteOctets) {
    BilanJournal bilan;
    if (chemin.isEmpty())
        return bilan;
    const QByteArray name = QFile::encodeName(chemin);
    Descripteur file;
    // O_NONBLOCK: a FIFO put in the journal's place must not hang a reader.
    do
        file.fd = Calls().Open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0)
        return bilan;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return bilan;
    bilan.ouvert = true;

    constexpr qsizetype kTampon = 64 * 1024;
    QByteArray tampon(kTampon, '\0');
    QByteArray ligne;        // the line being gathered, at most the bound
    bool tropLongue = false; // the line being gathered passed the bound
    bool premiere = true;
    bool arret = false;

    // With a bound, the file is read as its size was when opened (a runaway
    // writer must not keep the reading going), and of a file longer than
    // the bound only its first line and its last `limiteOctets` bytes: the
    // newest answers are at the end.
    const bool borne = limiteOctets > 0;
    const qint64 taille = st.st_size;
    const qint64 coupe = borne && taille > limiteOctets ? taille - limiteOctets : 0;
    qint64 position = 0;  // the file's offset of the next read
    bool sauter = false;  // dropping the line cut by the start of the tail
    qint64 debutOmis = 0; // where the bytes left out begin

    // Gives false when the reading must stop.
    auto finDeLigne = [&]() -> bool {
        if (premiere) {
            premiere = false;
            if (tropLongue || !ligne.startsWith("format "))
                return false;
            const qsizetype tab = ligne.indexOf('\t');
            const QByteArrayView numero =
                QByteArrayView(ligne).sliced(7, (tab < 0 ? ligne.size() : tab) - 7);
            qint64 version = 0;
            if (!LireEntier(numero, version) || version < 1)
                return false;
            bilan.entete = true;
            bilan.versionEntete = int(version);
            return true;
        }
        if (tropLongue) {
            ++bilan.abimees;
            return true;
        }
        bool inconnue = false;
        const std::optional<LigneJournal> l = LireLigneJournal(ligne, &inconnue);
        if (!l) {
            ++(inconnue ? bilan.inconnues : bilan.abimees);
            return true;
        }
        ++bilan.lues;
        if (!chaque || chaque(*l))
            return true;
        bilan.interrompue = true;
        return false;
    };

    for (;;) {
        qsizetype veut = kTampon;
        if (borne) {
            if (position >= taille)
                break;
            veut = qsizetype(std::min<qint64>(veut, taille - position));
        }
        const long n = Calls().Read(file.fd, tampon.data(), static_cast<unsigned long>(veut));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const qint64 base = position;
        position += n;
        qsizetype debut = 0;
        while (debut < n) {
            const void* lf = std::memchr(tampon.constData() + debut, '\n', size_t(n - debut));
            const qsizetype fin =
                lf ? static_cast<const char*>(lf) - tampon.constData() : qsizetype(n);
            if (sauter) {
                // The first whole line of the tail starts after this LF.
                if (!lf)
                    break;
                sauter = false;
                bilan.octetsOmis = base + fin + 1 - debutOmis;
                debut = fin + 1;
                continue;
            }
            if (!tropLongue) {
                if (ligne.size() + (fin - debut) > kLongueurLigneJournal) {
                    tropLongue = true;
                    ligne.clear();
                } else {
                    ligne.append(tampon.constData() + debut, fin - debut);
                }
            }
            // A first line past the bound names no format: nothing further
            // is looked for (a file of zeros holds no LF to end it).
            if (premiere && tropLongue)
                return bilan;
            if (!lf)
                break;
            const bool entete = premiere;
            if (!finDeLigne()) {
                arret = true;
                break;
            }
            ligne.clear();
            tropLongue = false;
            debut = fin + 1;
            if (entete && coupe > base + debut) {
                // Past the first line, straight to the tail, one byte early:
                // a cut that falls just after an LF keeps the line it starts.
                debutOmis = base + debut;
                if (::lseek(file.fd, static_cast<off_t>(coupe - 1), SEEK_SET) < 0)
                    return bilan;
                position = coupe - 1;
                sauter = true;
                bilan.debutOmis = true;
                break;
            }
        }
        if (arret)
            return bilan;
    }
    if (sauter) {
        // No LF after the cut: the whole tail is one line that never ended.
        bilan.octetsOmis = position - debutOmis;
        bilan.dechiree = true;
    } else if (!ligne.isEmpty() || tropLongue) {
        // A last line without its LF: a write that never finished.
        bilan.dechiree = true;
    }
    return bilan;
}

} // namespace scores
