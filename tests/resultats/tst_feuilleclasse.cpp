// The class sheet and the pages it is printed on: its rows and columns, the
// margins as set, no row across a page's end, no word cut; the print and
// save dialogs as a teacher meets them.

#include "common/eleves.h"
#include "resultats/enregistrement.h"
#include "resultats/fenetreresultats.h"
#include "resultats/feuilleclasse.h"
#include "resultats/fichiers.h"
#include "resultats/impression.h"
#include "resultats/lecture.h"
#include "resultats/pdfmesure.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace resultats;
using eleves::Fiche;
using eleves::Ligne;
using fichiers::Ecrire;

namespace {

// Two classes: a pupil with no exercise in each, an exercise done by one
// pupil only (Placer2), the same theme in two programmes (NOEL).
void Classe(const QString& dossier) {
    // The accents are single bytes of an old DOS code page, which must be read back as "Lefèvre"
    // and "Zoé". A \x escape takes in every hexadecimal digit that follows it, so a letter from a
    // to f right after one would change the byte. The last two numbers of a line are the tries and
    // the score: 3, 80 is shown as "80 (3 essais)".
    Ecrire(dossier + "/ZOE.sco", Fiche("Lef\x8Avre", "Zo\x82", "6A") +
                                     Ligne("Lire1", "TAVODPR", 3, 80) +
                                     Ligne("Placer2", "TAVODPR", 1, 20));
    Ecrire(dossier + "/ANNE.sco", Fiche("Martin", "Anne", "6A") + Ligne("Lire1", "TAVODPR", 1, 9));
    Ecrire(dossier + "/LUC.sco", Fiche("Abel", "Luc", "6A"));
    // Lire1 appears under two programmes and must give two columns, not one merged result.
    Ecrire(dossier + "/NOEL.sco", Fiche("Gar\x87on", "No\x89l", "6B") +
                                      Ligne("Lire1", "TAVODPR", 2, 100) +
                                      Ligne("Lire1", "AUTRE", 4, 30));
    Ecrire(dossier + "/NEUF.sco", Fiche("Petit", "Paul", "6B"));
}

// A sheet as its title's class, its columns, then one line per pupil.
QStringList Texte(const TFeuilleClasse& f) {
    // Flattens a sheet into plain strings, so that a whole sheet is compared at once. Class 6A
    // gives five: the class, the columns joined by bars, then three pupils. The cells go through
    // TexteCase, so its wording is tested too.
    QStringList out{f.Classe};
    QStringList colonnes;
    for (const TExerciceFeuille& e : f.Exercices)
        colonnes << e.Nom;
    out << colonnes.join(" | ");
    for (const TEleveFeuille& e : f.Eleves) {
        QStringList cases{e.Nom + " " + e.Prenom + " " + e.Code};
        for (const TCaseFeuille& c : e.Cases)
            cases << TexteCase(c);
        out << cases.join(" | ");
    }
    return out;
}

// A big class of made-up pupils with long names and many exercises.
TFeuilleClasse GrandeFeuille(int eleves, int exercices) {
    TFeuilleClasse f;
    f.Classe = QStringLiteral("CM2A");
    for (int k = 0; k < exercices; ++k) {
        // Names alternate and their number goes round eight: k = 0 gives Placer1, 1 gives Lire1, 2
        // gives Placer2, 15 gives Lire8, and 16 is Placer1 again. Twenty exercises therefore hold
        // four repeated names.
        const QString theme = (k % 2 ? QStringLiteral("Lire") : QStringLiteral("Placer")) +
                              QString::number(1 + k / 2 % 8);
        f.Exercices.push_back({theme, QStringLiteral("TAVODPR"),
                               QStringLiteral("Placer un point — graduation 0,001 autour de 1,75 "
                                              "(%1)")
                                   .arg(theme)});
    }
    for (int e = 0; e < eleves; ++e) {
        // One pupil in three, starting with the first, has the long hyphenated name, which offers
        // a place to break a line. pdfMesure counts on this share. Codes are padded to five
        // digits, so pupil 7 is "00007".
        TEleveFeuille ef{e % 3 ? QStringLiteral("CHEVALIER") : QStringLiteral("Dubois-Montmorency"),
                         QStringLiteral("Marie-Clémentine%1").arg(e),
                         QStringLiteral("%1").arg(e, 5, 10, QChar('0')),
                         {}};
        // A fixed pattern, so that each run lays out the same sheet. One case in four is marked
        // false, the second value stays within 0 to 100 and the third within 1 to 12: pupil 3 at
        // exercise 2 gets true, 23 and 6.
        for (int k = 0; k < exercices; ++k)
            ef.Cases.push_back({(e + k) % 4 != 0, (e * 7 + k) % 101, 1 + (e + k) % 12});
        f.Eleves.push_back(ef);
    }
    return f;
}

using pdfmesure::Outil;

} // namespace

// The slots share one model, one filter and two temporary folders. initTestCase fills them once,
// and a test that needs a filter sets it itself, so none relies on what an earlier one left.
class TestFeuilleClasse : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, and runs none of them if a check fails here.
    void initTestCase() {
        QVERIFY(dossier_.isValid());
        Classe(dossier_.path());
        modele_.Charger(LireDossier(dossier_.path()));
        filtre_.setSourceModel(&modele_);
        // The save dialogs propose the folder of the test.
        Reglages().setValue("exports/dossier", ailleurs_.path());
    }

    void feuilles_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QStringList>("attendu");
        const QString lire = "Lire une abscisse — graduation 1 (Lire1)";
        // Pupils come in order of name, not of file: Abel is in LUC.sco. The code at the end of
        // the name is the file's name. A dash stands for an exercise not done, and one try is
        // written in the singular.
        const QStringList a{
            "6A", lire + " | Placer un point — graduation 10 (Placer2)", "Abel Luc LUC | — | —",
            "Lefèvre Zoé ZOE | 80 (3 essais) | 20 (1 essai)", "Martin Anne ANNE | 9 (1 essai) | —"};
        // A theme of the other programme shows its bare name with the programme in brackets. Paul
        // has no exercise at all and still keeps his row.
        const QStringList b{"6B", "Lire1 (AUTRE) | " + lire,
                            "Garçon Noël NOEL | 30 (4 essais) | 100 (2 essais)",
                            "Petit Paul NEUF | — | —"};
        // An empty class filters nothing, so both sheets come out, 6A before 6B.
        QTest::newRow("deux classes") << "" << a + b;
        QTest::newRow("une classe") << "6B" << b;
    }
    void feuilles() {
        QFETCH(QString, classe);
        QFETCH(QStringList, attendu);
        filtre_.SetFiltres({classe, "", "", ""});
        QStringList lu;
        // Sheets are built from the rows the filter lets through, so choosing 6B must leave no
        // trace of 6A, neither pupils nor columns.
        for (const TFeuilleClasse& f : FeuillesClasses(modele_, filtre_.RangeesMontrees()))
            lu << Texte(f);
        QCOMPARE(lu, attendu);
    }

    void titre() {
        TFeuilleClasse f;
        f.Classe = "CM2A";
        QCOMPARE(TitreFeuille(f, QDate(2026, 3, 2)), QString("Classe CM2A — 02/03/2026"));
        // With no class the title keeps its form and says "sans classe" in the name's place.
        f.Classe.clear();
        QCOMPARE(TitreFeuille(f, QDate(2026, 3, 2)), QString("Classe sans classe — 02/03/2026"));
    }

    // Every row inside the margins, none across a page's end, the header
    // again at the top of every page, whatever the class's size and width.
    void miseEnPage_data() {
        QTest::addColumn<int>("eleves");
        QTest::addColumn<int>("exercices");
        QTest::addColumn<int>("orientation");
        QTest::newRow("petite classe, deux exercices") << 12 << 2 << int(QPageLayout::Portrait);
        QTest::newRow("classe sur plusieurs pages") << 130 << 4 << int(QPageLayout::Portrait);
        QTest::newRow("dix exercices") << 30 << 10 << int(QPageLayout::Landscape);
        // Twenty exercises make three parts, of eight, eight and four, so the 40 pupils give 120
        // rows.
        QTest::newRow("vingt exercices") << 40 << 20 << int(QPageLayout::Landscape);
    }
    void miseEnPage() {
        QFETCH(int, eleves);
        QFETCH(int, exercices);
        QFETCH(int, orientation);
        const std::vector<TFeuilleClasse> feuilles{GrandeFeuille(eleves, exercices)};
        QCOMPARE(int(OrientationFeuilles(feuilles)), orientation);
        TMiseEnPage mise;
        const QString chemin = ailleurs_.filePath("feuille.pdf");
        // Writes the file and fills mise with the rectangles it laid out, in millimetres, so that
        // the layout is checked without reading the PDF back.
        const int pages = EcrireFeuillesPdf(chemin, feuilles, QDate(2026, 3, 2), &mise);
        QCOMPARE(pages, mise.Pages());
        QVERIFY(pages >= 1);
        const QSizeF a4 =
            orientation == QPageLayout::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
        QVERIFY(qAbs(mise.Page.width() - a4.width()) < 0.5);
        QVERIFY(qAbs(mise.Contenu.left() - kMargesMm) < 0.3);
        QVERIFY(qAbs(mise.Contenu.top() - kMargesMm) < 0.3);
        QVERIFY(qAbs(mise.Page.width() - mise.Contenu.right() - kMargesMm) < 0.3);
        QVERIFY(qAbs(mise.Page.height() - mise.Contenu.bottom() - kMargesMm) < 0.3);
        // Widened by a hundredth of a millimetre, so that a row lying exactly on a margin is not
        // refused for a rounding error.
        const QRectF dedans = mise.Contenu.adjusted(-0.01, -0.01, 0.01, 0.01);
        int rangees = 0;
        for (int p = 0; p < pages; ++p) {
            const auto& page = mise.Rangees[static_cast<size_t>(p)];
            QVERIFY2(page.size() >= 2, "a page holds a header and at least one pupil");
            // The first rectangle of each page is the header, which is not a pupil and must not
            // enter the total.
            rangees += static_cast<int>(page.size()) - 1; // its header
            for (size_t k = 0; k < page.size(); ++k) {
                QVERIFY2(dedans.contains(page[k]), qPrintable(QString("page %1").arg(p + 1)));
                // Rows are listed from top to bottom: each starts where the one before ends or
                // lower, with the same small slack.
                if (k > 0)
                    QVERIFY(page[k].top() >= page[k - 1].bottom() - 0.01);
            }
            QVERIFY(dedans.contains(mise.Encre[static_cast<size_t>(p)]));
        }
        // Past eight exercises the sheet goes on over more pages, the
        // pupils' names again on each.
        QCOMPARE(rangees, eleves * ((exercices + 7) / 8));
        // Even twenty exercises keep a font that can be read.
        QVERIFY2(mise.PoliceTableaux >= 5, qPrintable(QString::number(mise.PoliceTableaux)));
    }

    // The PDF as a PDF reader shows it: ink within the margins set, and
    // every name whole on its line.
    void pdfMesure() {
        if (Outil("pdftoppm").isEmpty() || Outil("pdftotext").isEmpty())
            QSKIP("poppler-utils (pdftoppm, pdftotext) is not installed");
        // Six exercises fit in a single part, so each pupil is printed exactly once. The counts of
        // names below depend on it.
        const std::vector<TFeuilleClasse> feuilles{GrandeFeuille(60, 6)};
        const QString pdf = ailleurs_.filePath("mesure.pdf");
        const int pages = EcrireFeuillesPdf(pdf, feuilles, QDate(2026, 3, 2));
        // At least two pages, so that the checks cover a page that continues the table.
        QVERIFY(pages >= 2);
        // One set of blank margins per page, measured from the ink on the rendered page and not
        // from what the layout reports.
        const std::vector<QMarginsF> blancs =
            pdfmesure::BlancsAutourDeLEncre(pdf, ailleurs_.path());
        QCOMPARE(int(blancs.size()), pages);
        for (int k = 1; k <= pages; ++k) {
            const QMarginsF& b = blancs[size_t(k - 1)];
            const QString mesure = QString("page %1: %2 %3 %4 %5 mm")
                                       .arg(k)
                                       .arg(b.left())
                                       .arg(b.top())
                                       .arg(b.right())
                                       .arg(b.bottom());
            // The table spans the width: its borders lie on the margins.
            QVERIFY2(qAbs(b.left() - kMargesMm) < 0.8, qPrintable(mesure));
            QVERIFY2(qAbs(b.right() - kMargesMm) < 0.8, qPrintable(mesure));
            // Only a lower limit here: the last page may be partly filled, which leaves more white
            // at the bottom.
            QVERIFY2(b.top() > kMargesMm - 0.5, qPrintable(mesure));
            QVERIFY2(b.bottom() > kMargesMm - 0.5, qPrintable(mesure));
        }
        QProcess t;
        // "-layout" keeps the text of a row on its line, and the final "-" sends it to standard
        // output.
        t.start(Outil("pdftotext"), {"-layout", pdf, "-"});
        QVERIFY(t.waitForFinished(60000));
        const QString texte = QString::fromUtf8(t.readAllStandardOutput());
        // Of 60 pupils, numbers 0, 3, 6 and so on make 20 with the long name and leave 40 with the
        // other. A name cut or split over two lines would not be found, and the count would fall
        // short.
        QCOMPARE(texte.count("Dubois-Montmorency"), 20);
        QCOMPARE(texte.count("CHEVALIER"), 40);
        QCOMPARE(texte.count("Marie-Clémentine"), 60);
        QCOMPARE(texte.count("Classe CM2A — 02/03/2026"), pages);
    }

    void nomPropose_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("nom");
        QTest::newRow("classe") << "CM2A"
                                << "resultats-CM2A-2026-03-02.ods";
        // Without a class its part goes away along with its hyphen, so the name has no double
        // hyphen.
        QTest::newRow("sans classe") << ""
                                     << "resultats-2026-03-02.ods";
        // A slash would be taken for a folder, so it becomes an underscore, as the space does.
        QTest::newRow("barre et espace") << "6e A/B"
                                         << "resultats-6e_A_B-2026-03-02.ods";
        QTest::newRow("accents gardés") << "CE2 Hélène"
                                        << "resultats-CE2_Hélène-2026-03-02.ods";
    }
    void nomPropose() {
        QFETCH(QString, classe);
        QFETCH(QString, nom);
        QCOMPARE(NomPropose(classe, QDate(2026, 3, 2), "ods"), nom);
    }

    void avecExtension_data() {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("sans extension") << "/t/cm2a"
                                        << "/t/cm2a.pdf";
        QTest::newRow("avec") << "/t/cm2a.pdf"
                              << "/t/cm2a.pdf";
        // The extension is recognised in any case and left as typed, so no second one is added.
        QTest::newRow("en capitales") << "/t/CM2A.PDF"
                                      << "/t/CM2A.PDF";
        // Another extension counts as part of the name: it is kept and ".pdf" follows it.
        QTest::newRow("autre extension") << "/t/cm2a.csv"
                                         << "/t/cm2a.csv.pdf";
        QTest::newRow("point dans le nom") << "/t/cm2.a"
                                           << "/t/cm2.a.pdf";
    }
    void avecExtension() {
        QFETCH(QString, chemin);
        QFETCH(QString, attendu);
        QCOMPARE(AvecExtension(chemin, "pdf"), attendu);
    }

    // The teacher types « cm2a » in the save dialog: the file is cm2a.pdf,
    // in the folder the dialog proposed, which is proposed again next time.
    void dialogueAjouteLExtension() {
        QString propose;
        QTimer pilote;
        pilote.setInterval(20);
        // The call below blocks in the dialog's own event loop. The timer, started beforehand,
        // fires inside that loop and plays the teacher's part.
        connect(&pilote, &QTimer::timeout, [&] {
            // Until the dialog is open the cast gives null, and the next tick tries again 20 ms
            // later.
            auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialogue)
                return;
            // Stopped before typing, so that no later tick acts on the dialog a second time.
            pilote.stop();
            // The object name of the field in Qt's own file dialog; a native dialog has no such
            // child.
            auto* nom = dialogue->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(nom);
            // Read before the text is replaced, since this is the only moment when the proposed
            // name is there.
            propose = dialogue->directory().absolutePath() + "/" + nom->text();
            nom->setText("cm2a");
            QTest::keyClick(nom, Qt::Key_Return);
        });
        pilote.start();
        const QString chemin = DemanderFichierExport(nullptr, "Feuille de classe en PDF",
                                                     "Documents PDF (*.pdf)", "pdf", "CM2A");
        QCOMPARE(propose,
                 QDir(ailleurs_.path()).filePath(NomPropose("CM2A", QDate::currentDate(), "pdf")));
        QCOMPARE(chemin, QDir(ailleurs_.path()).filePath("cm2a.pdf"));
        QCOMPARE(DernierDossierExport(), ailleurs_.path());
    }

    // Ctrl+P: Qt's print dialog, which prints to the usual file name when
    // the machine has no printer; and the sheet on screen.
    void impressionEtVue() {
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier_.path());
        fenetre.ChoisirFiltres({"6A", "", "", ""});
        // Tells that the print dialog really opened, which the file alone would not prove.
        bool vu = false;
        QTimer pilote;
        pilote.setInterval(20);
        connect(&pilote, &QTimer::timeout, [&] {
            auto* dialogue = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialogue)
                return;
            pilote.stop();
            vu = true;
            // PDF output needs no printer, so the test gives the same result on a machine without
            // one.
            dialogue->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialogue->accept();
        });
        pilote.start();
        const QString attendu =
            QDir(ailleurs_.path()).filePath(NomPropose("6A", QDate::currentDate(), "pdf"));
        // Any earlier file of that name is removed, so that finding one afterwards proves this
        // printing wrote it.
        QFile::remove(attendu);
        fenetre.DemanderImpression();
        QVERIFY(vu);
        // Keeps events running and tries again for a few seconds, so the file need not exist as
        // soon as the call returns.
        QTRY_VERIFY(QFile::exists(attendu));
        QVERIFY(fichiers::Lire(attendu).startsWith("%PDF-"));

        fenetre.MontrerFeuille();
        QTabWidget* onglets = fenetre.VueFeuille()->Onglets();
        QCOMPARE(onglets->count(), 1);
        QCOMPARE(onglets->tabText(0), QString("6A"));
        auto* table = qobject_cast<QTableWidget*>(onglets->widget(0));
        QCOMPARE(table->rowCount(), 3);
        // Three columns identify the pupil, so column 3 is the first exercise, Lire1, and column 4
        // is Placer2. Row 1 is Lefèvre, after Abel in row 0, who has done neither.
        QCOMPARE(table->item(1, 3)->text(), QString("80 (3 essais)"));
        QCOMPARE(table->item(0, 4)->text(), QString("—"));
        // It follows the filters.
        fenetre.ChoisirFiltres({"6B", "", "", ""});
        // Brings the sheet up to date at once. The tab widget obtained earlier is read again
        // below, so a refresh must change its tabs and keep the widget itself.
        fenetre.MettreAJourResume();
        QCOMPARE(onglets->tabText(0), QString("6B"));
    }

private:
    // Score files go in this folder and written documents in the other, so an export never lands
    // among the files being read. Both are deleted with the test object.
    QTemporaryDir dossier_;
    QTemporaryDir ailleurs_;
    // Declared before the filter, which is therefore destroyed first, while its source model still
    // exists.
    TModeleResultats modele_;
    TFiltreResultats filtre_;
};

QTEST_MAIN(TestFeuilleClasse)
#include "tst_feuilleclasse.moc"
