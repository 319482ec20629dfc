#include "common/eleves.h"
#include "resultats/fichiers.h"
#include "resultats/lignecommande.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using eleves::Fiche;
using eleves::Ligne;
using fichiers::Ecrire;
using fichiers::Lire;

namespace {

const QByteArray kEnTete = "\xEF\xBB\xBF"
                           "Classe;Nom;Pr\xC3\xA9nom;Code;Th\xC3\xA8me;Programme;Essais;Dernier "
                           "score;\xC3\x89tat\r\n";
const QByteArray kZoe = "6A;Lef\xC3\xA8vre;Zo\xC3\xA9;ZOE;Lire1;TAVODPR;3;80;\r\n";
const QByteArray kZoePlacer = "6A;Lef\xC3\xA8vre;Zo\xC3\xA9;ZOE;Placer2;TAVODPR;1;20;\r\n";
const QByteArray kNoel = "6B;Gar\xC3\xA7on;No\xC3\xABl;NOEL;Lire1;TAVODPR;2;100;\r\n";

} // namespace

class TestLigneCommande : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(racine_.isValid());
        dossier_ = racine_.filePath("classe");
        zoe_ = Fiche("Lef\x8Avre", "Zo\x82", "6A") + Ligne("Lire1", "TAVODPR", 3, 80) +
               Ligne("Placer2", "TAVODPR", 1, 20);
        Ecrire(dossier_ + "/ZOE.sco", zoe_);
        Ecrire(dossier_ + "/NOEL.sco",
               Fiche("Gar\x87on", "No\x89l", "6B") + Ligne("Lire1", "TAVODPR", 2, 100));
        // The settings of the user running the program, for the runs without
        // --dossier.
        Ecrire(racine_.filePath("config/rodazuve.ini"),
               "[Installation]\r\nScores=" + dossier_.toUtf8() + "/\r\n");
    }

    void sortie_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        const QString csv = "@/r.csv"; // "@" stands for the test's folder
        QTest::newRow("tout le dossier") << QStringList{"--csv", csv, "--dossier", "#"} << 0
                                         << kEnTete + kZoe + kZoePlacer + kNoel << "";
        QTest::newRow("une classe") << QStringList{"--dossier", "#", "--classe", "6B", "--csv", csv}
                                    << 0 << kEnTete + kNoel << "";
        QTest::newRow("un thème") << QStringList{"--csv", csv, "--dossier", "#", "--theme", "Lire1"}
                                  << 0 << kEnTete + kZoe + kNoel << "";
        QTest::newRow("classe et thème")
            << QStringList{"--csv", csv, "--dossier", "#", "--classe", "6A", "--theme", "Placer2"}
            << 0 << kEnTete + kZoePlacer << "";
        QTest::newRow("dossier de rodazuve.ini")
            << QStringList{"--csv", csv, "--classe", "6B"} << 0 << kEnTete + kNoel << "";
        QTest::newRow("dossier illisible")
            << QStringList{"--csv", csv, "--dossier", "@/absent"} << 2 << QByteArray("<absent>")
            << "Le dossier des scores « @/absent » ne peut pas être lu.\n";
        QTest::newRow("csv impossible à écrire")
            << QStringList{"--csv", "@/absent/r.csv", "--dossier", "#"} << 1
            << QByteArray("<absent>") << "Le fichier « @/absent/r.csv » ne peut pas être écrit.\n";
        QTest::newRow("csv sur un fichier de scores")
            << QStringList{"--csv", "#/ZOE.sco", "--dossier", "#"} << 1 << QByteArray("<absent>")
            << "« #/ZOE.sco » est un fichier de scores : il n'est jamais remplacé.\n";
        QTest::newRow("option inconnue")
            << QStringList{"--csv", csv, "--format", "x"} << 1 << QByteArray("<absent>")
            << "Option inconnue : --format\n";
        QTest::newRow("valeur manquante")
            << QStringList{"--dossier", "#", "--csv"} << 1 << QByteArray("<absent>")
            << "Il manque la valeur de --csv.\n";
    }
    void sortie() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        QFile::remove(racine_.filePath("r.csv"));
        for (QString& a : arguments)
            a.replace("@", racine_.path()).replace("#", dossier_);
        message.replace("@", racine_.path()).replace("#", dossier_);
        const QByteArray ini = Lire(racine_.filePath("config/rodazuve.ini"));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", racine_.filePath("config"));
        env.insert("XDG_DATA_HOME", racine_.filePath("data"));
        env.remove("DISPLAY");
        env.insert("QT_QPA_PLATFORM", "none-at-all"); // no window may be needed
        p.setProcessEnvironment(env);
        p.start(RESULTATS_BINAIRE, arguments);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), code);
        if (message.isEmpty())
            QCOMPARE(erreurs, QString());
        else
            QVERIFY2(erreurs.startsWith(message), qPrintable(erreurs));
        QCOMPARE(Lire(racine_.filePath("r.csv")), csv);
        QCOMPARE(Lire(racine_.filePath("config/rodazuve.ini")), ini);
        QCOMPARE(Lire(dossier_ + "/ZOE.sco"), zoe_);
        QVERIFY(!QFile::exists(racine_.filePath("data/rodazuve")));
    }

    void sortieStandard() {
        QProcess p;
        p.start(RESULTATS_BINAIRE, {"--csv", "-", "--dossier", dossier_, "--classe", "6B"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), kEnTete + kNoel);
    }

    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<bool>("aide");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("rien") << QStringList() << ""
                              << "" << false << "";
        QTest::newRow("aide") << QStringList{"--help"} << ""
                              << "" << true << "";
        QTest::newRow("dossier et csv") << QStringList{"--dossier", "/d", "--csv", "x.csv"} << "/d"
                                        << "x.csv" << false << "";
        QTest::newRow("valeur vide") << QStringList{"--dossier", ""} << ""
                                     << "" << false << "Il manque la valeur de --dossier.";
        QTest::newRow("argument seul") << QStringList{"PIERRE"} << ""
                                       << "" << false << "Option inconnue : PIERRE";
    }
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, dossier);
        QFETCH(QString, csv);
        QFETCH(bool, aide);
        QFETCH(QString, erreur);
        const resultats::TOptions o = resultats::LireOptions(arguments);
        QCOMPARE(o.Dossier, dossier);
        QCOMPARE(o.Csv, csv);
        QCOMPARE(o.Aide, aide);
        QCOMPARE(o.Erreur, erreur);
    }

private:
    QTemporaryDir racine_;
    QString dossier_;
    QByteArray zoe_;
};

QTEST_GUILESS_MAIN(TestLigneCommande)
#include "tst_lignecommande.moc"
