// The results program as a teacher uses it: the real binary on a class
// folder, under a private X server, driven by xdotool. The teacher picks a
// class in the filter box with the keyboard, exports the CSV through the
// file dialog, and the file holds exactly that class's rows.

#include "common/eleves.h"
#include "resultats/fichiers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
        QDir().mkpath(dossier);
        const auto ecrire = [&](const QString& nom, const QByteArray& octets) {
            QFile f(dossier + "/" + nom);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(octets);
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
};

QTEST_GUILESS_MAIN(TestResultatsBoutEnBout)
#include "e2e_resultats.moc"
