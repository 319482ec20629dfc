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
// empty folder. With --modele FOLDER, only the reading and the model of
// that folder, once, for a profiler.

#include "resultats/exportation.h"
#include "resultats/fenetreresultats.h"
#include "resultats/lecture.h"
#include "resultats/modele.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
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

long MemoireKo(const char* cle) {
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& ligne : f.readAll().split('\n'))
        if (ligne.startsWith(cle))
            return ligne.mid(static_cast<qsizetype>(std::strlen(cle)))
                .trimmed()
                .split(' ')
                .first()
                .toLong();
    return -1;
}

// What a teacher waits for after each key: the filter, the summary, the
// chart and the table painted.
double Montrer(TFenetreResultats& fenetre, QLineEdit* recherche, const QString& texte) {
    QElapsedTimer t;
    t.start();
    recherche->setText(texte);
    QApplication::processEvents(); // the summary follows the rows by itself
    fenetre.repaint();
    return t.nsecsElapsed() / 1e6;
}

// Each key of a search typed, then the search cleared; the chart's update
// alone; the memory before and after.
void MesurerRecherche(const QString& dossier, int n) {
    TFenetreResultats fenetre;
    fenetre.resize(1280, 760);
    fenetre.show();
    fenetre.OuvrirDossier(dossier);
    QApplication::processEvents();
    auto* recherche = fenetre.findChild<QLineEdit*>("EditRecherche");
    const long avant = MemoireKo("VmRSS:");
    std::vector<double> touches;
    double effacer = 0;
    for (int fois = 0; fois < 3; ++fois) {
        QString texte;
        for (const QChar c : QStringLiteral("nom1234")) {
            texte += c;
            touches.push_back(Montrer(fenetre, recherche, texte));
        }
        effacer = std::max(effacer, Montrer(fenetre, recherche, QString()));
    }
    const long apres = MemoireKo("VmRSS:");
    std::sort(touches.begin(), touches.end());
    QChartView* vue = fenetre.Graphique();
    auto* choix = fenetre.findChild<QComboBox*>("ComboGraphique");
    const double graphique = Mediane(21, [&] {
        choix->setCurrentIndex((choix->currentIndex() + 1) % std::max(1, choix->count()));
        vue->repaint();
        QApplication::processEvents();
    });
    std::printf("%8d touche: mediane %7.2fms pire %7.2fms | effacer %8.2fms | graphique %6.2fms | "
                "memoire %ld Ko -> %ld Ko\n",
                n, touches[touches.size() / 2], touches.back(), effacer, graphique, avant, apres);
    std::fflush(stdout);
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
    // One reading and model of a folder alone, for a profiler
    // (valgrind --tool=callgrind bench_resultats --modele FOLDER).
    if (argc == 3 && QByteArray(argv[1]) == "--modele") {
        TModeleResultats m;
        m.Charger(LireDossier(QString::fromLocal8Bit(argv[2])));
        std::printf("%d rangees\n", m.rowCount());
        return 0;
    }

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

    // The poll of an idle window: ten polls in a row (one of which lists
    // the folder), against the listing with a stat of every file that each
    // poll used to cost.
    {
        const QString dossier = racine.filePath("20000");
        const timespec heures[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(dossier).constData(), heures, 0);
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier);
        const double dix = Mediane(11, [&] {
            for (int i = 0; i < 10; ++i)
                fenetre.Sonder();
        });
        const double liste = Mediane(11, [&] { EmpreinteDossier(dossier); });
        std::printf("\nSondage au repos, 20000 fichiers: %.3fms par sondage (moyenne de 10), "
                    "%.2fms la liste et un stat par fichier, soit %.1f %%\n",
                    dix / 10, liste, 100 * dix / 10 / liste);
    }

    std::printf(
        "\nRecherche (7 touches puis effacer, 3 fois), changement d'exercice du graphique:\n");
    for (const int n : {2000, 20000})
        MesurerRecherche(racine.filePath(QString::number(n)), n);

    std::printf("\nExports de 20000 eleves x 20 lignes (mediane de 3):\n");
    {
        TModeleResultats modele;
        modele.Charger(LireDossier(racine.filePath("20000")));
        std::vector<int> rangees(static_cast<size_t>(modele.rowCount()));
        for (int row = 0; row < modele.rowCount(); ++row)
            rangees[static_cast<size_t>(row)] = row;
        const TEnTete enTete{racine.path(), QDateTime::currentDateTime(), QStringLiteral("aucun")};
        for (const TFormat f : {TFormat::Csv, TFormat::Ods, TFormat::Xlsx}) {
            const QString chemin = racine.filePath("export." + ExtensionDe(f));
            const double ms = Mediane(3, [&] {
                EcrireExport(chemin, f, modele, rangees, enTete, QLocale(QLocale::French));
            });
            std::printf("%8s %10.1fms %10lld Ko\n", qPrintable(ExtensionDe(f)), ms,
                        QFileInfo(chemin).size() / 1024);
            std::fflush(stdout);
        }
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
