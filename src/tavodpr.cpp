#include "exercise/programme.h"
#include "exercise/usage.h"
#include "platform/application.h"
#include "platform/cadres.h"
#include "platform/preparationpolices.h"
#include "platform/reglages.h"
#include "platform/traductions.h"
#include "platform/zoom.h"
#include "scores/dossierlecture.h"
#include "scores/scorefile.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

#include <malloc.h>

int main(int argc, char* argv[]) {
    // One allocation arena for all the threads, set before any starts: the
    // start's helpers (fontconfig's set-up, the scores folder's reads, Qt's
    // painting threads) would each get one of their own, whose pages stay
    // resident for the program's life while the main heap keeps its free
    // room (some 170 kB at the first paint). They allocate little and
    // seldom at once.
    mallopt(M_ARENA_MAX, 1);
    // Before the application object: --help needs no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const AnalyseLigneCommande analyse = AnalyserLigneCommande(arguments);
    if (analyse.Demande == DemandeLigneCommande::Aide) {
        std::fputs(TexteUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (analyse.Demande == DemandeLigneCommande::Erreur) {
        std::fprintf(stderr, "tavodpr : option inconnue %s\n\n%s",
                     analyse.OptionInconnue.toLocal8Bit().constData(),
                     TexteUsage().toLocal8Bit().constData());
        return 1;
    }
    platform::PreparationPolices polices;
    QApplication app(argc, argv);
    polices.ApplicationPrete();
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVO_DESKTOP_ID));
    platform::InstallerStyleCadres();
    platform::ChargerTraductionsQt();
    // The class's settings are read beside the account's from the first
    // one on (the scale), so their file is named before anything is read;
    // the folder is only looked at here, written nowhere.
    platform::SetFichierReglagesClasse(
        scores::CheminReglagesClasse(scores::DossierScoresEnLecture()));
    // Before the first window: every window is laid out at the chosen scale.
    platform::AppliquerZoom();
    // Nothing above looks a font up; the first window does.
    polices.Attendre();
    platform::UseMetricCompatibleFonts();
    return ExecuterProgramme();
}
