// The spreadsheet exports opened back: codes that look like numbers stay
// text, scores and attempts are numbers, the header row is frozen; and the
// same files as LibreOffice reads them.

#include "common/eleves.h"
#include "resultats/fichiers.h"
#include "resultats/lecture.h"
#include "resultats/modele.h"
#include "resultats/tableur.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <private/qzipreader_p.h>

using namespace resultats;
using eleves::Fiche;
using eleves::Ligne;
using fichiers::Ecrire;

namespace {

// Codes a spreadsheet would take for numbers, a name it would take for a
// formula, accents, a pupil without any line.
void Classe(const QString& dossier) {
    // The names are given as single-byte DOS accents (\x8A for è, \x82 for é), so the accented
    // text expected later also checks their decoding. The file names carry the pupil codes.
    Ecrire(dossier + "/00123.sco", Fiche("Lef\x8Avre", "Zo\x82", "CM2A") +
                                       Ligne("Placer3", "TAVODPR", 3, 80));
    // "=SOMME(A1)" is the pupil's surname here: it has to come back as that very text, not as a
    // formula or its result.
    Ecrire(dossier + "/0612.sco", Fiche("=SOMME(A1)", "Paul", "CM2A") +
                                      Ligne("Lire1", "TAVODPR", 1, 100));
    // No Ligne is added, so this pupil has an identity but no exercise; the export must still give
    // a row. As a number, the code 1E5 would turn into 100000.
    Ecrire(dossier + "/1E5.sco", Fiche("Gar\x87on", "No\x89l", "CM2B"));
}

// Each row's cells as "s:text" or "n:number" ("" for an empty cell).
using Cellules = QList<QStringList>;

// Walks content.xml in one pass: a row's start opens a list, a cell's start remembers its type and
// value, and the paragraph inside it appends the entry. This relies on one paragraph per filled
// cell and one element per empty cell, as repeat counts are not expanded. The optional pointers
// receive settings.xml and the name of the archive's first entry.
Cellules LireOds(const QString& chemin, QByteArray* reglages = nullptr,
                 QString* premier = nullptr) {
    QZipReader zip(chemin);
    if (premier && !zip.fileInfoList().isEmpty())
        *premier = zip.fileInfoList().first().filePath;
    if (reglages)
        *reglages = zip.fileData("settings.xml");
    QXmlStreamReader xml(zip.fileData("content.xml"));
    Cellules rangees;
    QString type, valeur;
    while (!xml.atEnd()) {
        xml.readNext();
        // The qualified name includes the prefix, so the match depends on the writer using
        // "table:", "text:" and "office:" literally.
        if (xml.isStartElement() && xml.qualifiedName() == u"table:table-row")
            rangees.append(QStringList());
        else if (xml.isStartElement() && xml.qualifiedName() == u"table:table-cell") {
            type = xml.attributes().value("office:value-type").toString();
            valeur = xml.attributes().value("office:value").toString();
            // A cell without a type has no paragraph to append it later, so its place is held now;
            // otherwise the following cells would shift left.
            if (type.isEmpty())
                rangees.last() << QString();
        } else if (xml.isStartElement() && xml.qualifiedName() == u"text:p") {
            const QString texte = xml.readElementText();
            // A number is taken from the value attribute, not from the displayed text, which may
            // be formatted.
            rangees.last() << (type == "float" ? "n:" + valeur : "s:" + texte);
        }
    }
    return rangees;
}

// Reads the shared strings first, because a text cell of the sheet holds only an index into them.
// The optional pointer receives the sheet's raw XML, for checks on what the cells do not show.
Cellules LireXlsx(const QString& chemin, QByteArray* feuille = nullptr) {
    QZipReader zip(chemin);
    QStringList partages;
    QXmlStreamReader sst(zip.fileData("xl/sharedStrings.xml"));
    // The position in the list serves as the index, which holds as long as each shared string has
    // a single "t" element.
    while (!sst.atEnd())
        if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == u"t")
            partages << sst.readElementText();
    const QByteArray octets = zip.fileData("xl/worksheets/sheet1.xml");
    if (feuille)
        *feuille = octets;
    QXmlStreamReader xml(octets);
    Cellules rangees;
    QString type;
    int colonne = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            rangees.append(QStringList());
        } else if (xml.isStartElement() && xml.name() == u"c") {
            type = xml.attributes().value("t").toString();
            // "B3": the column's letters.
            const QString ref = xml.attributes().value("r").toString();
            // Letters are read as base 26 digits counted from 1, and the row's digits are skipped:
            // "B3" gives 2, "AA1" gives 1 * 26 + 1 = 27.
            colonne = 0;
            for (QChar c : ref)
                if (c.isLetter())
                    colonne = colonne * 26 + (c.unicode() - 'A' + 1);
            // Cells left out of the XML are filled in before this one: for column D with two cells
            // read, one empty entry is added, and the value then lands fourth.
            while (rangees.last().size() < colonne - 1)
                rangees.last() << QString();
        } else if (xml.isStartElement() && xml.name() == u"v") {
            const QString v = xml.readElementText();
            rangees.last() << (type == "s" ? "s:" + partages.value(v.toInt()) : "n:" + v);
        }
    }
    // Empty cells at a row's end are not written: pad to the header's width.
    for (QStringList& r : rangees)
        while (r.size() < rangees.first().size())
            r << QString();
    return rangees;
}

// The ten headings, all text cells. Their number is also the width each data row is expected to
// have.
const QStringList kEntete{"s:Classe",    "s:Nom",       "s:Prénom",   "s:Code",
                          "s:Exercice",  "s:Thème",     "s:Programme", "s:Essais",
                          "s:Dernier score", "s:État"};

} // namespace

class TestTableur : public QObject {
    Q_OBJECT

private slots:
    // Builds the model once for all the tests, which then only read it. The rows are listed in the
    // model's own order, with no sorting here.
    void initTestCase() {
        QVERIFY(dossier_.isValid());
        Classe(dossier_.path());
        modele_.Charger(LireDossier(dossier_.path()));
        for (int row = 0; row < modele_.rowCount(); ++row)
            rangees_.push_back(row);
    }

    void contenu_data() {
        QTest::addColumn<QString>("extension");
        QTest::newRow("ods") << "ods";
        QTest::newRow("xlsx") << "xlsx";
    }
    void contenu() {
        QFETCH(QString, extension);
        const QString chemin = ailleurs_.filePath("classe." + extension);
        const TTableur t = TableurResultats(modele_, rangees_);
        QByteArray vue;
        Cellules lu;
        if (extension == "ods") {
            QVERIFY(EcrireOds(chemin, t));
            QString premier;
            lu = LireOds(chemin, &vue, &premier);
            // The type first, as readers expect it.
            QCOMPARE(premier, QString("mimetype"));
            // The settings are compared as raw bytes, so a change in attribute order or spacing
            // fails here even if the meaning is the same.
            QVERIFY(vue.contains("VerticalSplitPosition\" config:type=\"int\">1<"));
            QVERIFY(vue.contains("VerticalSplitMode\" config:type=\"short\">2<"));
        } else {
            QVERIFY(EcrireXlsx(chemin, t));
            lu = LireXlsx(chemin, &vue);
            QVERIFY2(vue.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
                                  "state=\"frozen\"/>"),
                     vue.constData());
        }
        // The rows follow class then name, not file name: 0612 comes before 00123. The pupil
        // without a line has empty attempts and score, not "n:0", which would read as a real
        // result of zero.
        const Cellules attendu{
            kEntete,
            {"s:CM2A", "s:=SOMME(A1)", "s:Paul", "s:0612", "s:Lire une abscisse — graduation 1 (Lire1)",
             "s:Lire1", "s:TAVODPR", "n:1", "n:100", ""},
            {"s:CM2A", "s:Lefèvre", "s:Zoé", "s:00123", "s:Placer un point — graduation 0,5 (Placer3)",
             "s:Placer3", "s:TAVODPR", "n:3", "n:80", ""},
            {"s:CM2B", "s:Garçon", "s:Noël", "s:1E5", "", "", "", "", "", ""}};
        QCOMPARE(lu, attendu);
        // Nothing left beside it.
        QCOMPARE(QDir(ailleurs_.path()).entryList({".resultats-*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void ecritureImpossible_data() {
        QTest::addColumn<QString>("extension");
        QTest::newRow("ods") << "ods";
        QTest::newRow("xlsx") << "xlsx";
    }
    // The target's parent folder does not exist: the writer must report failure by returning
    // false, and must not create the folder.
    void ecritureImpossible() {
        QFETCH(QString, extension);
        const TTableur t = TableurResultats(modele_, rangees_);
        const QString chemin = ailleurs_.filePath("absent/classe." + extension);
        QVERIFY(extension == "ods" ? !EcrireOds(chemin, t) : !EcrireXlsx(chemin, t));
        QVERIFY(!QFile::exists(ailleurs_.filePath("absent")));
    }

    // What LibreOffice makes of the files: the codes as typed.
    void libreOffice_data() {
        QTest::addColumn<QString>("extension");
        QTest::newRow("ods") << "ods";
        QTest::newRow("xlsx") << "xlsx";
    }
    void libreOffice() {
        QFETCH(QString, extension);
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
        const QString chemin = ailleurs_.filePath("lo." + extension);
        const TTableur t = TableurResultats(modele_, rangees_);
        QVERIFY(extension == "ods" ? EcrireOds(chemin, t) : EcrireXlsx(chemin, t));
        // One output folder per format: both sources are named "lo", so both conversions produce a
        // lo.csv.
        const QString sortie = ailleurs_.filePath("lo-" + extension);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // A profile of its own: tests run side by side.
        p.start(soffice, {"-env:UserInstallation=file://" + ailleurs_.filePath("profil-" + extension),
                          "--headless", "--convert-to",
                          "csv:Text - txt - csv (StarCalc):59,34,76,1", "--outdir", sortie,
                          chemin});
        QVERIFY(p.waitForStarted());
        // Three minutes, well above Qt's default of 30 seconds, since LibreOffice has to set up a
        // new profile at each start.
        QVERIFY2(p.waitForFinished(180000), "LibreOffice did not finish");
        // Success is judged by the file produced; when it is absent, the program's merged output
        // becomes the failure message.
        const QByteArray csv = fichiers::Lire(sortie + "/lo.csv");
        QVERIFY2(csv != "<absent>", p.readAll().constData());
        const QStringList lignes = QString::fromUtf8(csv).split('\n', Qt::SkipEmptyParts);
        // Text cells come quoted, numbers bare.
        QCOMPARE(lignes.size(), 4);
        // The quotes show that LibreOffice kept text: the formula was not evaluated and 0612 kept
        // its leading zero.
        QVERIFY2(lignes[1].startsWith("\"CM2A\";\"=SOMME(A1)\";\"Paul\";\"0612\";"),
                 qPrintable(lignes[1]));
        // The final semicolon comes before the empty last column. Trimming removes a carriage
        // return if the lines end with one.
        QVERIFY2(lignes[1].trimmed().endsWith(";\"TAVODPR\";1;100;"), qPrintable(lignes[1]));
        QVERIFY2(lignes[2].startsWith("\"CM2A\";\"Lefèvre\";\"Zoé\";\"00123\";"),
                 qPrintable(lignes[2]));
        QVERIFY2(lignes[3].startsWith("\"CM2B\";\"Garçon\";\"Noël\";\"1E5\";"),
                 qPrintable(lignes[3]));
    }

private:
    // Pupil files go in dossier_ and exports in ailleurs_, so that no export lands in the folder
    // being read. Both are deleted with the test object.
    QTemporaryDir dossier_;
    QTemporaryDir ailleurs_;
    TModeleResultats modele_;
    std::vector<int> rangees_;
};

QTEST_MAIN(TestTableur)
#include "tst_tableur.moc"
