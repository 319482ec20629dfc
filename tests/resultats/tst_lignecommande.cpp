/*
 * Runs the results program as a child process on score folders built in a temporary directory,
 * then checks its exit code, its messages and what it wrote. initTestCase writes the main folder
 * before any test, and the tests share it, which is why several of them check that a score file
 * kept its bytes. The data tables hold placeholders for paths and dates, replaced or matched by
 * the test function that reads them. The parsing of the options is also tested directly, without a
 * process.
 */
#include "common/eleves.h"
#include "resultats/difficultes.h"
#include "resultats/fichiers.h"
#include "resultats/lignecommande.h"
#include "resultats/nomsexercices.h"
#include "scores/journal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using eleves::Fiche;
using eleves::Ligne;
using fichiers::Ecrire;
using fichiers::Lire;

namespace {

// The byte order mark is a literal of its own because a hexadecimal escape takes all the hex
// digits that follow: the C of "Classe" would otherwise be read as part of \xBF.
const QByteArray kEnTete = "\xEF\xBB\xBF"
                           "Classe;Nom;Pr\xC3\xA9nom;Code;Th\xC3\xA8me;Programme;Essais;Dernier "
                           "score;\xC3\x89tat\r\n";
// Expected lines in UTF-8, ended by CRLF. The last field, under "État", is empty, hence the
// semicolon before the line's end.
const QByteArray kZoe = "6A;Lef\xC3\xA8vre;Zo\xC3\xA9;ZOE;Lire1;TAVODPR;3;80;\r\n";
const QByteArray kZoePlacer = "6A;Lef\xC3\xA8vre;Zo\xC3\xA9;ZOE;Placer2;TAVODPR;1;20;\r\n";
const QByteArray kNoel = "6B;Gar\xC3\xA7on;No\xC3\xABl;NOEL;Lire1;TAVODPR;2;100;\r\n";

} // namespace

class TestLigneCommande : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other tests. Should it fail, they are not run.
    void initTestCase() {
        QVERIFY(racine_.isValid());
        dossier_ = racine_.filePath("classe");
        // The score files hold their accents as single bytes of a DOS code page, \x8A for è and
        // \x82 for é, whereas the CSV is expected in UTF-8: these runs check the conversion too.
        // The bytes are kept in zoe_ to compare the file after the runs.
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

    // Exit codes expected here: 0 when the file is written, 1 for a wrong option or an output that
    // can't be written, 2 for a score folder that can't be read, 3 when no line is left to write.
    // "<absent>" is what reading r.csv back must give when the run left no such file.
    void sortie_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        // "#" likewise stands for the score folder. Paths can't be written here in full, as the
        // temporary directory changes from run to run.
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
        // Without --dossier, the folder has to come from the Scores entry of the ini file written
        // by initTestCase.
        QTest::newRow("dossier de rodazuve.ini")
            << QStringList{"--csv", csv, "--classe", "6B"} << 0 << kEnTete + kNoel << "";
        QTest::newRow("dossier illisible")
            << QStringList{"--csv", csv, "--dossier", "@/absent"} << 2 << QByteArray("<absent>")
            << "Le dossier des scores « @/absent » ne peut pas être lu.\n";
        QTest::newRow("csv impossible à écrire")
            << QStringList{"--csv", "@/absent/r.csv", "--dossier", "#"} << 1
            << QByteArray("<absent>") << "Le fichier « @/absent/r.csv » ne peut pas être écrit.\n";
        // The output names one of the inputs. The run must refuse before opening it for writing,
        // and sortie() compares the bytes of ZOE.sco afterwards.
        QTest::newRow("csv sur un fichier de scores")
            << QStringList{"--csv", "#/ZOE.sco", "--dossier", "#"} << 1 << QByteArray("<absent>")
            << "« #/ZOE.sco » est un fichier de scores : il n'est jamais remplacé.\n";
        // Filters ignore case: "6b" selects the lines of class 6B, and the CSV keeps the class as
        // the score file has it.
        QTest::newRow("classe en minuscules")
            << QStringList{"--dossier", "#", "--classe", "6b", "--csv", csv} << 0 << kEnTete + kNoel
            << "";
        QTest::newRow("thème en minuscules")
            << QStringList{"--csv", csv, "--dossier", "#", "--theme", "placer2"} << 0
            << kEnTete + kZoePlacer << "";
        QTest::newRow("classe absente")
            << QStringList{"--csv", csv, "--dossier", "#", "--classe", "5C"} << 3
            << QByteArray("<absent>")
            << "Aucune ligne ne correspond aux filtres (classe 5C) : rien n'est écrit.\n";
        // Class and theme both exist, but no pupil of 6B did Placer2, so the combination is empty.
        // The message repeats the filters as typed, "6b" and not "6B".
        QTest::newRow("thème absent de la classe")
            << QStringList{"--csv", "-", "--dossier", "#", "--classe", "6b", "--theme", "Placer2"}
            << 3 << QByteArray("<absent>")
            << "Aucune ligne ne correspond aux filtres (classe 6b, thème Placer2) : rien n'est "
               "écrit.\n";
        // The config folder can be read but holds just the ini file: an empty folder gives 3,
        // where an unreadable one gives 2.
        QTest::newRow("dossier vide")
            << QStringList{"--csv", csv, "--dossier", "@/config"} << 3 << QByteArray("<absent>")
            << "Le dossier des scores « @/config » ne contient aucun élève : rien n'est écrit.\n";
        QTest::newRow("export d'extension inconnue")
            << QStringList{"--export", "@/r.txt", "--dossier", "#"} << 1 << QByteArray("<absent>")
            << "--export : « @/r.txt » ne finit ni par .csv, ni par .ods, ni par .xlsx, ni par "
               ".pdf.\n";
        // With a .csv name, --export must write the same bytes as --csv.
        QTest::newRow("export en csv")
            << QStringList{"--export", csv, "--dossier", "#", "--classe", "6B"} << 0
            << kEnTete + kNoel << "";
        QTest::newRow("option inconnue")
            << QStringList{"--csv", csv, "--format", "x"} << 1 << QByteArray("<absent>")
            << "Option inconnue : --format\n";
        // --csv comes last, with nothing after it to take as its value.
        QTest::newRow("valeur manquante")
            << QStringList{"--dossier", "#", "--csv"} << 1 << QByteArray("<absent>")
            << "Il manque la valeur de --csv.\n";
    }
    void sortie() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        // A file left by the previous row would hide a run that wrote nothing, and would fail the
        // rows expecting "<absent>".
        QFile::remove(racine_.filePath("r.csv"));
        for (QString& a : arguments)
            a.replace("@", racine_.path()).replace("#", dossier_);
        // Messages quote the paths, so they need the same replacements as the arguments:
        // "@/absent" becomes the absent folder under the temporary directory in both.
        message.replace("@", racine_.path()).replace("#", dossier_);
        // Read before the run and compared after it: an export must leave the user's settings as
        // they were.
        const QByteArray ini = Lire(racine_.filePath("config/rodazuve.ini"));

        QProcess p;
        QProcessEnvironment env = SansEcran();
        // Settings and data are looked for under the temporary directory, so the run neither
        // depends on the account running the tests nor writes to it. The last check relies on this
        // to see whether a data folder was created.
        env.insert("XDG_CONFIG_HOME", racine_.filePath("config"));
        env.insert("XDG_DATA_HOME", racine_.filePath("data"));
        env.insert("QT_QPA_PLATFORM", "none-at-all"); // no window may be needed
        p.setProcessEnvironment(env);
        p.start(RESULTATS_BINAIRE, arguments);
        QVERIFY(p.waitForFinished(30000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), code);
        // A successful run must leave the error output empty, library warnings included. For a
        // failure just the beginning is compared, so more text may follow the message.
        if (message.isEmpty())
            QCOMPARE(erreurs, QString());
        else
            QVERIFY2(erreurs.startsWith(message), qPrintable(erreurs));
        QCOMPARE(Lire(racine_.filePath("r.csv")), csv);
        QCOMPARE(Lire(racine_.filePath("config/rodazuve.ini")), ini);
        QCOMPARE(Lire(dossier_ + "/ZOE.sco"), zoe_);
        QVERIFY(!QFile::exists(racine_.filePath("data/rodazuve")));
    }

    // The other formats, by the file's extension; their content is the
    // spreadsheet and PDF tests' business.
    void exports_data() {
        // The first bytes are enough to tell the formats apart: .ods and .xlsx files are ZIP
        // archives, which begin with PK\x03\x04, and a PDF begins with %PDF-.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QByteArray>("debut");
        QTest::newRow("ods") << QStringList{"--export", "@/r.ods"} << "r.ods"
                             << QByteArray("PK\x03\x04");
        // The extension is recognised whatever its case, and the file keeps the name as typed.
        QTest::newRow("xlsx en capitales")
            << QStringList{"--export", "@/R.XLSX"} << "R.XLSX" << QByteArray("PK\x03\x04");
        QTest::newRow("pdf") << QStringList{"--export", "@/r.pdf"} << "r.pdf"
                             << QByteArray("%PDF-");
        QTest::newRow("feuille de classe") << QStringList{"--feuille", "@/f.pdf", "--classe", "6a"}
                                           << "f.pdf" << QByteArray("%PDF-");
    }
    void exports() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fichier);
        QFETCH(QByteArray, debut);
        for (QString& a : arguments)
            a.replace("@", racine_.path());
        // Added here because all the rows read the same folder; the options may come in any order.
        arguments << "--dossier" << dossier_;
        QProcess p;
        p.setProcessEnvironment(SansEcran());
        p.start(RESULTATS_BINAIRE, arguments);
        QVERIFY(p.waitForFinished(60000));
        // Checked before the exit code, so that a failing run shows its message in the test's
        // report.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(Lire(racine_.filePath(fichier)).startsWith(debut));
        QCOMPARE(Lire(dossier_ + "/ZOE.sco"), zoe_);
    }

    // The .xlsx writer is a module the program opens where it looks for
    // it: beside itself, or in its private folder of the installed tree; a
    // program without a whole one writes no file and says so, and one cut
    // short beside it leaves the installed one to be found.
    void moduleXlsx_data() {
        // Paths are relative to a tree made for the row. An empty "module" or "abime" means that
        // no such file is put there.
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("module");
        // A module cut short (an upgrade stopped midway) where the program
        // looks first.
        QTest::addColumn<QString>("abime");
        QTest::addColumn<bool>("ecrit");
        const QString beside = "p/bin/rodazuve-resultats-xlsx.so";
        // The macro is a string literal joined to its neighbours, and gives the module folder
        // relative to the program's own folder.
        const QString installe = "p/bin/" TAVO_MODULES_RELATIF "/rodazuve-resultats-xlsx.so";
        QTest::newRow("à côté du programme") << "p/bin/rodazuve-resultats" << beside << "" << true;
        QTest::newRow("dans le dossier installé")
            << "p/bin/rodazuve-resultats" << installe << "" << true;
        QTest::newRow("absent") << "p/bin/rodazuve-resultats"
                                << ""
                                << "" << false;
        // A whole module outside the two places searched must not be found.
        QTest::newRow("ailleurs") << "p/bin/rodazuve-resultats"
                                  << "p/share/rodazuve-resultats-xlsx.so"
                                  << "" << false;
        QTest::newRow("tronqué à côté") << "p/bin/rodazuve-resultats"
                                        << "" << beside << false;
        // The module beside the program is tried first and fails to load; the search has to go on
        // to the installed one instead of stopping there.
        QTest::newRow("tronqué à côté, entier dans le dossier installé")
            << "p/bin/rodazuve-resultats" << installe << beside << true;
    }
    void moduleXlsx() {
        QFETCH(QString, programme);
        QFETCH(QString, module);
        QFETCH(QString, abime);
        QFETCH(bool, ecrit);
        QTemporaryDir arbre;
        QVERIFY(arbre.isValid());
        const QString exe = arbre.filePath(programme);
        QVERIFY(QDir().mkpath(QFileInfo(exe).path()));
        // The program is copied because it looks for the module from its own place: run from where
        // it was built, it could find one there and the rows without a module would prove nothing.
        QVERIFY(QFile::copy(RESULTATS_BINAIRE, exe));
        if (!module.isEmpty()) {
            // cleanPath resolves any ".." brought by the relative module folder, so that mkpath
            // and copy work on a plain path.
            const QString so = QDir::cleanPath(arbre.filePath(module));
            QVERIFY(QDir().mkpath(QFileInfo(so).path()));
            QVERIFY(QFile::copy(RESULTATS_MODULE_XLSX, so));
        }
        if (!abime.isEmpty()) {
            QByteArray octets = Lire(RESULTATS_MODULE_XLSX);
            QVERIFY(!octets.isEmpty());
            // Its headers whole, its code cut off (the code is mapped from
            // the pages after the headers').
            octets.truncate(4096);
            const QString so = QDir::cleanPath(arbre.filePath(abime));
            QVERIFY(QDir().mkpath(QFileInfo(so).path()));
            // Local to this block, so the file is flushed and closed before the program starts and
            // tries to load it.
            QFile f(so);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
        }
        const QString xlsx = arbre.filePath("r.xlsx");
        QProcess p;
        p.setProcessEnvironment(SansEcran());
        p.start(exe, {"--export", xlsx, "--dossier", dossier_});
        QVERIFY(p.waitForFinished(60000));
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), ecrit ? 0 : 1);
        // One comparison for both outcomes: the file must begin as a ZIP archive when the module
        // is usable, and must not when it isn't.
        QCOMPARE(Lire(xlsx).startsWith("PK\x03\x04"), ecrit);
        if (ecrit) {
            QCOMPARE(erreurs, QString());
        } else {
            // The message has to name the missing module as well as the export that failed, or the
            // user couldn't tell what to reinstall.
            QVERIFY2(erreurs.contains("rodazuve-resultats-xlsx.so"), qPrintable(erreurs));
            QVERIFY2(
                erreurs.contains(QString("Le fichier « %1 » ne peut pas être écrit.").arg(xlsx)),
                qPrintable(erreurs));
            // Nothing left beside the export either.
            QCOMPARE(QDir(arbre.path()).entryList({".resultats-*"}, QDir::Files | QDir::Hidden),
                     QStringList());
        }
    }

    // "-" as the file name sends the CSV to the standard output, with the same byte order mark and
    // CRLF line ends as in a file.
    void sortieStandard() {
        QProcess p;
        p.start(RESULTATS_BINAIRE, {"--csv", "-", "--dossier", dossier_, "--classe", "6B"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), kEnTete + kNoel);
    }

    // The runs over the journals, on a class of their own: ANNE is stuck
    // on Lire1 and never did Placer2, which ZOE did.
    void journaux_data() {
        // "%" in the arguments and the message stands for the folder of the journals. In the
        // expected lines, "%d" is a date and time, "%r" the heading of the answers, "%a1" and
        // "%a2" the two answers.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lignes"); // of the standard output, in order
        QTest::addColumn<QString>("message");
        const QString anne = "ANNE;Martin;Anne;6A;";
        const QString titres = "\xEF\xBB\xBF"
                               "Code;Nom;Prénom;Classe;Exercice;Raison";
        // Names are asked of the program's own function, so the expected lines follow its wording.
        const QString lire = resultats::NomExercice("Lire1", "TAVODPR");
        const QString placer = resultats::NomExercice("Placer2", "TAVODPR");
        // Anne's score file gives 3 tries and a last score of 30 on Lire1, hence the first reason.
        // The final empty string is what splitting leaves after the last CRLF.
        QTest::newRow("difficultés")
            << QStringList{"--difficultes", "--dossier", "%"} << 0
            << QStringList{titres, anne + lire + ";dernier score de 30 après 3 essais",
                           anne + placer + ";exercice de la classe jamais fait", ""}
            << "";
        QTest::newRow("difficultés d'un thème")
            << QStringList{"--dossier", "%", "--theme", "Placer2", "--difficultes"} << 0
            << QStringList{titres, anne + placer + ";exercice de la classe jamais fait", ""} << "";
        // No pupil of this folder is in 6B. Having no difficulty to list is a valid answer: the
        // heading is written and the code is 0, unlike the CSV export, which gives 3 when its
        // filters match nothing.
        QTest::newRow("difficultés d'une autre classe")
            << QStringList{"--difficultes", "--dossier", "%", "--classe", "6B"} << 0
            << QStringList{titres, ""} << "";
        // The two answers make one series: 2 questions, 1 right, and a mean error of 10, from (0 +
        // 20) / 2.
        QTest::newRow("historique, code en minuscules")
            << QStringList{"--historique", "anne", "--dossier", "%"} << 0
            << QStringList{"\xEF\xBB\xBF"
                           "Code;Nom;Prénom;Classe",
                           "ANNE;Martin;Anne;6A",
                           "",
                           "Série;Date;Exercice;Questions;Justes;Score;Erreur moyenne (%)",
                           "1;%d;" + lire + ";2;1;10;10",
                           "",
                           "%r",
                           "%a1",
                           "%a2",
                           ""}
            << "";
        // The filter removes the series and the answers, but both headings stay.
        QTest::newRow("historique d'un thème sans réponse")
            << QStringList{"--historique", "ANNE", "--dossier", "%", "--theme", "Placer2"} << 0
            << QStringList{"\xEF\xBB\xBF"
                           "Code;Nom;Prénom;Classe",
                           "ANNE;Martin;Anne;6A",
                           "",
                           "Série;Date;Exercice;Questions;Justes;Score;Erreur moyenne (%)",
                           "",
                           "%r",
                           ""}
            << "";
        QTest::newRow("historique d'un code inconnu")
            << QStringList{"--historique", "PERSONNE", "--dossier", "%"} << 1 << QStringList{""}
            << "Aucun élève de code « PERSONNE » dans le dossier des scores.\n";
        // Anne exists, but in 6A: outside the chosen class she is reported just like an unknown
        // code. The single empty string is what splitting an empty output gives.
        QTest::newRow("historique hors de la classe choisie")
            << QStringList{"--historique", "ANNE", "--dossier", "%", "--classe", "6B"} << 1
            << QStringList{""} << "Aucun élève de code « ANNE » dans le dossier des scores.\n";
        QTest::newRow("deux sorties à la fois")
            << QStringList{"--difficultes", "--historique", "ANNE"} << 1 << QStringList{""}
            << "--csv, --export, --feuille, --importer, --cartes, --difficultes et --historique "
               "ne vont pas ensemble.\n";
        QTest::newRow("difficultés d'un dossier illisible")
            << QStringList{"--difficultes", "--dossier", "%/absent"} << 2 << QStringList{""}
            << "Le dossier des scores « %/absent » ne peut pas être lu.\n";
    }
    void journaux() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QStringList, lignes);
        QFETCH(QString, message);
        // Kept apart from dossier_, whose pupils and lines are counted exactly by the CSV tests.
        const QString classe = racine_.filePath("journaux");
        // Written by the first row to run and reused by the next ones. Each EcrireJournal call
        // adds an answer to the journal, so writing again for each row would give more than the
        // two expected.
        if (!QFile::exists(classe + "/ANNE.sco")) {
            Ecrire(classe + "/ANNE.sco",
                   Fiche("Martin", "Anne", "6A") + Ligne("Lire1", "TAVODPR", 3, 30));
            Ecrire(classe + "/ZOE.sco", Fiche("Lef\x8Avre", "Zo\x82", "6A") +
                                            Ligne("Lire1", "TAVODPR", 1, 80) +
                                            Ligne("Placer2", "TAVODPR", 1, 90));
            // Both answers are to a question asking for 3. The first gives 3 and is right; the
            // second gives 5, which is 2 graduations away and counts as an error of 20 percent.
            for (int q = 1; q <= 2; ++q) {
                scores::LigneJournal l;
                l.date = QDateTime::currentDateTime();
                l.programme = "TAVODPR";
                l.theme = "Lire1";
                l.mode = "lire";
                l.cas = 1;
                l.question = q;
                l.demande = "3";
                l.reponse = q == 1 ? "3" : "5";
                l.valeur = l.reponse.toDouble();
                l.juste = q == 1;
                l.ecart = q == 1 ? 0 : 2;
                l.pae = q == 1 ? 0 : 20;
                l.dureeMs = 1500;
                l.saisie = "clavier";
                l.erreur = q == 1 ? "" : "autre";
                QVERIFY(scores::EcrireJournal(classe + "/ANNE.jrn", l));
            }
        }
        for (QString& a : arguments)
            a.replace("%", classe);
        message.replace("%", classe);
        const QString date = QDateTime::currentDateTime().toString("dd/MM/yyyy");
        const QString reponses = "Code;Nom;Prénom;Classe;Date;Programme;Thème;Mode;Cas;Question;"
                                 "Demandé;Réponse;Valeur;Juste;Écart (graduations);Erreur (% de "
                                 "la droite);Durée (ms);Saisie;Erreur";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", racine_.filePath("config"));
        env.remove("DISPLAY");
        env.insert("QT_QPA_PLATFORM", "none-at-all");
        env.insert("LC_ALL", "fr_FR.UTF-8");
        p.setProcessEnvironment(env);
        p.start(RESULTATS_BINAIRE, arguments);
        QVERIFY(p.waitForFinished(30000));
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(message.isEmpty() ? erreurs.isEmpty() : erreurs.startsWith(message),
                 qPrintable(erreurs));
        QCOMPARE(p.exitCode(), code);
        QStringList obtenu = QString::fromUtf8(p.readAllStandardOutput()).split("\r\n");
        // Compared before the loop, since a failed QCOMPARE leaves the function: obtenu[k] is then
        // within range for each expected line.
        QCOMPARE(obtenu.size(), lignes.size());
        for (int k = 0; k < lignes.size(); ++k) {
            QString attendu = lignes[k];
            if (attendu == "%r") {
                QCOMPARE(obtenu[k], reponses);
            } else if (attendu.startsWith("%a")) {
                // Each answer: the pupil, its date to the second, then its fields.
                QVERIFY2(obtenu[k].startsWith(anneAttendue()), qPrintable(obtenu[k]));
                // The start and the end are checked apart because the time of the answer, which
                // lies between them, isn't known to the test. An answer without an error ends in a
                // semicolon, its last field being empty.
                QVERIFY2(obtenu[k].endsWith(
                             attendu == "%a1"
                                 ? ";TAVODPR;Lire1;lire;1;1;3;3;3;oui;0;0;1500;clavier;"
                                 : ";TAVODPR;Lire1;lire;1;2;3;5;5;non;2;20;1500;clavier;autre"),
                         qPrintable(obtenu[k]));
            } else {
                // A series' date to the minute.
                const QStringList parties = attendu.split("%d");
                // A line with "%d" splits in two, and the parts are joined again around the day's
                // date and a pattern for the time. A line without it stays in one part and must
                // match as it is.
                QStringList echappees;
                // Exercise names may hold characters with a meaning in a pattern, such as
                // parentheses, so the fixed parts are escaped.
                for (const QString& partie : parties)
                    echappees << QRegularExpression::escape(partie);
                const QRegularExpression forme(
                    "^" + echappees.join(QRegularExpression::escape(date) + " \\d\\d:\\d\\d") +
                    "$");
                QVERIFY2(forme.match(obtenu[k]).hasMatch(), qPrintable(obtenu[k]));
            }
        }
    }

    // "dossier", "csv" and "aide" are the values left in the options after parsing, and "erreur"
    // is the message, empty when the arguments are accepted.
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
        // An empty value counts as a missing one, so that an unset variable in a script isn't
        // taken for a folder.
        QTest::newRow("valeur vide") << QStringList{"--dossier", ""} << ""
                                     << "" << false << "Il manque la valeur de --dossier.";
        // An argument without dashes is refused as an unknown option instead of being taken for a
        // file or a pupil.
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
    // The fields that begin each of Anne's answers, before the date.
    static QString anneAttendue() { return "ANNE;Martin;Anne;6A;"; }

    // A run without any display, as from cron; the PDFs need a graphical
    // application all the same, which wants its runtime folder as a
    // session gives it.
    QProcessEnvironment SansEcran() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        const QString run = racine_.filePath("run");
        QDir().mkpath(run);
        // Qt warns on the error output when the runtime folder is open to other users, and the
        // export tests require that output to be empty: the owner alone gets access.
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", run);
        return env;
    }

    // Deletes the whole tree when the test object is destroyed; the score folders, the settings
    // and the exported files are under it.
    QTemporaryDir racine_;
    QString dossier_;
    // Bytes of ZOE.sco as first written, the reference for the checks that a run left it alone.
    QByteArray zoe_;
};

// Without a graphical application the tests themselves run on a machine with no display; the
// program they start is a process of its own.
QTEST_GUILESS_MAIN(TestLigneCommande)
#include "tst_lignecommande.moc"
