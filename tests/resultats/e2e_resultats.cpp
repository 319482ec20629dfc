// The results program as a teacher uses it: the real binary on a class
// folder, under a private X server, driven by xdotool. The teacher picks a
// class in the filter box with the keyboard, exports the CSV through the
// file dialog, and the file holds exactly that class's rows.

#include "common/eleves.h"
#include "resultats/fichiers.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/prctl.h>
#include <sys/types.h>

using eleves::Fiche;
using eleves::Ligne;
using fichiers::Lire;

namespace {

QString Xdo(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
}

// The first visible window whose title starts with the text, waited for.
QString FenetreCommencantPar(const QString& debut, int delai = 15000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < delai) {
        const QString ids = Xdo({"search", "--onlyvisible", "--name",
                                 QLatin1Char('^') + QRegularExpression::escape(debut)});
        if (!ids.isEmpty())
            return ids.split(QLatin1Char('\n')).first();
        QTest::qWait(100);
    }
    return QString();
}

// Whether the window is still on the screen.
bool Visible(const QString& fenetre) {
    return Xdo({"search", "--onlyvisible", "--name", "."})
        .split(QLatin1Char('\n'))
        .contains(fenetre);
}

// The whole screen as a picture, when the run is asked to keep them
// (RESULTATS_CAPTURES names a folder): what a teacher saw, to look at. The
// program is given a moment to draw first; the test itself never waits on
// a clock.
void Capturer(const QString& nom) {
    const QString dossier = qEnvironmentVariable("RESULTATS_CAPTURES");
    if (dossier.isEmpty() || QStandardPaths::findExecutable("import").isEmpty())
        return;
    QTest::qWait(500);
    QDir().mkpath(dossier);
    QProcess::execute("import", {"-window", "root", dossier + "/" + nom + ".png"});
}

// The program on the folder. Should the driver die (a time-out) while the
// program is stopped (see Envoyer), the program goes with it: stopped, it
// would never end by itself.
void Lancer(QProcess& programme, const QString& dossier) {
    programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programme.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    programme.start(RESULTATS_BINAIRE, {"--dossier", dossier});
}

// Keys for one window of the program, sent while the program is stopped
// (SIGSTOP), as a loaded machine may leave it unscheduled for a while
// whenever a window has just shown: they must reach that window all the
// same. So the X server is told which window has the keyboard before the
// keys go, and nothing is left to the program's own activation of its
// windows (which comes once it runs again, too late for keys already
// delivered elsewhere). The keys wait in the server's queue for the window
// and are read in their order once the program runs again.
void Envoyer(const QProcess& programme, const QString& fenetre,
             const QList<QStringList>& commandes) {
    const auto pid = static_cast<pid_t>(programme.processId());
    ::kill(pid, SIGSTOP);
    Xdo({"windowfocus", "--sync", fenetre});
    for (const QStringList& commande : commandes)
        Xdo(commande);
    ::kill(pid, SIGCONT);
}

} // namespace

class TestResultatsBoutEnBout : public QObject {
    Q_OBJECT
private slots:
    void filtrerPuisExporter() {
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(),
                 "xdotool is missing (make test installs it)");
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QString dossier = racine.filePath("classe");
        const auto ecrire = [&](const QString& nom, const QByteArray& octets) {
            fichiers::Ecrire(dossier + "/" + nom, octets);
        };
        ecrire("ZOE.sco", Fiche("Lef\x8Avre", "Zo\x82", "6A") + Ligne("Lire1", "TAVODPR", 3, 80));
        ecrire("NOEL.sco", Fiche("Gar\x87on", "No\x89l", "6B") + Ligne("Lire1", "TAVODPR", 2, 100));
        ecrire("ANNE.sco", Fiche("Martin", "Anne", "6A"));

        QProcess programme;
        Lancer(programme, dossier);
        QVERIFY(programme.waitForStarted());
        const QString fenetre = FenetreCommencantPar("Résultats des élèves");
        QVERIFY2(!fenetre.isEmpty(), "the main window never showed");

        // Alt+C goes to the class box; Down picks the first class, 6A; the
        // export then holds that class alone.
        Envoyer(programme, fenetre, {{"key", "alt+c"}, {"key", "Down"}, {"key", "ctrl+e"}});
        const QString csv = racine.filePath("6a.csv");
        const QString dialogue = FenetreCommencantPar("Exporter en CSV");
        QVERIFY2(!dialogue.isEmpty(), "the file dialog never showed");
        Envoyer(programme, dialogue,
                {{"key", "ctrl+a"}, {"type", "--delay", "10", csv}, {"key", "Return"}});
        // Written whole under a temporary name, then renamed: once there, it
        // is all there.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(csv), 30000);

        QCOMPARE(Lire(csv),
                 QByteArray("\xEF\xBB\xBF"
                            "Classe;Nom;Pr\xC3\xA9nom;Code;Th\xC3\xA8me;Programme;Essais;Dernier "
                            "score;\xC3\x89tat\r\n"
                            "6A;Lef\xC3\xA8vre;Zo\xC3\xA9;ZOE;Lire1;TAVODPR;3;80;\r\n"
                            "6A;Martin;Anne;ANNE;;;;;\r\n"));

        QVERIFY(Visible(fenetre));
        QVERIFY(!Visible(dialogue));
        Envoyer(programme, fenetre, {{"key", "ctrl+q"}});
        QVERIFY(programme.waitForFinished(30000));
        QCOMPARE(programme.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programme.exitCode(), 0);
    }

    // The class sheet seen, printed through Qt's print dialog (to the PDF
    // file it proposes, there being no printer), and the class exported as
    // a spreadsheet through the save dialog: both land in the folder the
    // teacher used last, under the names proposed.
    void feuilleEtClasseur() {
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QString dossier = racine.filePath("classe");
        const auto ecrire = [&](const QString& nom, const QByteArray& octets) {
            fichiers::Ecrire(dossier + "/" + nom, octets);
        };
        ecrire("00123.sco", Fiche("Lef\x8Avre", "Zo\x82", "CM2A") +
                                Ligne("Lire1", "TAVODPR", 3, 80) +
                                Ligne("Placer3", "TAVODPR", 1, 40));
        ecrire("0612.sco",
               Fiche("Dubois-Chevalier", "Cl\x82ment", "CM2A") + Ligne("Lire1", "TAVODPR", 2, 100));
        ecrire("ANNE.sco", Fiche("Martin", "Anne", "CM2A"));
        // The folder used last, in the program's own settings.
        const QString reglages =
            qEnvironmentVariable("XDG_CONFIG_HOME") + "/rodazuve/rodazuve-resultats.ini";
        QDir().mkpath(QFileInfo(reglages).path());
        QFile::remove(reglages);
        {
            QFile f(reglages);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[exports]\ndossier=" + racine.path().toUtf8() + "\n");
        }
        const QString jour = QDate::currentDate().toString("yyyy-MM-dd");

        QProcess programme;
        Lancer(programme, dossier);
        QVERIFY(programme.waitForStarted());
        const QString fenetre = FenetreCommencantPar("Résultats des élèves");
        QVERIFY2(!fenetre.isEmpty(), "the main window never showed");
        Capturer("fenetre");

        // Ctrl+L: the sheet on screen; Escape closes it.
        Envoyer(programme, fenetre, {{"key", "ctrl+l"}});
        const QString vue = FenetreCommencantPar("Feuille de classe");
        QVERIFY2(!vue.isEmpty(), "the class sheet never showed");
        Capturer("feuille");
        Envoyer(programme, vue, {{"key", "Escape"}});
        QTRY_VERIFY_WITH_TIMEOUT(!Visible(vue), 30000);

        const QString pdf = racine.filePath("resultats-CM2A-" + jour + ".pdf");
        Envoyer(programme, fenetre, {{"key", "ctrl+p"}});
        const QString impression = FenetreCommencantPar("Imprimer la feuille de classe");
        QVERIFY2(!impression.isEmpty(), "the print dialog never showed");
        Capturer("impression");
        Envoyer(programme, impression, {{"key", "Return"}});
        // The printer writes the file as it goes: whole once it ends.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(Lire(pdf).startsWith("%PDF-") && Lire(pdf).contains("%%EOF"),
                                 30000);

        const QString ods = racine.filePath("resultats-CM2A-" + jour + ".ods");
        Envoyer(programme, fenetre, {{"key", "ctrl+shift+o"}});
        const QString dialogue = FenetreCommencantPar("Exporter en classeur ODS");
        QVERIFY2(!dialogue.isEmpty(), "the save dialog never showed");
        Envoyer(programme, dialogue, {{"key", "Return"}});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ods), 30000);
        QVERIFY(Lire(ods).startsWith("PK\x03\x04"));
        QVERIFY(Lire(ods).contains("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"));
        Capturer("exporte");

        Envoyer(programme, fenetre, {{"key", "ctrl+q"}});
        QVERIFY(programme.waitForFinished(30000));
        QCOMPARE(programme.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestResultatsBoutEnBout)
#include "e2e_resultats.moc"
