// Times loading and showing a scores folder in the results program, against
// the floor of only listing the folder and reading every file's bytes, in
// the same run and on the same (warm) files:
//
//   make bench            (or build/bench/resultats/bench_resultats)
//
// For 30, 2,000 and 20,000 pupil files of 20 lines each it prints the median
// of several runs of: the floor; the reading alone (files to records); the
// model (read, convert, rank and
// sort); the whole window (the model, the filter, the summary, the chart and
// the table shown); their ratios to the floor and the cost per file. Then
// the peak memory of a process showing 20,000 files, beside one showing an
// empty folder.

#include "resultats/fenetreresultats.h"
#include "resultats/lecture.h"
#include "resultats/modele.h"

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

void Remplir(const QString& dossier, int eleves) {
    QDir().mkpath(dossier);
    for (int e = 0; e < eleves; ++e) {
        QByteArray octets = Chaine(20, "Nom" + QByteArray::number(e * 7919 % 100003)) +
                            Chaine(20, "Pr\x82nom" + QByteArray::number(e % 97)) +
                            Chaine(10, "6" + QByteArray(1, char('A' + e % 5)));
        for (int l = 0; l < 20; ++l) {
            octets += Chaine(8, (l % 2 ? "Lire" : "Placer") + QByteArray::number(l / 2));
            octets += Chaine(8, l < 12 ? "TAVODPR" : "AUTRE");
            const int essais = 1 + (e + l) % 9, score = (e * 31 + l * 17) % 11 * 10;
            octets += char(essais) + QByteArray(1, '\0') + char(score) + QByteArray(1, '\0');
        }
        QFile f(dossier + QStringLiteral("/E%1.sco").arg(e));
        f.open(QIODevice::WriteOnly);
        f.write(octets);
    }
}

// The floor: what any reader of the folder must do.
long long Plancher(const QString& dossier) {
    long long total = 0;
    char tampon[4096];
    for (const QString& nom : QDir(dossier).entryList({"*.sco"}, QDir::Files, QDir::Unsorted)) {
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

    QTemporaryDir racine;
    std::printf("%8s %10s %10s %10s %10s %8s %8s %12s %12s\n", "fichiers", "plancher", "lecture",
                "modele", "fenetre", "x modele", "x fen.", "us/fichier", "us/f. plancher");
    for (const int n : {30, 2000, 20000}) {
        const QString dossier = racine.filePath(QString::number(n));
        Remplir(dossier, n);
        const int fois = n >= 20000 ? 5 : 11;
        Plancher(dossier); // warm the cache for both
        const double plancher = Mediane(fois, [&] { Plancher(dossier); });
        const double lecture = Mediane(fois, [&] { LireDossier(dossier); });
        const double modele = Mediane(fois, [&] {
            TModeleResultats m;
            m.Charger(LireDossier(dossier));
        });
        TFenetreResultats fenetre;
        fenetre.resize(1280, 760);
        fenetre.show();
        const double vue = Mediane(fois, [&] {
            fenetre.OuvrirDossier(dossier);
            fenetre.repaint();
            QApplication::processEvents();
        });
        std::printf("%8d %8.2fms %8.2fms %8.2fms %8.2fms %8.2f %8.2f %12.2f %12.2f\n", n, plancher,
                    lecture, modele, vue, modele / plancher, vue / plancher, vue * 1000 / n,
                    plancher * 1000 / n);
        std::fflush(stdout);
    }

    const auto pic = [&](const QString& dossier) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--memoire", dossier});
        p.waitForFinished(120000);
        return p.readAllStandardOutput().trimmed().toLong();
    };
    QDir().mkpath(racine.filePath("vide"));
    const long vide = pic(racine.filePath("vide"));
    const long plein = pic(racine.filePath("20000"));
    std::printf("pic de memoire: %ld Ko pour 20000 fichiers, %ld Ko pour un dossier vide "
                "(difference %ld Ko)\n",
                plein, vide, plein - vide);
    return 0;
}
