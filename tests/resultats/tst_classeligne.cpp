/*
 * Runs the results program as a separate process to enrol pupils from a list and to make code
 * cards, then judges it by its exit code, its two outputs and the files it leaves. init() builds a
 * new folder for each row, holding one enrolled pupil, a list and a settings file. executer_data()
 * gives the arguments and what is expected, and executer() runs them in an environment whose
 * settings, data and runtime folders all lie in that folder. Whatever the row, the enrolled
 * pupil's file and the settings must come out unchanged.
 */
#include "common/eleves.h"
#include "resultats/fichiers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using eleves::Fiche;
using fichiers::Ecrire;
using fichiers::Lire;

// The class's set-up from the command line: the real program, without any
// display, on a folder and a list of the test's own.
class TestClasseLigne : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row, so no row sees the pupils enrolled by an earlier
    // one.
    void init() {
        racine_ = std::make_unique<QTemporaryDir>();
        QVERIFY(racine_->isValid());
        dossier_ = racine_->filePath("scores");
        Ecrire(dossier_ + "/PIERRE.sco", Fiche("DUPONT", "Pierre", "CM2"));
        Ecrire(racine_->filePath("liste.csv"),
               "\xEF\xBB\xBFNom;Pr\xC3\xA9nom;Classe\r\nDUPONT;Pierre;CM2\r\n"
               "Lef\xC3\xA8vre;Zo\xC3\xA9;cm2\r\n;Sans;CM2\r\n");
        // Gives the scores folder to the rows that pass no --dossier.
        Ecrire(racine_->filePath("config/rodazuve.ini"),
               "[Installation]\r\nScores=" + dossier_.toUtf8() + "\r\n");
    }
    // Destroying the QTemporaryDir deletes the folder with all its files.
    void cleanup() { racine_.reset(); }
    void executer_data();
    void executer();

private:
    std::unique_ptr<QTemporaryDir> racine_;
    QString dossier_;
};

void TestClasseLigne::executer_data() {
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the test's folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("sortie");   // lines the output holds
    QTest::addColumn<QStringList>("fichiers"); // the scores folder afterwards
    QTest::addColumn<QString>("erreur");
    const QStringList avant{"PIERRE.sco"};
    const QStringList apres{"PIERRE.sco", "ZOELE.sco"};
    QTest::newRow("import")
        << QStringList{"--importer", "@/liste.csv"} << 0
        << QStringList{"ligne 2 : PIERRE   DUPONT Pierre (CM2) - déjà inscrit",
                       "ligne 3 : ZOELE    Lefèvre Zoé (CM2) - nouveau : classe « cm2 » écrite « "
                       "CM2 »",
                       "ligne 4 : Sans - ignoré : pas de nom",
                       "1 élève(s) à inscrire, 1 déjà inscrit(s), 1 ligne(s) ignorée(s)",
                       "1 élève(s) inscrit(s) dans @/scores"}
        << apres << "";
    QTest::newRow("trial writes nothing")
        << QStringList{"--importer", "@/liste.csv", "--essai"} << 0
        << QStringList{"Essai : rien n'a été écrit."} << avant << "";
    // The class given replaces the list's. DUPONT Pierre of CM2 B is then a new pupil beside the
    // one of CM2, and as PIERRE is taken, he gets PIERRDU.
    QTest::newRow("one class for all")
        << QStringList{"--dossier", "@/scores", "--importer", "@/liste.csv", "--classe", "CM2 B"}
        << 0
        << QStringList{"ligne 2 : PIERRDU  DUPONT Pierre (CM2 B) - nouveau : classe « CM2 » écrite "
                       "« CM2 B » ; un élève de même nom est inscrit en classe « CM2 » sous le "
                       "code PIERRE"}
        << QStringList{"PIERRDU.sco", "PIERRE.sco", "ZOELE.sco"} << "";
    // An unreadable list ends with code 1, an unreadable scores folder with code 2.
    QTest::newRow("list missing") << QStringList{"--importer", "@/absente.csv"} << 1
                                  << QStringList() << avant
                                  << "La liste « @/absente.csv » ne peut pas être lue.";
    QTest::newRow("folder missing")
        << QStringList{"--dossier", "@/rien", "--importer", "@/liste.csv"} << 2 << QStringList()
        << avant << "Le dossier des scores « @/rien » ne peut pas être lu.";
    QTest::newRow("cards") << QStringList{"--cartes", "@/cartes.pdf", "--par-page", "10"} << 0
                           << QStringList() << avant << "";
    QTest::newRow("cards over a score file")
        << QStringList{"--cartes", "@/scores/PIERRE.sco"} << 1 << QStringList() << avant
        << "« @/scores/PIERRE.sco » est un fichier de scores : il n'est jamais remplacé.";
    // A refused command must leave the scores folder as it was, like the trial and the other
    // errors.
    QTest::newRow("bad count of cards")
        << QStringList{"--cartes", "@/c.pdf", "--par-page", "9"} << 1 << QStringList() << avant
        << "--par-page vaut 8 ou 10.";
    QTest::newRow("import and cards together")
        << QStringList{"--cartes", "@/c.pdf", "--importer", "@/liste.csv"} << 1 << QStringList()
        << avant
        << "--csv, --export, --feuille, --importer, --cartes, --difficultes et --historique "
           "ne vont pas ensemble.";
}

void TestClasseLigne::executer() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QStringList, sortie);
    QFETCH(QStringList, fichiers);
    QFETCH(QString, erreur);
    for (QString& a : arguments)
        a.replace("@", racine_->path());
    erreur.replace("@", racine_->path());
    // Kept from before the run, to be compared byte for byte afterwards.
    const QByteArray ini = Lire(racine_->filePath("config/rodazuve.ini"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", racine_->filePath("config"));
    env.insert("XDG_DATA_HOME", racine_->filePath("data"));
    env.remove("DISPLAY");
    // Qt can warn on standard error when the runtime folder is missing or open to other users.
    // Such a line would come before the program's own message and break the startsWith check
    // below.
    QVERIFY(QDir().mkpath(racine_->filePath("run")));
    QFile(racine_->filePath("run"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", racine_->filePath("run"));
    env.insert("QT_QPA_PLATFORM", "none-at-all"); // no window may be needed
    p.setProcessEnvironment(env);
    p.start(RESULTATS_BINAIRE, arguments);
    QVERIFY(p.waitForFinished(30000));
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    QCOMPARE(p.exitCode(), code);
    // A copy of each line, since replace() changes it. The line feed added makes the expected text
    // reach the end of its output line, so nothing may follow it there.
    for (QString ligne : sortie)
        QVERIFY2(texte.contains(ligne.replace("@", racine_->path()) + "\n"), qPrintable(texte));
    if (!erreur.isEmpty())
        QVERIFY2(erreurs.startsWith(erreur), qPrintable(erreurs));
    // Sorted by name, so the lists in executer_data() must be in that order too: PIERRDU.sco
    // before PIERRE.sco.
    QCOMPARE(QDir(dossier_).entryList(QDir::Files, QDir::Name), fichiers);
    QCOMPARE(Lire(dossier_ + "/PIERRE.sco"), Fiche("DUPONT", "Pierre", "CM2"));
    QCOMPARE(Lire(racine_->filePath("config/rodazuve.ini")), ini);
    // The rows that succeed with --cartes must all name @/cartes.pdf, the file looked for here.
    if (arguments.contains("--cartes") && code == 0)
        QVERIFY(Lire(racine_->filePath("cartes.pdf")).startsWith("%PDF"));
}

QTEST_GUILESS_MAIN(TestClasseLigne)
#include "tst_classeligne.moc"
