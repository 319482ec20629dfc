/*
 * Tests how a pupil is identified in a scores program: the code taken from the command line, the
 * code dialog, the list of codes and the registration of a new pupil. Before each data row init()
 * makes a test folder holding one known pupil, PIERRE.sco, and cleanup() drops it. A modal dialog
 * blocks its caller, so a test first installs a PiloteModal, whose lambda acts inside the dialog,
 * and a BoxRecorder, which answers and records message boxes. The test then compares the dialog's
 * result, CodeEleve(), the recorded boxes and the bytes left in the folder. Tests that swap the
 * file calls put the former ones back before their first check.
 */
#include "common/eleves.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "scores/codeeleve.h"
#include "scores/inscription.h"
#include "scores/listecodes.h"
#include "scores/maskcodeedit.h"
#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace scores;
using platform::BoxIcon;
using platform::BoxRecorder;

namespace {

// The box texts are compared whole, so each blank and each carriage return here counts.
const QString kCodeVide =
    QStringLiteral("\r  CODE VIDE ! \r  Tape 1 à 8 caractères (lettres ou chiffres)  \r");
const QString kCodeInconnu = QStringLiteral(
    "\r    CODE INCONNU !                     \r\r    Faut-il faire une inscription ?    \r");
const QString kTroisRubriques =
    QStringLiteral("\r\r     Il faut remplir les trois rubriques !     \r\r");

// Looks a control up by object name and type, at any depth below the form. qFatal ends the whole
// run when it is missing, which is why callers use the pointer without testing it. Renaming a
// control in a form therefore stops these tests at once.
template <typename T> T* Controle(QWidget* form, const char* nom) {
    T* c = form->findChild<T*>(QString::fromLatin1(nom));
    if (!c)
        qFatal("no control %s", nom);
    return c;
}

MaskCodeEdit* Masque(QWidget* f) {
    return Controle<MaskCodeEdit>(f, "MaskCodeEleve");
}
QLabel* Panneau(QWidget* f) {
    return Controle<QLabel>(f, "PanelCodeEleve");
}
QPushButton* Bouton(QWidget* f, const char* nom) {
    return Controle<QPushButton>(f, nom);
}

// The controls that Tab reaches, in turn, from the first one round to it.
QStringList OrdreTabulation(QWidget* premier) {
    QStringList noms;
    QWidget* w = premier;
    // The focus chain is a ring, so the walk stops on coming back to its start. The test stands at
    // the end because w equals premier before the first step. The bound of 20 names stops a chain
    // that never leads back to a starting control.
    do {
        // Controls that take focus by click alone are in the chain too, and are left out here.
        // That is how the registration form can give three entries and none of its buttons.
        if (w->focusPolicy() & Qt::TabFocus)
            noms << w->objectName();
        w = w->nextInFocusChain();
    } while (w != premier && noms.size() < 20);
    return noms;
}

// Sets the texts directly, without key events, so it suits tests about what OK does with the
// entries. Limits on typing are tested with real keys in registrationLimits().
void Remplir(QWidget* inscription, const QString& nom, const QString& prenom,
             const QString& classe) {
    Controle<QLineEdit>(inscription, "EditNom")->setText(nom);
    Controle<QLineEdit>(inscription, "EditPrenom")->setText(prenom);
    Controle<QLineEdit>(inscription, "EditClasse")->setText(classe);
}

// A typed character that has no key of its own on the test keyboard (an
// accented letter), as a keyboard layout gives it: a key event with text.
class FrappeTexte : public QTestEvent {
public:
    explicit FrappeTexte(QChar c) : c_(c) {}
    // Press and release carry the character as text and Key_unknown as key, so the entry has
    // nothing but the text to go by. sendEvent() returns after the event is handled, so both
    // events may live on the stack.
    void simulate(QWidget* w) override {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c_));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c_));
        QApplication::sendEvent(w, &release);
    }
    // QTestEventList copies itself by cloning its events and deletes its own ones. The lists are
    // copied into the data table and out again, so a shared pointer would be deleted twice; each
    // copy needs a new object.
    QTestEvent* clone() const override { return new FrappeTexte(c_); }

private:
    QChar c_;
};

// The folder refused for writing, as the system refuses it to a user (root
// writes everywhere).
struct DossierProtege : FileCalls {
    // Full path without a final slash: Access() compares it whole and Open() adds the slash
    // itself.
    QString dossier;
    int Access(const char* path, int mode) override {
        // W_OK is tested as a bit, so a request for reading and writing together is refused as
        // well. A read-only question, or one about another path, goes on to the real call.
        if ((mode & W_OK) && QFile::decodeName(path) == dossier) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::Access(path, mode);
    }
    int Open(const char* path, int flags, int mode) override {
        // The access mode is a small field, not a set of flags: O_RDONLY is 0 and cannot be found
        // with a plain &. O_WRONLY | O_CREAT masks to O_WRONLY and is refused, while O_RDONLY
        // passes, so a known pupil can still be read. The added slash keeps a neighbour such as
        // /tmp/ab out when the folder is /tmp/a.
        if ((flags & O_ACCMODE) != O_RDONLY && QFile::decodeName(path).startsWith(dossier + '/')) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::Open(path, flags, mode);
    }
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot named
// after a test with _data added supplies its rows, so both names have to change together.
class TestIdentification : public QObject {
    Q_OBJECT
private slots:
    // These two names are reserved by Qt Test: the slots run before and after each data row, not
    // once per test function.
    void init();
    void cleanup();

    void formsHoldTheirControls();
    void argumentOfTheProgram_data();
    void argumentOfTheProgram();
    void codeEntryCleaning_data();
    void codeEntryCleaning();
    void codeSetFromTheProgramIsShown();
    void builtOnFirstUse_data();
    void builtOnFirstUse();
    void enterRunsTraiterCodeOnce_data();
    void enterRunsTraiterCodeOnce();
    void traiterCode_data();
    void traiterCode();
    void unknownCodeLeadsToRegistration_data();
    void unknownCodeLeadsToRegistration();
    void cancellingEndsTheProgram();
    void listOfCodes();
    void listOkWithAndWithoutSelection_data();
    void listOkWithAndWithoutSelection();
    void listerFillsTheEntry_data();
    void listerFillsTheEntry();
    void registrationLimits();
    void registrationNeedsThreeEntries_data();
    void registrationNeedsThreeEntries();
    void registrationWritesTheHeader();
    void registrationWithoutFile();
    void registrationWriteErrorKeepsItOpen();
    void registrationArrows_data();
    void registrationArrows();
    void registrationEscapeCancels();
    void unusableFolderIsToldBeforeWork_data();
    void unusableFolderIsToldBeforeWork();

private:
    // Usable between init() and cleanup(), as outside them dossier_ is null.
    QString Chemin(const QString& nom) const { return dossier_->Chemin(nom); }
    std::unique_ptr<eleves::DossierDeTest> dossier_;
};

// A failed check here makes Qt Test skip the test that would follow. Tests change the pupil code,
// the arguments and the scores folder without putting them back, so each row has to begin from a
// fresh state.
void TestIdentification::init() {
    // cleanup() has already emptied the pointer, so the old folder object is gone before this one
    // is built. Assigning over a live one would build the new object first and destroy the old one
    // after it.
    dossier_ = std::make_unique<eleves::DossierDeTest>();
    QVERIFY(dossier_->isValid());
    eleves::Ecrire(Chemin("PIERRE.sco"), eleves::Fiche("DUPONT", "Pierre", "CM2"));
}

// Runs after a failed row too, so no test needs to drop the folder itself.
void TestIdentification::cleanup() {
    dossier_.reset();
}

// Checks the three forms as they stand after construction, without showing them: sizes, window
// flags, texts and Tab order have to be set by the constructors.
void TestIdentification::formsHoldTheirControls() {
    TCodeEleveForm code(nullptr);
    QCOMPARE(code.windowTitle(), QString("Contrôle d'identification RodaZuve"));
    QCOMPARE(code.size(), QSize(317, 127));
    QVERIFY(code.windowFlags() & Qt::WindowStaysOnTopHint);
    // With neither a system menu nor a close button the title bar offers no way out, so the dialog
    // is left through its own buttons and keys.
    QVERIFY(!(code.windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(code.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(Masque(&code)->geometry(), QRect(170, 28, 90, 17));
    QCOMPARE(Masque(&code)->maxLength(), 8);
    // An empty entry shows one mark for each of its eight places, where an ordinary line edit
    // would show nothing.
    QCOMPARE(Masque(&code)->displayText(), QString("########"));
    QCOMPARE(Masque(&code)->font().pixelSize(), 13);
    QVERIFY(Bouton(&code, "BitBtnOK")->isDefault());
    QCOMPARE(Bouton(&code, "BitBtnOK")->geometry(), QRect(212, 93, 91, 30));
    QCOMPARE(Bouton(&code, "BitBtnLister")->text(), QString("&Lister"));
    QCOMPARE(Controle<QLabel>(&code, "PanelTxt1")->text(), QString("Entre ton code : "));
    QCOMPARE(Controle<QLabel>(&code, "PanelTxt2")->text(), QString("Code obtenu : "));
    QVERIFY(!Controle<QLabel>(&code, "PanelTxt1")->isEnabled());
    QCOMPARE(Panneau(&code)->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(Panneau(&code)->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    // QFont::family() returns the name that was asked for, not the font found on the machine, so
    // this check does not depend on the installed fonts.
    QCOMPARE(Panneau(&code)->font().family(), QString("Courrier New"));
    QVERIFY(Panneau(&code)->font().fixedPitch());
    QCOMPARE(OrdreTabulation(Masque(&code)),
             (QStringList{"MaskCodeEleve", "BitBtnOK", "BitBtnAnnuler", "BitBtnLister"}));

    TListeCodesForm liste(nullptr);
    QCOMPARE(liste.windowTitle(), QString("Codes pour RodaZuve"));
    QCOMPARE(liste.size(), QSize(237, 215));
    QVERIFY(liste.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(liste.windowFlags() & Qt::WindowStaysOnTopHint);
    auto* codes = Controle<QListWidget>(&liste, "ListBoxCodes");
    QCOMPARE(codes->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(codes->geometry(), QRect(10, 11, 113, 193));
    QCOMPARE(Controle<QLabel>(&liste, "Label1")->text(), QString("Clique sur ton code"));
    // The walk starts from the OK button because the order is a ring: the starting point decides
    // which name comes first in the expected list.
    QCOMPARE(OrdreTabulation(Bouton(&liste, "BitBtnOK")),
             (QStringList{"BitBtnOK", "ListBoxCodes", "BitBtnAnnuler"}));

    TInscriptionForm inscription(nullptr);
    QCOMPARE(inscription.windowTitle(), QString("Inscription dans la base RodaZuve"));
    QCOMPARE(inscription.size(), QSize(374, 99));
    // Click focus keeps the two buttons out of the Tab ring, so Tab goes round the three entries.
    // Enter still reaches OK as the default button, which registrationWritesTheHeader() relies on.
    QCOMPARE(Bouton(&inscription, "BitBtnOK")->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(Bouton(&inscription, "BitBtn1")->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(OrdreTabulation(Controle<QLineEdit>(&inscription, "EditNom")),
             (QStringList{"EditNom", "EditPrenom", "EditClasse"}));
    // The buddy is the control that gets the focus from the label's shortcut key.
    QCOMPARE(Controle<QLabel>(&inscription, "Label2")->buddy(),
             Controle<QLineEdit>(&inscription, "EditPrenom"));
}

// Rows for the command line. The pupil is accepted without a dialog when the argument leads to a
// file that has a surname; otherwise the code dialog has to appear.
void TestIdentification::argumentOfTheProgram_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("dialogue");  // the code dialog had to be shown
    QTest::addColumn<QString>("entree"); // what its entry held then
    QTest::addColumn<QString>("code");   // CodeEleve once the dialog is cancelled

    QTest::newRow("PIERRE.SCO") << QStringList{"PIERRE.SCO"} << false << ""
                                << "PIERRE";
    // The file is PIERRE.sco, so it is found whatever the case of the argument, and yet the code
    // keeps the case it was typed in.
    QTest::newRow("pierre.sco") << QStringList{"pierre.sco"} << false << ""
                                << "pierre";
    QTest::newRow("Pierre.Sco") << QStringList{"Pierre.Sco"} << false << ""
                                << "Pierre";
    QTest::newRow("PIERRE") << QStringList{"PIERRE"} << false << ""
                            << "PIERRE";
    QTest::newRow("last of two") << QStringList{"/3", "PIERRE.SCO"} << false << ""
                                 << "PIERRE";
    // The last argument decides: here it is /3, which names nobody, although PIERRE stands before
    // it.
    QTest::newRow("first of two") << QStringList{"PIERRE", "/3"} << true << ""
                                  << "";
    // PIERRE.sco exists, so dropping just any extension would identify the pupil; this row shows
    // that .cfg does not lead to him.
    QTest::newRow(".cfg ignored") << QStringList{"PIERRE.cfg"} << true << ""
                                  << "";
    QTest::newRow("folder in front") << QStringList{"ECOLE/PIERRE.SCO"} << true << ""
                                     << "";
    QTest::newRow("outside the folder") << QStringList{"../DEHORS"} << true << ""
                                        << "";
    QTest::newRow("nobody") << QStringList{"INCONNU"} << true << ""
                            << "";
    QTest::newRow("no argument") << QStringList{} << true << ""
                                 << "";
    // A file with a first name only: the code is kept, but only a surname
    // lets the dialog be skipped.
    QTest::newRow("no surname") << QStringList{"SANSNOM"} << true << "SANSNOM"
                                << "SANSNOM";
}

void TestIdentification::argumentOfTheProgram() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, dialogue);
    QFETCH(QString, entree);
    QFETCH(QString, code);
    // Files that a code with a folder in it would reach.
    QVERIFY(QDir(dossier_->path()).mkdir("ECOLE"));
    // ECOLE/PIERRE cut to the eight characters of a code would be ECOLE/PI. With this file
    // present, a folder name let through in the argument would find a pupil and the row would
    // fail.
    eleves::Ecrire(Chemin("ECOLE/PI.sco"), eleves::Fiche("ECOLE", "Pi", "X"));
    // This file lies beside the test folder, not in it, so removing the folder does not remove it.
    // The test deletes it by hand below.
    eleves::Ecrire(Chemin("../DEHORS.sco"), eleves::Fiche("DEHORS", "Dan", "X"));
    eleves::Ecrire(Chemin("SANSNOM.sco"), eleves::Fiche("", "Luc", "CE1"));
    // The arguments have to be in place before the score object and its code form exist:
    // builtOnFirstUse() shows that building the form already takes the code from them.
    platform::SetParams(arguments);

    BoxRecorder boxes;
    QString vuDansEntree;
    QString vuDansPanneau;
    // Installed before Identifier(), which does not return while its dialog is open. The texts are
    // copied out here because they have to be read before Cancel closes the dialog.
    eleves::PiloteModal pilote("scores::TCodeEleveForm", [&](QWidget* w) {
        vuDansEntree = Masque(w)->Text();
        vuDansPanneau = Panneau(w)->text();
        Bouton(w, "BitBtnAnnuler")->click();
    });
    TTavoScore score;
    const bool identifie = score.Identifier();
    // Done before the first check, since a failing QCOMPARE returns from the function and would
    // leave the file behind.
    QFile::remove(Chemin("../DEHORS.sco"));

    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(pilote.Vu(), dialogue);
    // The pilot cancels the dialog whenever it appears, so being identified and having seen the
    // dialog exclude each other.
    QCOMPARE(identifie, !dialogue);
    QCOMPARE(CodeEleve(), code);
    QVERIFY(!score.PremierAppel());
    if (dialogue) {
        QCOMPARE(vuDansEntree, entree);
        QCOMPARE(vuDansPanneau, entree);
        QCOMPARE(score.Nom(), QString());
        // Cancelling ends the program when no pupil is known. In the SANSNOM row the code was
        // already kept from the command line, so Identifier() is false and the program still goes
        // on.
        QCOMPARE(platform::Terminated(), code.isEmpty());
    } else {
        QCOMPARE(score.Nom(), QString("DUPONT"));
        QCOMPARE(score.Prenom(), QString("Pierre"));
        QCOMPARE(score.Classe(), QString("CM2"));
        QVERIFY(!platform::Terminated());
    }
}

// Each row is a list of keys and the code they must leave. The entry has eight fixed places in
// which typing overwrites, and the code is what remains once refused characters and gaps are taken
// out.
void TestIdentification::codeEntryCleaning_data() {
    QTest::addColumn<QTestEventList>("frappe");
    QTest::addColumn<QString>("code");

    auto touches = [](const QString& texte) {
        QTestEventList e;
        e.addKeyClicks(texte);
        return e;
    };
    QTest::newRow("letters and digits") << touches("Pierre12") << "Pierre12";
    QTest::newRow("eight at most") << touches("ABCDEFGHIJ") << "ABCDEFGH";
    {
        QTestEventList e = touches("PI");
        // The list takes ownership of the event. The accented letter is dropped and its place
        // closed, so PI, é, RRE gives PIRRE and not PI followed by a hole.
        e.append(new FrappeTexte(QChar(0xE9))); // é
        e.addKeyClicks("RRE");
        QTest::newRow("accent removed") << e << "PIRRE";
    }
    QTest::newRow("blanks refused") << touches("AB CD") << "ABCD";
    QTest::newRow("signs refused") << touches("A-B_C.D/") << "ABCD";
    {
        QTestEventList e = touches("AB");
        // Right steps over the third place, so C lands in the fourth. Closing the gap brings it
        // back next to AB.
        e.addKeyClick(Qt::Key_Right);
        e.addKeyClicks("C");
        QTest::newRow("gap closed") << e << "ABC";
    }
    {
        QTestEventList e;
        e.addKeyClick(Qt::Key_Right);
        e.addKeyClicks("A");
        QTest::newRow("leading gap") << e << "A";
    }
    {
        QTestEventList e = touches("ABC");
        e.addKeyClick(Qt::Key_Backspace);
        QTest::newRow("backspace") << e << "AB";
    }
    {
        QTestEventList e = touches("ABC");
        // Home puts the cursor on A, and X replaces it. An inserting entry would give XABC.
        e.addKeyClick(Qt::Key_Home);
        e.addKeyClicks("X");
        QTest::newRow("typed over") << e << "XBC";
    }
    {
        QTestEventList e = touches("ABC");
        e.addKeyClick(Qt::Key_Home);
        e.addKeyClick(Qt::Key_Delete);
        QTest::newRow("delete") << e << "BC";
    }
    {
        QTestEventList e = touches("ABC");
        e.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        e.addKeyClick(Qt::Key_Backspace);
        QTest::newRow("all cleared") << e << "";
    }
    {
        // The selection's places take the typed character, in one change.
        QTestEventList e = touches("ABCDEF");
        // Home and two steps right put the cursor before C, and two steps with Shift select C and
        // D. X takes the first of these places and the second closes, so ABCDEF becomes ABXEF.
        e.addKeyClick(Qt::Key_Home);
        e.addKeyClick(Qt::Key_Right);
        e.addKeyClick(Qt::Key_Right);
        e.addKeyClick(Qt::Key_Right, Qt::ShiftModifier);
        e.addKeyClick(Qt::Key_Right, Qt::ShiftModifier);
        e.addKeyClicks("X");
        QTest::newRow("selection typed over") << e << "ABXEF";
    }
}

void TestIdentification::codeEntryCleaning() {
    QFETCH(QTestEventList, frappe);
    QFETCH(QString, code);
    TCodeEleveForm dialogue(nullptr);
    // The form is not shown; the keys go straight to the entry. The panel has to follow the entry,
    // so it is compared with the same code.
    frappe.simulate(Masque(&dialogue));
    QCOMPARE(Masque(&dialogue)->Text(), code);
    QCOMPARE(Panneau(&dialogue)->text(), code);
    // The display is filled up to eight places: PIRRE is followed by three blank marks. This also
    // proves that the gaps are closed on screen and not just in Text().
    QCOMPARE(Masque(&dialogue)->displayText(),
             code + QString(8 - code.size(), MaskCodeEdit::Blank));
}

void TestIdentification::codeSetFromTheProgramIsShown() {
    // The code is set before the form is built, so the test can ask that a new form takes it into
    // its entry and its panel.
    SetCodeEleve("PIERRE");
    LireFiche("PIERRE", FicheEleve());
    TCodeEleveForm dialogue(nullptr);
    QString nom, prenom, classe;
    // Not the first call: the dialog is shown, its entry already filled.
    eleves::PiloteModal pilote("scores::TCodeEleveForm", [&](QWidget* w) {
        // A failed check in this lambda returns from the lambda alone and skips the OK click below
        // it. The test itself continues once ObtenirEleve() has returned.
        QCOMPARE(Masque(w)->Text(), QString("PIERRE"));
        QCOMPARE(Panneau(w)->text(), QString("PIERRE"));
        QCOMPARE(QApplication::focusWidget(), Masque(w));
        Bouton(w, "BitBtnOK")->click();
    });
    // The last argument says whether this is the first call. Here it is false, so the known pupil
    // does not spare the dialog. The cast is there because QCOMPARE wants the same type on both
    // sides.
    QCOMPARE(dialogue.ObtenirEleve(nom, prenom, classe, false), int(platform::mrOk));
    QVERIFY(pilote.Vu());
    QCOMPARE(nom, QString("DUPONT"));
}

// The program's code dialogs make their controls only when shown: the one
// that takes the pupil of the command line and the one that saves are
// never seen, and a dialog that is shown must be the designed one.
void TestIdentification::builtOnFirstUse_data() {
    QTest::addColumn<bool>("premier");
    QTest::addColumn<bool>("montre");
    QTest::newRow("the pupil of the command line") << true << false;
    QTest::newRow("asked for a code") << false << true;
}

// Builds the form with its controls delayed and checks that it answers like a form built at once:
// same pupil, same saved line and, when shown, the same picture.
void TestIdentification::builtOnFirstUse() {
    QFETCH(bool, premier);
    QFETCH(bool, montre);
    platform::SetParams({"pierre"});
    TCodeEleveForm plusTard(nullptr, TCodeEleveForm::Widgets::OnFirstUse);
    // The code is taken from the command line on construction, before ObtenirEleve() is called and
    // any control is needed.
    QCOMPARE(CodeEleve(), QString("pierre"));
    QImage vue;
    QString nom, prenom, classe;
    {
        // The inner block ends this pilot's life before the second one for the same form class is
        // installed further down.
        eleves::PiloteModal pilote("scores::TCodeEleveForm", [&](QWidget* w) {
            // The picture has to be taken before the click, which closes the dialog.
            vue = w->grab().toImage();
            Bouton(w, "BitBtnOK")->click();
        });
        QCOMPARE(plusTard.ObtenirEleve(nom, prenom, classe, premier), int(platform::mrOk));
        QCOMPARE(pilote.Vu(), montre);
    }
    QCOMPARE(nom, QString("DUPONT"));
    QCOMPARE(classe, QString("CM2"));
    TCodeEleveForm sauvegarde(nullptr, TCodeEleveForm::Widgets::OnFirstUse);
    // Saving goes through a form that has never been shown. The line must land behind the
    // untouched header in PIERRE.sco, although the code in use is pierre.
    QVERIFY(sauvegarde.EnregistrerScore("Lire1", "TAVODPR", 70));
    QCOMPARE(eleves::Lire(Chemin("PIERRE.sco")),
             eleves::Fiche("DUPONT", "Pierre", "CM2") + eleves::Ligne("Lire1", "TAVODPR", 1, 70));
    // The remaining checks compare pictures, and there is none when the dialog did not appear.
    if (!montre)
        return;
    // The reference form, with its controls made at once. It is shown under the same code and
    // call, so any difference in the two pictures comes from the delayed building.
    TCodeEleveForm dessine(nullptr);
    QImage attendue;
    eleves::PiloteModal pilote("scores::TCodeEleveForm", [&](QWidget* w) {
        attendue = w->grab().toImage();
        Bouton(w, "BitBtnOK")->click();
    });
    QCOMPARE(dessine.ObtenirEleve(nom, prenom, classe, false), int(platform::mrOk));
    QCOMPARE(plusTard.size(), dessine.size());
    QCOMPARE(plusTard.windowTitle(), dessine.windowTitle());
    QVERIFY(vue == attendue);
}

void TestIdentification::enterRunsTraiterCodeOnce_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("texte");
    QTest::newRow("empty") << "" << kCodeVide;
    QTest::newRow("unknown") << "NOUVEAU" << kCodeInconnu;
}

// Enter could act twice, through the entry itself and through the default OK button. The test
// counts the boxes that a single Return brings up and accepts exactly one.
void TestIdentification::enterRunsTraiterCodeOnce() {
    QFETCH(QString, code);
    QFETCH(QString, texte);
    BoxRecorder boxes;
    // Three answers are queued for one expected box, so that a second or third box would be
    // declined as well and simply show up in the count.
    for (int i = 0; i < 3; ++i)
        boxes.Answer(platform::mrCancel);
    // -1 cannot be a count, so a pilot that never ran is not mistaken for a run without boxes.
    int vus = -1;
    TCodeEleveForm dialogue(nullptr);
    eleves::PiloteModal pilote("scores::TCodeEleveForm", [&](QWidget* w) {
        QTest::keyClicks(Masque(w), code);
        QTest::keyClick(Masque(w), Qt::Key_Return);
        // Read before Escape is sent, so the count belongs to Return alone.
        vus = boxes.Count();
        QVERIFY(w->isVisible()); // still open after the box
        QTest::keyClick(Masque(w), Qt::Key_Escape);
    });
    QCOMPARE(dialogue.ShowModal(), int(platform::mrCancel));
    QCOMPARE(vus, 1);
    QCOMPARE(boxes.Last().text, texte);
}

// Rows for OK in the code dialog. A refused code leaves the result at 0 and CodeEleve() empty. For
// the known pupil no box comes, so the box columns of those rows hold fillers that the test does
// not read.
void TestIdentification::traiterCode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("reponse"); // answer to the box, if one comes
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<int>("icone");
    QTest::addColumn<int>("boutons");
    QTest::addColumn<int>("resultat"); // 0: the dialog stays open
    QTest::addColumn<QString>("codeEleve");

    QTest::newRow("empty") << "" << int(platform::mrOk) << kCodeVide << "Identification RodaZuve"
                           << int(BoxIcon::Error) << int(platform::BoxButtons::Ok) << 0 << "";
    QTest::newRow("unknown, declined")
        << "NOUVEAU" << int(platform::mrCancel) << kCodeInconnu << "Idnetification RodaZuve"
        << int(BoxIcon::Question) << int(platform::BoxButtons::OkCancel) << 0 << "";
    // A file without its whole header is a registration that never
    // finished: the code names nobody yet.
    QTest::newRow("header-less file, declined")
        << "COURT" << int(platform::mrCancel) << kCodeInconnu << "Idnetification RodaZuve"
        << int(BoxIcon::Question) << int(platform::BoxButtons::OkCancel) << 0 << "";
    QTest::newRow("known") << "PIERRE" << 0 << ""
                           << "" << 0 << 0 << int(platform::mrOk) << "PIERRE";
    QTest::newRow("known, other case") << "pierre" << 0 << ""
                                       << "" << 0 << 0 << int(platform::mrOk) << "pierre";
}

void TestIdentification::traiterCode() {
    QFETCH(QString, code);
    QFETCH(int, reponse);
    QFETCH(QString, texte);
    QFETCH(QString, titre);
    QFETCH(int, icone);
    QFETCH(int, boutons);
    QFETCH(int, resultat);
    QFETCH(QString, codeEleve);
    // Ten bytes are too short for a header, so COURT has a file and still counts as an unknown
    // code.
    eleves::Ecrire(Chemin("COURT.sco"), QByteArray(10, 'x'));
    BoxRecorder boxes;
    boxes.Answer(reponse);
    TCodeEleveForm dialogue(nullptr);
    // Shown without a modal loop, so click() returns here as soon as the OK step is over and the
    // open dialog can be examined directly. No pilot is needed.
    dialogue.show();
    Masque(&dialogue)->SetText(code);
    Bouton(&dialogue, "BitBtnOK")->click();

    QCOMPARE(dialogue.result(), resultat);
    QCOMPARE(dialogue.isVisible(), resultat == 0);
    QCOMPARE(CodeEleve(), codeEleve);
    // The entry keeps what was typed even when the code is refused, so the pupil can correct it.
    QCOMPARE(Masque(&dialogue)->Text(), code);
    if (texte.isEmpty()) {
        QCOMPARE(boxes.Count(), 0);
        return;
    }
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, texte);
    if (!titre.isEmpty()) {
        QCOMPARE(boxes.Last().caption, titre);
        // The code dialog stays on top of other windows, so a box that did not belong to it could
        // end up behind it.
        QCOMPARE(boxes.Last().owner, &dialogue);
    }
    QCOMPARE(int(boxes.Last().icon), icone);
    QCOMPARE(int(boxes.Last().buttons), boutons);
}

// Rows for a pupil who answers yes to the registration question, with and without a damaged file
// already there. A null array in the last column means that no file exists beforehand.
void TestIdentification::unknownCodeLeadsToRegistration_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("inscrire");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QByteArray>("avant"); // the file as it was, if any
    QTest::newRow("registered") << "NOUVEAU" << true << "NOUVEAU.sco" << QByteArray();
    // A new file gets its name in capitals, while the code in memory stays as typed.
    QTest::newRow("lower case code") << "nouveau" << true << "NOUVEAU.sco" << QByteArray();
    QTest::newRow("long code") << "ABCDEFGH" << true << "ABCDEFGH.sco" << QByteArray();
    QTest::newRow("cancelled") << "NOUVEAU" << false << "NOUVEAU.sco" << QByteArray();
    // A registration killed before its header was written, by an older
    // program: the pupil registers again over the empty file.
    QTest::newRow("over an empty file") << "COURT" << true << "COURT.sco" << QByteArray("");
    // The torn file is already called court.sco, and the registration must reuse it under that
    // name rather than add a COURT.sco beside it. Thirty bytes leave the header incomplete.
    QTest::newRow("over a torn header")
        << "court" << true << "court.sco" << eleves::Fiche("ANCIEN", "Paul", "CM1").left(30);
    QTest::newRow("over a torn header, cancelled")
        << "COURT" << false << "COURT.sco" << eleves::Fiche("ANCIEN", "Paul", "CM1").left(30);
}

void TestIdentification::unknownCodeLeadsToRegistration() {
    QFETCH(QString, code);
    QFETCH(bool, inscrire);
    QFETCH(QString, fichier);
    QFETCH(QByteArray, avant);
    // QByteArray() is null but QByteArray("") is merely empty. Testing isNull() is what lets one
    // row ask for no file and another for a file of zero bytes; isEmpty() would merge them.
    if (!avant.isNull())
        eleves::Ecrire(Chemin(fichier), avant);
    BoxRecorder boxes;
    boxes.Answer(platform::mrOk);
    QString codeInscription;
    bool codeCache = false;
    TCodeEleveForm dialogue(nullptr);
    eleves::PiloteModal pilote("scores::TInscriptionForm", [&](QWidget* w) {
        // The cast holds because the pilot was asked for this class by name.
        codeInscription = static_cast<TInscriptionForm*>(w)->CodeInscription;
        // The code dialog has to be out of sight while the registration is open, and this can be
        // seen at no other moment.
        codeCache = !dialogue.isVisible();
        if (inscrire) {
            Remplir(w, "MARTIN", "Zoé", "CE2");
            Bouton(w, "BitBtnOK")->click();
        } else {
            Bouton(w, "BitBtn1")->click();
        }
    });
    dialogue.show();
    Masque(&dialogue)->SetText(code);
    // The click returns after the registration has closed, for its modal loop runs inside the OK
    // step. The code dialog then takes over that form's outcome, mrOk or mrCancel.
    Bouton(&dialogue, "BitBtnOK")->click();

    QVERIFY(pilote.Vu());
    QVERIFY(codeCache);
    QCOMPARE(codeInscription, code);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(dialogue.result(), int(inscrire ? platform::mrOk : platform::mrCancel));
    QVERIFY(!dialogue.isVisible());
    QCOMPARE(CodeEleve(), inscrire ? code : QString());
    // The file holds text in the DOS code page 850, where é is the byte 0x82. When the pupil
    // cancels, the former content has to be there unchanged.
    QCOMPARE(eleves::Lire(Chemin(fichier)),
             inscrire ? eleves::Fiche("MARTIN", "Zo\x82", "CE2") : avant);
}

void TestIdentification::cancellingEndsTheProgram() {
    BoxRecorder boxes;
    boxes.Answer(platform::mrOk); // yes, register
    // The Return sent by this pilot opens the registration, so the second pilot works while the
    // first one's lambda is still running. Both must be installed before Identifier(), and each
    // waits for its own form class.
    eleves::PiloteModal code("scores::TCodeEleveForm", [&](QWidget* w) {
        QTest::keyClicks(Masque(w), "NOUVEAU");
        QTest::keyClick(Masque(w), Qt::Key_Return);
    });
    eleves::PiloteModal inscription("scores::TInscriptionForm",
                                    [&](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    TTavoScore score;
    QVERIFY(!score.Identifier());
    QVERIFY(inscription.Vu());
    QVERIFY(platform::Terminated());
    QCOMPARE(CodeEleve(), QString());
    // The file name is not taken until the registration is confirmed, so a cancelled one leaves no
    // trace.
    QVERIFY(!QFile::exists(Chemin("NOUVEAU.sco")));
}

// The files differ in the case of their extension, and a folder, a hidden file and a foreign
// extension are mixed in. The list must match on .sco in any case and take folders as well.
void TestIdentification::listOfCodes() {
    eleves::Ecrire(Chemin("anne.SCO"), eleves::Fiche("A", "Anne", "X"));
    eleves::Ecrire(Chemin("Zoe.Sco"), eleves::Fiche("Z", "Zoe", "X"));
    eleves::Ecrire(Chemin("notes.txt"), "x");
    eleves::Ecrire(Chemin(".cache.sco"), "x"); // hidden entries are listed too
    QVERIFY(QDir(dossier_->path()).mkdir("DOSSIER.sco"));
    TListeCodesForm liste(nullptr);
    auto* codes = Controle<QListWidget>(&liste, "ListBoxCodes");
    QStringList lignes;
    for (int i = 0; i < codes->count(); ++i)
        lignes << codes->item(i)->text();
    // A line is a blank and the name up to its first dot: .cache.sco has nothing before that dot
    // and leaves the lone blank. The order ignores case; by character codes anne would come after
    // Zoe.
    QCOMPARE(lignes, (QStringList{" ", " anne", " DOSSIER", " PIERRE", " Zoe"}));
    // No override cursor may remain after filling the list, or the application would keep showing
    // it.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(liste.ItemIndex(), -1);

    // A missing folder gives an empty list and no failure.
    SetDossierScores(Chemin("absent"));
    TListeCodesForm vide(nullptr);
    QCOMPARE(Controle<QListWidget>(&vide, "ListBoxCodes")->count(), 0);
}

void TestIdentification::listOkWithAndWithoutSelection_data() {
    // The list holds ANNE and then PIERRE, so 0 and 1 are valid rows and -1 stands for no
    // selection.
    QTest::addColumn<int>("ligne");
    QTest::addColumn<bool>("doubleClic");
    QTest::addColumn<int>("resultat");
    QTest::newRow("selected, OK") << 1 << false << int(platform::mrOk);
    // OK without a selected line counts as a cancel, so the caller never has to handle an accepted
    // but empty choice.
    QTest::newRow("none, OK") << -1 << false << int(platform::mrCancel);
    QTest::newRow("selected, double click") << 0 << true << int(platform::mrOk);
}

void TestIdentification::listOkWithAndWithoutSelection() {
    QFETCH(int, ligne);
    QFETCH(bool, doubleClic);
    QFETCH(int, resultat);
    eleves::Ecrire(Chemin("ANNE.sco"), eleves::Fiche("A", "Anne", "X"));
    TListeCodesForm liste(nullptr);
    auto* codes = Controle<QListWidget>(&liste, "ListBoxCodes");
    eleves::PiloteModal pilote("scores::TListeCodesForm", [&](QWidget* w) {
        if (doubleClic) {
            const QRect r = codes->visualItemRect(codes->item(ligne));
            // A real double click starts with a single one, which selects the line. The clicks go
            // to the viewport because visualItemRect() gives its rectangle in viewport
            // coordinates.
            QTest::mouseClick(codes->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(codes->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            if (ligne >= 0)
                codes->item(ligne)->setSelected(true);
            Bouton(w, "BitBtnOK")->click();
        }
    });
    QCOMPARE(liste.ShowModal(), resultat);
    // Read after the dialog has closed: the form still has to know the chosen line. It is the text
    // as displayed, with its leading blank.
    QCOMPARE(liste.LigneChoisie(), ligne < 0 ? QString() : codes->item(ligne)->text());
}

void TestIdentification::listerFillsTheEntry_data() {
    QTest::addColumn<int>("ligne"); // -1: none selected
    QTest::addColumn<bool>("annuler");
    QTest::addColumn<QString>("entree");
    // Row 1 reads " PIERRE" in the list, and the entry must receive it without the blank.
    QTest::newRow("line chosen") << 1 << false << "PIERRE";
    QTest::newRow("no line") << -1 << false << "AB";
    // A line is selected here as well, so the row proves that Cancel ignores the selection.
    QTest::newRow("cancelled") << 1 << true << "AB";
}

void TestIdentification::listerFillsTheEntry() {
    QFETCH(int, ligne);
    QFETCH(bool, annuler);
    QFETCH(QString, entree);
    eleves::Ecrire(Chemin("ANNE.sco"), eleves::Fiche("A", "Anne", "X"));
    BoxRecorder boxes;
    TCodeEleveForm dialogue(nullptr);
    dialogue.show();
    // A text that is in no file, so an entry left alone can be told from one that was filled or
    // emptied.
    Masque(&dialogue)->SetText("AB");
    eleves::PiloteModal pilote("scores::TListeCodesForm", [&](QWidget* w) {
        if (ligne >= 0)
            Controle<QListWidget>(w, "ListBoxCodes")->item(ligne)->setSelected(true);
        Bouton(w, annuler ? "BitBtnAnnuler" : "BitBtnOK")->click();
    });
    Bouton(&dialogue, "BitBtnLister")->click();
    QVERIFY(pilote.Vu());
    QCOMPARE(Masque(&dialogue)->Text(), entree);
    QCOMPARE(Panneau(&dialogue)->text(), entree);
    // The pupil still confirms his code: the code dialog stays open.
    QVERIFY(dialogue.isVisible());
    QCOMPARE(dialogue.result(), 0);
    QCOMPARE(CodeEleve(), QString());
    QCOMPARE(boxes.Count(), 0);
}

void TestIdentification::registrationLimits() {
    TInscriptionForm inscription(nullptr);
    // 25 letters are more than the largest limit, 20, so each entry has to cut something off.
    const QString longue = QString(25, QLatin1Char('A'));
    // std::pair turns each name into a plain const char pointer, which gives the three pairs one
    // type. The braced list needs that, as the names differ in length.
    for (const auto& [nom, limite] :
         {std::pair{"EditNom", 20}, std::pair{"EditPrenom", 20}, std::pair{"EditClasse", 10}}) {
        auto* entree = Controle<QLineEdit>(&inscription, nom);
        QTest::keyClicks(entree, longue);
        QCOMPARE(entree->text(), QString(limite, QLatin1Char('A')));
    }
}

void TestIdentification::registrationNeedsThreeEntries_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<bool>("accepte");
    QTest::newRow("no surname") << ""
                                << "Zoe"
                                << "CE2" << false;
    QTest::newRow("no first name") << "MARTIN"
                                   << ""
                                   << "CE2" << false;
    QTest::newRow("no class") << "MARTIN"
                              << "Zoe"
                              << "" << false;
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << false;
    // Only an empty entry is refused. A single blank passes because the texts are not trimmed
    // before the test.
    QTest::newRow("blanks count") << " "
                                  << " "
                                  << " " << true;
}

void TestIdentification::registrationNeedsThreeEntries() {
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, classe);
    QFETCH(bool, accepte);
    BoxRecorder boxes;
    TInscriptionForm inscription(nullptr);
    // The form is used here without the code dialog, so the test gives it the code from which the
    // file name is made.
    inscription.CodeInscription = "NOUVEAU";
    inscription.show();
    Remplir(&inscription, nom, prenom, classe);
    Bouton(&inscription, "BitBtnOK")->click();
    // A refused registration must not have created the file before it noticed the empty entry.
    QCOMPARE(QFile::exists(Chemin("NOUVEAU.sco")), accepte);
    QCOMPARE(inscription.result(), accepte ? int(platform::mrOk) : 0);
    QCOMPARE(boxes.Count(), accepte ? 0 : 1);
    if (!accepte) {
        QCOMPARE(boxes.Last().kind, platform::BoxKind::MessageDialog);
        QCOMPARE(boxes.Last().caption, QString("Avertissement"));
        QCOMPARE(boxes.Last().icon, BoxIcon::Warning);
        QCOMPARE(boxes.Last().text, kTroisRubriques);
        QVERIFY(inscription.isVisible());
    }
}

void TestIdentification::registrationWritesTheHeader() {
    BoxRecorder boxes;
    TInscriptionForm inscription(nullptr);
    inscription.CodeInscription = "nouveau";
    inscription.show();
    // Enter takes the default button.
    Remplir(&inscription, QString::fromUtf8("HÉLÈNE-ÇA"), QString::fromUtf8("Hélène"), "CM1 b");
    // The key is sent to the last entry and not to the button, so OK is reached as the default
    // button although Tab cannot reach it.
    QTest::keyClick(Controle<QLineEdit>(&inscription, "EditClasse"), Qt::Key_Return);
    QCOMPARE(inscription.result(), int(platform::mrOk));
    // The expected bytes are code page 850: É is 0x90, È is 0xD4, Ç is 0x80, è is 0x8A. The
    // literal is split before the final A because A is a hexadecimal digit, and \x80A would be
    // read as one escape.
    QCOMPARE(eleves::Lire(Chemin("NOUVEAU.sco")), eleves::Fiche("H\x90L\xd4NE-\x80"
                                                                "A",
                                                                "H\x82l\x8ane", "CM1 b"));
    // The record in memory holds the same encoded bytes as the file, so they are turned back into
    // text before they are compared with the typed name.
    QCOMPARE(EnAnsi(FicheEleve().Prenom.Bytes()), QString::fromUtf8("Hélène"));
}

void TestIdentification::registrationWithoutFile() {
    // A folder that does not exist: the file cannot be made, the pupil is
    // still accepted for this run.
    SetDossierScores(Chemin("absent"));
    BoxRecorder boxes;
    TInscriptionForm inscription(nullptr);
    inscription.CodeInscription = "NOUVEAU";
    inscription.show();
    Remplir(&inscription, "MARTIN", "Zoe", "CE2");
    Bouton(&inscription, "BitBtnOK")->click();
    // One box tells of the failure, yet the result is mrOk and the record in memory holds the
    // name, so the run can go on without a file.
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QString("Problème avec ScoreInit"));
    QCOMPARE(boxes.Last().caption, QString("Avertissement"));
    QCOMPARE(inscription.result(), int(platform::mrOk));
    QCOMPARE(FicheEleve().Nom.Bytes(), QByteArray("MARTIN"));
}

void TestIdentification::registrationWriteErrorKeepsItOpen() {
    // The disk fills up while the new header is written.
    struct DisquePlein : FileCalls {
        // Only writing fails; the other calls go to the base class. The file can thus really be
        // opened and created first, and the program has to clean it up afterwards.
        long WriteAt(int, const char*, unsigned long, long long) override {
            errno = ENOSPC;
            return -1;
        }
    } disque;
    FileCalls* avant = SetFileCalls(&disque);
    BoxRecorder boxes;
    TInscriptionForm inscription(nullptr);
    inscription.CodeInscription = "NOUVEAU";
    inscription.show();
    Remplir(&inscription, "MARTIN", "Zoe", "CE2");
    Bouton(&inscription, "BitBtnOK")->click();
    // disque lives on this function's stack and a failing check returns at once. Restoring the
    // former calls first keeps the program from using a dead object.
    SetFileCalls(avant);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QString("Disque plein"));
    QCOMPARE(boxes.Last().icon, BoxIcon::Error);
    // The error ends the OK step: the registration stays open, and no torn
    // file is left to make the code unusable.
    QVERIFY(inscription.isVisible());
    // 0 means that the form has not ended, so the pupil can try again.
    QCOMPARE(inscription.result(), 0);
    QVERIFY(!QFile::exists(Chemin("NOUVEAU.sco")));
}

// The arrows go round the three entries in both directions: Down from the last leads to the first,
// and Up from the first to the last.
void TestIdentification::registrationArrows_data() {
    QTest::addColumn<QString>("depart");
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("arrivee");
    QTest::newRow("down from Nom") << "EditNom" << int(Qt::Key_Down) << "EditPrenom";
    QTest::newRow("down from Prenom") << "EditPrenom" << int(Qt::Key_Down) << "EditClasse";
    QTest::newRow("down from Classe") << "EditClasse" << int(Qt::Key_Down) << "EditNom";
    QTest::newRow("up from Nom") << "EditNom" << int(Qt::Key_Up) << "EditClasse";
    QTest::newRow("up from Prenom") << "EditPrenom" << int(Qt::Key_Up) << "EditNom";
    QTest::newRow("up from Classe") << "EditClasse" << int(Qt::Key_Up) << "EditPrenom";
}

void TestIdentification::registrationArrows() {
    QFETCH(QString, depart);
    QFETCH(int, touche);
    QFETCH(QString, arrivee);
    TInscriptionForm inscription(nullptr);
    inscription.show();
    // focusWidget() belongs to the active window, so the focus checks mean nothing until the
    // window system has activated this one.
    inscription.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&inscription));
    auto* entree = Controle<QLineEdit>(&inscription, qPrintable(depart));
    entree->setFocus();
    // The focus may arrive a little later through the event loop, so the check is repeated until
    // it holds or times out.
    QTRY_COMPARE(QApplication::focusWidget(), entree);
    QTest::keyClick(entree, Qt::Key(touche));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), arrivee);
    QCOMPARE(entree->text(), QString()); // the arrow did nothing else
}

void TestIdentification::registrationEscapeCancels() {
    TInscriptionForm inscription(nullptr);
    eleves::PiloteModal pilote("scores::TInscriptionForm", [&](QWidget* w) {
        Remplir(w, "MARTIN", "Zoe", "CE2");
        // The entries are complete, so it is Escape and not a missing text that keeps the pupil
        // from being saved.
        QTest::keyClick(Controle<QLineEdit>(w, "EditNom"), Qt::Key_Escape);
    });
    QCOMPARE(inscription.ShowModal(), int(platform::mrCancel));
    // The one file left is the PIERRE.sco made by init().
    QVERIFY(QDir(dossier_->path()).entryList({"*.sco"}, QDir::Files).size() == 1);
}

// A scores folder that is missing or cannot be written: one box names it
// before the code dialog, the pupil works all the same; a known pupil is
// still found, an unknown one is not registered (the same box says why) and
// no file is made anywhere.
void TestIdentification::unusableFolderIsToldBeforeWork_data() {
    QTest::addColumn<QString>("dossier"); // "" the usable folder of the test
    QTest::addColumn<bool>("protege");
    QTest::addColumn<QString>("code");
    // Count for the whole run. 2 means the warning before the code dialog and the same warning
    // again when an unknown pupil cannot be registered.
    QTest::addColumn<int>("boites");
    QTest::addColumn<QString>("nom");
    QTest::newRow("usable folder, known pupil") << "" << false << "PIERRE" << 0 << "DUPONT";
    QTest::newRow("missing folder, pupil not registered")
        << "absent" << false << "NOUVEAU" << 2 << "";
    QTest::newRow("read-only folder, known pupil") << "" << true << "PIERRE" << 1 << "DUPONT";
    QTest::newRow("read-only folder, pupil not registered") << "" << true << "NOUVEAU" << 2 << "";
}

void TestIdentification::unusableFolderIsToldBeforeWork() {
    QFETCH(QString, dossier);
    QFETCH(bool, protege);
    QFETCH(QString, code);
    QFETCH(int, boites);
    QFETCH(QString, nom);
    // Used for the setting, for the refused folder and for the expected text, so that the three
    // speak of the same path.
    const QString utilise = dossier.isEmpty() ? dossier_->path() : Chemin(dossier);
    SetDossierScores(utilise);
    DossierProtege calls;
    calls.dossier = utilise;
    // The refusing calls go in before the score object exists, because the folder is checked
    // before the code dialog opens.
    FileCalls* avant = SetFileCalls(protege ? &calls : nullptr);
    BoxRecorder boxes;
    boxes.Answer(platform::mrOk);
    int boitesAvantDialogue = -1;
    eleves::PiloteModal saisie("scores::TCodeEleveForm", [&](QWidget* w) {
        // Taken before the code is typed, which separates the opening warning from the one caused
        // by the unknown code.
        boitesAvantDialogue = boxes.Count();
        QTest::keyClicks(Masque(w), code);
        QTest::keyClick(Masque(w), Qt::Key_Return);
    });
    // This pilot is not expected to act. Should the registration open after all, it closes the
    // form, so the test fails on Vu() instead of waiting in a modal loop.
    eleves::PiloteModal inscription("scores::TInscriptionForm",
                                    [&](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    TTavoScore score;
    const bool identifie = score.Identifier();
    // calls is local too, so the former calls come back before any check can leave the function.
    SetFileCalls(avant);

    QVERIFY(identifie);
    QVERIFY(!inscription.Vu());
    QCOMPARE(CodeEleve(), code);
    // An unregistered pupil is let in with his code but without a surname, so NOUVEAU expects an
    // empty name.
    QCOMPARE(score.Nom(), nom);
    QCOMPARE(boxes.Count(), boites);
    // At most one box may come before the dialog: of 0, 1 or 2 in total, 0, 1 and 1 have been seen
    // by then.
    QCOMPARE(boitesAvantDialogue, std::min(boites, 1));
    const QString texte = "Le dossier des scores « " + utilise +
                          " » est introuvable ou ne peut pas être modifié.\r"
                          "Ton score ne pourra pas être enregistré.";
    // The text must match for each box, which also shows that the registration question was not
    // asked for the unknown code.
    for (const platform::BoxRequest& b : boxes.Boxes()) {
        QCOMPARE(b.text, texte);
        QCOMPARE(b.caption, QString("Dossier des scores"));
        QCOMPARE(b.icon, BoxIcon::Warning);
    }
    QVERIFY(!QFileInfo::exists(Chemin("absent")));
    // init() wrote PIERRE.sco, and the run may neither add a file to it nor create the missing
    // folder.
    QCOMPARE(QDir(dossier_->path()).entryList(QDir::Files), QStringList{"PIERRE.sco"});
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestIdentification)
#include "tst_identification.moc"
