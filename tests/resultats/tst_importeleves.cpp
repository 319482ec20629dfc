/*
 * Checks the path from a class list to score files: raw bytes become rows, rows are matched with
 * the pupils of a folder to become proposals, and the proposals not yet registered are written as
 * new files. The expected results are mostly flat strings, so that a failure shows the whole row.
 * Every test row starts with an empty temporary folder, which it fills with the score files it
 * needs. The file layer and the score folder are process-wide settings: a test that changes one
 * must put it back, since the next test runs in the same process.
 */
#include "common/eleves.h"
#include "resultats/dialogueimport.h"
#include "resultats/fichiers.h"
#include "resultats/importeleves.h"

#include "platform/messagebox.h"

#include "platform/filecalls.h"
#include "scores/inscription.h"
#include "scores/scorefile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace resultats;
using eleves::Fiche;
using fichiers::Ecrire;
using fichiers::Lire;

namespace {

// "Nom|Prénom|Classe" for each row read, to compare in one go.
QStringList Rangees(const TListeEleves& liste) {
    // The line number leads, so a skipped title or blank row shows as a gap in the numbers. The
    // three texts go through one arg call, which replaces them in a single pass: a "%1" inside a
    // name would not be expanded again.
    QStringList r;
    for (const TRangeeListe& x : liste.Rangees)
        r << QStringLiteral("%1:%2|%3|%4").arg(x.Ligne).arg(x.Nom, x.Prenom, x.Classe);
    return r;
}

// "état code nom|prénom|classe stored" per pupil proposed.
QStringList Propositions(const QList<TEleveImporte>& eleves) {
    // An ignored pupil has no code and no stored fields, so the hyphen keeps the string readable:
    // "ignoré - ||".
    QStringList r;
    for (const TEleveImporte& e : eleves)
        r << QStringLiteral("%1 %2 %3|%4|%5")
                 .arg(TexteEtat(e.Etat), e.Code.isEmpty() ? QStringLiteral("-") : e.Code,
                      e.NomStocke, e.PrenomStocke, e.ClasseStockee);
    return r;
}

// Works on code points rather than UTF-8 bytes, so that one character gives one byte, as in a
// single-byte code page.
QByteArray Cp1252(const char* utf8) {
    // Every character of these fixtures is in Latin-1 but "Œ" (0x8C).
    QByteArray b;
    // The cast keeps the low byte: é is U+00E9 and gives 0xE9, its byte in Windows-1252 as well. Œ
    // is U+0152 and would give 0x52, the letter R, hence the two mapped by hand.
    for (char32_t c : QString::fromUtf8(utf8).toUcs4())
        b.append(c == U'Œ' ? '\x8C' : c == U'œ' ? '\x9C' : char(c));
    return b;
}

QByteArray Utf16(QStringView texte) {
    // FF FE announces little-endian units. The units are copied as they lie in memory, so the
    // fixture presumes a little-endian host; the size counts units of two bytes, hence the
    // doubling.
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2);
}

// Open fails with ENOSPC for one file name, as a full or refusing share
// would for a single create.
class RefusCreation : public platform::FileCalls {
public:
    explicit RefusCreation(QByteArray nom) : nom_(std::move(nom)) {}
    int Open(const char* path, int flags, int mode) override {
        // The file itself, or the temporary one its header is written to
        // first.
        const QByteArray chemin(path);
        // Opens without O_CREAT pass, so existing files can still be read. The leading slash ties
        // the match to a whole name: for ANARO.sco, "/d/ANARO.sco" and "/d/.ANARO.sco.x1" are
        // refused, "/d/LEANARO.sco" is not.
        if ((flags & O_CREAT) &&
            (chemin.endsWith("/" + nom_) || chemin.contains("/." + nom_ + "."))) {
            // A failed open reports its cause through errno, so the refusal must set it along with
            // the -1; otherwise a caller would see whatever an earlier call left there.
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::Open(path, flags, mode);
    }

private:
    QByteArray nom_;
};

} // namespace

// Qt Test calls init and cleanup around each test function, and around each row when the function
// has a _data twin. The tests can therefore run in any order or alone.
class TestImportEleves : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() {
        // A failed QCOMPARE returns from the test at once, before the test's own reset. Without
        // this line the file layer would keep a pointer to a RefusCreation that went out of scope
        // with the test.
        platform::SetFileCalls(nullptr);
        dir_.reset();
    }

    void lecture_data();
    void lecture();
    void listeSansNom();
    void cleTexte_data();
    void cleTexte();
    void codes_data();
    void codes();
    void proposition_data();
    void proposition();
    void octetsCommeLInscription_data();
    void octetsCommeLInscription();
    void secondImportNeCreeRien();
    void fichierImpossibleACreer();
    void classeDonneePourTous();
    void apercuDansLaFenetre();

private:
    QString Dossier() const { return dir_->path(); }
    // Held by pointer so that it can be replaced per row; destroying the QTemporaryDir also
    // removes the folder and what the test wrote in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestImportEleves::lecture_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("codage");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QStringList>("rangees");

    QTest::newRow("UTF-8 with BOM, semicolons")
        << QByteArray("\xEF\xBB\xBFNom;Pr\xC3\xA9nom;Classe;Date de naissance\r\n"
                      "Dupont;Marie;CM2 A;01/02/2015\r\n"
                      "L\xC3\xA9vy;J\xC3\xA9r\xC3\xB4me;CM2 A;03/04/2015\r\n")
        << "UTF-8"
        << ";" << QStringList{"2:Dupont|Marie|CM2 A", "3:Lévy|Jérôme|CM2 A"};
    // The comma inside the quotes belongs to the name and must not start a new field; the quotes
    // themselves are dropped.
    QTest::newRow("Windows-1252, commas, quoted fields")
        << Cp1252("NOM,PRENOM,DIVISION\r\n\"Œuvray, dit Max\",Zoé,6A\r\nGarçon,\"Noël\",6A\r\n")
        << "Windows-1252"
        << "," << QStringList{"2:Œuvray, dit Max|Zoé|6A", "3:Garçon|Noël|6A"};
    // The literal is cut after \xA9 because a hex escape goes on for as long as hex digits follow:
    // with the "a" of Léa behind it, it would be read as \xA9a.
    QTest::newRow("TAB, UTF-8 without BOM, LF only")
        << QByteArray("Classe\tNom\tPr\xC3\xA9nom\nCE1\tMartin\tL\xC3\xA9"
                      "a\n")
        << "UTF-8"
        << "\t" << QStringList{"2:Martin|Léa|CE1"};
    QTest::newRow("headers in other cases and with accents, title lines first")
        << QByteArray(
               "Liste de la classe;;\r\n;;\r\n"
               "NOM DE FAMILLE;Pr\xC3\xA9nom Usuel;Niveau\r\n  Durand  ; Paul   Henri ;CP\r\n")
        << "UTF-8"
        << ";" << QStringList{"4:Durand|Paul Henri|CP"};
    QTest::newRow("blank rows left out, missing fields empty")
        << QByteArray("Nom;Pr\xC3\xA9nom\r\n;\r\n\r\nSeul\r\n") << "UTF-8"
        << ";" << QStringList{"4:Seul||"};
    QTest::newRow("UTF-16 with BOM, TAB (spreadsheets' Unicode text)")
        << Utf16(u"Nom\tPrénom\r\nBo\tAl\r\n") << "UTF-16"
        << "\t" << QStringList{"2:Bo|Al|"};
    // Both headers can name the class. Niveau comes first in the list, so this row fails if the
    // first matching column is taken.
    QTest::newRow("Classe preferred to Niveau")
        << QByteArray("Niveau;Nom;Prenom;Classe\nCM2;Roy;Ana;CM2 B\n") << "UTF-8"
        << ";" << QStringList{"2:Roy|Ana|CM2 B"};
}

void TestImportEleves::lecture() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, codage);
    QFETCH(QString, separateur);
    QFETCH(QStringList, rangees);
    // The error is compared first: a list refused by mistake then fails with its message rather
    // than with an unexplained difference in rows.
    const TListeEleves liste = LireListeEleves(octets);
    QCOMPARE(liste.Erreur, QString());
    QCOMPARE(liste.Codage, codage);
    QCOMPARE(QString(liste.Separateur), separateur);
    QCOMPARE(Rangees(liste), rangees);
}

void TestImportEleves::listeSansNom() {
    // Without a column for the name no row can be used, so the rows stay empty along with the
    // error. A file that is missing reports through the same field.
    const TListeEleves liste = LireListeEleves("Code;Score\nA;1\n");
    QVERIFY(!liste.Erreur.isEmpty());
    QVERIFY(liste.Rangees.isEmpty());
    QVERIFY(!LireFichierListe(Dossier() + "/absente.csv").Erreur.isEmpty());
}

void TestImportEleves::cleTexte_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("cle");
    // An apostrophe becomes a blank instead of vanishing, so "l'Élève" gives two words, "l eleve".
    QTest::newRow("accents, case, apostrophe") << "Prénom de l'Élève"
                                               << "prenom de l eleve";
    QTest::newRow("blanks") << "  NOM   D'USAGE "
                            << "nom d usage";
}

void TestImportEleves::cleTexte() {
    QFETCH(QString, texte);
    QFETCH(QString, cle);
    QCOMPARE(CleTexte(texte), cle);
}

void TestImportEleves::codes_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QStringList>("pris");
    QTest::addColumn<QString>("code");
    // Five letters of the first name and two of the name make 7 characters, which leaves the
    // eighth for a digit if the code is taken. "Léa" has three letters, so its code is LEAMA, 5
    // characters long.
    QTest::newRow("first name then name") << "Dupont"
                                          << "Marie" << QStringList() << "MARIEDU";
    QTest::newRow("short first name takes more of the name") << "Martin"
                                                             << "Léa" << QStringList() << "LEAMA";
    QTest::newRow("accents and signs dropped") << "N'Diaye-Bâ"
                                               << "Aïcha" << QStringList() << "AICHAND";
    QTest::newRow("taken: a digit at the end") << "Dupuis"
                                               << "Marie" << QStringList{"MARIEDU"} << "MARIEDU2";
    // MARIEDU and its variants 2 to 9 are taken. The next number needs two digits, and MARIEDU10
    // would have 9 characters, so the base loses its last letter: MARIED + 10 is 8.
    QTest::newRow("taken up to 9: two digits, never past 8")
        << "Dupuis"
        << "Marie" << QStringList{"MARIEDU",  "MARIEDU2", "MARIEDU3", "MARIEDU4", "MARIEDU5",
                                  "MARIEDU6", "MARIEDU7", "MARIEDU8", "MARIEDU9"}
        << "MARIED10";
    // Neither text leaves a usable letter; a fixed word takes over, because an empty code would
    // give a file without a name.
    QTest::newRow("no Latin letter") << "王"
                                     << "伟" << QStringList() << "ELEVE";
    QTest::newRow("ß and Œ folded") << "Strauß"
                                    << "Œdipe" << QStringList() << "OEDIPST";
}

void TestImportEleves::codes() {
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QStringList, pris);
    QFETCH(QString, code);
    // The base code is made from the names alone; the second call then steers it away from the
    // codes taken. The checks on length and letters below apply to the final code, after a digit
    // may have been added.
    const QString c = CodeUnique(CodeDeBase(nom, prenom), pris);
    QCOMPARE(c, code);
    QVERIFY(c.size() >= 1 && c.size() <= 8);
    QVERIFY(QRegularExpression("^[A-Z0-9]+$").match(c).hasMatch());
}

void TestImportEleves::proposition_data() {
    QTest::addColumn<QByteArray>("liste");
    QTest::addColumn<QStringList>("propositions");
    QTest::addColumn<QStringList>("remarques"); // one per row, "" for none

    // DUPONT is found in the folder and keeps the code and class spelling stored there. The other
    // Lefèvre Zoé is in 6A, so the one in CM1 counts as a new pupil, and the remark lets the
    // teacher judge.
    QTest::newRow("pupil already registered keeps his code, homonym in another class")
        << QByteArray("Nom;Prénom;Classe\nDUPONT;Pierre;cm2\nLefèvre;Zoé;CM1\n")
        << QStringList{"déjà inscrit PIERRE DUPONT|Pierre|CM2", "nouveau ZOELE Lefèvre|Zoé|CM1"}
        << QStringList{"classe « cm2 » écrite « CM2 »",
                       "un élève de même nom est inscrit en classe « 6A » sous le code ZOEL"};
    QTest::newRow("two pupils who would get the same code")
        << QByteArray("Nom;Prénom;Classe\nDupont;Marie;CM2\nDupuis;Marie;CM2\n")
        << QStringList{"nouveau MARIEDU Dupont|Marie|CM2", "nouveau MARIEDU2 Dupuis|Marie|CM2"}
        << QStringList{"", ""};
    QTest::newRow("empty name, empty first name, no class")
        << QByteArray("Nom;Prénom;Classe\n;Marie;CM2\nRoy;;CM2\nRoy;Ana;\n")
        << QStringList{"ignoré - ||", "ignoré - ||", "ignoré - ||"}
        << QStringList{"pas de nom", "pas de prénom", "pas de classe (à donner pour tous)"};
    QTest::newRow("30-character name, cut as stored")
        << QByteArray("Nom;Prénom;Classe\nAbcdefghijklmnopqrstuvwxyzABCD;Li;CE2\n")
        << QStringList{"nouveau LIAB Abcdefghijklmnopqrst|Li|CE2"}
        << QStringList{
               "nom trop long (plus de 20 caractères), enregistré « Abcdefghijklmnopqrst »"};
    // Œ becomes two letters and Ğ loses its accent, while ü and ß exist in code page 850 and stay.
    // The remark names each changed field, and the code is built from the same folded letters: GUL
    // + OE.
    QTest::newRow("Œ and Ğ outside code page 850, ß inside")
        << QByteArray("Nom;Prénom;Classe\nŒuvray;Ğül;CE2\nStrauß;Jürgen;CE2\n")
        << QStringList{"nouveau GULOE OEuvray|Gül|CE2", "nouveau JURGEST Strauß|Jürgen|CE2"}
        << QStringList{"nom « Œuvray » : des caractères n'existent pas dans les fichiers de "
                       "scores, enregistré « OEuvray » ; prénom « Ğül » : des caractères "
                       "n'existent pas dans les fichiers de scores, enregistré « Gül »",
                       ""};
    QTest::newRow("a letter lost by the spreadsheet's code page")
        << QByteArray("Nom;Prénom;Classe\nY?ld?z;Ana;CE2\n")
        << QStringList{"nouveau ANAYL Y?ld?z|Ana|CE2"}
        << QStringList{"nom « Y?ld?z » : un « ? » tient sans doute la place d'une lettre perdue "
                       "à l'enregistrement de la liste"};
    // CM2A appears twice and cm2a once, so the first row is the one rewritten: frequency decides,
    // not the order in the list.
    QTest::newRow("one spelling per class: the list's most frequent")
        << QByteArray("Nom;Prénom;Classe\nA;Bo;cm2a\nB;Bo;CM2A\nC;Bo;CM2A\n")
        << QStringList{"nouveau BOA A|Bo|CM2A", "nouveau BOB B|Bo|CM2A", "nouveau BOC C|Bo|CM2A"}
        << QStringList{"classe « cm2a » écrite « CM2A »", "", ""};
    // The code ANARO is held by the damaged file of the test's folder, hence ANARO2. The second
    // row differs in letter case alone, so it is the same pupil and is ignored, with the line of
    // the first one in the remark.
    QTest::newRow("the same pupil twice in the list")
        << QByteArray("Nom;Prénom;Classe\nRoy;Ana;CE1\nROY;ana;ce1\n")
        << QStringList{"nouveau ANARO2 Roy|Ana|CE1", "ignoré - ROY|ana|CE1"}
        << QStringList{"", "classe « ce1 » écrite « CE1 » ; déjà à la ligne 2 de la liste"};
}

void TestImportEleves::proposition() {
    QFETCH(QByteArray, liste);
    QFETCH(QStringList, propositions);
    QFETCH(QStringList, remarques);
    // The folder: PIERRE DUPONT in CM2, ZOE Lefèvre in 6A, and a damaged
    // file whose code is taken all the same.
    Ecrire(Dossier() + "/PIERRE.sco", Fiche("DUPONT", "Pierre", "CM2"));
    // Score files hold code page 850, where \x8A is è and \x82 is é. The texts expected in Unicode
    // thus also check the conversion on reading.
    Ecrire(Dossier() + "/ZOEL.sco", Fiche("Lef\x8Avre", "Zo\x82", "6A"));
    Ecrire(Dossier() + "/ANARO.sco", "court");
    // The empty last argument means that no class is given for everyone, so the one in each row
    // counts.
    const QList<TEleveImporte> eleves =
        ProposerImport(LireListeEleves(liste), LireDossier(Dossier()), QString());
    QCOMPARE(Propositions(eleves), propositions);
    QStringList r;
    for (const TEleveImporte& e : eleves)
        r << e.Remarques.join(" ; ");
    QCOMPARE(r, remarques);
}

void TestImportEleves::octetsCommeLInscription_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("classe");
    QTest::newRow("accents") << "Lefèvre"
                             << "Zoé"
                             << "CM2 A";
    QTest::newRow("ß") << "Strauß"
                       << "Jürgen"
                       << "6e";
    // Exactly 20, 20 and 10 characters, the most each field holds: an error of one in the cutting
    // would change the bytes.
    QTest::newRow("longest fields") << "Abcdefghijklmnopqrst"
                                    << "Uvwxyzabcdefghijklmn"
                                    << "ABCDEFGHIJ";
}

// Registers the same pupil by two paths, the exercise's form and the import, then compares the
// files byte for byte. The import goes through a separate folder, so neither path sees the other's
// file.
void TestImportEleves::octetsCommeLInscription() {
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, classe);
    // The exercise's own registration, in a folder of its own.
    const QString parInscription = Dossier() + "/inscription";
    const QString parImport = Dossier() + "/import";
    QVERIFY(QDir().mkpath(parInscription) && QDir().mkpath(parImport));
    QList<TEleveImporte> eleves = ProposerImport(
        LireListeEleves(
            QStringLiteral("Nom;Prénom;Classe\n%1;%2;%3\n").arg(nom, prenom, classe).toUtf8()),
        LireDossier(parImport), QString());
    QCOMPARE(eleves.size(), 1);
    QCOMPARE(eleves[0].Etat, TEtatImport::Nouveau);
    const QString code = eleves[0].Code;

    // The form has no folder argument and takes the process-wide one, which must be set before the
    // click. The inner block destroys the form before the setting is cleared again.
    scores::SetDossierScores(parInscription);
    {
        scores::TInscriptionForm inscription(nullptr);
        inscription.CodeInscription = code;
        inscription.findChild<QLineEdit*>("EditNom")->setText(nom);
        inscription.findChild<QLineEdit*>("EditPrenom")->setText(prenom);
        inscription.findChild<QLineEdit*>("EditClasse")->setText(classe);
        inscription.findChild<QPushButton*>("BitBtnOK")->click();
    }
    scores::SetDossierScores(QString());

    QCOMPARE(Importer(parImport, eleves), 1);
    QVERIFY(eleves[0].Cree);
    // The form's file is the reference. Its size is 53 bytes for short and long names alike: the
    // fields have fixed widths.
    const QByteArray attendu = Lire(parInscription + "/" + code + ".sco");
    QCOMPARE(attendu.size(), 53);
    QCOMPARE(Lire(parImport + "/" + code + ".sco"), attendu);
    QCOMPARE(QFileInfo(parImport + "/" + code + ".sco").permissions(),
             QFileInfo(parInscription + "/" + code + ".sco").permissions());
    // The results program's own state is left as it was.
    QCOMPARE(scores::DossierScores(), QString());
}

// Running the same import twice must change nothing. The third pupil is the hard case: Ğ and a
// name of 26 letters are altered when stored, so the second pass has to compare the stored forms
// to recognise "Gül" and the 20 letters kept.
void TestImportEleves::secondImportNeCreeRien() {
    const QByteArray liste = "Nom;Prénom;Classe\nDupont;Marie;CM2\nDupuis;Marie;CM2\n"
                             "Abcdefghijklmnopqrstuvwxyz;Ğül;cm2\n";
    QList<TEleveImporte> premier =
        ProposerImport(LireListeEleves(liste), LireDossier(Dossier()), {});
    QCOMPARE(Importer(Dossier(), premier), 3);
    // Sorted by name, so that index i means the same file here, in the saved bytes and in the last
    // loop.
    const QStringList fichiers = QDir(Dossier()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(fichiers, (QStringList{"GULAB.sco", "MARIEDU.sco", "MARIEDU2.sco"}));
    QByteArrayList avant;
    for (const QString& f : fichiers)
        avant << Lire(Dossier() + "/" + f);

    QList<TEleveImporte> second =
        ProposerImport(LireListeEleves(liste), LireDossier(Dossier()), {});
    QCOMPARE(Propositions(second),
             (QStringList{"déjà inscrit MARIEDU Dupont|Marie|CM2",
                          "déjà inscrit MARIEDU2 Dupuis|Marie|CM2",
                          "déjà inscrit GULAB Abcdefghijklmnopqrst|Gül|CM2"}));
    QCOMPARE(Importer(Dossier(), second), 0);
    QCOMPARE(QDir(Dossier()).entryList(QDir::Files, QDir::Name), fichiers);
    for (int i = 0; i < fichiers.size(); ++i)
        QCOMPARE(Lire(Dossier() + "/" + fichiers[i]), avant[i]);
}

// One pupil's file is refused in the middle of the list: the pupils before and after must still be
// registered, and the failure must be told on the pupil it concerns.
void TestImportEleves::fichierImpossibleACreer() {
    QList<TEleveImporte> eleves = ProposerImport(
        LireListeEleves("Nom;Prénom;Classe\nDupont;Marie;CM2\nRoy;Ana;CM2\nMartin;Léa;CM2\n"),
        LireDossier(Dossier()), {});
    RefusCreation refus("ANARO.sco");
    // The layer receives the address of a local object, so it is put back as soon as the import is
    // over.
    platform::SetFileCalls(&refus);
    QCOMPARE(Importer(Dossier(), eleves), 2);
    platform::SetFileCalls(nullptr);
    QVERIFY(eleves[0].Cree && !eleves[1].Cree && eleves[2].Cree);
    QCOMPARE(eleves[1].Echec, QString("le fichier ANARO.sco ne peut pas être créé"));
    QCOMPARE(QDir(Dossier()).entryList(QDir::Files, QDir::Name),
             (QStringList{"LEAMA.sco", "MARIEDU.sco"}));

    // A file that appeared between the preview and the import is left alone.
    Ecrire(Dossier() + "/ANARO.sco", Fiche("Autre", "Eleve", "6A"));
    // The same list is imported again: two pupils are marked as created and skipped, and the third
    // finds a file under its code. Writing over it would destroy another pupil's scores, hence 0
    // and a new reason in Echec.
    QCOMPARE(Importer(Dossier(), eleves), 0); // those made are not made again
    QVERIFY(eleves[1].Echec.contains("apparu"));
    QCOMPARE(Lire(Dossier() + "/ANARO.sco"), Fiche("Autre", "Eleve", "6A"));
}

// A class given for everyone replaces the one in the list, cm2a here, and also fills the empty
// one. Its blanks are tidied first: " CM2  A " becomes "CM2 A".
void TestImportEleves::classeDonneePourTous() {
    const QList<TEleveImporte> eleves =
        ProposerImport(LireListeEleves("Nom;Prénom;Classe\nDupont;Marie;cm2a\nRoy;Ana;\n"),
                       LireDossier(Dossier()), " CM2  A ");
    QCOMPARE(Propositions(eleves),
             (QStringList{"nouveau MARIEDU Dupont|Marie|CM2 A", "nouveau ANARO Roy|Ana|CM2 A"}));
    // A class longer than the file's 10 characters is cut as stored.
    const QList<TEleveImporte> longue = ProposerImport(
        LireListeEleves("Nom;Prénom\nDupont;Marie\n"), LireDossier(Dossier()), "CM2 Jules Ferry");
    // The tenth character of "CM2 Jules Ferry" is the blank after Jules, and it is kept: the cut
    // is by length, without trimming.
    QCOMPARE(longue[0].ClasseStockee, QString("CM2 Jules "));
    QCOMPARE(longue[0].Fiche.Classe.Length(), 10);
}

void TestImportEleves::apercuDansLaFenetre() {
    Ecrire(Dossier() + "/PIERRE.sco", Fiche("DUPONT", "Pierre", "CM2"));
    const TListeEleves liste = LireListeEleves(
        "Nom;Prénom;Classe\nDUPONT;Pierre;CM2\n;Paul;CM2\nAbcdefghijklmnopqrstuvwxyz;Li;CM2\n");
    TDialogueImport dialogue(Dossier(), "liste.csv", liste);
    QTableWidget* table = dialogue.Table();
    QCOMPARE(table->rowCount(), 3);
    // Joins the seven cells of a row: line, code, name, first name, class, state and remarks. An
    // ignored row shows the list's own text, so "Paul" appears although nothing would be stored
    // for him.
    auto rangee = [&](int r) {
        QStringList cellules;
        for (int c = 0; c < table->columnCount(); ++c)
            cellules << table->item(r, c)->text();
        return cellules.join("|");
    };
    QCOMPARE(rangee(0), QString("2|PIERRE|DUPONT|Pierre|CM2|déjà inscrit|"));
    QCOMPARE(rangee(1), QString("3|||Paul|CM2|ignoré|pas de nom"));
    QCOMPARE(rangee(2), QString("4|LIAB|Abcdefghijklmnopqrst|Li|CM2|nouveau|nom trop long (plus de "
                                "20 caractères), enregistré « Abcdefghijklmnopqrst »"));
    QVERIFY(dialogue.BoutonInscrire()->isEnabled());
    // Nothing is written before OK, whatever is changed in the preview.
    dialogue.ChoisirClasse("CM2 B");
    // A pupil is known by name and class together: once the class becomes CM2 B, the DUPONT
    // registered in CM2 no longer matches and is proposed as new. The empty choice that follows
    // goes back to the list's classes.
    QCOMPARE(table->item(0, 5)->text(), QString("nouveau"));
    dialogue.ChoisirClasse("");
    QCOMPARE(QDir(Dossier()).entryList(QDir::Files), QStringList{"PIERRE.sco"});

    // Must exist before the click, since the import's message comes during it; the recorder then
    // gives the count and the text.
    platform::BoxRecorder boxes;
    dialogue.BoutonInscrire()->click();
    QCOMPARE(dialogue.result(), int(QDialog::Accepted));
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QString("1 élève(s) inscrit(s)."));
    QCOMPARE(QDir(Dossier()).entryList(QDir::Files, QDir::Name),
             (QStringList{"LIAB.sco", "PIERRE.sco"}));

    // Once all are registered there is nothing left to do.
    TDialogueImport encore(Dossier(), "liste.csv", liste);
    // The list is the same, but the folder now holds LIAB too. With one pupil ignored and two
    // registered, no row is new and the button is disabled.
    QVERIFY(!encore.BoutonInscrire()->isEnabled());
}

// Supplies main with an application object, which the dialogue needs. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestImportEleves)
#include "tst_importeleves.moc"
