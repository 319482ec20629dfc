// One "station" saving into a pupil's file: COUNT saves through the score
// component, as the exercise window makes them at the end of a series,
// while a timer of the window's thread measures how long its events ever
// waited. Prints one line:
//   saves N ok N errors N lost-connection N busy N not-answering N
//   max-save-ms X max-event-gap-ms Y
// and each distinct error text on a line of its own.
//
// Usage: partage_sauveur FOLDER CODE COUNT [THEME]

#include "scores/enregistrement.h"
#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    scores::SetDossierScores(QString::fromLocal8Bit(argv[1]));
    scores::SetCodeEleve(QString::fromLocal8Bit(argv[2]));
    const int count = std::atoi(argv[3]);
    scores::TTavoScore score;
    score.SetProgramme(QStringLiteral("TAVODPR"));
    score.SetTheme(argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("Lire1"));

    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 maxGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        maxGap = std::max(maxGap, sinceTick.elapsed());
        sinceTick.restart();
    });
    tick.start(20);

    int ok = 0, errors = 0, lost = 0, busy = 0, silent = 0;
    qint64 maxSave = 0;
    QSet<QString> texts;
    const QString lostText = scores::TexteConnexionPerdue();
    const QString silentText = scores::TexteDossierMuet();
    for (int i = 0; i < count; ++i) {
        score.SetNote(int16_t(i % 101));
        QElapsedTimer save;
        save.start();
        sinceTick.restart();
        try {
            if (score.Enregistrer())
                ++ok;
            else
                ++errors, texts.insert(QStringLiteral("(not written: no file)"));
        } catch (const std::exception& e) {
            ++errors;
            const QString text = QString::fromUtf8(e.what());
            texts.insert(text);
            if (text == lostText)
                ++lost;
            else if (text == silentText)
                ++silent;
            else if (text.contains(QStringLiteral("occupé")))
                ++busy;
        }
        maxSave = std::max(maxSave, save.elapsed());
        // Events between saves, as a window runs them.
        QCoreApplication::processEvents();
    }
    std::printf("saves %d ok %d errors %d lost-connection %d busy %d not-answering %d "
                "max-save-ms %lld max-event-gap-ms %lld\n",
                count, ok, errors, lost, busy, silent, static_cast<long long>(maxSave),
                static_cast<long long>(maxGap));
    for (const QString& t : texts)
        std::printf("  %s\n", t.toUtf8().replace('\r', " / ").constData());
    std::fflush(stdout);
    // A save given up may still wait on the stalled server.
    if (scores::EnregistrementEnCours())
        std::_Exit(0);
    return 0;
}
