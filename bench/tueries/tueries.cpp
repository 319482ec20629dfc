// Kill runs on the real routines: four processes register pupils (or
// rewrite rodazuve.ini) as fast as they can, and one of them is killed
// with SIGKILL at a random instant, again and again, while the others go
// on. After each kill every file is checked:
//   inscriptions: every pupil file holds its whole header (a file without
//     it is a broken pupil, who could never start again);
//   reglages: every line of the family's file is still there, and every
//     key each process wrote (and was told was written) holds at least
//     that value (a lower one is a lost line).
// Temporary files that the kills left are counted, then aged past the
// limit and the next write must remove them.
//
//   tueries inscriptions|reglages [kills] [folder]

#include "platform/profile.h"
#include "platform/temporaires.h"
#include "scores/scorefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kProcessus = 4;
constexpr int kCodes = 300;

std::atomic<long>* faits = nullptr; // per process: the last value it was told was written

const QByteArray kFamille = "; Fichier de la famille RodaZuve\r\n"
                            "[Installation]\r\n"
                            "Scores=/srv/ecole/notes\r\n"
                            "Dossier=/srv/ecole/rodazuve\r\n"
                            "\r\n"
                            "[TAVODPR]\r\n"
                            "; réglages de la maîtresse\r\n"
                            "Explications=0\r\n";

[[noreturn]] void Inscrire(const QString& dossier, int k) {
    scores::SetDossierScores(dossier);
    std::mt19937 hasard(unsigned(::getpid()) * 7919u + unsigned(k));
    for (;;) {
        const QString code = QStringLiteral("K%1").arg(hasard() % kCodes);
        scores::TFicheEleve fiche;
        fiche.Nom.Assign("ELEVE");
        fiche.Prenom.Assign(code.toLatin1());
        fiche.Classe.Assign("6A");
        try {
            scores::ScoreInit(code, fiche);
        } catch (const std::exception&) {
        }
    }
}

[[noreturn]] void Reecrire(const QString& ini, int k) {
    for (long i = faits[k] + 1;; ++i) {
        try {
            platform::WriteProfileString(ini, QStringLiteral("TAVODPR"),
                                         QStringLiteral("Poste%1").arg(k), QString::number(i));
            faits[k] = i;
        } catch (const std::exception&) {
        }
    }
}

pid_t Lancer(bool inscriptions, const QString& lieu, int k) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (inscriptions)
            Inscrire(lieu, k);
        Reecrire(lieu, k);
    }
    return pid;
}

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Temporaires(const QString& dossier) {
    int n = 0;
    for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden))
        n += platform::IsOurTemporary(QFile::encodeName(nom), QByteArray()) ? 1 : 0;
    return n;
}

void Vieillir(const QString& dossier) {
    for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden))
        if (nom.endsWith(".tmp")) {
            const timespec t[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(dossier + "/" + nom).constData(), t, 0);
        }
}

} // namespace

int main(int argc, char** argv) {
    const bool inscriptions = argc > 1 && std::strcmp(argv[1], "inscriptions") == 0;
    if (argc < 2 || (!inscriptions && std::strcmp(argv[1], "reglages") != 0)) {
        std::fprintf(stderr, "tueries inscriptions|reglages [kills] [folder]\n");
        return 2;
    }
    const int tueries = argc > 2 ? std::atoi(argv[2]) : 1000;
    const QString base = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("/dev/shm");
    const QString dossier = base + QStringLiteral("/tueries-%1").arg(::getpid());
    QDir().mkpath(dossier);
    const QString ini = dossier + "/rodazuve.ini";
    faits = static_cast<std::atomic<long>*>(::mmap(nullptr, sizeof(std::atomic<long>) * kProcessus,
                                                   PROT_READ | PROT_WRITE,
                                                   MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    for (int k = 0; k < kProcessus; ++k)
        new (&faits[k]) std::atomic<long>(0);
    if (!inscriptions) {
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write(kFamille);
    }
    const QString lieu = inscriptions ? dossier : ini;
    pid_t pids[kProcessus];
    for (int k = 0; k < kProcessus; ++k)
        pids[k] = Lancer(inscriptions, lieu, k);

    std::mt19937 hasard(12345);
    long vus = 0, casses = 0, perdus = 0, ecrits = 0;
    int temporairesMax = 0;
    for (int t = 0; t < tueries; ++t) {
        ::usleep(hasard() % 3000);
        const int k = int(hasard() % kProcessus);
        ::kill(pids[k], SIGKILL);
        ::waitpid(pids[k], nullptr, 0);
        if (inscriptions) {
            scores::SetDossierScores(dossier);
            for (const QString& nom : QDir(dossier).entryList({"*.sco"}, QDir::Files)) {
                const QByteArray octets = Lire(dossier + "/" + nom);
                ++vus;
                scores::TFicheEleve attendu;
                attendu.Nom.Assign("ELEVE");
                attendu.Prenom.Assign(nom.chopped(4).toLatin1());
                attendu.Classe.Assign("6A");
                if (octets != attendu.ToBytes()) {
                    ++casses;
                    std::printf("broken pupil %s: %d bytes\n", qPrintable(nom), int(octets.size()));
                }
                // The others go on registering the code again.
                QFile::remove(dossier + "/" + nom);
            }
        } else {
            long avant[kProcessus];
            for (int j = 0; j < kProcessus; ++j)
                avant[j] = faits[j];
            const QByteArray octets = Lire(ini);
            if (!octets.startsWith(kFamille)) {
                ++perdus;
                std::printf("family lines lost after kill %d\n", t);
            }
            for (int j = 0; j < kProcessus; ++j) {
                const QString v = platform::ProfileValue(octets, "TAVODPR",
                                                         QStringLiteral("Poste%1").arg(j));
                if (avant[j] > 0 && v.toLong() < avant[j]) {
                    ++perdus;
                    std::printf("Poste%d: %s where %ld was written\n", j, qPrintable(v), avant[j]);
                }
            }
        }
        temporairesMax = std::max(temporairesMax, Temporaires(dossier));
        pids[k] = Lancer(inscriptions, lieu, k);
    }
    for (int k = 0; k < kProcessus; ++k) {
        ::kill(pids[k], SIGKILL);
        ::waitpid(pids[k], nullptr, 0);
        ecrits += faits[k];
    }
    const int restes = Temporaires(dossier);
    // Aged past the limit, the next write removes them.
    Vieillir(dossier);
    if (inscriptions) {
        scores::TFicheEleve fiche;
        fiche.Nom.Assign("ELEVE");
        scores::ScoreInit(QStringLiteral("FIN"), fiche);
    } else {
        platform::WriteProfileString(ini, "TAVODPR", "Fin", "1");
    }
    const int apres = Temporaires(dossier);
    if (inscriptions)
        std::printf("%d kills, %ld pupil files checked, %ld broken pupils\n", tueries, vus,
                    casses);
    else
        std::printf("%d kills, %ld rewrites told written, %ld lost lines\n", tueries, ecrits,
                    perdus);
    std::printf("temporary files left by the kills: %d at most at once, %d at the end, %d "
                "after the next write once aged\n",
                temporairesMax, restes, apres);
    QDir(dossier).removeRecursively();
    return casses + perdus > 0 ? 1 : 0;
}
