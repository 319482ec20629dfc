// Times loading a scores folder whose pupils have answer journals, against
// the floor of only reading the same files' bytes, in the same run and on
// the same (warm) files:
//
//   build/bench/resultats/bench_journaux [--grand]
//
// For 30, 2,000 and 20,000 pupils with 0, 100 and 1,000 answers each (the
// 20,000 × 1,000 folder, 2.6 GB, only with --grand) it prints the median of
// several runs of: the floor (every .sco and .jrn read to its end); the
// reading (files to records, journals summed); the whole window (the
// reading, the model, the filter, the summary, the chart and the table
// shown); the window's ratio to the floor and its cost per answer. Then the
// peak memory of a process showing a folder, beside one showing an empty
// folder and the journals' bytes.

#include "resultats/fenetreresultats.h"
#include "resultats/lecture.h"
#include "scores/journal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace resultats;

namespace {

QByteArray Chaine(int capacite, const QByteArray& texte) {
    QByteArray b(1, char(texte.size()));
    b += texte;
    b.resize(capacite + 1, '\0');
    return b;
}

// A journal of n answers: series of ten in three exercises, one wrong answer
// in three, over the weeks of a term.
QByteArray Journal(int n) {
    QByteArray octets = scores::EnteteJournal();
    const QDateTime debut(QDate(2026, 9, 7), QTime(9, 0), Qt::LocalTime);
    for (int k = 0; k < n; ++k) {
        scores::LigneJournal l;
        const int serie = k / 10;
        l.date = debut.addSecs(serie * 86400LL * 2 + (k % 10) * 20);
        l.programme = "TAVODPR";
        l.theme = serie % 3 == 0 ? "Lire3" : serie % 3 == 1 ? "Placer1" : "Lire4";
        l.mode = l.theme.startsWith("Lire") ? "lire" : "placer";
        l.cas = l.theme.right(1).toInt();
        l.question = k % 10 + 1;
        l.demande = "1.5";
        const bool juste = k % 3 != 0;
        l.reponse = juste ? "1,5" : "15";
        l.valeur = juste ? 1.5 : 15;
        l.juste = juste;
        l.ecart = juste ? 0 : 135;
        l.pae = juste ? 0 : 67.5;
        l.dureeMs = 3000 + k % 7 * 100;
        l.saisie = l.mode == "lire" ? "clavier" : "souris";
        l.erreur = juste ? "" : "virgule";
        octets += scores::TexteLigneJournal(l);
    }
    return octets;
}

// n pupils of 5 classes with 3 score lines each, and a journal of reponses
// answers beside each one (none when 0). Gives the journals' bytes.
qint64 Remplir(const QString& dossier, int eleves, int reponses) {
    QDir().mkpath(dossier);
    const QByteArray journal = reponses > 0 ? Journal(reponses) : QByteArray();
    for (int e = 0; e < eleves; ++e) {
        QByteArray octets = Chaine(20, "Nom" + QByteArray::number(e * 7919 % 100003)) +
                            Chaine(20, "Pr\x82nom" + QByteArray::number(e % 97)) +
                            Chaine(10, "6" + QByteArray(1, char('A' + e % 5)));
        for (const char* theme : {"Lire3", "Placer1", "Lire4"}) {
            octets += Chaine(8, theme) + Chaine(8, "TAVODPR");
            const int essais = 1 + e % 9, score = (e * 31) % 11 * 10;
            octets += char(essais) + QByteArray(1, '\0') + char(score) + QByteArray(1, '\0');
        }
        const QString base = dossier + QStringLiteral("/E%1").arg(e);
        QFile f(base + ".sco");
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        if (reponses > 0) {
            QFile j(base + ".jrn");
            j.open(QIODevice::WriteOnly);
            j.write(journal);
        }
    }
    return qint64(eleves) * journal.size();
}

// The floor: what any reader of the folder must do.
long long Plancher(const QString& dossier) {
    long long total = 0;
    static char tampon[64 * 1024];
    for (const QString& nom : QDir(dossier).entryList(QDir::Files, QDir::Unsorted)) {
        const int fd = ::open(QFile::encodeName(dossier + '/' + nom).constData(), O_RDONLY);
        for (ssize_t n; (n = ::read(fd, tampon, sizeof tampon)) > 0;)
            total += n;
        ::close(fd);
    }
    return total;
}

double Mediane(int fois, const std::function<void()>& travail) {
    std::vector<double> ms;
    for (int i = 0; i < fois; ++i) {
        QElapsedTimer t;
        t.start();
        travail();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

long PicMemoireKo() {
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& ligne : f.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// In a process of its own, so that the peak is this folder's alone.
int MesurerMemoire(const QString& dossier) {
    TFenetreResultats fenetre;
    fenetre.resize(1280, 760);
    fenetre.show();
    fenetre.OuvrirDossier(dossier);
    QApplication::processEvents();
    std::printf("%ld\n", PicMemoireKo());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--memoire")
        return MesurerMemoire(QString::fromLocal8Bit(argv[2]));
    const bool grand = argc == 2 && QByteArray(argv[1]) == "--grand";

    QTemporaryDir racine;
    std::printf("%7s %8s %10s %10s %10s %10s %8s %10s\n", "eleves", "reponses", "journaux",
                "plancher", "lecture", "fenetre", "x fen.", "ns/reponse");
    std::vector<std::pair<QString, qint64>> dossiers;
    for (const int n : {30, 2000, 20000}) {
        for (const int r : {0, 100, 1000}) {
            if (n == 20000 && r == 1000 && !grand)
                continue;
            const QString dossier = racine.filePath(QStringLiteral("%1-%2").arg(n).arg(r));
            const qint64 octets = Remplir(dossier, n, r);
            dossiers.emplace_back(dossier, octets);
            const int fois = qint64(n) * r >= 2000000 ? 3 : n >= 20000 ? 5 : 11;
            Plancher(dossier); // warm the cache for both
            const double plancher = Mediane(fois, [&] { Plancher(dossier); });
            const double lecture = Mediane(fois, [&] { LireDossier(dossier); });
            TFenetreResultats fenetre;
            fenetre.resize(1280, 760);
            fenetre.show();
            const double vue = Mediane(fois, [&] {
                fenetre.OuvrirDossier(dossier);
                fenetre.repaint();
                QApplication::processEvents();
            });
            std::printf("%7d %8d %8.1fMo %8.1fms %8.1fms %8.1fms %8.2f %10.1f\n", n, r,
                        octets / 1e6, plancher, lecture, vue, vue / plancher,
                        r > 0 ? vue * 1e6 / (double(n) * r) : 0.0);
            std::fflush(stdout);
            if (qint64(n) * r >= 20000000)
                QDir(dossier).removeRecursively(); // 2.6 GB: not kept for the memory runs
        }
    }

    const auto pic = [&](const QString& dossier) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--memoire", dossier});
        p.waitForFinished(600000);
        return p.readAllStandardOutput().trimmed().toLong();
    };
    QDir().mkpath(racine.filePath("vide"));
    const long vide = pic(racine.filePath("vide"));
    for (const auto& [dossier, octets] : dossiers) {
        if (!QFileInfo::exists(dossier) || octets == 0 || !dossier.startsWith(racine.filePath("20000")))
            continue;
        const long plein = pic(dossier);
        std::printf("pic de memoire %s: %ld Ko (dossier vide %ld Ko, difference %ld Ko) pour %.1f "
                    "Mo de journaux: %.2f fois leurs octets\n",
                    qPrintable(QFileInfo(dossier).fileName()), plein, vide, plein - vide,
                    octets / 1e6, (plein - vide) * 1024.0 / double(octets));
    }
    return 0;
}
