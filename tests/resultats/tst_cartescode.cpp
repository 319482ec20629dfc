/*
 * Checks the cards that give each pupil a code, from the reading of a scores folder to the
 * finished PDF. Most tests write score files or build cards in memory, have them drawn, then read
 * the PDF back through the external programs pdftotext and pdfinfo, so that text and page counts
 * are judged from the outside. The last test goes through the results window instead, with its
 * menus, its class filter and its refusal to overwrite a score file. All of them share one
 * temporary folder, in which each test uses file names of its own.
 */
#include "common/eleves.h"
#include "resultats/cartescode.h"
#include "resultats/fenetreresultats.h"
#include "resultats/fichiers.h"

#include "platform/messagebox.h"

#include <QMenuBar>

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace resultats;
using eleves::Fiche;
using fichiers::Ecrire;

namespace {

// The text of a PDF as a reader of it gets it, and its number of pages.
QString TextePdf(const QString& chemin) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    // False when the program could not start or ran past 30 seconds; the empty text then makes the
    // callers' contains() checks fail.
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Takes the count from the "Pages:" line that pdfinfo prints. -1 stands for no answer and matches
// no expected count, since even an empty class gives one page.
int PagesPdf(const QString& chemin) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {chemin});
    if (!p.waitForFinished(30000))
        return -1;
    // With MultilineOption, ^ matches at the start of each line and not just at the start of the
    // whole output.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    const auto m = pages.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Numbers run from 0 to n - 1, so Classe(9) ends with CODE8, the code that impression() looks for.
QList<TCarte> Classe(int n) {
    QList<TCarte> cartes;
    for (int i = 0; i < n; ++i)
        cartes.append({QStringLiteral("Nom%1").arg(i), QStringLiteral("Prénom%1").arg(i),
                       QStringLiteral("CM2"), QStringLiteral("CODE%1").arg(i)});
    return cartes;
}

} // namespace

class TestCartesCode : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext (poppler-utils) is needed to read the cards back");
    }
    void cartesDuDossier();
    void pages_data();
    void pages();
    void texteDUneCarte();
    void fichierImpossible();
    void impression();
    void depuisLaFenetre();

private:
    QTemporaryDir dir_;
};

// The files are written in another order than the one expected back: by class, then by name, so
// Abel comes before Lefèvre within CM2. The \x8A and \x82 bytes must come back as è and é.
void TestCartesCode::cartesDuDossier() {
    const QString dossier = dir_.filePath("scores");
    Ecrire(dossier + "/ZOE.sco", Fiche("Lef\x8Avre", "Zo\x82", "CM2"));
    Ecrire(dossier + "/PAUL.sco", Fiche("Durand", "Paul", "CM1"));
    Ecrire(dossier + "/ANA.sco", Fiche("Abel", "Ana", "CM2"));
    Ecrire(dossier + "/court.sco", "abc");                            // damaged: no name
    Ecrire(dossier + "/TROPLONG9.sco", Fiche("Long", "Code", "CM2")); // no code a pupil can type
    const TDossierLu lu = LireDossier(dossier);
    QStringList tous;
    for (const TCarte& c : CartesDe(lu, QString()))
        tous << c.Classe + " " + c.Nom + " " + c.Prenom + " " + c.Code;
    QCOMPARE(tous,
             (QStringList{"CM1 Durand Paul PAUL", "CM2 Abel Ana ANA", "CM2 Lefèvre Zoé ZOE"}));
    QCOMPARE(CartesDe(lu, "CM1").size(), 1);
    // The class is matched whatever its case and spaces: "cm 2" finds both pupils of CM2.
    QCOMPARE(CartesDe(lu, "cm 2").size(), 2);
    QCOMPARE(CartesDe(lu, "CM3").size(), 0);
}

// The page count is the number of cards divided by the cards per page, rounded up: 31 by 10 gives
// 4. No cards at all still gives one page.
void TestCartesCode::pages_data() {
    QTest::addColumn<int>("cartes");
    QTest::addColumn<int>("parPage");
    QTest::addColumn<int>("pages");
    QTest::newRow("none: one empty sheet") << 0 << 8 << 1;
    QTest::newRow("8 on one page") << 8 << 8 << 1;
    QTest::newRow("9 take two pages") << 9 << 8 << 2;
    QTest::newRow("30 by 10") << 30 << 10 << 3;
    QTest::newRow("31 by 10") << 31 << 10 << 4;
}

void TestCartesCode::pages() {
    QFETCH(int, cartes);
    QFETCH(int, parPage);
    QFETCH(int, pages);
    const QString pdf = dir_.filePath("cartes.pdf");
    // The count returned and the count found in the file must agree. Each row writes over the same
    // cartes.pdf.
    QCOMPARE(EcrireCartesPdf(pdf, Classe(cartes), parPage), pages);
    QCOMPARE(PagesPdf(pdf), pages);
}

void TestCartesCode::texteDUneCarte() {
    const QString pdf = dir_.filePath("une.pdf");
    QCOMPARE(EcrireCartesPdf(pdf, {{"Lefèvre", "Zoé", "CM2 A", "ZOELE"}}, 8), 1);
    const QString texte = TextePdf(pdf);
    for (const char* attendu : {"Zoé Lefèvre", "Classe : CM2 A", "Ton code :", "ZOELE"})
        QVERIFY2(texte.contains(QString::fromUtf8(attendu)), qPrintable(texte));
}

// A PDF that cannot be opened for writing gives 0 pages, which an empty class (1 page) never does,
// and the missing folder must not be created on the way.
void TestCartesCode::fichierImpossible() {
    QCOMPARE(EcrireCartesPdf(dir_.filePath("absent/cartes.pdf"), Classe(3), 8), 0);
    QVERIFY(!QFile::exists(dir_.filePath("absent")));
}

void TestCartesCode::impression() {
    // What "Imprimer les cartes de code…" sends: the same drawing on a
    // printer, here one that prints to a file.
    const QString pdf = dir_.filePath("imprime.pdf");
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf);
    // Nine cards at 8 a page leave CODE8 alone on page 2, so finding it below shows that the
    // second page was really drawn. The file is read while the printer object still lives, so the
    // drawing must be ended by the time DessinerCartes returns.
    QCOMPARE(DessinerCartes(imprimante, Classe(9), 8), 2);
    QCOMPARE(PagesPdf(pdf), 2);
    QVERIFY(TextePdf(pdf).contains("CODE8"));
}

void TestCartesCode::depuisLaFenetre() {
    const QString dossier = dir_.filePath("fenetre");
    Ecrire(dossier + "/ZOE.sco", Fiche("Lef\x8Avre", "Zo\x82", "CM2"));
    Ecrire(dossier + "/PAUL.sco", Fiche("Durand", "Paul", "CM1"));
    TFenetreResultats fenetre;
    fenetre.OuvrirDossier(dossier);
    // The menus the teacher finds: the import and the cards in Fichier,
    // the class's settings in Outils, before Aide.
    for (const char* action :
         {"ActionImporter", "ActionCartes", "ActionImprimerCartes", "ActionReglages"})
        QVERIFY2(fenetre.findChild<QAction*>(action), action);
    QStringList menus;
    for (QAction* a : fenetre.menuBar()->actions())
        menus << a->text();
    // indexOf gives -1 for a missing menu, which would pass as "before Aide"; hence the first
    // test.
    QVERIFY2(menus.indexOf("&Outils") >= 0 && menus.indexOf("&Outils") < menus.indexOf("&Aide"),
             qPrintable(menus.join(",")));
    // The cards of the class chosen in the table's filter.
    TFiltres filtres;
    filtres.Classe = "CM1";
    fenetre.ChoisirFiltres(filtres);
    const QString pdf = dir_.filePath("fenetre.pdf");
    QVERIFY(fenetre.ExporterCartes(pdf));
    const QString texte = TextePdf(pdf);
    QVERIFY2(texte.contains("PAUL") && !texte.contains("ZOE"), qPrintable(texte));
    // Never over a score file.
    platform::BoxRecorder boxes;
    // The refusal has three signs: false is returned, one message box is shown, and the file keeps
    // its bytes.
    QVERIFY(!fenetre.ExporterCartes(dossier + "/ZOE.sco"));
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(fichiers::Lire(dossier + "/ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "CM2"));
}

QTEST_MAIN(TestCartesCode)
#include "tst_cartescode.moc"
