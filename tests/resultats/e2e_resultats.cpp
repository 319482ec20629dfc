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

// The whole screen as a picture, when the run is asked to keep them
// (RESULTATS_CAPTURES names a folder): what a teacher saw, to look at.
void Capturer(const QString& nom) {
    const QString dossier = qEnvironmentVariable("RESULTATS_CAPTURES");
    if (dossier.isEmpty() || QStandardPaths::findExecutable("import").isEmpty())
        return;
    QDir().mkpath(dossier);
    QProcess::execute("import", {"-window", "root", dossier + "/" + nom + ".png"});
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
        programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programme.start(RESULTATS_BINAIRE, {"--dossier", dossier});
        QVERIFY(programme.waitForStarted());
        const QString fenetre = FenetreCommencantPar("Résultats des élèves");
        QVERIFY2(!fenetre.isEmpty(), "the main window never showed");
        Xdo({"windowactivate", "--sync", fenetre});
        Xdo({"windowfocus", "--sync", fenetre});
        QTest::qWait(300);

        // Alt+C goes to the class box; Down picks the first class, 6A.
        Xdo({"key", "alt+c"});
        QTest::qWait(200);
        Xdo({"key", "Down"});
        QTest::qWait(300);

        const QString csv = racine.filePath("6a.csv");
        Xdo({"key", "ctrl+e"});
        const QString dialogue = FenetreCommencantPar("Exporter en CSV");
        QVERIFY2(!dialogue.isEmpty(), "the file dialog never showed");
        Xdo({"windowfocus", "--sync", dialogue});
        QTest::qWait(300);
        Xdo({"key", "ctrl+a"});
        Xdo({"type", "--delay", "10", csv});
        Xdo({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(csv), 10000);
        QTest::qWait(200);

        QCOMPARE(Lire(csv),
                 QByteArray("\xEF\xBB\xBF"
                            "Classe;Nom;Pr\xC3\xA9nom;Code;Th\xC3\xA8me;Programme;Essais;Dernier "
                            "score;\xC3\x89tat\r\n"
                            "6A;Lef\xC3\xA8vre;Zo\xC3\xA9;ZOE;Lire1;TAVODPR;3;80;\r\n"
                            "6A;Martin;Anne;ANNE;;;;;\r\n"));

        Xdo({"windowfocus", "--sync", fenetre});
        Xdo({"key", "ctrl+q"});
        QVERIFY(programme.waitForFinished(10000));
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
        programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        programme.start(RESULTATS_BINAIRE, {"--dossier", dossier});
        QVERIFY(programme.waitForStarted());
        const QString fenetre = FenetreCommencantPar("Résultats des élèves");
        QVERIFY2(!fenetre.isEmpty(), "the main window never showed");
        QTest::qWait(500);
        Capturer("fenetre");

        // Ctrl+L: the sheet on screen; Escape closes it.
        Xdo({"key", "ctrl+l"});
        const QString vue = FenetreCommencantPar("Feuille de classe");
        QVERIFY2(!vue.isEmpty(), "the class sheet never showed");
        QTest::qWait(400);
        Capturer("feuille");
        Xdo({"key", "Escape"});
        QTest::qWait(300);

        const QString pdf = racine.filePath("resultats-CM2A-" + jour + ".pdf");
        Xdo({"windowfocus", "--sync", fenetre});
        Xdo({"key", "ctrl+p"});
        const QString impression = FenetreCommencantPar("Imprimer la feuille de classe");
        QVERIFY2(!impression.isEmpty(), "the print dialog never showed");
        QTest::qWait(500);
        Capturer("impression");
        Xdo({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Lire(pdf).startsWith("%PDF-") && Lire(pdf).contains("%%EOF"),
                                 5000);

        const QString ods = racine.filePath("resultats-CM2A-" + jour + ".ods");
        Xdo({"windowfocus", "--sync", fenetre});
        Xdo({"key", "ctrl+shift+o"});
        const QString dialogue = FenetreCommencantPar("Exporter en classeur ODS");
        QVERIFY2(!dialogue.isEmpty(), "the save dialog never showed");
        QTest::qWait(500);
        Xdo({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ods), 10000);
        QVERIFY(Lire(ods).startsWith("PK\x03\x04"));
        QVERIFY(Lire(ods).contains("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"));
        QTest::qWait(300);
        Capturer("exporte");

        Xdo({"windowfocus", "--sync", fenetre});
        Xdo({"key", "ctrl+q"});
        QVERIFY(programme.waitForFinished(10000));
        QCOMPARE(programme.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestResultatsBoutEnBout)
#include "e2e_resultats.moc"
