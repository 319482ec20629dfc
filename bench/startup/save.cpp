// The end-of-series save of a pupil whose code is typed in another letter
// case than his file's name, in a scores folder given on the command line:
// the identification's reading of his file first, as at start-up, then the
// save as the main window's close makes it. Prints "save <milliseconds>".
//
// Usage: startup_save FOLDER CODE

#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    scores::SetDossierScores(QString::fromLocal8Bit(argv[1]));
    scores::SetCodeEleve(QString::fromLocal8Bit(argv[2]));
    scores::LireFiche(scores::CodeEleve(), scores::FicheEleve());
    if (scores::FicheEleve().Nom.IsEmpty()) {
        std::fprintf(stderr, "no pupil %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    scores::TTavoScore score;
    score.SetTheme(QStringLiteral("Lire1"));
    score.SetNote(70);
    QElapsedTimer timer;
    timer.start();
    const bool saved = score.Enregistrer();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!saved)
        return 1;
    std::printf("save %.3f\n", ms);
    return 0;
}
