/*
 * Checks what the results program draws from the answer journals kept beside the score files:
 * totals per pupil, history, exports, class summary and the list of difficulties. The fixtures are
 * short texts turned into journal lines, written to a folder which is then read as the program
 * reads it. The results are compared at several levels, from the sums in memory to the ink on a
 * printed page and the rows of a window. The tests share one temporary folder, emptied of its
 * files after each of them, so a test that creates anything but plain files uses a folder of its
 * own.
 */
#include "common/eleves.h"
#include "resultats/classecas.h"
#include "resultats/difficultes.h"
#include "resultats/fenetredifficultes.h"
#include "resultats/fenetrehistorique.h"
#include "resultats/fenetreresultats.h"
#include "resultats/fichiers.h"
#include "resultats/historique.h"
#include "resultats/journaux.h"
#include "resultats/lecture.h"
#include "resultats/modele.h"
#include "resultats/nomsexercices.h"
#include "resultats/pdfmesure.h"
#include "resultats/reponses.h"
#include "resultats/vuesjournaux.h"

#include "scores/journal.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace resultats;
using eleves::Fiche;
using eleves::Ligne;
using fichiers::Ecrire;
using fichiers::Lire;

namespace {

// A Monday, so that the weekly sums are easy to foresee: a journal starting here falls in the week
// of 2026-12-07, and answers seven days later open the next one.
const QDateTime kDebut = QDateTime(QDate(2026, 12, 7), QTime(10, 0), Qt::LocalTime);

// One answer as the exercise writes it: "Lire3 q2 1.5 -> 1.6 pae 2 une_graduation",
// minutes after kDebut. A right answer: the same value, no mistake.
scores::LigneJournal Reponse(const QString& description, int minutes = 0) {
    // Position matters: p[3] is the arrow and p[5] the word "pae", so the answer is p[4], the PAE
    // p[6] and the mistake p[7]. A text shorter than five words would be read past its end.
    const QStringList p = description.split(' ');
    scores::LigneJournal l;
    // The long suffix makes the product 64-bit, which addSecs takes.
    l.date = kDebut.addSecs(60LL * minutes);
    l.programme = "TAVODPR";
    l.theme = p[0];
    l.mode = l.theme.startsWith("Lire") ? "lire" : "placer";
    // One digit is read, so the case equals the number of the theme: Lire3 gives 3. A test wanting
    // another case must set it afterwards.
    l.cas = l.theme.right(1).toInt();
    l.question = p[1].mid(1).toInt();
    l.demande = p[2];
    l.reponse = p[4];
    bool nombre = false;
    // An answer such as "deux" is no number: the flag then leaves the value, the gap and the PAE
    // unset, which is different from zero.
    const double v = l.reponse.toDouble(&nombre);
    if (nombre)
        l.valeur = v;
    // Compares the texts, not the numbers: "1.5" and "1.50" would count as different, so a right
    // answer must be written exactly like the question.
    l.juste = p[2] == p[4];
    if (nombre) {
        // The gap is the difference times ten: 4 -> 5 gives 10, and 2 -> 22 gives 200.
        l.ecart = (v - p[2].toDouble()) * 10;
        l.pae = p.size() > 6 ? p[6].toDouble() : 0.0;
    }
    l.dureeMs = 2500;
    l.saisie = l.mode == "lire" ? "clavier" : "souris";
    l.erreur = l.juste ? QString() : p.size() > 7 ? p[7] : QString("autre");
    return l;
}

// The answers are one minute apart, starting "depuis" minutes after kDebut. QVERIFY returns from
// this helper alone: the test is marked failed, but its caller goes on.
void Journal(const QString& chemin, const QStringList& reponses, int depuis = 0) {
    for (int k = 0; k < reponses.size(); ++k)
        QVERIFY(scores::EcrireJournal(chemin, Reponse(reponses[k], depuis + k)));
}

// The content of a journal in memory, header line first, for the tests that cut or spoil the bytes
// before writing them.
QByteArray Octets(const QStringList& reponses) {
    QByteArray b = scores::EnteteJournal();
    for (int k = 0; k < reponses.size(); ++k)
        b += scores::TexteLigneJournal(Reponse(reponses[k], k));
    return b;
}

// One right answer and two mistakes of PAE 20 each, so the average over the three is 40 / 3 =
// 13.3333, a figure found in several tests.
const QStringList kTrois{"Lire3 q1 1.5 -> 1.5", "Lire3 q2 2 -> 22 pae 20 virgule",
                         "Lire3 q3 -1 -> 1 pae 20 signe"};

// Reads the peak resident memory of the process, in kB, from Linux's /proc. Where it can't be read
// the result is -1; two such calls differ by 0, so the memory check then passes without measuring.
long PicMemoireKo() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The label takes 6 characters; after it come blanks, the number and the unit, of which the
    // number is kept.
    for (const QByteArray& ligne : f.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

class TestJournaux : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(dossier_.isValid()); }
    // The folder lives as long as the test object, so files left by one test would show up as
    // pupils in the next. The listing takes neither subfolders nor hidden files.
    void cleanup() {
        for (const QString& f : QDir(dossier_.path()).entryList(QDir::Files))
            QFile::remove(dossier_.filePath(f));
    }

    // What a journal of ZOE's gives, however it was damaged.
    void bilan_data() {
        // The expected text packs three counts and the state: "3/1/0 journal abîmé" means 3
        // answers, 1 damaged line, none unknown. A sound journal ends in a blank, its state being
        // empty.
        QTest::addColumn<QString>("nom"); // the journal's name
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("attendu"); // answers/damaged/unknown, then the state
        const QByteArray bon = Octets(kTrois);
        const QByteArray entete = scores::EnteteJournal();
        const QByteArray ligne = scores::TexteLigneJournal(Reponse(kTrois[0]));
        QTest::newRow("whole") << "ZOE.jrn" << bon << "3/0/0 ";
        QTest::newRow("name in another letter case") << "zoe.JRN" << bon << "3/0/0 ";
        QTest::newRow("torn last line")
            << "ZOE.jrn" << bon + ligne.left(30) << "3/1/0 journal abîmé";
        QTest::newRow("torn line, then appended after it")
            << "ZOE.jrn" << bon + ligne.left(30) + "\n" + ligne << "4/1/0 journal abîmé";
        // The length is given because the bytes begin with a NUL, where a constructor without it
        // would stop. The text has 14 bytes; the fifteenth is the literal's closing NUL.
        QTest::newRow("garbage bytes between lines")
            << "ZOE.jrn"
            << entete + ligne + QByteArray("\x00\xff\xfe garbage\t\t\x01", 15) + "\n" + ligne
            << "2/1/0 journal abîmé";
        // The duration, 2500 in every fixture, is replaced by a word: that line is lost whole, and
        // the sound one after it still counts.
        QTest::newRow("a bad number")
            << "ZOE.jrn" << entete + QByteArray(ligne).replace("\t2500\t", "\tdeux\t") + ligne
            << "1/1/0 journal abîmé";
        // A line of 5000 characters without an end of line must cost one damaged line and no more:
        // the reading picks up again at the next one.
        QTest::newRow("a line far too long")
            << "ZOE.jrn" << entete + ligne + QByteArray(5000, 'x') + "\n" + ligne
            << "2/1/0 journal abîmé";
        // The first character of a line is its version. A higher one is counted apart from the
        // damaged lines, yet the state still says that something was left out.
        QTest::newRow("a line of a later version")
            << "ZOE.jrn" << entete + ligne + "2" + ligne.mid(1) + ligne << "2/0/1 journal abîmé";
        // The final line feed is removed first, so the extra field joins the same line. Fields
        // beyond the known ones are ignored, and the answer counts as usual.
        QTest::newRow("a later version adding fields at the end")
            << "ZOE.jrn" << entete + ligne.chopped(1) + "\tplus tard\n"
            << "1/0/0 ";
        // Without a known format in the first line nothing after it can be relied on, so even the
        // sound line that follows is not counted.
        QTest::newRow("first line names no format")
            << "ZOE.jrn" << QByteArray("n'importe quoi\n") + ligne << "0/0/0 journal abîmé";
        QTest::newRow("empty journal") << "ZOE.jrn" << QByteArray() << "0/0/0 ";
        QTest::newRow("only its first line") << "ZOE.jrn" << entete << "0/0/0 ";
    }
    void bilan() {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(QString, attendu);
        Ecrire(dossier_.filePath("ZOE.sco"),
               Fiche("Lef\x8Avre", "Zo\x82", "6A") + Ligne("Lire3", "TAVODPR", 1, 30));
        Ecrire(dossier_.filePath(nom), octets);
        // Kept to compare after the reading, which must leave the journal's bytes untouched,
        // damaged or not.
        const QByteArray avant = Lire(dossier_.filePath(nom));
        const TDossierLu lu = LireDossier(dossier_.path());
        QCOMPARE(lu.Eleves.size(), 1);
        const TEleveLu& e = lu.Eleves[0];
        // The name is kept as it stands on disk: zoe.JRN is matched with ZOE.sco whatever the
        // letter case, but it is not rewritten.
        QCOMPARE(e.Journal.Fichier, nom);
        QCOMPARE(QStringLiteral("%1/%2/%3 %4")
                     .arg(e.Journal.Reponses)
                     .arg(e.Journal.Abimees)
                     .arg(e.Journal.Inconnues)
                     .arg(e.Etat()),
                 attendu);
        // The two must agree: a damaged journal has a detail to show, and a sound one has none.
        QCOMPARE(e.Journal.Abime(), !e.Journal.Detail().isEmpty());
        // Read-only.
        QCOMPARE(Lire(dossier_.filePath(nom)), avant);
    }

    // The sums: per case and mode, per week, the last date, the mistakes.
    void sommes() {
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A"));
        Journal(dossier_.filePath("ZOE.jrn"), kTrois);
        // A week later, a mixed series: its questions in their own cases.
        scores::LigneJournal mixte = Reponse("Placer8 q1 0.5 -> 0.6 pae 5 une_graduation");
        // The helper would have put case 8, from the theme's digit. Case 3 under Placer8 shows
        // that the sums go by the answer's own case.
        mixte.cas = 3;
        // Eight days after a Monday is Tuesday 15 December, which belongs to the week of Monday
        // the 14th: the sum must be dated by the Monday, not by the answer.
        mixte.date = kDebut.addDays(8);
        QVERIFY(scores::EcrireJournal(dossier_.filePath("ZOE.jrn"), mixte));
        const TDossierLu lu = LireDossier(dossier_.path());
        const TBilanJournal& j = lu.Eleves[0].Journal;
        QCOMPARE(j.Reponses, 4);
        QCOMPARE(j.Derniere, kDebut.addDays(8));
        QStringList cas;
        for (const TCumulCas& c : j.ParCas)
            cas << QStringLiteral("%1 %2 %3: %4 rép., %5 justes, PAE %6, erreur %7")
                       .arg(c.Theme, c.Lire ? "lire" : "placer")
                       .arg(c.Cas)
                       .arg(c.Cumul.Reponses)
                       .arg(c.Cumul.Justes)
                       .arg(c.Cumul.PaeMoyenne())
                       .arg(TexteTypeErreur(c.Cumul.ErreurFrequente()));
        // virgule and signe occur once each in Lire3; on this tie the first of them is expected as
        // the frequent mistake.
        QCOMPARE(cas, (QStringList{"Lire3 lire 3: 3 rép., 1 justes, PAE 13.3333, erreur virgule "
                                   "mal placée ou oubliée",
                                   "Placer8 placer 3: 1 rép., 0 justes, PAE 5, erreur une "
                                   "graduation d'écart"}));
        QStringList semaines;
        for (const TCumulSemaine& s : j.ParSemaine)
            semaines << s.Lundi.toString(Qt::ISODate) + " " + s.Theme + " " +
                            QString::number(s.Cumul.Reponses);
        QCOMPARE(semaines, (QStringList{"2026-12-07 Lire3 3", "2026-12-14 Placer8 1"}));
    }

    // The journals found are the files of the folder (or links to them)
    // named so in any letter case, in the order of their names: not hidden
    // ones, folders, pipes or links that lead nowhere.
    void listeDesJournaux() {
        // A folder of its own: the hidden file and the subfolder made here would be missed by
        // cleanup, which lists plain files.
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        for (const char* nom : {"b.jrn", "A.JRN", "c.Jrn", ".cache.jrn", "notes.txt", "x.jrn.bak"})
            Ecrire(dossier.filePath(nom), "3");
        QVERIFY(QDir(dossier.path()).mkdir("dossier.jrn"));
        QVERIFY(QFile::link(dossier.filePath("b.jrn"), dossier.filePath("lien.jrn")));
        QVERIFY(QFile::link(dossier.filePath("parti.jrn"), dossier.filePath("casse.jrn")));
        // A named pipe must be left out before it is opened: opening one to read waits until
        // somebody writes to it, and the program would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(dossier.filePath("tube.jrn")).constData(), 0600), 0);
        QCOMPARE(FichiersJournauxDe(dossier.path()),
                 (QStringList{"A.JRN", "b.jrn", "c.Jrn", "lien.jrn"}));
        QCOMPARE(FichiersJournauxDe(dossier.filePath("absent")), QStringList());
    }

    // A journal without its score file still shows its pupil, by code.
    void journalSansFichierDeScores() {
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A"));
        // The bytes added have no end of line, as after an interrupted write: the three whole
        // answers count and the state reports the rest.
        Ecrire(dossier_.filePath("LUC.jrn"), Octets(kTrois) + "torn");
        const TDossierLu lu = LireDossier(dossier_.path());
        QStringList eleves;
        for (const TEleveLu& e : lu.Eleves)
            eleves << e.Code + ":" + e.Fichier + ":" + QString::number(e.Journal.Reponses) + ":" +
                          e.Etat();
        // LUC has no score file, so the second field is empty and the code comes from the
        // journal's name.
        QCOMPARE(eleves, (QStringList{"ZOE:ZOE.sco:0:", "LUC::3:journal abîmé"}));
        TModeleResultats modele;
        modele.Charger(lu);
        QCOMPARE(modele.rowCount(), 2);
    }

    // A huge file with holes costs a bounded reading of its newest answers,
    // those at its end: it is marked, and the others are listed.
    void journalEnorme() {
        Ecrire(dossier_.filePath("ANNE.sco"), Fiche("Martin", "Anne", "6A"));
        Journal(dossier_.filePath("ANNE.jrn"), kTrois);
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A"));
        Ecrire(dossier_.filePath("ZOE.jrn"), Octets(kTrois));
        // Two answers a week later, at the end of 4 GiB.
        QByteArray recentes = "\n";
        for (int k = 0; k < 2; ++k)
            recentes += scores::TexteLigneJournal(Reponse(kTrois[k], 7 * 24 * 60 + k));
        const int fd =
            ::open(QFile::encodeName(dossier_.filePath("ZOE.jrn")).constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        // The file is extended to just below 4 GiB and the answers go into the last bytes. The LL
        // matters: 4 << 30 does not fit in a 32-bit int. The extension is a hole, so it need not
        // take up disk space.
        const off_t fin = (4LL << 30) - recentes.size();
        const bool agrandi =
            ::ftruncate(fd, fin) == 0 &&
            ::pwrite(fd, recentes.constData(), size_t(recentes.size()), fin) == recentes.size();
        ::close(fd);
        // Checked after the file is closed, so that the descriptor isn't left open when the test
        // is skipped.
        if (!agrandi)
            QSKIP("the file system cannot hold a sparse file of 4 GB");
        // The peak never goes down, so the difference between the two readings is what the reading
        // of the folder added to it.
        const long avant = PicMemoireKo();
        const TDossierLu lu = LireDossier(dossier_.path());
        const long apres = PicMemoireKo();
        QCOMPARE(lu.Eleves.size(), 2);
        QCOMPARE(lu.Eleves[0].Journal.Reponses, 3);
        QCOMPARE(lu.Eleves[0].Etat(), QString());
        // Two, not five: the three answers at the start of the file lie outside the last 64 MiB,
        // the part that is read.
        QCOMPARE(lu.Eleves[1].Journal.Reponses, 2);
        QCOMPARE(lu.Eleves[1].Journal.Derniere, kDebut.addSecs(60LL * (7 * 24 * 60 + 1)));
        // Leaving out old answers is not damage to a line, so this count stays at 0; the state and
        // the detail carry the warning instead.
        QCOMPARE(lu.Eleves[1].Journal.Abimees, 0);
        QCOMPARE(lu.Eleves[1].Etat(), QString("journal abîmé"));
        QCOMPARE(lu.Eleves[1].Journal.Detail(),
                 QString("réponses les plus anciennes laissées de côté (seuls les 64 derniers Mio "
                         "du journal sont lus)"));
        // Far less than the file: the reading holds a buffer and a line.
        QVERIFY2(apres - avant < 64 * 1024, qPrintable(QString::number(apres - avant)));
    }

    void historique() {
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A"));
        // Two series of Lire3, the second one left after 2 questions, then
        // one of Placer1.
        Journal(dossier_.filePath("ZOE.jrn"),
                {"Lire3 q1 1.5 -> 1.5", "Lire3 q2 2 -> 22 pae 20 virgule",
                 "Lire3 q3 -1 -> 1 pae 20 signe", "Lire3 q1 2 -> 22 pae 20 virgule",
                 "Lire3 q2 2 -> 2", "Placer1 q1 4 -> 5 pae 5 une_graduation", "Placer1 q2 4 -> 4",
                 "Placer1 q3 -2 -> -2"});
        const TDossierLu lu = LireDossier(dossier_.path());
        const THistoriqueEleve h = LireHistorique(dossier_.path(), lu.Eleves[0]);
        QStringList series;
        // A series begins where the question number goes back to 1 or the exercise changes, which
        // splits the eight answers into 3, 2 and 3. The score is 10 per right answer, and the PAE
        // is averaged over all questions: 5 / 3 = 1.66667 for the last one.
        for (const TSerieHistorique& s : h.Historique.Series())
            series << QStringLiteral("%1 %2 %3q score %4 PAE %5")
                          .arg(s.Debut.toString("dd/MM HH:mm"), s.Theme)
                          .arg(s.Questions)
                          .arg(s.Score())
                          .arg(s.PaeMoyenne());
        QCOMPARE(series, (QStringList{"07/12 10:00 Lire3 3q score 10 PAE 13.3333",
                                      "07/12 10:03 Lire3 2q score 10 PAE 10",
                                      "07/12 10:05 Placer1 3q score 20 PAE 1.66667"}));
        const TCumul& t = h.Historique.Total();
        // Counted over the whole history: the misplaced comma occurs once in each series of Lire3.
        QCOMPARE(t.Erreurs[ErreurVirgule], 2);
        QCOMPARE(t.Erreurs[ErreurSigne], 1);
        QCOMPARE(t.Erreurs[ErreurUneGraduation], 1);
        QStringList frequentes;
        // Equal mistakes are grouped by exercise, question asked and answer given, so "22 for 2"
        // counts twice although it comes from two series. The most frequent is listed first.
        for (const TErreurFrequente& f : h.Historique.Frequentes())
            frequentes << QStringLiteral("%1 %2 au lieu de %3 ×%4")
                              .arg(f.Theme, f.Reponse, f.Demande)
                              .arg(f.Fois);
        QCOMPARE(frequentes, (QStringList{"Lire3 22 au lieu de 2 ×2", "Lire3 1 au lieu de -1 ×1",
                                          "Placer1 5 au lieu de 4 ×1"}));
        // The sheet for the parents, on one page.
        const QString pdf = dossier_.filePath("zoe.pdf");
        QCOMPARE(EcrirePdfHistorique(pdf, h, QLocale(QLocale::French)), 1);
        QVERIFY(Lire(pdf).startsWith("%PDF"));
        QVERIFY(HtmlHistorique(h, QLocale(QLocale::French)).contains("Zoé Lefèvre"));
    }

    // The sheet on paper goes through the page setter of every document:
    // one A4 page whatever the number of series, the ink on the same
    // margins as the class sheet's, the latest series listed.
    void historiqueSurPapier() {
        if (pdfmesure::Outil("pdftoppm").isEmpty() || pdfmesure::Outil("pdftotext").isEmpty() ||
            pdfmesure::Outil("pdfinfo").isEmpty())
            QSKIP("poppler-utils (pdftoppm, pdftotext, pdfinfo) is not installed");
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A"));
        // 80 series of three answers, a day apart, the last ones of Placer1.
        QStringList reponses;
        // 78 series of Lire3, then 2 of Placer1: 240 answers. The newest series differ in name
        // from the others, which lets the order be read in the printed text.
        for (int serie = 0; serie < 80; ++serie)
            for (const QString& r : serie < 78
                                        ? kTrois
                                        : QStringList{"Placer1 q1 4 -> 5 pae 5 une_graduation",
                                                      "Placer1 q2 4 -> 4", "Placer1 q3 -2 -> -2"})
                reponses << r;
        // k / 3 is the series and k % 3 the question: k = 7 falls in series 2, question 1, that is
        // 2 × 1440 + 1 = 2881 minutes after the start.
        for (int k = 0; k < reponses.size(); ++k)
            QVERIFY(scores::EcrireJournal(dossier_.filePath("ZOE.jrn"),
                                          Reponse(reponses[k], (k / 3) * 24 * 60 + k % 3)));
        const TDossierLu lu = LireDossier(dossier_.path());
        const THistoriqueEleve h = LireHistorique(dossier_.path(), lu.Eleves[0]);
        QCOMPARE(int(h.Historique.Series().size()), 80);

        // The PDF files and what is measured from them go elsewhere than the pupils' folder.
        QTemporaryDir ailleurs;
        const QString pdf = ailleurs.filePath("zoe.pdf");
        TMiseEnPage mise;
        QCOMPARE(EcrirePdfHistorique(pdf, h, QLocale(QLocale::French), &mise), 1);
        QProcess info;
        info.start(pdfmesure::Outil("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString infos = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(infos.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(infos));
        QVERIFY2(infos.contains("(A4)"), qPrintable(infos));

        // Gives one set of blank margins per page, in millimetres, taken from the ink itself and
        // not from the layout asked for.
        const std::vector<QMarginsF> blancs = pdfmesure::BlancsAutourDeLEncre(pdf, ailleurs.path());
        QCOMPARE(int(blancs.size()), 1);
        const QMarginsF& b = blancs[0];
        const QString mesure =
            QString("%1 %2 %3 %4 mm").arg(b.left()).arg(b.top()).arg(b.right()).arg(b.bottom());
        // The tables span the width: their borders lie on the margins.
        QVERIFY2(qAbs(b.left() - kMargesMm) < 0.8, qPrintable(mesure));
        QVERIFY2(qAbs(b.right() - kMargesMm) < 0.8, qPrintable(mesure));
        // The top allows up to 3 mm more than the margin, because text starts a little below its
        // box. The bottom has a lower bound alone: a page may end early, but must not run into the
        // margin.
        QVERIFY2(b.top() > kMargesMm - 0.5 && b.top() < kMargesMm + 3, qPrintable(mesure));
        QVERIFY2(b.bottom() > kMargesMm - 0.5, qPrintable(mesure));

        QProcess texte;
        texte.start(pdfmesure::Outil("pdftotext"), {"-layout", pdf, "-"});
        QVERIFY(texte.waitForFinished(30000));
        const QString t = QString::fromUtf8(texte.readAllStandardOutput());
        QVERIFY2(t.contains("Zoé Lefèvre") && t.contains("Classe : 6A"), qPrintable(t));
        QVERIFY(t.contains("Types d'erreurs") && t.contains("Erreurs les plus fréquentes"));
        // The latest series first, as many as the page holds, the rest said.
        const QRegularExpressionMatch omises =
            QRegularExpression("Les (\\d+) dernières séries ; (\\d+) plus ancienne\\(s\\)")
                .match(t);
        // The page has to say how many series it leaves out. The two numbers are read from that
        // sentence and must add up to the 80 series written.
        QVERIFY2(omises.hasMatch(), qPrintable(t));
        const int montrees = omises.captured(1).toInt();
        QCOMPARE(montrees + omises.captured(2).toInt(), 80);
        // Legible: the page is not filled by shrinking the rows to nothing.
        QVERIFY2(montrees >= 10, qPrintable(QString::number(montrees)));
        // The two newest series are Placer1, so the rest of those shown are Lire3: with 30 shown,
        // its name must appear 28 times. This also requires that the name isn't repeated elsewhere
        // on the sheet.
        QCOMPARE(t.count(NomExercice("Lire3", "TAVODPR")), montrees - 2);
        QVERIFY(t.indexOf(NomExercice("Placer1", "TAVODPR")) <
                t.indexOf(NomExercice("Lire3", "TAVODPR")));
        QVERIFY(t.contains(kDebut.addDays(79).toString("dd/MM/yyyy")));

        // The printer gets the same page (a printer writing a PDF stands for
        // one on paper; the job ends with its painter).
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        const QString imprime = ailleurs.filePath("imprime.pdf");
        imprimante.setOutputFileName(imprime);
        // The margins given are those of the PDF sheet, so that the two outputs can be compared
        // side by side.
        imprimante.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(kMargesMm, kMargesMm, kMargesMm, kMargesMm),
                                             QPageLayout::Millimeter));
        QCOMPARE(ImprimerHistorique(&imprimante, h, QLocale(QLocale::French)), 1);
        // A subfolder for the second measurement, so that its files don't mix with those of the
        // first PDF.
        QDir(ailleurs.path()).mkdir("imprime");
        const std::vector<QMarginsF> papier =
            pdfmesure::BlancsAutourDeLEncre(imprime, ailleurs.filePath("imprime"));
        QCOMPARE(int(papier.size()), 1);
        QVERIFY2(qAbs(papier[0].left() - b.left()) < 0.3 &&
                     qAbs(papier[0].right() - b.right()) < 0.3,
                 qPrintable(mesure));
    }

    // The answers of the rows shown, one row each.
    void exportReponses() {
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A") +
                                                 Ligne("Lire3", "TAVODPR", 1, 10) +
                                                 Ligne("Placer1", "TAVODPR", 1, 20));
        Journal(dossier_.filePath("ZOE.jrn"),
                {"Lire3 q1 1.5 -> 1.5", "Placer1 q1 4 -> 5 pae 5 une_graduation"});
        Ecrire(dossier_.filePath("ANNE.sco"), Fiche("Martin", "Anne", "6B"));
        Journal(dossier_.filePath("ANNE.jrn"), {"Lire3 q1 2 -> deux"});
        TModeleResultats modele;
        modele.Charger(LireDossier(dossier_.path()));
        TFiltreResultats filtre;
        filtre.setSourceModel(&modele);
        TFiltres f;
        f.Theme = "Placer1";
        // The filter leaves one row, Placer1 of ZOE. The export receives the rows shown, so her
        // answer for Lire3 and Anne's must both be missing.
        filtre.SetFiltres(f);
        QBuffer sortie;
        sortie.open(QIODevice::WriteOnly);
        QVERIFY(ExporterCsvReponses(sortie, modele, filtre.RangeesMontrees(), dossier_.path(),
                                    QLocale(QLocale::French)));
        QStringList lignes = QString::fromUtf8(sortie.data()).split("\r\n");
        // Three parts for two lines: each line ends in CRLF, so the split leaves an empty piece at
        // the end.
        QCOMPARE(lignes.size(), 3);
        // The literal is cut before "Code" because C is a hex digit and would be taken into the
        // escape \xBF.
        QVERIFY(lignes[0].startsWith("\xEF\xBB\xBF"
                                     "Code;Nom;Prénom;Classe;Date;"));
        QCOMPARE(lignes[1].section(';', 0, 3), QString("ZOE;Lefèvre;Zoé;6A"));
        // Starts at field 5, which leaves out the date in field 4. After it come 4 -> 5 as value
        // 5, "non", a gap of 10 and a PAE of 5.
        QCOMPARE(lignes[1].section(';', 5), QString("TAVODPR;Placer1;placer;1;1;4;5;5;non;10;5;"
                                                    "2500;souris;une_graduation"));
        QCOMPARE(lignes[2], QString());
        // Without a filter, every pupil's answers; a text that is no number
        // has no value.
        filtre.SetFiltres(TFiltres());
        QBuffer tout;
        tout.open(QIODevice::WriteOnly);
        QVERIFY(ExporterCsvReponses(tout, modele, filtre.RangeesMontrees(), dossier_.path(),
                                    QLocale(QLocale::French)));
        lignes = QString::fromUtf8(tout.data()).split("\r\n");
        QCOMPARE(lignes.size(), 5);
        // "deux" is kept as the answer, but the value, the gap and the PAE are empty: a zero would
        // enter averages as if it had been measured.
        QCOMPARE(lignes[3].section(';', 5), QString("TAVODPR;Lire3;lire;3;1;2;deux;;non;;;2500;"
                                                    "clavier;autre"));
        // The same rows for a spreadsheet: measures as numbers, a text that is
        // no number as nothing.
        const TTableur t = TableurReponses(modele, filtre.RangeesMontrees(), dossier_.path());
        // The column numbers below count from 0 in the order of the CSV: 8 is the case and 15 the
        // PAE.
        QCOMPARE(t.Entetes.size(), 19);
        QCOMPARE(int(t.Lignes.size()), 3);
        QCOMPARE(t.Lignes[1][8], QVariant(1));    // the case
        QCOMPARE(t.Lignes[1][15], QVariant(5.0)); // the PAE
        QVERIFY(t.Lignes[2][15].isNull());
        QVERIFY(EcrireOds(dossier_.filePath("reponses.ods"), t));
        QVERIFY(EcrireXlsx(dossier_.filePath("reponses.xlsx"), t));
    }

    // The class per exercise, case and week, of the rows shown.
    void classeParCas_data() {
        QTest::addColumn<QString>("theme"); // the theme filter
        QTest::addColumn<QStringList>("exercices");
        QTest::addColumn<QStringList>("cas");
        QTest::addColumn<QStringList>("semaines");
        // For Lire3 the scores are 10 and 30, mean and median 20, and the PAE is (0 + 20 + 20 +
        // 20) / 4 = 15 over the answers, not over the pupils. In the first week ZOE gives 4
        // answers and ANNE 1, two of them right.
        QTest::newRow("every row")
            << ""
            << QStringList{"Lire3: 2 élèves, moyenne 20, médiane 20, 4 rép., PAE 15, virgule mal "
                           "placée ou oubliée",
                           "Placer1: 1 élèves, moyenne 50, médiane 50, 2 rép., PAE 2.5, une "
                           "graduation d'écart"}
            << QStringList{"lire 3: PAE 15", "placer 1: PAE 2.5"}
            << QStringList{"2026-12-07: 5 rép., 2 justes", "2026-12-14: 1 rép., 0 justes"};
        // The filter must reach the journals too: the week drops from 5 answers to ZOE's 2 of
        // Placer1, and the second week, with Lire3 alone, disappears.
        QTest::newRow("one exercise")
            << "Placer1"
            << QStringList{"Placer1: 1 élèves, moyenne 50, médiane 50, "
                           "2 rép., PAE 2.5, une graduation d'écart"}
            << QStringList{"placer 1: PAE 2.5"} << QStringList{"2026-12-07: 2 rép., 1 justes"};
    }
    void classeParCas() {
        QFETCH(QString, theme);
        QFETCH(QStringList, exercices);
        QFETCH(QStringList, cas);
        QFETCH(QStringList, semaines);
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A") +
                                                 Ligne("Lire3", "TAVODPR", 1, 10) +
                                                 Ligne("Placer1", "TAVODPR", 1, 50));
        Journal(dossier_.filePath("ZOE.jrn"),
                {"Lire3 q1 1.5 -> 1.5", "Lire3 q2 2 -> 22 pae 20 virgule",
                 "Placer1 q1 4 -> 5 pae 5 une_graduation", "Placer1 q2 4 -> 4"});
        Ecrire(dossier_.filePath("ANNE.sco"),
               Fiche("Martin", "Anne", "6A") + Ligne("Lire3", "TAVODPR", 2, 30));
        Journal(dossier_.filePath("ANNE.jrn"), {"Lire3 q1 2 -> 22 pae 20 virgule"});
        scores::LigneJournal tard = Reponse("Lire3 q1 -1 -> 1 pae 20 signe");
        // Exactly seven days later is the next Monday, the first day of a new week: an error of
        // one day in the grouping would show here.
        tard.date = kDebut.addDays(7);
        QVERIFY(scores::EcrireJournal(dossier_.filePath("ANNE.jrn"), tard));
        TModeleResultats modele;
        modele.Charger(LireDossier(dossier_.path()));
        TFiltreResultats filtre;
        filtre.setSourceModel(&modele);
        TFiltres f;
        // An empty theme filters nothing, so the first data row covers the whole class.
        f.Theme = theme;
        filtre.SetFiltres(f);
        const TClasseParCas c = ResumerParCas(modele, filtre.RangeesMontrees());
        QStringList obtenus;
        for (const TResumeCas& r : c.Exercices)
            obtenus << QStringLiteral("%1: %2 élèves, moyenne %3, médiane %4, %5 rép., PAE %6, %7")
                           .arg(r.Scores.Theme)
                           .arg(r.Scores.Eleves)
                           .arg(r.Scores.Moyenne)
                           .arg(r.Scores.Mediane)
                           .arg(r.Reponses.Reponses)
                           .arg(r.Reponses.PaeMoyenne())
                           .arg(TexteTypeErreur(r.Reponses.ErreurFrequente()));
        QCOMPARE(obtenus, exercices);
        obtenus.clear();
        for (const TPaeCas& p : c.ParCas)
            obtenus << QStringLiteral("%1 %2: PAE %3")
                           .arg(p.Lire ? "lire" : "placer")
                           .arg(p.Cas)
                           .arg(p.Reponses.PaeMoyenne());
        QCOMPARE(obtenus, cas);
        obtenus.clear();
        for (const TSemaineClasse& s : c.Semaines)
            obtenus << QStringLiteral("%1: %2 rép., %3 justes")
                           .arg(s.Lundi.toString(Qt::ISODate))
                           .arg(s.Reponses.Reponses)
                           .arg(s.Reponses.Justes);
        QCOMPARE(obtenus, semaines);
        // Its window shows them.
        TFenetreClasseCas fenetre;
        // The window is given the same model and rows as the summary, so its tables must have as
        // many rows as the lists above.
        fenetre.Montrer(modele, filtre.RangeesMontrees());
        QCOMPARE(fenetre.TableExercices()->rowCount(), exercices.size());
        QCOMPARE(fenetre.TableSemaines()->rowCount(), semaines.size());
    }

    // The window: the list follows the rows and a new answer in a journal,
    // and a pupil's history opens from it.
    void fenetre() {
        // The last two numbers are the tries and the score: 30 after 3 tries is under the
        // threshold of 50 after 2, while ZOE's 80 is above it.
        Ecrire(dossier_.filePath("ANNE.sco"),
               Fiche("Martin", "Anne", "6A") + Ligne("Lire3", "TAVODPR", 3, 30));
        Ecrire(dossier_.filePath("ZOE.sco"),
               Fiche("Lef\x8Avre", "Zo\x82", "6A") + Ligne("Lire3", "TAVODPR", 1, 80));
        scores::LigneJournal ancienne = Reponse(kTrois[1]);
        // Counted back from today, unlike the other tests: the reason shown depends on the current
        // date, and a fixed one would age.
        ancienne.date = QDateTime::currentDateTime().addDays(-20);
        QVERIFY(scores::EcrireJournal(dossier_.filePath("ANNE.jrn"), ancienne));
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier_.path());
        QVERIFY(fenetre.findChild<QMenu*>("MenuEleves"));
        TFenetreDifficultes* d = MontrerDifficultes(&fenetre);
        // Reads the table anew at every call, so that QTRY_COMPARE below can call it until the
        // list has changed. Columns 3 and 5 hold the code and the reason.
        const auto raisons = [d] {
            QStringList r;
            for (int row = 0; row < d->Table()->rowCount(); ++row)
                r << d->Table()->item(row, 3)->text() + " " + d->Table()->item(row, 5)->text();
            return r;
        };
        // A pupil has one row per reason, so ANNE appears twice.
        QCOMPARE(raisons(), (QStringList{"ANNE dernier score de 30 après 3 essais",
                                         "ANNE aucune réponse depuis 20 jours (la dernière le " +
                                             ancienne.date.toString("dd/MM/yyyy") + ")"}));
        QVERIFY(d->LabelSeuils()->text().contains("sous 50 après 2 essais"));

        // Anne answers again: the journal alone changes.
        scores::LigneJournal nouvelle = Reponse(kTrois[0]);
        nouvelle.date = QDateTime::currentDateTime();
        QVERIFY(scores::EcrireJournal(dossier_.filePath("ANNE.jrn"), nouvelle));
        // Asks the window to look at the folder now. The list may follow a moment later, which is
        // why the next check retries; the row about silence goes and the one about the score
        // stays, since her score file is unchanged.
        fenetre.Sonder();
        QTRY_COMPARE(raisons(), QStringList{"ANNE dernier score de 30 après 3 essais"});

        d->Table()->setCurrentCell(0, 0);
        // Emits the signal the list uses to ask for a history. The entry is read after the
        // refresh, as the earlier list had one more row.
        emit d->HistoriqueDemande(d->Liste()[0].Eleve);
        auto* h = fenetre.findChild<TFenetreHistorique*>();
        QVERIFY(h);
        QCOMPARE(h->Historique().Eleve.Code, QString("ANNE"));
        // The history includes the answer just added as well as the one of 20 days ago.
        QCOMPARE(h->Historique().Historique.Total().Reponses, 2);
        QVERIFY(h->ExporterPdf(dossier_.filePath("anne.pdf")));
        h->close();
    }

private:
    // One folder for the whole run; init checks that it could be created, and QTemporaryDir
    // removes it at the end.
    QTemporaryDir dossier_;
};

// Provides main with a widget application, needed by the windows and the printed sheets.
QTEST_MAIN(TestJournaux)
#include "tst_journaux.moc"
