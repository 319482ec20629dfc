/*
 * Tests the reading of a folder of pupils' score files and what is made of it: the table model,
 * its filter, the summary by exercise, the CSV and PDF exports and the results window. Files are
 * built as raw bytes from Fiche (a 53-byte header) and Ligne (a 22-byte line), read by LireDossier
 * and loaded into TModeleResultats, with TFiltreResultats on top where rows are chosen. The row
 * lists given to the summary and the exports are rows of the source model, from Toutes or
 * RangeesMontrees. The score files live in dossier_, emptied after each test, and the exports in
 * ailleurs_, which keeps its contents for the whole run.
 */
#include "common/eleves.h"
#include "resultats/exportation.h"
#include "resultats/fenetreresultats.h"
#include "resultats/fichiers.h"
#include "resultats/lecture.h"
#include "resultats/modele.h"
#include "resultats/resume.h"
#include "scores/dossierlecture.h"
#include "scores/scorefile.h"

#include "platform/folders.h"
#include "platform/messagebox.h"

#include <QCollator>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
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

// The class of the tests: two classes, accents in code page 850 ("è" is
// 0x8A, "é" 0x82, "ë" 0x89, "ç" 0x87), the same theme in two programmes,
// a pupil without any line, a torn file and a short header.
void Classe(const QString& dossier) {
    // The scores 80, 20, 100, 30, 9 and 70 are chosen so that sorting them as text would give
    // another order than sorting them as numbers: "100" would come before "20", and "9" last. Many
    // expected lists below depend on these exact values.
    Ecrire(dossier + "/ZOE.sco", Fiche("Lef\x8Avre", "Zo\x82", "6A") +
                                     Ligne("Lire1", "TAVODPR", 3, 80) +
                                     Ligne("Placer2", "TAVODPR", 1, 20));
    Ecrire(dossier + "/NOEL.sco", Fiche("Gar\x87on", "No\x89l", "6B") +
                                      Ligne("Lire1", "TAVODPR", 2, 100) +
                                      Ligne("Lire1", "AUTRE", 4, 30));
    Ecrire(dossier + "/ANNE.sco", Fiche("Martin", "Anne", "6A") + Ligne("Lire1", "TAVODPR", 1, 9));
    Ecrire(dossier + "/NEUF.sco", Fiche("Petit", "Paul", "6B"));
    // After one whole line come 4 stray bytes of a 22-byte line. The whole line must be kept and
    // the file marked damaged.
    Ecrire(dossier + "/TORN.sco",
           Fiche("Durand", "Luc", "6A") + Ligne("Lire1", "TAVODPR", 5, 70) + "\x05Lir");
    // 7 bytes, a length of 6 and the name, are short of the 53-byte header. The pupil is listed by
    // his code alone, with neither name nor class, and counts as an unfinished registration, not
    // as a damaged file.
    Ecrire(dossier + "/COURT.sco", QByteArray("\x06Moreau", 7));
}

// The class of the tests, loaded, behind its filter.
struct TClasseChargee {
    // Writes the files into the folder given, so the caller must not expect it to stay empty. The
    // filter is attached once the model is loaded and starts with no filter set.
    explicit TClasseChargee(const QString& dossier) {
        Classe(dossier);
        modele.Charger(LireDossier(dossier));
        filtre.setSourceModel(&modele);
    }
    // Declared before the filter on purpose of lifetime: members are destroyed in reverse order,
    // so the filter goes while its source model still exists.
    TModeleResultats modele;
    TFiltreResultats filtre;
};

// Each row as "code theme/programme essais score": what a teacher reads.
QStringList Rangees(const TModeleResultats& modele, const std::vector<int>& rangees) {
    // The row numbers are those of the source model, not of the filter. ScoreDe gives null for a
    // pupil without any line, whose row is then his code alone, as "NEUF".
    QStringList out;
    for (int row : rangees) {
        const TScoreLu* s = modele.ScoreDe(row);
        out << (s ? QStringLiteral("%1 %2/%3 %4 %5")
                        .arg(modele.EleveDe(row).Code, s->Theme, s->Programme)
                        .arg(s->Essais)
                        .arg(s->Score)
                  : modele.EleveDe(row).Code);
    }
    return out;
}

// Rows in the model's present order, so the result is out of date after a sort or a new Charger.
// It is the unfiltered counterpart of RangeesMontrees.
std::vector<int> Toutes(const TModeleResultats& modele) {
    std::vector<int> v;
    for (int row = 0; row < modele.rowCount(); ++row)
        v.push_back(row);
    return v;
}

// Every file under the folder with its bytes' digest and modification time.
QStringList Empreintes(const QString& dossier) {
    // The modification time is kept beside the digest so that a file rewritten with the same bytes
    // still shows as touched. Hidden files are included, so a leftover temporary or lock file
    // would show too.
    QStringList out;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        out << f + " " + QCryptographicHash::hash(Lire(f), QCryptographicHash::Sha256).toHex() +
                   " " + QString::number(QFileInfo(f).lastModified().toMSecsSinceEpoch());
    }
    // A directory iterator promises no order, so the list is sorted before two of them can be
    // compared.
    out.sort();
    return out;
}

int PagesPdf(const QByteArray& pdf) {
    // Page objects are "/Type /Page"; the tree of pages is "/Type /Pages".
    int pages = 0;
    // "/Type /Page" is 11 characters long, so the character at + 11 tells a page from the tree:
    // "s" is skipped. At the very end of the data mid() gives an empty array, which counts as a
    // page.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

// Finds a widget by its object name and its type together. If either does not match, findChild
// gives null and the assertion stops a debug build here, with the cause in sight, not at a later
// use of the pointer.
template <class T> T* Enfant(QWidget& fenetre, const char* nom) {
    T* enfant = fenetre.findChild<T*>(QLatin1String(nom));
    Q_ASSERT(enfant);
    return enfant;
}

} // namespace

// One object serves the whole run, so the two folders are made once and shared by the tests. A
// test may rely on dossier_ being empty when it starts, but must choose names in ailleurs_ that no
// other test expects to be absent.
class TestResultats : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(dossier_.isValid());
        QVERIFY(ailleurs_.isValid());
    }
    // Removes the plain files of the scores folder only. A file whose name is not valid UTF-8
    // cannot be reached through a QString that holds replacement marks, so nomNonUtf8 removes its
    // own.
    void cleanup() {
        for (const QString& f : QDir(dossier_.path()).entryList(QDir::Files))
            QFile::remove(dossier_.filePath(f));
    }

    // Each row starts from whole records and spoils one thing, so the expected state has a single
    // cause. The bytes go straight to LireEleveDepuis, with no file on disk.
    void lireEleve_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<bool>("abime");
        const QByteArray fiche = Fiche("Lef\x8Avre", "Zo\x82", "6A");
        const QByteArray lire = Ligne("Lire1", "TAVODPR", 3, 80);
        const QByteArray placer = Ligne("Placer2", "TAVODPR", 1, 20);
        // The first byte is the length of the name, whose area holds 20 characters: 25 cannot be
        // true. The rest of the header is intact, so the line that follows must still be read.
        QByteArray longNom = fiche;
        longNom[0] = char(25);
        // A theme holds at most 8 characters, so a length of 9 spoils this line. Lines have a
        // fixed size, which lets the reader go on to the next one at the right place.
        QByteArray themeImpossible = placer;
        themeImpossible[0] = char(9);
        QTest::newRow("inscrit sans score") << fiche << "Lefèvre" << QStringList() << false;
        QTest::newRow("deux lignes")
            << fiche + lire + placer << "Lefèvre"
            << QStringList{"Lire1/TAVODPR 3 80", "Placer2/TAVODPR 1 20"} << false;
        // 5 of the 22 bytes of the second line: the first line stays, the piece is dropped and the
        // file is marked damaged.
        QTest::newRow("ligne coupée à la fin") << fiche + lire + placer.left(5) << "Lefèvre"
                                               << QStringList{"Lire1/TAVODPR 3 80"} << true;
        // A registration that never finished: nothing lost, not damaged.
        QTest::newRow("en-tête court") << fiche.left(30) << "" << QStringList() << false;
        // An empty file is the extreme case of a short header: no name, no line and no damage.
        QTest::newRow("fichier vide") << QByteArray() << "" << QStringList() << false;
        QTest::newRow("longueur de nom impossible")
            << longNom + lire << "Lefèvre…" << QStringList{"Lire1/TAVODPR 3 80"} << true;
        QTest::newRow("ligne au thème impossible, les autres lues")
            << fiche + themeImpossible + lire << "Lefèvre" << QStringList{"Lire1/TAVODPR 3 80"}
            << true;
        // The reader passes the value on as stored and does not call it damage. Bringing it into a
        // range is left to TrancheDe, which puts -5 in the first band.
        QTest::newRow("score négatif lu tel quel")
            << fiche + Ligne("Lire1", "TAVODPR", 1, -3) << "Lefèvre"
            << QStringList{"Lire1/TAVODPR 1 -3"} << false;
    }
    void lireEleve() {
        QFETCH(QByteArray, octets);
        QFETCH(QString, nom);
        QFETCH(QStringList, lignes);
        QFETCH(bool, abime);
        // The code comes from the file's name without its extension, here ZOE, and not from the
        // contents.
        const TEleveLu e = LireEleveDepuis("ZOE.sco", octets);
        QCOMPARE(e.Code, QString("ZOE"));
        // An expected name ending in "…" is this test's own sign for a name cut at its area: only
        // its beginning and its size of 20 are checked, since what fills the area after "Lefèvre"
        // is not part of the contract.
        if (!nom.endsWith("…")) {
            QCOMPARE(e.Nom, nom);
        } else { // a length past the area gives the whole area, never more
            QVERIFY(e.Nom.startsWith(nom.chopped(1)));
            QCOMPARE(e.Nom.size(), 20);
        }
        QStringList lues;
        for (const TScoreLu& s : e.Scores)
            lues << QStringLiteral("%1/%2 %3 %4")
                        .arg(s.Theme, s.Programme)
                        .arg(s.Essais)
                        .arg(s.Score);
        QCOMPARE(lues, lignes);
        QCOMPARE(e.Abime, abime);
        // 53 is the header's size: three length bytes, then areas of 20, 20 and 10 characters. A
        // file of exactly 53 bytes is a finished registration without scores.
        QCOMPARE(e.Inachevee, octets.size() < 53);
        QCOMPARE(e.Etat(), abime                ? QString("fichier abîmé")
                           : octets.size() < 53 ? QString("inscription inachevée")
                                                : QString());
    }

    void accentsEtPrenoms() {
        Classe(dossier_.path());
        // The pupils come in the order of their file names, not in the order Classe writes them,
        // and later tests rely on it when they take the first pupil to be ANNE.
        const TDossierLu lu = LireDossier(dossier_.path());
        QVERIFY(lu.Lisible);
        QStringList noms;
        for (const TEleveLu& e : lu.Eleves)
            noms << e.Code + ":" + e.Nom + "," + e.Prenom + "," + e.Classe + (e.Abime ? "!" : "");
        // The "!" marks a damaged file: TORN has it and COURT, which is merely unfinished, does
        // not.
        QCOMPARE(noms,
                 (QStringList{"ANNE:Martin,Anne,6A", "COURT:,,", "NEUF:Petit,Paul,6B",
                              "NOEL:Garçon,Noël,6B", "TORN:Durand,Luc,6A!", "ZOE:Lefèvre,Zoé,6A"}));
    }

    // A file far bigger than any score file (here 4 GB, sparse: a runaway
    // program or a damaged disk): read up to the bound, marked damaged with
    // what was read, and the other pupils all listed. Its rows are bounded
    // by the bound, never by the file's size.
    void fichierTropGrand_data() {
        QTest::addColumn<qint64>("taille");
        QTest::addColumn<bool>("abime");
        QTest::addColumn<int>("lignes"); // read and kept
        // The zero bytes are no lines: no program saves a line of no theme.
        QTest::newRow("4 Go de zéros") << qint64(4) * 1024 * 1024 * 1024 << true << 1;
        // One byte over the bound is enough to be marked damaged. The lines that fit whole under
        // the bound are kept: were the bound 1000, (1000 - 53) / 22 would give 43 of them.
        QTest::newRow("juste au-dessus de la borne") << qint64(kTailleScoreMax) + 1 << true
                                                     << int((kTailleScoreMax - 53) / 22);
        // The largest size made of a header and whole lines that does not pass the bound. With a
        // bound of 1000 it would be 53 + 43 * 22 = 999, and such a file is in order.
        QTest::newRow("à la borne, des lignes entières")
            << qint64(53 + (kTailleScoreMax - 53) / 22 * 22) << false
            << int((kTailleScoreMax - 53) / 22);
    }
    void fichierTropGrand() {
        QFETCH(qint64, taille);
        QFETCH(bool, abime);
        QFETCH(int, lignes);
        Ecrire(dossier_.filePath("ANNE.sco"), Fiche("Martin", "Anne", "6A"));
        Ecrire(dossier_.filePath("ZOE.sco"), Fiche("Lef\x8Avre", "Zo\x82", "6A"));
        // 53 + 22 = 75 bytes to start with. The loop below then names each line after the size
        // reached, T75, T97 and so on, so that no two lines have the same theme. The 4 GB case
        // skips the loop and keeps its single line.
        QByteArray debut = Fiche("Grand", "Paul", "6B") + Ligne("Lire1", "TAVODPR", 3, 80);
        // Up to the bound, lines a program could have saved.
        while (taille < qint64(4) * 1024 * 1024 * 1024 && debut.size() + 22 <= taille)
            debut += Ligne("T" + QByteArray::number(debut.size()), "TAVODPR", 1, 50);
        Ecrire(dossier_.filePath("PAUL.sco"), debut);
        QFile paul(dossier_.filePath("PAUL.sco"));
        // Growing a file this way leaves a hole that reads as zeros. In the case of whole lines
        // the size is already right and nothing is added.
        QVERIFY(paul.resize(taille)); // the rest reads as zero bytes, stored nowhere
        const TDossierLu lu = LireDossier(dossier_.path());
        QStringList codes;
        for (const TEleveLu& e : lu.Eleves)
            codes << e.Code;
        QCOMPARE(codes, (QStringList{"ANNE", "PAUL", "ZOE"}));
        // PAUL falls between ANNE and ZOE, so a reader that gave up on the big file would lose the
        // pupil after it.
        const TEleveLu& grand = lu.Eleves[1];
        QCOMPARE(grand.Nom, QString("Grand"));
        QCOMPARE(grand.Abime, abime);
        QCOMPARE(grand.Etat(), abime ? QString("fichier abîmé") : QString());
        QCOMPARE(grand.Scores.size(), lignes);
        QCOMPARE(grand.Scores.first().Theme, QString("Lire1"));
        QCOMPARE(grand.Scores.first().Essais, 3);
        QCOMPARE(lu.Eleves[2].Prenom, QString("Zoé"));
        QVERIFY(paul.remove());
    }

    // Names made by an older machine or another tool, in Latin-1 or code
    // page 850: the pupil is listed, his code with replacement marks, and
    // the row says why.
    void nomNonUtf8_data() {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<QString>("code");
        QTest::newRow("Latin-1") << QByteArray("\xC9LODIE.sco") << QString::fromUtf8("\uFFFDLODIE");
        // The literal is cut in two because "A" is a hexadecimal digit: in one piece, \x90A would
        // be read as a single escape.
        QTest::newRow("code page 850")
            << QByteArray("L\x90" "A.sco") << QString::fromUtf8("L\uFFFDA");
        QTest::newRow("UTF-8 accents, no mark") << QByteArray("\xC3\x89LODIE.sco")
                                                << QString::fromUtf8("ÉLODIE");
    }
    void nomNonUtf8() {
        QFETCH(QByteArray, nom);
        QFETCH(QString, code);
        // The path is put together as bytes, and the file made with the system calls, because a
        // QString cannot carry a name that is not valid UTF-8.
        const QByteArray chemin = QFile::encodeName(dossier_.path()) + '/' + nom;
        // The first name inside the file is in code page 850, where 0x90 is "É". It must be
        // decoded the same way whatever the state of the file's name.
        const QByteArray octets = Fiche("Martin", "\x90lodie", "6A") + Ligne("Lire1", "TAVODPR", 2, 60);
        {
            const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, octets.constData(), size_t(octets.size())), ssize_t(octets.size()));
            ::close(fd);
        }
        Ecrire(dossier_.filePath("ANNE.sco"), Fiche("Martin", "Anne", "6A"));
        // The file is removed right after the reading and before the first check, because a failed
        // QCOMPARE returns at once and would leave it behind for the tests that follow.
        const TDossierLu lu = LireDossier(dossier_.path());
        ::unlink(chemin.constData());
        QCOMPARE(lu.Eleves.size(), 2);
        // The place of a name with a replacement mark in the list is not what is tested, so the
        // pupil is picked as the one who is not ANNE.
        const TEleveLu& e = lu.Eleves[0].Code == "ANNE" ? lu.Eleves[1] : lu.Eleves[0];
        QCOMPARE(e.Code, code);
        QCOMPARE(e.Prenom, QString("Élodie"));
        QCOMPARE(e.Scores.size(), 1);
        // The state is expected exactly when decoding put a U+FFFD in the code. Accents in proper
        // UTF-8 must not set it.
        const bool malCode = code.contains(QChar(0xFFFD));
        QCOMPARE(e.NomMalCode, malCode);
        QCOMPARE(e.Etat(), malCode ? QString("nom de fichier mal codé") : QString());
    }

    void dossierIllisible() {
        const TDossierLu lu = LireDossier(dossier_.filePath("absent"));
        QVERIFY(!lu.Lisible);
        QVERIFY(lu.Eleves.isEmpty());
        // An empty path has to be refused outright: QDir would take it for the current directory
        // and list whatever lies there.
        QVERIFY(!DossierLisible(QString()));
    }

    // A teacher's folder deep in a tree: its whole path counts, however long.
    void dossierAuCheminLong() {
        // Each turn adds 33 characters, so the path ends between 301 and 333. Every folder name
        // stays well below the usual limit of 255 bytes for one name: it is the whole path that is
        // long.
        QString dossier = ailleurs_.path();
        while (dossier.size() <= 300)
            dossier += "/classe-de-sixieme-annee-scolaire";
        Classe(dossier);
        const TDossierLu lu = LireDossier(dossier);
        QVERIFY(lu.Lisible);
        QCOMPARE(lu.Eleves.size(), 6);
        QCOMPARE(lu.Eleves.first().Nom, QString("Martin"));
    }

    void fichierIllisibleListe() {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        Classe(dossier_.path());
        // Leaves the owner the right to write but not to read, so the file is seen in the folder
        // and fails to open.
        QFile::setPermissions(dossier_.filePath("ANNE.sco"), QFileDevice::WriteOwner);
        const TDossierLu lu = LireDossier(dossier_.path());
        // The rights come back before the checks, since a failed check leaves the function at
        // once.
        QFile::setPermissions(dossier_.filePath("ANNE.sco"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(lu.Eleves.first().Etat(), QString("fichier illisible"));
        // The unreadable file still has its place among the six: a pupil must not vanish from the
        // list because of his file.
        QCOMPARE(lu.Eleves.size(), 6);
    }

    void rangeesDuModele() {
        Classe(dossier_.path());
        TModeleResultats modele;
        // Six lines and two pupils without a line, COURT and NEUF, make eight rows. COURT, with no
        // class, comes before 6A, and NOEL's AUTRE line before his TAVODPR one.
        modele.Charger(LireDossier(dossier_.path()));
        // Class, then name, then programme and theme: the class list.
        QCOMPARE(Rangees(modele, Toutes(modele)),
                 (QStringList{"COURT", "TORN Lire1/TAVODPR 5 70", "ZOE Lire1/TAVODPR 3 80",
                              "ZOE Placer2/TAVODPR 1 20", "ANNE Lire1/TAVODPR 1 9",
                              "NOEL Lire1/AUTRE 4 30", "NOEL Lire1/TAVODPR 2 100", "NEUF"}));
        // COURT's empty class is not offered as a choice, where an empty value means no filter.
        QCOMPARE(modele.Classes(), (QStringList{"6A", "6B"}));
        QCOMPARE(modele.Programmes(), (QStringList{"AUTRE", "TAVODPR"}));
        QCOMPARE(modele.Themes(), (QStringList{"Lire1", "Placer2"}));
        // Row numbers follow the list above: 1 is TORN, 7 is NEUF, whose missing score is an empty
        // text and not 0, and 6 is NOEL's 100, which data() gives as a number.
        QCOMPARE(modele.Texte(1, ColEtat), QString("fichier abîmé"));
        QCOMPARE(modele.Texte(7, ColScore), QString());
        QCOMPARE(modele.data(modele.index(6, ColScore)).toInt(), 100);
        QCOMPARE(modele.headerData(ColPrenom, Qt::Horizontal).toString(), QString("Prénom"));
    }

    // An empty string in a column means that this filter is not set. Those that are set must all
    // be met, and the rows keep the model's order.
    void filtres_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("recherche");
        QTest::addColumn<QStringList>("montrees");
        QTest::newRow("classe") << "6B"
                                << ""
                                << ""
                                << ""
                                << QStringList{"NOEL Lire1/AUTRE 4 30", "NOEL Lire1/TAVODPR 2 100",
                                               "NEUF"};
        // The same theme name in two programmes is found in both unless the programme is chosen
        // too. COURT and NEUF drop out, having no line and so no theme.
        QTest::newRow("thème, dans deux programmes")
            << ""
            << ""
            << "Lire1"
            << ""
            << QStringList{"TORN Lire1/TAVODPR 5 70", "ZOE Lire1/TAVODPR 3 80",
                           "ANNE Lire1/TAVODPR 1 9", "NOEL Lire1/AUTRE 4 30",
                           "NOEL Lire1/TAVODPR 2 100"};
        QTest::newRow("programme") << ""
                                   << "AUTRE"
                                   << ""
                                   << "" << QStringList{"NOEL Lire1/AUTRE 4 30"};
        QTest::newRow("classe et thème") << "6A"
                                         << "TAVODPR"
                                         << "Placer2"
                                         << "" << QStringList{"ZOE Placer2/TAVODPR 1 20"};
        QTest::newRow("recherche sur le nom, casse ignorée")
            << ""
            << ""
            << ""
            << "garç" << QStringList{"NOEL Lire1/AUTRE 4 30", "NOEL Lire1/TAVODPR 2 100"};
        QTest::newRow("recherche sur le prénom") << ""
                                                 << ""
                                                 << ""
                                                 << "paul" << QStringList{"NEUF"};
        QTest::newRow("recherche sans accents ni capitales")
            << ""
            << ""
            << ""
            << "LEFEVRE" << QStringList{"ZOE Lire1/TAVODPR 3 80", "ZOE Placer2/TAVODPR 1 20"};
        QTest::newRow("recherche d'un prénom accentué")
            << ""
            << ""
            << ""
            << "noel" << QStringList{"NOEL Lire1/AUTRE 4 30", "NOEL Lire1/TAVODPR 2 100"};
        // The typed text loses its accents just as the names do, so a superfluous accent does no
        // harm.
        QTest::newRow("recherche accentuée d'un texte sans accent")
            << ""
            << ""
            << ""
            << "Pétit" << QStringList{"NEUF"};
        // The text is looked for anywhere in the code, not only at its start.
        QTest::newRow("recherche sur le code") << ""
                                               << ""
                                               << ""
                                               << "orn" << QStringList{"TORN Lire1/TAVODPR 5 70"};
        // A class that nobody is in gives an empty table. Falling back to the whole list would
        // mislead a teacher whose class has just disappeared from the folder.
        QTest::newRow("classe absente") << "5C"
                                        << ""
                                        << ""
                                        << "" << QStringList();
    }
    void filtres() {
        QFETCH(QString, classe);
        QFETCH(QString, programme);
        QFETCH(QString, theme);
        QFETCH(QString, recherche);
        QFETCH(QStringList, montrees);
        TClasseChargee chargee(dossier_.path());
        TModeleResultats& modele = chargee.modele;
        TFiltreResultats& filtre = chargee.filtre;
        // The four values go in by position: class, programme, theme, search. They are all
        // strings, so a swap would compile without a word.
        filtre.SetFiltres({classe, programme, theme, recherche});
        // RangeesMontrees gives source rows in the order shown, which is why they can be handed to
        // Rangees with the model. The filter's own row count must agree with their number.
        QCOMPARE(Rangees(modele, filtre.RangeesMontrees()), montrees);
        QCOMPARE(filtre.rowCount(), montrees.size());
    }

    // « ß » is « ss » to a teacher who types on a French keyboard, which
    // has no key for it: either spelling finds both, in any letter case, and
    // a word that only looks alike is not found. The names come from the
    // files in code page 850, where « ß » is 0xE1.
    void rechercheEszett_data() {
        QTest::addColumn<QString>("recherche");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ss trouve ß") << "strauss" << QStringList{"JOHANN", "LEVI"};
        QTest::newRow("capitales") << "STRAUSS" << QStringList{"JOHANN", "LEVI"};
        QTest::newRow("ß trouve ss") << "Strauß" << QStringList{"JOHANN", "LEVI"};
        QTest::newRow("capitale ẞ") << "STRAUẞ" << QStringList{"JOHANN", "LEVI"};
        QTest::newRow("ß au milieu d'un nom accentué")
            << "weissmuller" << QStringList{"GRETA"};
        // The names compare as "strauss", so the search may stop halfway through what was written
        // "ß" and must still find JOHANN as well as LEVI.
        QTest::newRow("début de nom jusqu'au premier s") << "straus"
                                                         << QStringList{"JOHANN", "LEVI"};
        // Neither "strauss" nor its pair written with "ß" contains "strause", so nothing is found.
        QTest::newRow("un seul s n'est pas ß") << "strause" << QStringList();
        QTest::newRow("ß dans le prénom") << "rosse" << QStringList{"GRETA"};
    }
    void rechercheEszett() {
        QFETCH(QString, recherche);
        QFETCH(QStringList, codes);
        Ecrire(dossier_.filePath("JOHANN.sco"),
               Fiche("Strau\xE1", "Johann", "6A") + Ligne("Lire1", "TAVODPR", 1, 50));
        Ecrire(dossier_.filePath("LEVI.sco"),
               Fiche("Strauss", "Levi", "6A") + Ligne("Lire1", "TAVODPR", 2, 60));
        // \x81 is "ü" and \x82 is "é" in code page 850. The last first name is cut before its "e",
        // a hexadecimal digit that would otherwise be taken into the escape.
        Ecrire(dossier_.filePath("GRETA.sco"),
               Fiche("Wei\xE1m\x81ller", "Gr\x82ta Ro\xE1" "e", "6B") +
                   Ligne("Lire1", "TAVODPR", 3, 70));
        TModeleResultats modele;
        modele.Charger(LireDossier(dossier_.path()));
        TFiltreResultats filtre;
        filtre.setSourceModel(&modele);
        filtre.SetFiltres({"", "", "", recherche});
        QStringList trouves;
        for (int row : filtre.RangeesMontrees())
            trouves << modele.EleveDe(row).Code;
        // Sorted by code so that the comparison does not depend on how "Strauß" and "Strauss" rank
        // against each other in the model.
        trouves.sort();
        QCOMPARE(trouves, codes);
    }

    void triSurUneColonne_data() {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("ordre");
        QTest::addColumn<QStringList>("codes");
        // Scores as numbers: 100 after 80, 9 before 20; no score first.
        QTest::newRow("score croissant")
            << int(ColScore) << int(Qt::AscendingOrder)
            << QStringList{"COURT", "NEUF", "ANNE", "ZOE", "NOEL", "TORN", "ZOE", "NOEL"};
        // Turning the order round puts the pupils without a score last, yet COURT stays before
        // NEUF: rows that tie keep the class-list order in both directions.
        QTest::newRow("score décroissant")
            << int(ColScore) << int(Qt::DescendingOrder)
            << QStringList{"NOEL", "ZOE", "TORN", "NOEL", "ZOE", "ANNE", "COURT", "NEUF"};
        // ZOE and ANNE both have a line with 1 attempt. ZOE comes first because Lefèvre precedes
        // Martin in the class list.
        QTest::newRow("essais décroissants")
            << int(ColEssais) << int(Qt::DescendingOrder)
            << QStringList{"TORN", "NOEL", "ZOE", "NOEL", "ZOE", "ANNE", "COURT", "NEUF"};
        QTest::newRow("nom, accents à leur place")
            << int(ColNom) << int(Qt::AscendingOrder)
            << QStringList{"COURT", "TORN", "NOEL", "NOEL", "ZOE", "ZOE", "ANNE", "NEUF"};
    }
    void triSurUneColonne() {
        QFETCH(int, colonne);
        QFETCH(int, ordre);
        QFETCH(QStringList, codes);
        TClasseChargee chargee(dossier_.path());
        TFiltreResultats& filtre = chargee.filtre;
        QTableView vue;
        vue.setModel(&filtre);
        // Enabling sorting makes the view sort at once by its header's current column, so the
        // column under test is asked for afterwards.
        vue.setSortingEnabled(true);
        vue.sortByColumn(colonne, Qt::SortOrder(ordre));
        QStringList lus;
        // Read through the filter, that is, in the order the view shows, and not from the source
        // model.
        for (int row = 0; row < filtre.rowCount(); ++row)
            lus << filtre.index(row, ColCode).data().toString();
        QCOMPARE(lus, codes);
    }

    // A folder read while a sort is in force comes in that sort's order, the
    // class-list order after it, just as a sort asked for afterwards gives:
    // also for two files of one code ("DUO.sco", "DUO.SCO") whose lines
    // rank alike up to their programme and theme.
    void chargementDansLOrdreDuTri_data() {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("ordre");
        QTest::newRow("classe") << int(ColClasse) << int(Qt::AscendingOrder);
        QTest::newRow("classe décroissante") << int(ColClasse) << int(Qt::DescendingOrder);
        QTest::newRow("nom décroissant") << int(ColNom) << int(Qt::DescendingOrder);
        QTest::newRow("thème") << int(ColTheme) << int(Qt::AscendingOrder);
        QTest::newRow("score décroissant") << int(ColScore) << int(Qt::DescendingOrder);
        QTest::newRow("état") << int(ColEtat) << int(Qt::AscendingOrder);
    }
    void chargementDansLOrdreDuTri() {
        QFETCH(int, colonne);
        QFETCH(int, ordre);
        Classe(dossier_.path());
        // The two names differ by the case of the extension alone, so the folder must be on a file
        // system that tells them apart. Both give the code DUO and the same pupil's name and
        // class.
        Ecrire(dossier_.filePath("DUO.sco"), Fiche("Martin", "Anne", "6A") +
                                                 Ligne("Placer2", "TAVODPR", 2, 40) +
                                                 Ligne("Lire1", "TAVODPR", 1, 50));
        Ecrire(dossier_.filePath("DUO.SCO"), Fiche("Martin", "Anne", "6A") +
                                                 Ligne("Lire1", "TAVODPR", 1, 50) +
                                                 Ligne("Lire1", "AUTRE", 3, 60));
        // The file's name is added to each row because the two DUO files share their code: without
        // it, rows swapped between them would look alike.
        const auto lignes = [](const TModeleResultats& modele) {
            QStringList out = Rangees(modele, Toutes(modele));
            for (int row = 0; row < modele.rowCount(); ++row)
                out[row] += ' ' + modele.EleveDe(row).Fichier;
            return out;
        };
        // The order is asked for while the model is still empty and must be remembered until
        // Charger. The second model does the two steps the other way round, and the rows must come
        // out the same.
        TModeleResultats trieAvant;
        trieAvant.sort(colonne, Qt::SortOrder(ordre));
        trieAvant.Charger(LireDossier(dossier_.path()));
        TModeleResultats trieApres;
        trieApres.Charger(LireDossier(dossier_.path()));
        trieApres.sort(colonne, Qt::SortOrder(ordre));
        // Eight rows from Classe and two from each DUO file. Checked first, so that two models
        // losing the same rows would not pass as equal.
        QCOMPARE(trieAvant.rowCount(), 12);
        QCOMPARE(lignes(trieAvant), lignes(trieApres));
    }

    // A school's folder, read and ranked on several threads, comes in the
    // same order as a small one: the files in the order of their names,
    // the names in French order (accents and letter case second, numbers
    // by their value), texts that collate alike in one fixed order.
    void grandDossierDansLOrdre() {
        // File e takes base e % 6 and number e % 2500. As 2500 % 6 is 4, two files with the same
        // number get different bases: E2 is "Elodie2" and E2502 "Élodie2", which differ by an
        // accent alone. The 5000 names are thus all distinct.
        const QByteArray bases[] = {"\x90lodie", "elodie", "Elodie", "\x82mile", "Emile", "Zo\x82"};
        const int nb = 5000;
        for (int e = 0; e < nb; ++e)
            Ecrire(dossier_.filePath(QStringLiteral("E%1.sco").arg(e)),
                   Fiche(bases[e % 6] + QByteArray::number(e % 2500), "Jo", "6A") +
                       Ligne("Lire1", "TAVODPR", 1, int16_t(e % 100)));
        const TDossierLu lu = LireDossier(dossier_.path());
        QStringList codes;
        for (const TEleveLu& eleve : lu.Eleves)
            codes << eleve.Code;
        QStringList attendus;
        for (int e = 0; e < nb; ++e)
            attendus << QStringLiteral("E%1").arg(e);
        // Plain string order, where E10 comes before E2. Sorting codes amounts to sorting the file
        // names, because the "." that follows a code ranks before the digits.
        attendus.sort();
        QCOMPARE(codes, attendus);

        TModeleResultats modele;
        modele.Charger(lu);
        modele.sort(ColNom);
        QStringList noms;
        // A name is noted whenever it differs from the row above. If equal names were not side by
        // side, one of them would be noted twice and the comparison would fail.
        for (int row = 0; row < modele.rowCount(); ++row)
            if (noms.isEmpty() || noms.back() != modele.EleveDe(row).Nom)
                noms << modele.EleveDe(row).Nom;
        QStringList distincts;
        for (const TEleveLu& eleve : lu.Eleves)
            distincts << eleve.Nom;
        distincts.removeDuplicates();
        // The expected order is worked out here independently of the model: French collation with
        // case ignored and digits compared as numbers. A change of the model's collation rules has
        // to be made here too.
        QCollator collator(QLocale(QLocale::French, QLocale::France));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        // Names that collate alike are settled by their code units. Without this second step
        // std::sort could leave them in any order and the result would not be fixed.
        std::sort(distincts.begin(), distincts.end(), [&](const QString& a, const QString& b) {
            const int c = collator.compare(a, b);
            return c != 0 ? c < 0 : a < b;
        });
        QCOMPARE(noms, distincts);
        // A direct check of numbers by value: as text, "Elodie14" would come before "Elodie2".
        QVERIFY(noms.indexOf("Elodie2") < noms.indexOf("Elodie14"));
    }

    void triGardeLaSelection() {
        TClasseChargee chargee(dossier_.path());
        TFiltreResultats& filtre = chargee.filtre;
        // Row 6 is NOEL's 100 in the class list. Sorted by score it is the highest of eight rows,
        // so row 7. The persistent index must move with it, as a view's selection is kept by such
        // indexes; a model reset would make it invalid.
        QPersistentModelIndex noel = filtre.index(6, ColScore);
        QCOMPARE(noel.data().toInt(), 100);
        filtre.sort(ColScore, Qt::AscendingOrder);
        QCOMPARE(noel.row(), 7);
        QCOMPARE(noel.data().toInt(), 100);
    }

    // The summary at its edges: a score of exactly 76 counts in « 76 et
    // plus » and 75 does not; the median of an even count is the mean of
    // the two middle scores, of an odd count the middle one.
    void resumeAuxBornes_data() {
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<int>("auDessus");
        QTest::addColumn<double>("mediane");
        QTest::newRow("76 et 75") << QList<int>{76, 75} << 1 << 75.5;
        QTest::newRow("76 seul") << QList<int>{76} << 1 << 76.0;
        // Sorted, the scores are 10, 20, 30, 40 and the median is (20 + 30) / 2 = 25. Taking the
        // middle without sorting first would give (10 + 30) / 2 = 20.
        QTest::newRow("quatre, désordre") << QList<int>{40, 10, 30, 20} << 0 << 25.0;
        QTest::newRow("trois") << QList<int>{100, 0, 80} << 2 << 80.0;
    }
    void resumeAuxBornes() {
        QFETCH(QList<int>, scores);
        QFETCH(int, auDessus);
        QFETCH(double, mediane);
        // One file for each score, all with the same theme and programme, so that the summary has
        // a single entry and its number of pupils is the number of scores.
        for (int i = 0; i < scores.size(); ++i)
            Ecrire(dossier_.filePath(QString("P%1.sco").arg(i)),
                   Fiche("Eleve", "N" + QByteArray::number(i), "6A") +
                       Ligne("Lire1", "TAVODPR", 1, int16_t(scores[i])));
        TModeleResultats modele;
        modele.Charger(LireDossier(dossier_.path()));
        const std::vector<TResumeTheme> r = Resumer(modele, Toutes(modele));
        QCOMPARE(int(r.size()), 1);
        QCOMPARE(r[0].Eleves, int(scores.size()));
        QCOMPARE(r[0].AuDessus, auDessus);
        QCOMPARE(r[0].Mediane, mediane);
    }

    // Every stored string at its full length is read whole, and the file
    // is not taken for a damaged one.
    void longueursPleines() {
        // The areas are filled to the last character, so the length byte equals the area's size:
        // the highest value that is valid, where lireEleve_data has the values beyond it, 25 for a
        // name and 9 for a theme.
        const QByteArray nom(20, 'N'), prenom(20, 'P'), classe(10, 'C');
        const QByteArray theme("Placer12"), programme("TAVODPRX");
        Ecrire(dossier_.filePath("PLEIN.sco"),
               Fiche(nom, prenom, classe) + Ligne(theme, programme, 2, 50));
        const TDossierLu lu = LireDossier(dossier_.path());
        QCOMPARE(lu.Eleves.size(), 1);
        const TEleveLu& e = lu.Eleves.first();
        QCOMPARE(e.Nom, QString(nom));
        QCOMPARE(e.Prenom, QString(prenom));
        QCOMPARE(e.Classe, QString(classe));
        QCOMPARE(e.Scores.size(), 1);
        QCOMPARE(e.Scores.first().Theme, QString(theme));
        QCOMPARE(e.Scores.first().Programme, QString(programme));
        QVERIFY(!e.Abime);
        QCOMPARE(e.Etat(), QString());
    }

    void resume() {
        Classe(dossier_.path());
        TModeleResultats modele;
        modele.Charger(LireDossier(dossier_.path()));
        const std::vector<TResumeTheme> r = Resumer(modele, Toutes(modele));
        // One entry for each pair of programme and theme, by programme first: Lire1 of AUTRE, then
        // Lire1 and Placer2 of TAVODPR. COURT and NEUF, without lines, count nowhere.
        QCOMPARE(int(r.size()), 3);
        // A theme of a programme that has no title for it is named by its code with the programme
        // in brackets. The same code in TAVODPR gets its full title.
        QCOMPARE(NomExercice(r[0]), QString("Lire1 (AUTRE)"));
        QCOMPARE(r[0].Eleves, 1);
        // Lire1 of TAVODPR: 9, 70, 80, 100.
        QCOMPARE(NomExercice(r[1]), QString("Lire une abscisse — graduation 1 (Lire1)"));
        QCOMPARE(r[1].Eleves, 4);
        // (9 + 70 + 80 + 100) / 4 = 64.75, and the median is (70 + 80) / 2 = 75. Only 80 and 100
        // reach 76.
        QCOMPARE(r[1].Moyenne, 64.75);
        QCOMPARE(r[1].Mediane, 75.0);
        QCOMPARE(r[1].AuDessus, 2);
        // The braces set every count to zero. Then 9 goes to band 0, 70 to band 7, 80 to band 8
        // and 100 to band 10, so the array needs at least eleven places.
        std::array<int, kNbTranches> attendue{};
        attendue[0] = 1;
        attendue[7] = 1;
        attendue[8] = 1;
        attendue[10] = 1;
        QCOMPARE(r[1].Repartition, attendue);
        QCOMPARE(r[2].Mediane, 20.0);
        QCOMPARE(r[2].AuDessus, 0);

        // It follows the filters.
        TFiltreResultats filtre;
        filtre.setSourceModel(&modele);
        // Among the pupils of 6A, NOEL's 100 and his AUTRE line are gone: two exercises are left,
        // and the median of 9, 70 and 80 is the middle one.
        filtre.SetFiltres({"6A", "", "", ""});
        const std::vector<TResumeTheme> a = Resumer(modele, filtre.RangeesMontrees());
        QCOMPARE(int(a.size()), 2);
        QCOMPARE(a[0].Eleves, 3); // 9, 70, 80
        QCOMPARE(a[0].Mediane, 70.0);
        // No rows give no entries, so there is no mean or median to take of nothing.
        QVERIFY(Resumer(modele, {}).empty());
    }

    // Bands are ten wide, 99 being in band 9, except that 100 has band 10 to itself. Values
    // outside 0 to 100 go to the nearest end, 130 to 10 and -5 to 0, so the result can be used as
    // an index into the distribution.
    void tranches_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("tranche");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("9") << 9 << 0;
        QTest::newRow("10") << 10 << 1;
        QTest::newRow("99") << 99 << 9;
        QTest::newRow("100 seul") << 100 << 10;
        QTest::newRow("au-delà") << 130 << 10;
        QTest::newRow("négatif") << -5 << 0;
    }
    void tranches() {
        QFETCH(int, score);
        QFETCH(int, tranche);
        QCOMPARE(TrancheDe(score), tranche);
    }

    // At most one decimal, and none for a whole number. 64.75 is exact in binary, so it is a true
    // tie between 64.7 and 64.8 and goes to the latter. Thousands are not grouped in either
    // language.
    void nombres_data() {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("francais");
        QTest::addColumn<QString>("anglais");
        QTest::newRow("entier") << 75.0 << "75"
                                << "75";
        QTest::newRow("une décimale") << 64.75 << "64,8"
                                      << "64.8";
        QTest::newRow("milliers sans séparateur") << 1234.5 << "1234,5"
                                                  << "1234.5";
    }
    void nombres() {
        QFETCH(double, valeur);
        QFETCH(QString, francais);
        QFETCH(QString, anglais);
        QCOMPARE(TexteNombre(valeur, QLocale(QLocale::French, QLocale::France)), francais);
        QCOMPARE(TexteNombre(valeur, QLocale(QLocale::English, QLocale::UnitedStates)), anglais);
    }

    // A cell a spreadsheet would take for a formula gets a "'" first; a
    // cell that holds the separator, a quote or a line break is quoted.
    void champCsv_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("champ");
        QTest::newRow("plain") << "Martin" << QByteArray("Martin");
        // An empty text stays empty, without quotes.
        QTest::newRow("empty") << "" << QByteArray("");
        QTest::newRow("=") << "=1+1" << QByteArray("'=1+1");
        QTest::newRow("+") << "+33 6" << QByteArray("'+33 6");
        QTest::newRow("-") << "-2" << QByteArray("'-2");
        QTest::newRow("@") << "@SOMME(A1)" << QByteArray("'@SOMME(A1)");
        // A tab at the start counts like a formula sign, but does not call for quotes by itself.
        QTest::newRow("tab then =") << "\t=1" << QByteArray("'\t=1");
        // Both rules meet here: the "'" is added first and the quotes go round the whole, so the
        // "'" is inside them.
        QTest::newRow("carriage return then =") << "\r=1" << QByteArray("\"'\r=1\"");
        // Only the first character decides: an "=" further on changes nothing.
        QTest::newRow("= inside") << "a=b" << QByteArray("a=b");
        QTest::newRow("separator") << "a;b" << QByteArray("\"a;b\"");
        // A quote inside the cell is doubled, and the cell is quoted as a whole.
        QTest::newRow("quote") << "a\"b" << QByteArray("\"a\"\"b\"");
    }
    void champCsv() {
        QFETCH(QString, texte);
        QFETCH(QByteArray, champ);
        QCOMPARE(ChampCsv(texte), champ);
    }

    void csvOctets() {
        // The name holds both the separator and quotes, so in the output its own quotes are
        // doubled and the cell is enclosed in a pair more.
        Ecrire(dossier_.filePath("A.sco"), Fiche("Lef\x8Avre; dit \"Lulu\"", "Zo\x82", "6A") +
                                               Ligne("Lire1", "TAVODPR", 3, 80));
        Ecrire(dossier_.filePath("B.sco"), Fiche("=SOMME(A1)", "Paul", "6A"));
        // Two bytes, far short of a header: the row has the code and the state, with its other
        // cells empty.
        Ecrire(dossier_.filePath("C.sco"), QByteArray("\x01X", 2));
        TModeleResultats modele;
        modele.Charger(LireDossier(dossier_.path()));
        // The three first bytes are the UTF-8 byte order mark, by which spreadsheets recognise the
        // encoding. Lines end in CR LF. Every row has nine cells, so eight separators, even where
        // nearly all are empty. The rows follow the class list: C without a class, then B, whose
        // "=" ranks before the L of A.
        const QByteArray attendu =
            "\xEF\xBB\xBF"
            "Classe;Nom;Pr\xC3\xA9nom;Code;Th\xC3\xA8me;Programme;Essais;Dernier "
            "score;\xC3\x89tat\r\n"
            ";;;C;;;;;inscription inachev\xC3\xA9"
            "e\r\n"
            "6A;'=SOMME(A1);Paul;B;;;;;\r\n"
            "6A;\"Lef\xC3\xA8vre; dit \"\"Lulu\"\"\";Zo\xC3\xA9;A;Lire1;TAVODPR;3;80;\r\n";
        QCOMPARE(TexteCsv(modele, Toutes(modele), QLocale(QLocale::French, QLocale::France)),
                 attendu);
    }

    void csvDesSeulesRangeesMontrees() {
        TClasseChargee chargee(dossier_.path());
        TModeleResultats& modele = chargee.modele;
        TFiltreResultats& filtre = chargee.filtre;
        // One programme, hence one row. The header line is written whatever the filter leaves.
        filtre.SetFiltres({"", "AUTRE", "", ""});
        QCOMPARE(TexteCsv(modele, filtre.RangeesMontrees(), QLocale(QLocale::French)),
                 QByteArray("\xEF\xBB\xBF"
                            "Classe;Nom;Pr\xC3\xA9nom;Code;Th\xC3\xA8me;Programme;Essais;Dernier "
                            "score;\xC3\x89tat\r\n"
                            "6B;Gar\xC3\xA7on;No\xC3\xABl;NOEL;Lire1;AUTRE;4;30;\r\n"));
    }

    void pdf() {
        Classe(dossier_.path());
        TModeleResultats modele;
        modele.Charger(LireDossier(dossier_.path()));
        // The date is fixed rather than taken from the clock, so the heading's contents are the
        // same at each run.
        const TEnTete enTete{dossier_.path(), QDateTime(QDate(2026, 3, 2), QTime(9, 30)),
                             DescriptionFiltres({"6A", "", "Lire1", ""})};
        QCOMPARE(enTete.Filtres, QString("classe 6A, thème Lire1"));
        const QString chemin = ailleurs_.filePath("petit.pdf");
        // EcrirePdf returns the number of pages it made, which is checked against the page objects
        // counted in the file itself.
        const int pages =
            EcrirePdf(chemin, modele, Toutes(modele), enTete, QLocale(QLocale::French));
        const QByteArray octets = Lire(chemin);
        QVERIFY(octets.startsWith("%PDF-"));
        QCOMPARE(PagesPdf(octets), pages);
        QVERIFY(pages >= 1);

        // A big class runs over several A4 pages.
        for (int i = 0; i < 150; ++i)
            Ecrire(dossier_.filePath(QStringLiteral("E%1.sco").arg(i)),
                   Fiche("Eleve", "N" + QByteArray::number(i), "6C") +
                       Ligne("Lire1", "TAVODPR", 1, i % 101));
        // The same model is loaded again: Charger replaces the former rows. The 150 new pupils
        // bring them from 8 to 158.
        modele.Charger(LireDossier(dossier_.path()));
        const QString grand = ailleurs_.filePath("grand.pdf");
        const int pagesGrand = EcrirePdf(grand, modele, Toutes(modele), enTete, QLocale());
        QVERIFY2(pagesGrand > 2, qPrintable(QString::number(pagesGrand)));
        QCOMPARE(PagesPdf(Lire(grand)), pagesGrand);

        // Failure is reported as 0 pages, a number no success can give. The folder that is missing
        // must not be created on the way.
        QCOMPARE(EcrirePdf(ailleurs_.filePath("absent/x.pdf"), modele, Toutes(modele), enTete,
                           QLocale()),
                 0);
        QVERIFY(!QFile::exists(ailleurs_.filePath("absent")));
    }

    // Filters that are not set leave no trace in the text, not even a comma, and when none is set
    // the text is "aucun". The order is fixed: class, programme, theme, search.
    void descriptionFiltres_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("recherche");
        QTest::addColumn<QString>("texte");
        QTest::newRow("aucun") << ""
                               << ""
                               << ""
                               << ""
                               << "aucun";
        QTest::newRow("tous") << "6A"
                              << "TAVODPR"
                              << "Lire1"
                              << "du"
                              << "classe 6A, programme TAVODPR, thème Lire1, recherche « du »";
    }
    void descriptionFiltres() {
        QFETCH(QString, classe);
        QFETCH(QString, programme);
        QFETCH(QString, theme);
        QFETCH(QString, recherche);
        QFETCH(QString, texte);
        QCOMPARE(DescriptionFiltres({classe, programme, theme, recherche}), texte);
    }

    void dossierEnLecture_data() {
        QTest::addColumn<QByteArray>("reglages");
        QTest::addColumn<QString>("attendu"); // "@" stands for the data home
        // A null array, unlike an empty one, means that there is no settings file at all. The test
        // tells the two apart with isNull().
        QTest::newRow("sans fichier") << QByteArray() << "@/rodazuve/scores";
        QTest::newRow("Scores") << QByteArray("[Installation]\nScores=/srv/notes\n")
                                << "/srv/notes";
        QTest::newRow("Scores avec / final")
            << QByteArray("[Installation]\nScores=/srv/notes/\n") << "/srv/notes";
        // Dossier names the folder of the installation, so EXER6 is added to it, whereas Scores is
        // taken as it is, less a final slash.
        QTest::newRow("Dossier") << QByteArray("[Installation]\nDossier=/srv/ecole\n")
                                 << "/srv/ecole/EXER6";
        // Scores wins although Dossier stands first in the file: the choice does not depend on the
        // order of the keys.
        QTest::newRow("Scores avant Dossier")
            << QByteArray("[Installation]\nDossier=/srv/ecole\nScores=/srv/notes\n")
            << "/srv/notes";
    }
    void dossierEnLecture() {
        QFETCH(QByteArray, reglages);
        QFETCH(QString, attendu);
        const QString ini = scores::CheminReglages();
        // Both are removed before the settings are written, so that nothing from an earlier row
        // can answer and a scores folder found at the end could only have been made by the call
        // under test.
        QFile::remove(ini);
        QDir(platform::DataHome()).removeRecursively();
        if (!reglages.isNull()) {
            QDir().mkpath(QFileInfo(ini).path());
            Ecrire(ini, reglages);
        }
        attendu.replace("@", platform::DataHome());
        QCOMPARE(scores::DossierScoresEnLecture(), attendu);
        // Nothing written: the settings as they were, no folder made.
        QCOMPARE(QFile::exists(ini), !reglages.isNull());
        if (!reglages.isNull())
            QCOMPARE(Lire(ini), reglages);
        // Asking where to read must not create the place: this is what sets reading apart from
        // getting ready to save.
        QVERIFY(!QFile::exists(platform::DataHome() + "/rodazuve/scores"));
        QFile::remove(ini);
    }

    // The folder read before the window is made is what the window shows
    // when it is the folder opened; another folder's reading is not used;
    // a file written after the reading shows at the next look.
    void lectureEnAvance_data() {
        QTest::addColumn<bool>("autreDossier");
        QTest::addColumn<bool>("ecritApres");
        QTest::newRow("du dossier ouvert") << false << false;
        QTest::newRow("d'un autre dossier") << true << false;
        QTest::newRow("un fichier écrit après la lecture") << false << true;
    }
    void lectureEnAvance() {
        QFETCH(bool, autreDossier);
        QFETCH(bool, ecritApres);
        Classe(dossier_.path());
        QTemporaryDir autre;
        QVERIFY(autre.isValid());
        Ecrire(autre.filePath("SEUL.sco"),
               Fiche("Seul", "Sam", "5C") + Ligne("Lire2", "TAVODPR", 1, 50));
        // Starts from the folder under test or from another one. In the second case the window has
        // to notice the mismatch and read its own folder.
        TLectureDossier lecture =
            LireDossierEnAvance(autreDossier ? autre.path() : dossier_.path());
        // Written once LireDossierEnAvance has returned, so the window is expected to open without
        // LEA and to gain her at the refresh.
        if (ecritApres)
            Ecrire(dossier_.filePath("LEA.sco"),
                   Fiche("Durand", "Lea", "6A") + Ligne("Placer1", "TAVODPR", 2, 70));
        TFenetreResultats fenetre;
        // The final slash is deliberate: the reading was made for the path without it, and the two
        // must be recognised as the same folder. The reading is moved in, so it serves one window
        // only.
        fenetre.OuvrirDossier(dossier_.path() + "/", std::move(lecture));
        QCOMPARE(fenetre.Dossier(), QDir::cleanPath(dossier_.path()));
        // The folder as it was read: its six files, none of the other's.
        const auto fichiers = [&fenetre] {
            // Looks at what the model holds rather than at the disk. Sorted, because only the set
            // of files matters here.
            QStringList f;
            for (const TEleveLu& e : fenetre.Modele()->Dossier().Eleves)
                f << e.Fichier;
            f.sort();
            return f;
        };
        const QStringList classe{"ANNE.sco", "COURT.sco", "NEUF.sco",
                                 "NOEL.sco", "TORN.sco",  "ZOE.sco"};
        QCOMPARE(fichiers(), classe);
        // Reads the folder again. This is where the file written late must appear, and where a
        // reading of the wrong folder would already have been found out.
        fenetre.Actualiser(false);
        QStringList apres = classe;
        // Place 2, between COURT.sco and NEUF.sco, keeps the list in the sorted order that
        // fichiers() returns.
        if (ecritApres)
            apres.insert(2, "LEA.sco");
        QCOMPARE(fichiers(), apres);
    }

    // The columns' widths measured with a reading in the table's font are
    // those the window measures itself; measured in another font, they
    // are measured again.
    void largeursDeLaLecture_data() {
        QTest::addColumn<double>("taille");
        QTest::addColumn<bool>("gras");
        QTest::newRow("dans la police de la table") << 1.0 << false;
        QTest::newRow("dans une police plus grande") << 2.0 << false;
        QTest::newRow("en gras") << 1.0 << true;
    }
    void largeursDeLaLecture() {
        QFETCH(double, taille);
        QFETCH(bool, gras);
        Classe(dossier_.path());
        Ecrire(dossier_.filePath("LONG.sco"),
               Fiche("Delacroix-Montmorency", "Marie-Cl\x82mentine", "6A") +
                   Ligne("Lire5", "TAVODPR", 12345, 100) + Ligne("ZZ9", "AUTREPRG", 3, 7));
        // The yardstick: a window given no reading, which measures its columns itself.
        TFenetreResultats seule;
        seule.OuvrirDossier(dossier_.path());
        TFenetreResultats avecLecture;
        auto* table = avecLecture.findChild<QTableView*>("TableResultats");
        // Starts from the table's real font, so that with a factor of 1 and no bold it is the very
        // font the widths are for.
        QFont police = table->font();
        police.setPointSizeF(police.pointSizeF() * taille);
        police.setBold(gras);
        // The reading takes its font from a future. The value is set beforehand, so it never has
        // to wait for one.
        std::promise<QFont> promesse;
        promesse.set_value(police);
        avecLecture.OuvrirDossier(dossier_.path(),
                                  LireDossierEnAvance(dossier_.path(), promesse.get_future()));
        // The widths must agree in all the rows. For the larger and the bold font this shows that
        // the widths brought by the reading were put aside, not used as they came.
        for (int c = 0; c < NbColonnes; ++c)
            QCOMPARE(table->columnWidth(c),
                     seule.findChild<QTableView*>("TableResultats")->columnWidth(c));
    }

    void uneSessionNeChangeAucunFichier() {
        Classe(dossier_.path());
        const QString ini = scores::CheminReglages();
        QFile::remove(ini);
        // Taken after the files are written and compared after the inner block has destroyed the
        // window, so that anything written on closing would show as well.
        const QStringList avant = Empreintes(dossier_.path());
        {
            // Made before the window, so that it also catches a box shown while the folder is
            // opened.
            platform::BoxRecorder boites;
            TFenetreResultats fenetre;
            fenetre.OuvrirDossier(dossier_.path());
            fenetre.show();
            fenetre.ChoisirFiltres({"6A", "", "", ""});
            fenetre.Filtre()->sort(ColScore, Qt::DescendingOrder);
            fenetre.Actualiser(true);
            QVERIFY(fenetre.ExporterCsv(ailleurs_.filePath("r.csv")));
            QVERIFY(fenetre.ExporterPdf(ailleurs_.filePath("r.pdf")));
            fenetre.Sonder();
            // The exports, the refresh and the poll all went well, so not one message is allowed
            // up to this point.
            QCOMPARE(boites.Count(), 0);
            // A teacher who picks a pupil's file as the export's name is
            // refused, in either export and whatever the letter case.
            const QString fiche =
                QDir(dossier_.path())
                    .filePath(QDir(dossier_.path()).entryList({"*.sco"}, QDir::Files).value(0));
            // Refused for what the name is: in the second call the file ends in SCO, a name that
            // need not exist on a disk that tells letter cases apart. Each refusal shows one box.
            QVERIFY(!fenetre.ExporterCsv(fiche));
            QVERIFY(!fenetre.ExporterPdf(fiche.chopped(3) + "SCO"));
            QCOMPARE(boites.Count(), 2);
            QCOMPARE(boites.Last().text,
                     QString("« %1 » est un fichier de scores : il n'est jamais remplacé.")
                         .arg(fiche.chopped(3) + "SCO"));
        }
        QCOMPARE(Empreintes(dossier_.path()), avant);
        // The settings file was removed at the start, so its absence shows that the window did not
        // make one either.
        QVERIFY(!QFile::exists(ini));
    }

    void fenetreFiltresEtExports() {
        Classe(dossier_.path());
        platform::BoxRecorder boites;
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier_.path());
        QCOMPARE(Enfant<QComboBox>(fenetre, "ComboClasse")->count(), 3); // (toutes), 6A, 6B
        QCOMPARE(Enfant<QComboBox>(fenetre, "ComboTheme")->itemText(0), QString("(tous)"));
        Enfant<QComboBox>(fenetre, "ComboClasse")
            ->setCurrentIndex(Enfant<QComboBox>(fenetre, "ComboClasse")->findText("6B"));
        // NOEL's two lines and NEUF's single row, at once after the choice.
        QCOMPARE(fenetre.Filtre()->rowCount(), 3);
        // The table follows the filter directly, but the summary is allowed to come a little
        // later, so it is waited for while events are processed.
        QTRY_COMPARE(Enfant<QTableWidget>(fenetre, "TableResume")->rowCount(),
                     2); // Lire1 in AUTRE and in TAVODPR
        // The spaces round the word are ignored. The class filter stays in force, and NEUF alone
        // is left, whose row has no line to sum up.
        Enfant<QLineEdit>(fenetre, "EditRecherche")->setText("  petit ");
        QCOMPARE(fenetre.Filtre()->rowCount(), 1);
        QTRY_COMPARE(Enfant<QTableWidget>(fenetre, "TableResume")->rowCount(), 0);
        QVERIFY(fenetre.ExporterCsv(ailleurs_.filePath("6b.csv")));
        // One line end for the header and one for NEUF: the export follows the filters of the
        // window.
        QCOMPARE(Lire(ailleurs_.filePath("6b.csv")).count("\r\n"), 2);

        // The folder does not exist. The export returns false and tells the teacher in one box
        // which file could not be written.
        QVERIFY(!fenetre.ExporterCsv(ailleurs_.filePath("absent/6b.csv")));
        QCOMPARE(boites.Count(), 1);
        QCOMPARE(boites.Last().text, QString("Le fichier « %1 » ne peut pas être écrit.")
                                         .arg(ailleurs_.filePath("absent/6b.csv")));
    }

    void actualisationGardeTriFiltresSelection() {
        Classe(dossier_.path());
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier_.path());
        fenetre.show();
        QTableView* table = Enfant<QTableView>(fenetre, "TableResultats");
        table->sortByColumn(ColScore, Qt::DescendingOrder);
        fenetre.ChoisirFiltres({"6A", "", "", ""});
        // ZOE's Placer2 line, selected.
        int zoe = -1;
        // The cell shows the full title with the code in brackets at its end, so the row is
        // recognised by the ending.
        for (int row = 0; row < fenetre.Filtre()->rowCount(); ++row)
            if (fenetre.Filtre()->index(row, ColTheme).data().toString().endsWith("(Placer2)"))
                zoe = row;
        QVERIFY(zoe >= 0);
        table->selectRow(zoe);

        // A pupil saves: Anne's Lire1 goes from 9 to 90, and a new pupil of 6A
        // registers.
        scores::SetDossierScores(dossier_.path());
        scores::TLigneScore ligne;
        ligne.Theme.AssignLatin1(u"Lire1");
        ligne.Programme.AssignLatin1(u"TAVODPR");
        ligne.NbEssais = 2;
        ligne.Score = 90;
        // Anne already has a Lire1 line in TAVODPR, so it is replaced, not added to. She is saved
        // before NINA.sco is written: a reading that contains Nina has Anne's new score too.
        QVERIFY(scores::EcrireLigne("ANNE", ligne));
        Ecrire(dossier_.filePath("NINA.sco"), Fiche("Roux", "Nina", "6A"));

        // No refresh is asked for: the window must see the change by itself. The four rows of 6A
        // become five with Nina.
        QTRY_COMPARE(fenetre.Filtre()->rowCount(), 5);
        QStringList scoresVus;
        for (int row = 0; row < fenetre.Filtre()->rowCount(); ++row)
            scoresVus << fenetre.Filtre()->index(row, ColScore).data().toString();
        // Anne's row has moved from the bottom to the top, and Nina, without a score, is last: the
        // descending sort was applied to the new reading.
        QCOMPARE(scoresVus, (QStringList{"90", "80", "70", "20", ""}));
        QCOMPARE(Enfant<QComboBox>(fenetre, "ComboClasse")->currentText(), QString("6A"));
        const QModelIndexList choisies = table->selectionModel()->selectedRows();
        // The selection follows the pupil's line and not its row number, which a change of order
        // may have given to someone else.
        QCOMPARE(choisies.size(), 1);
        QCOMPARE(choisies.first().siblingAtColumn(ColTheme).data().toString(),
                 QString("Placer un point — graduation 10 (Placer2)"));
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(ColScore));
    }

    void sondageSansNotification() {
        Classe(dossier_.path());
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier_.path());
        // The timer must run from the opening of the folder, as the fallback where the system
        // sends no notices.
        QVERIFY(fenetre.MinuterieSondage().isActive());
        Ecrire(dossier_.filePath("NINA.sco"), Fiche("Roux", "Nina", "6A"));
        // What the poll finds without any notice from the system.
        fenetre.Sonder();
        // Events are not processed between the writing and this check, so only the direct call to
        // Sonder() can have brought the seventh pupil.
        QCOMPARE(fenetre.Modele()->Dossier().Eleves.size(), 7);
    }

    // Idle on a big folder, the poll looks at the folder alone: it reads
    // the whole listing a small part of the time, yet still finds a change
    // made in place (by a program that changes none of the folder's times)
    // and at once a new file.
    void sondageAuRepos() {
        for (int i = 0; i < 300; ++i)
            Ecrire(dossier_.filePath(QString("E%1.sco").arg(i)),
                   Fiche("Eleve", "N" + QByteArray::number(i), "6A"));
        const QByteArray dossier = QFile::encodeName(dossier_.path());
        const auto reculer = [&] { // the folder's times an hour back, as rsync -t leaves them
            // The pair holds the time of last access and that of last modification. A failed
            // QCOMPARE here leaves the lambda only: the test is marked as failed but goes on.
            const timespec heures[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, dossier.constData(), heures, 0), 0);
        };
        reculer();
        TFenetreResultats fenetre;
        fenetre.OuvrirDossier(dossier_.path());
        // Counted from after the opening, so that its own reading is not charged to the polls.
        const int avant = fenetre.LecturesDuSondage();
        constexpr int kSondages = 40;
        for (int i = 0; i < kSondages; ++i)
            fenetre.Sonder();
        // For 40 polls at most 40 / 10 + 1 = 5 readings of the whole listing. The extra one allows
        // for where the first poll falls in the cycle.
        QVERIFY2(fenetre.LecturesDuSondage() - avant <= kSondages / 10 + 1,
                 qPrintable(QString::number(fenetre.LecturesDuSondage() - avant)));

        // A score rewritten in place: no time of the folder's changes.
        {
            QFile f(dossier_.filePath("E7.sco"));
            // Appends 22 bytes to the existing file. Nothing is created, renamed or removed, so a
            // look at the folder alone cannot reveal it.
            QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Append));
            f.write(Ligne("Lire1", "TAVODPR", 1, 90));
        }
        int sondages = 0;
        // True once the model, not the disk, has the new line of E7. It stops at the first pupil
        // of that code.
        const auto vu = [&] {
            for (const TEleveLu& e : fenetre.Modele()->Dossier().Eleves)
                if (e.Code == "E7")
                    return e.Scores.size() == 1;
            return false;
        };
        // The change may wait for the next full reading, so a few polls are allowed, but ten must
        // be enough. The condition is tested before each poll, so none is made in excess.
        while (!vu() && sondages < 10) {
            fenetre.Sonder();
            ++sondages;
        }
        QVERIFY(vu());

        // A new pupil changes the folder: the next poll shows him.
        Ecrire(dossier_.filePath("NINA.sco"), Fiche("Roux", "Nina", "6A"));
        // A single poll, without a loop: a new file changes the folder's own time and must not
        // wait for the next full reading.
        fenetre.Sonder();
        QCOMPARE(fenetre.Modele()->Dossier().Eleves.size(), 301);
        for (int i = 0; i < 300; ++i)
            QFile::remove(dossier_.filePath(QString("E%1.sco").arg(i)));
    }

private:
    // The score files. Tests put nothing else here, because several of them compare the whole
    // contents of the folder.
    QTemporaryDir dossier_;
    // Exports and the long path go here, apart from the score files, so that an export can never
    // change what the reading tests count.
    QTemporaryDir ailleurs_;
};

// Makes a QApplication, without which neither the windows nor the table views could be built. The
// .moc file is included after the class because its Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestResultats)
#include "tst_resultats.moc"
