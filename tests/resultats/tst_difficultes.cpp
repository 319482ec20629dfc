/*
 * Checks how pupils in difficulty are found and explained: a low last score, an exercise of the
 * class never done, a long time without an answer, an error well above the class's. Short texts
 * such as "Lire1 3 80" are turned into pupils, scores and answers in memory, loaded into the
 * results model and passed to Difficultes with thresholds and a given present time. The reasons
 * returned are compared as text, order included. Other tests cover the thresholds read from the
 * settings file, the date taken from a score file on disk, and the CSV export. init() removes the
 * settings file, so each row starts from the defaults.
 */
#include "common/eleves.h"
#include "resultats/difficultes.h"
#include "resultats/journaux.h"
#include "resultats/lecture.h"
#include "resultats/modele.h"
#include "resultats/nomsexercices.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace resultats;

namespace {

// A fixed present, so that the dates in the expected texts can be written out: 14 days earlier is
// 11/12/2026. This instant is 11:00 UTC, which falls on the same date in time zones from UTC-11 to
// UTC+12.
const QDateTime kMaintenant = QDateTime::fromString("2026-12-25T12:00:00+01:00", Qt::ISODate);

// "Lire1 3 80": theme, attempts, last score (programme TAVODPR).
QList<TScoreLu> Scores(const QStringList& lignes) {
    QList<TScoreLu> scores;
    for (const QString& l : lignes) {
        // The three parts must be there, with one space between them; a shorter text would be read
        // past its end.
        const QStringList p = l.split(' ');
        scores.append(TScoreLu{p[0], "TAVODPR", p[1].toInt(), p[2].toInt()});
    }
    return scores;
}

// "10 x Lire1 cas 1 pae 2 J-1": so many answers of that exercise and case,
// each that far from the line (0 is right), that many days ago.
TBilanJournal Journal(const QStringList& series) {
    TBilanJournal j;
    for (const QString& s : series) {
        // Split on spaces, "10 x Lire1 cas 1 pae 2 J-1" gives the count at 0, the theme at 2, the
        // case at 4, the distance at 6 and the days at 7, where mid(2) skips "J-".
        const QStringList p = s.split(' ');
        TReponse r;
        r.Programme = "TAVODPR";
        r.Theme = p[2];
        r.Lire = r.Theme.startsWith("Lire");
        r.Cas = p[4].toInt();
        r.AvecValeur = true;
        r.Pae = p[6].toDouble();
        r.Juste = r.Pae == 0;
        // A right answer has no kind of error, shown by -1.
        r.Erreur = r.Juste ? -1 : ErreurAutre;
        r.Date = kMaintenant.addDays(-p[7].mid(2).toInt());
        // The same answer is added as many times as asked, so the mean distance of a series is its
        // own pae and its weight in the class's mean is its count.
        for (int n = p[0].toInt(); n > 0; --n)
            j.Ajouter(r);
    }
    // An empty list leaves the file name empty as well: this is how the rows without a journal are
    // made.
    if (!series.isEmpty())
        j.Fichier = "X.jrn";
    return j;
}

// Builds a pupil without touching the disk. ModifieMs is left as TEleveLu sets it, which stands
// for a time not known; motifs() fills it in when a row asks for it.
TEleveLu Eleve(const QString& code, const QString& classe, const QStringList& scores,
               const QStringList& reponses) {
    TEleveLu e;
    e.Fichier = code + ".sco";
    e.Code = code;
    e.Nom = "Nom" + code;
    e.Prenom = "Prenom";
    e.Classe = classe;
    e.Scores = Scores(scores);
    e.Journal = Journal(reponses);
    return e;
}

// Gives one "CODE theme: reason" line for each difficulty. d.Eleve is an index into the model's
// own folder, so the list must come from that same model. A reason tied to no exercise shows "-".
QStringList Textes(const TModeleResultats& modele, const std::vector<TDifficulte>& liste) {
    QStringList out;
    for (const TDifficulte& d : liste)
        out << modele.Dossier().Eleves[d.Eleve].Code + " " +
                   (d.Theme.isEmpty() ? QString("-") : d.Theme) + ": " + d.Raison;
    return out;
}

void EcrireReglages(const QByteArray& contenu) {
    QDir().mkpath(platform::ConfigHome());
    QFile f(platform::SettingsFilePath(QStringLiteral("rodazuve.ini")));
    // A failed QVERIFY leaves this helper only: the test is marked as failed but its caller goes
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

} // namespace

class TestDifficultes : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row too, so thresholds written for one row never reach the next.
    void init() { QFile::remove(platform::SettingsFilePath(QStringLiteral("rodazuve.ini"))); }

    // The pupil ELEVE in class 6A beside PAIR, who did Lire1 and Placer2
    // and answered well in read mode, case 1; OTHER in 6B did Lire5.
    void motifs_data() {
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QString>("theme"); // the theme filter
        QTest::addColumn<QByteArray>("reglages");
        QTest::addColumn<QStringList>("attendu");
        // Days since ELEVE's score file was last written; -1: not known.
        QTest::addColumn<int>("sauve");
        const QStringList deux{"Lire1 3 80", "Placer2 1 90"};
        const QStringList recent{"10 x Lire1 cas 1 pae 2 J-1"};
        // OTHER's Lire5 is not asked of ELEVE: another class.
        QTest::newRow("nothing to see")
            << deux << recent << "" << QByteArray() << QStringList() << -1;
        // Both limits count: the score is under 50 and the attempts have reached 2. The next two
        // rows each miss one of them.
        QTest::newRow("score under 50 after 2 attempts")
            << QStringList{"Lire1 2 40", "Placer2 1 90"} << recent << "" << QByteArray()
            << QStringList{"ELEVE Lire1: dernier score de 40 après 2 essais"} << -1;
        QTest::newRow("a low score after one attempt only")
            << QStringList{"Lire1 1 40", "Placer2 1 90"} << recent << "" << QByteArray()
            << QStringList() << -1;
        QTest::newRow("a score of 50 is not under 50")
            << QStringList{"Lire1 5 50", "Placer2 1 90"} << recent << "" << QByteArray()
            << QStringList() << -1;
        // 55 would pass with the default of 50. With a limit of 60 from 3 attempts on, it is
        // reported.
        QTest::newRow("the teacher's own threshold")
            << QStringList{"Lire1 3 55", "Placer2 1 90"} << recent << ""
            << QByteArray("[TAVODPR]\nDifficulteScore=60\nDifficulteEssais=3\n")
            << QStringList{"ELEVE Lire1: dernier score de 55 après 3 essais"} << -1;
        // Placer2 is expected of ELEVE because PAIR, of the same class, has a score for it.
        QTest::newRow("an exercise of the class never done")
            << QStringList{"Lire1 3 80"} << recent << "" << QByteArray()
            << QStringList{"ELEVE Placer2: exercice de la classe jamais fait"} << -1;
        // With neither an answer nor a file time there is no date to count from, so no reason
        // about idle days is given.
        QTest::newRow("nothing done at all")
            << QStringList() << QStringList() << "" << QByteArray()
            << QStringList{"ELEVE Lire1: exercice de la classe jamais fait",
                           "ELEVE Placer2: exercice de la classe jamais fait"}
            << -1;
        // The limit itself counts: 14 days are reported, and 13 in the next row are not.
        QTest::newRow("no answer for 14 days")
            << deux << QStringList{"10 x Lire1 cas 1 pae 2 J-14"} << "" << QByteArray()
            << QStringList{"ELEVE -: aucune réponse depuis 14 jours (la dernière le 11/12/2026)"}
            << -1;
        QTest::newRow("13 days is not yet 14") << deux << QStringList{"10 x Lire1 cas 1 pae 2 J-13"}
                                               << "" << QByteArray() << QStringList() << -1;
        // The series of 30 days ago is added first and the recent one after it; the latest date
        // decides, so 2 days have passed.
        QTest::newRow("the latest answer counts")
            << deux << QStringList{"10 x Lire1 cas 1 pae 2 J-30", "1 x Lire1 cas 1 pae 2 J-2"} << ""
            << QByteArray() << QStringList() << -1;
        QTest::newRow("days set by the teacher")
            << deux << QStringList{"10 x Lire1 cas 1 pae 2 J-7"} << ""
            << QByteArray("[TAVODPR]\nDifficulteJours=7\n")
            << QStringList{"ELEVE -: aucune réponse depuis 7 jours (la dernière le 18/12/2026)"}
            << -1;
        // The class's mean is over both pupils' answers: (10 × 6 + 10 × 2) / 20 = 4.
        QTest::newRow("an error 1.5 times the class's")
            << deux << QStringList{"10 x Lire1 cas 1 pae 6 J-1"} << "" << QByteArray()
            << QStringList{"ELEVE Lire1: erreur moyenne de 6 % de la droite au cas 1 en "
                           "lecture, la classe 4 % (sur 10 réponses)"}
            << -1;
        // Only the count of answers holds this one back. The class's mean is (9 × 6 + 10 × 2) /
        // 19, about 3.9, and 6 is more than 1.5 times that, but 9 answers are fewer than the 10
        // needed.
        QTest::newRow("too few answers to say") << deux << QStringList{"9 x Lire1 cas 1 pae 6 J-1"}
                                                << "" << QByteArray() << QStringList() << -1;
        // The class's mean is (10 × 4 + 10 × 2) / 20 = 3, and 4 stays under 1.5 × 3 = 4.5.
        QTest::newRow("a little above the class is not well above")
            << deux << QStringList{"10 x Lire1 cas 1 pae 4 J-1"} << "" << QByteArray()
            << QStringList() << -1;
        // The same answers as in the row before, with a ratio of 1.3: 4 is now above 1.3 × 3 =
        // 3.9. The comma must be read as a decimal mark, for a ratio left at 1.5 would report
        // nothing.
        QTest::newRow("the teacher's own ratio, with a comma")
            << deux << QStringList{"10 x Lire1 cas 1 pae 4 J-1"} << ""
            << QByteArray("[TAVODPR]\nDifficultePAE=1,3\n")
            << QStringList{"ELEVE Lire1: erreur moyenne de 4 % de la droite au cas 1 en "
                           "lecture, la classe 3 % (sur 10 réponses)"}
            << -1;
        // ELEVE alone answered Placer2 case 2, so the class's mean is the pupil's own 9 and the
        // ratio is 1. Lire1 has a single answer, too few to count.
        QTest::newRow("a case nobody else played: the class is the pupil")
            << deux << QStringList{"1 x Lire1 cas 1 pae 2 J-1", "10 x Placer2 cas 2 pae 9 J-1"}
            << "" << QByteArray() << QStringList() << -1;
        // Without the filter, the score of 40 after 2 attempts in Lire1 would be reported as well.
        QTest::newRow("the theme filter keeps its exercise only")
            << QStringList{"Lire1 2 40"} << recent << "Placer2" << QByteArray()
            << QStringList{"ELEVE Placer2: exercice de la classe jamais fait"} << -1;
        // Fixes the order of the reasons: low score, exercise never done, idle days, error above
        // the class. For the last, the class's mean is (10 × 8 + 10 × 2) / 20 = 5, and 8 is 1.6
        // times that.
        QTest::newRow("every reason, in order")
            << QStringList{"Lire1 4 10"} << QStringList{"10 x Lire1 cas 1 pae 8 J-20"} << ""
            << QByteArray()
            << QStringList{"ELEVE Lire1: dernier score de 10 après 4 essais",
                           "ELEVE Placer2: exercice de la classe jamais fait",
                           "ELEVE -: aucune réponse depuis 20 jours (la dernière le 05/12/2026)",
                           "ELEVE Lire1: erreur moyenne de 8 % de la droite au cas 1 en "
                           "lecture, la classe 5 % (sur 10 réponses)"}
            << -1;
        // Without a journal, the score file's time of change: its lines hold
        // no date.
        QTest::newRow("no journal, the last score saved 20 days ago")
            << deux << QStringList() << "" << QByteArray()
            << QStringList{"ELEVE -: aucune réponse depuis 20 jours (le dernier score "
                           "enregistré le 05/12/2026)"}
            << 20;
        QTest::newRow("no journal, the last score saved 13 days ago")
            << deux << QStringList() << "" << QByteArray() << QStringList() << 13;
        QTest::newRow("no journal, days set by the teacher")
            << deux << QStringList() << "" << QByteArray("[TAVODPR]\nDifficulteJours=7\n")
            << QStringList{"ELEVE -: aucune réponse depuis 7 jours (le dernier score "
                           "enregistré le 18/12/2026)"}
            << 7;
        // The file is 30 days old but holds no score, so its time tells of no work done and gives
        // no idle days.
        QTest::newRow("no journal and no score: never done, not idle")
            << QStringList() << QStringList() << "" << QByteArray()
            << QStringList{"ELEVE Lire1: exercice de la classe jamais fait",
                           "ELEVE Placer2: exercice de la classe jamais fait"}
            << 30;
        // The file's time is 30 days back, but the journal has answers of the day before, and
        // these decide.
        QTest::newRow("the journal's answers tell, not the file's time")
            << deux << recent << "" << QByteArray() << QStringList() << 30;
    }

    void motifs() {
        QFETCH(QStringList, scores);
        QFETCH(QStringList, reponses);
        QFETCH(QString, theme);
        QFETCH(QByteArray, reglages);
        QFETCH(QStringList, attendu);
        QFETCH(int, sauve);
        if (!reglages.isEmpty())
            EcrireReglages(reglages);
        TDossierLu dossier;
        dossier.Lisible = true;
        TEleveLu eleve = Eleve("ELEVE", "6A", scores, reponses);
        // Days are turned into the milliseconds that reading a folder would give. -1 leaves the
        // time unknown.
        if (sauve >= 0)
            eleve.ModifieMs = kMaintenant.addDays(-sauve).toMSecsSinceEpoch();
        dossier.Eleves = {
            eleve,
            Eleve("PAIR", "6A", {"Lire1 3 80", "Placer2 1 90"}, {"10 x Lire1 cas 1 pae 2 J-1"}),
            Eleve("OTHER", "6B", {"Lire5 3 80"}, {"10 x Lire5 cas 5 pae 1 J-1"})};
        TModeleResultats modele;
        modele.Charger(dossier);
        TFiltres filtres;
        filtres.Theme = theme;
        // Only ELEVE's reasons are kept, yet PAIR must still count in the class's exercises and
        // means; the expected texts, such as a class mean of 4 %, hold only if the search does not
        // narrow the class.
        filtres.Recherche = "ELEVE";
        const QStringList obtenu =
            Textes(modele, Difficultes(modele, filtres, SeuilsReglages(), kMaintenant));
        QCOMPARE(obtenu, attendu);
    }

    // The time a folder's reading gives is the score file's own time of
    // change, as the last saved series left it.
    void dateDuFichierDeScores() {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        // The real clock is used here, since PAIR's file gets its time from the system when it is
        // written.
        const QDateTime maintenant = QDateTime::currentDateTime();
        const QDateTime sauve = maintenant.addDays(-20);
        for (const char* code : {"ELEVE", "PAIR"}) {
            QFile f(dossier.filePath(QString(code) + ".sco"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(eleves::Fiche("Nom", code, "6A") + eleves::Ligne("Lire1", "TAVODPR", 1, 80));
            // Closed first so that the content is on its way to the disk before the time is set; a
            // write coming later would bring the time back to now.
            f.close();
            if (QByteArray(code) == "ELEVE") {
                // setFileTime needs an open file. ReadWrite keeps the content, where WriteOnly
                // alone would empty it.
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(sauve, QFileDevice::FileModificationTime));
            }
        }
        const TDossierLu lu = LireDossier(dossier.path());
        QCOMPARE(lu.Eleves.size(), 2);
        QCOMPARE(lu.Eleves[0].Code, QString("ELEVE"));
        // Compared to the millisecond, so the file system must keep times at least that finely.
        QCOMPARE(lu.Eleves[0].ModifieMs, sauve.toMSecsSinceEpoch());
        TModeleResultats modele;
        modele.Charger(lu);
        // PAIR gives no line: the file is new, and both pupils have the same exercise with a score
        // of 80.
        QCOMPARE(Textes(modele, Difficultes(modele, TFiltres(), TSeuils(), maintenant)),
                 QStringList{QStringLiteral("ELEVE -: aucune réponse depuis 20 jours (le dernier "
                                            "score enregistré le %1)")
                                 .arg(sauve.date().toString("dd/MM/yyyy"))});
    }

    // Each expected text lists the five thresholds in the order of the column's comment, so a
    // value refused shows up as its default in its own place.
    void seuils_data() {
        QTest::addColumn<QByteArray>("reglages");
        QTest::addColumn<QString>("attendu"); // score essais jours rapport reponses
        QTest::newRow("no file: the defaults") << QByteArray() << "50 2 14 1.5 10";
        QTest::newRow("each one set")
            << QByteArray("[TAVODPR]\nDifficulteScore=40\nDifficulteEssais=3\nDifficulteJours=21\n"
                          "DifficultePAE=2.5\nDifficulteReponses=20\n")
            << "40 3 21 2.5 20";
        QTest::newRow("not numbers keep the defaults")
            << QByteArray("[TAVODPR]\nDifficulteScore=beaucoup\nDifficultePAE=x\n")
            << "50 2 14 1.5 10";
        // Each value is refused by itself: a negative score, 0 days and a ratio of 0.5 all fall
        // back to 50, 14 and 1.5.
        QTest::newRow("out of range keeps the defaults")
            << QByteArray("[TAVODPR]\nDifficulteScore=-5\nDifficulteJours=0\nDifficultePAE=0.5\n")
            << "50 2 14 1.5 10";
        QTest::newRow("another section is not ours")
            << QByteArray("[Installation]\nDifficulteScore=40\n") << "50 2 14 1.5 10";
    }
    void seuils() {
        QFETCH(QByteArray, reglages);
        QFETCH(QString, attendu);
        // The row without settings writes no file at all, which is not the same case as a file
        // lacking the keys.
        if (!reglages.isNull())
            EcrireReglages(reglages);
        const TSeuils s = SeuilsReglages();
        // arg() writes numbers with a point whatever the locale, hence "2.5" in the expected
        // texts.
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(s.Score)
                     .arg(s.Essais)
                     .arg(s.Jours)
                     .arg(s.RapportPae)
                     .arg(s.ReponsesPae),
                 attendu);
        // The view states them.
        QVERIFY(TexteSeuils(s).contains(
            QStringLiteral("sous %1 après %2 essais").arg(s.Score).arg(s.Essais)));
    }

    void csv() {
        TDossierLu dossier;
        dossier.Lisible = true;
        // ZOE has two difficulties, a score of 20 after 2 attempts and Placer2 never done, and
        // PAIR has none. With no journal and no file time, no idle days are added.
        dossier.Eleves = {Eleve("ZOE", "6A", {"Lire1 2 20"}, {}),
                          Eleve("PAIR", "6A", {"Lire1 1 80", "Placer2 1 80"}, {})};
        // A name holding all that a CSV cell must guard: a leading =, before which an apostrophe
        // is put so that a spreadsheet takes it as text, the separator, which calls for quotes
        // around the cell, and quotes, which are doubled inside it.
        dossier.Eleves[0].Nom = "=Lefèvre; dite \"Zo\"";
        TModeleResultats modele;
        modele.Charger(dossier);
        const QByteArray csv =
            CsvDifficultes(modele, Difficultes(modele, TFiltres(), TSeuils(), kMaintenant));
        // The whole file is compared, with its byte order mark and CRLF line ends. The exercise
        // names come from NomExercice, so a change in their wording does not break this test.
        QCOMPARE(
            QString::fromUtf8(csv),
            QString("\xEF\xBB\xBF"
                    "Code;Nom;Prénom;Classe;Exercice;Raison\r\n"
                    "ZOE;\"'=Lefèvre; dite \"\"Zo\"\"\";Prenom;6A;%1;dernier score de 20 après "
                    "2 essais\r\n"
                    "ZOE;\"'=Lefèvre; dite \"\"Zo\"\"\";Prenom;6A;%2;exercice de la classe "
                    "jamais fait\r\n")
                .arg(NomExercice("Lire1", "TAVODPR"), NomExercice("Placer2", "TAVODPR")));
    }
};

QTEST_GUILESS_MAIN(TestDifficultes)
#include "tst_difficultes.moc"
