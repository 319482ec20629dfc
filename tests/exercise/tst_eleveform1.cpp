/*
 * Runs the exercise window, TForm1, with a known pupil and checks the boxes it raises and the
 * bytes it leaves in the pupil's score file. init writes a new PIERRE.sco in a temporary folder;
 * Montrer then sets the command line and shows the window, which starts the series, and Repondre
 * plays one question. A BoxRecorder stands in for the message boxes, keeping their texts and
 * giving back the answers queued beforehand. A save is judged byte for byte, as fiche_ followed by
 * one score line. The command line and the termination flag outlive a window, so cleanup resets
 * them after each test.
 */
#include "common/eleves.h"
#include "common/fauxdialogue.h"
#include "exercise/unit1.h"
#include "platform/application.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// Appended to a Resume text, which already ends in \r; the leading \r here therefore makes a blank
// line between the score and this sentence.
const QString kScorePerdu = QStringLiteral("\rTon score n'a pas pu être enregistré.\r");

// Resume("Echec !", 70) gives "Echec !\rTon score est de 70%.\r". The comparisons are on the whole
// text, so the final \r counts.
QString Resume(const char* verdict, int note) {
    return QString::fromUtf8(verdict) + QStringLiteral("\rTon score est de %1%.\r").arg(note);
}

// The boxes of one kind of caption, in order.
QStringList Textes(const BoxRecorder& boxes, const QString& titre) {
    // The caption must match exactly. Without a match the list is empty, which is how tests state
    // that no such box came up.
    QStringList textes;
    for (const BoxRequest& b : boxes.Boxes())
        if (b.caption == titre)
            textes << b.text;
    return textes;
}

// Looks a control up by object name and type. qFatal ends the whole run when it is missing, so
// callers use the result without testing it.
template <typename T = QWidget> T* Controle(QWidget& form, const char* nom) {
    T* c = form.findChild<T*>(QString::fromLatin1(nom));
    if (!c)
        qFatal("no control %s", nom);
    return c;
}

QLineEdit* Edit1(QWidget& f) {
    return Controle<QLineEdit>(f, "Edit1");
}
QPushButton* Bouton(QWidget& f, const char* nom) {
    return Controle<QPushButton>(f, nom);
}

} // namespace

class TestEleveForm1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void identificationComesFirst();
    void noPupilEndsTheProgram();
    void bottomBarNamesThePupil_data();
    void bottomBarNamesThePupil();
    void themeOfTheSeries_data();
    void themeOfTheSeries();
    void rightAnswersAreCredited_data();
    void rightAnswersAreCredited();
    void scoreLinesOfTheNewCases_data();
    void scoreLinesOfTheNewCases();
    void summaryAt75And76_data();
    void summaryAt75And76();
    void closeCases_data();
    void closeCases();
    void saveThatDidNotHappenIsSaid();
    void inputOutputErrorKeepsTheWindowOpen();
    void failedSaveAtTheEndOffersToLeave_data();
    void failedSaveAtTheEndOffersToLeave();
    void scoresButtonShowsTheState();
    void everyBoxLeavesTheQuestionInSight();

private:
    // Built from dossier_, so it can be called only between init and cleanup.
    QString Fichier() const { return dossier_->filePath("PIERRE.sco"); }
    // The window shown with the pupil PIERRE known and his file written.
    void Montrer(TForm1& form, const QStringList& arguments = {"/-1"});
    // Answers the current read-mode question right or wrong.
    void Repondre(TForm1& form, bool juste);
    // Owns the folder of the current test; resetting it deletes the folder and the score file in
    // it.
    std::unique_ptr<QTemporaryDir> dossier_;
    // The pupil's file as first written, without a score line: the expected content when nothing
    // is saved, and the start of it when something is.
    QByteArray fiche_;
};

// The folder comes first, since Fichier() needs it, and the file is in place before the pupil is
// declared known. Tests that want another pupil, or none, change this state themselves.
void TestEleveForm1::init() {
    dossier_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dossier_->isValid());
    fiche_ = eleves::Fiche("DUPONT", "Pierre", "CM2");
    eleves::Ecrire(Fichier(), fiche_);
    eleves::EleveConnu(dossier_->path());
}

void TestEleveForm1::cleanup() {
    ResetParams();
    eleves::OublierTerminaison();
    dossier_.reset();
}

// The arguments are set before the show because the series is drawn during it. The default "/-1"
// gives the theme Lire1 that the expected score lines carry. A QVERIFY failing here marks the test
// as failed but returns only from this helper; the caller carries on.
void TestEleveForm1::Montrer(TForm1& form, const QStringList& arguments) {
    SetParams(arguments);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// Needs a current question: IndexQuestion must be a valid index of the series, so not once the
// tenth answer has been given. For a question at 3, the wrong answer typed is 8. The click runs
// its handler before returning, boxes included, so callers have a BoxRecorder in place first.
void TestEleveForm1::Repondre(TForm1& form, bool juste) {
    const TData& question = *form.Serie->Items(form.IndexQuestion);
    // No question of any case asks for 5 more than its own value.
    Edit1(form)->setText(juste ? form.TexteAbscisse(question) : FormatFloat(question.Abscisse + 5));
    Bouton(form, "BitBtn4")->click();
}

void TestEleveForm1::identificationComesFirst() {
    // The command line names the pupil: no dialog, and the exercise starts.
    scores::ResetScoresState();
    // init has already made a pupil known. The state is reset so that the identification has to
    // come from the command line, and the folder is given again after the reset so that PIERRE.sco
    // can be found.
    scores::SetDossierScores(dossier_->path());
    BoxRecorder boxes;
    // Declared before the form, which is handed its address, so that it is destroyed after it.
    FauxDialogue options;
    TForm1 form;
    form.Options = &options;
    Montrer(form, {"PIERRE"});
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(options.Shown(), 1); // no preset: the options after the pupil
    QCOMPARE(form.TavoScore1()->Nom(), QString("DUPONT"));
    QCOMPARE(form.IndexQuestion, int16_t(0));
    QCOMPARE(scores::CodeEleve(), QString("PIERRE"));
}

void TestEleveForm1::noPupilEndsTheProgram() {
    scores::ResetScoresState();
    scores::SetDossierScores(dossier_->path());
    BoxRecorder boxes;
    FauxDialogue options;
    // Set up before the show: the identification dialog is modal and opens during Montrer, so the
    // click on its cancel button has to be prepared in advance.
    eleves::PiloteModal pilote("scores::TCodeEleveForm", [](QWidget* w) {
        w->findChild<QPushButton*>("BitBtnAnnuler")->click();
    });
    TForm1 form;
    form.Options = &options;
    Montrer(form, {});
    QVERIFY(pilote.Vu());
    QVERIFY(Terminated());
    // Nothing drawn: no options asked, no series, no question.
    QCOMPARE(options.Shown(), 0);
    QVERIFY(form.PremierAffichage);
    QVERIFY(!form.Serie);
    // -1 stands for no question yet; the first question of a started series is 0.
    QCOMPARE(form.IndexQuestion, int16_t(-1));
    QCOMPARE(Controle<QLabel>(form, "TavoPanel1")->text(), QString());
    // And a close then saves nothing.
    form.Close();
    QVERIFY(!form.isVisible());
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(eleves::Lire(Fichier()), fiche_);
}

// The caption is the three names joined by single spaces, then three more spaces. With a surname
// alone the two separators remain, so "X" is followed by 2 + 3 = 5 spaces.
void TestEleveForm1::bottomBarNamesThePupil_data() {
    QTest::addColumn<QByteArray>("nom");
    QTest::addColumn<QByteArray>("prenom");
    QTest::addColumn<QByteArray>("classe");
    QTest::addColumn<QString>("legende");
    QTest::newRow("three names") << QByteArray("DUPONT") << QByteArray("Pierre")
                                 << QByteArray("CM2") << "DUPONT Pierre CM2   ";
    QTest::newRow("surname only") << QByteArray("X") << QByteArray() << QByteArray() << "X     ";
    QTest::newRow("stored names converted")
        << QByteArray("L\x90GER") << QByteArray("H\x82l\x8ane") << QByteArray("CE1")
        << QString::fromUtf8("LÉGER Hélène CE1   ");
}

void TestEleveForm1::bottomBarNamesThePupil() {
    QFETCH(QByteArray, nom);
    QFETCH(QByteArray, prenom);
    QFETCH(QByteArray, classe);
    QFETCH(QString, legende);
    eleves::EleveConnu(dossier_->path(), nom, prenom, classe);
    TForm1 form;
    Montrer(form);
    auto* barre = Controle<QLabel>(form, "TavoPanel1");
    QCOMPARE(barre->text(), legende);
    // Tested as a flag, since the alignment may also carry a vertical part.
    QVERIFY(barre->alignment() & Qt::AlignRight);
}

// The sign picks the mode and the number the case: "/3" places, "/-3" would read. With no argument
// the choice goes through the options dialog, here the fake one, whose untouched values give
// Lire1.
void TestEleveForm1::themeOfTheSeries_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("theme");
    QTest::newRow("/3") << QStringList{"/3"} << "Placer3";
    QTest::newRow("/-5") << QStringList{"/-5"} << "Lire5";
    QTest::newRow("/1") << QStringList{"/1"} << "Placer1";
    QTest::newRow("options' defaults") << QStringList{} << "Lire1";
    QTest::newRow("/7 fractions") << QStringList{"/7"} << "Placer7";
    QTest::newRow("/-7 fractions") << QStringList{"/-7"} << "Lire7";
    QTest::newRow("/8 mixed series") << QStringList{"/8"} << "Placer8";
    QTest::newRow("/-8 mixed series") << QStringList{"/-8"} << "Lire8";
}

void TestEleveForm1::themeOfTheSeries() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, theme);
    FauxDialogue options;
    TForm1 form;
    form.Options = &options;
    // The designed values until the series is drawn.
    QCOMPARE(form.TavoScore1()->Theme(), QString("DroiteNum"));
    QCOMPARE(form.TavoScore1()->Note(), int16_t(0));
    QCOMPARE(form.TavoScore1()->objectName(), QString("TavoScore1"));
    Montrer(form, arguments);
    QCOMPARE(form.TavoScore1()->Theme(), theme);
}

// Each right answer is worth 10 points. 80 passes and 70 fails; the exact limit between them is
// the business of summaryAt75And76.
void TestEleveForm1::rightAnswersAreCredited_data() {
    QTest::addColumn<int>("justes");
    QTest::addColumn<QString>("resume");
    QTest::newRow("10 right") << 10 << Resume("Bravo !", 100);
    QTest::newRow("8 right") << 8 << Resume("Bravo !", 80);
    QTest::newRow("7 right") << 7 << Resume("Echec !", 70);
    QTest::newRow("none right") << 0 << Resume("Echec !", 0);
}

void TestEleveForm1::rightAnswersAreCredited() {
    QFETCH(int, justes);
    QFETCH(QString, resume);
    BoxRecorder boxes;
    TForm1 form;
    Montrer(form);
    for (int k = 0; k < 10; ++k) {
        Repondre(form, k < justes);
        // The right answers come first, so the note climbs and then stays: with 7 right it is 70
        // after the seventh answer and still 70 after the ninth. The tenth is left out because it
        // closes the window.
        if (k < 9)
            QCOMPARE(int(form.TavoScore1()->Note()), 10 * qMin(k + 1, justes));
    }
    // The tenth answer closed the window through the summary and the save.
    QVERIFY(!form.isVisible());
    QCOMPARE(Textes(boxes, "Information").count(QString::fromUtf8("Trés bien")), justes);
    QCOMPARE(boxes.Last().text, resume);
    QCOMPARE(boxes.Last().buttons, BoxButtons::Ok);
    // The score line carries the program's name cut to 8 characters, then the attempts, 1 for a
    // first series, and the note.
    QCOMPARE(eleves::Lire(Fichier()),
             fiche_ +
                 eleves::Ligne("Lire1", ProgramName().left(8).toLatin1(), 1, int16_t(10 * justes)));
}

void TestEleveForm1::scoreLinesOfTheNewCases_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("theme");
    QTest::addColumn<int>("justes");
    QTest::newRow("fractions") << "/-7" << QByteArray("Lire7") << 8;
    QTest::newRow("mixed series") << "/-8" << QByteArray("Lire8") << 6;
}

// A whole series of each new case lands in the pupil's file as any other:
// one 22-byte line under its own theme, then its attempts counted.
void TestEleveForm1::scoreLinesOfTheNewCases() {
    QFETCH(QString, argument);
    QFETCH(QByteArray, theme);
    QFETCH(int, justes);
    BoxRecorder boxes;
    const QByteArray programme = ProgramName().left(8).toLatin1();
    // A second series on the same file must rewrite its line, not add another: the expected file
    // still has one line, with 2 attempts. The note is the same both times, so the count is all
    // that changes.
    for (int essai = 1; essai <= 2; ++essai) {
        TForm1 form;
        Montrer(form, {argument});
        for (int k = 0; k < 10; ++k)
            Repondre(form, k < justes);
        QVERIFY(!form.isVisible());
        QCOMPARE(eleves::Lire(Fichier()),
                 fiche_ + eleves::Ligne(theme, programme, int16_t(essai), int16_t(10 * justes)));
    }
}

// The limit is strict: 75 fails, 76 passes. Answers move the note by tens and can't reach these
// values, so the test sets the note directly.
void TestEleveForm1::summaryAt75And76_data() {
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("resume");
    QTest::newRow("75") << 75 << Resume("Echec !", 75);
    QTest::newRow("76") << 76 << Resume("Bravo !", 76);
}

void TestEleveForm1::summaryAt75And76() {
    QFETCH(int, note);
    QFETCH(QString, resume);
    BoxRecorder boxes;
    TForm1 form;
    Montrer(form);
    form.IndexQuestion = 9; // the last question: no confirmation
    form.TavoScore1()->SetNote(int16_t(note));
    form.Close();
    QVERIFY(!form.isVisible());
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().kind, BoxKind::MessageDialog);
    QCOMPARE(boxes.Last().caption, QString("Information"));
    QCOMPARE(boxes.Last().text, resume);
}

// Leaving at question 1 saves nothing, even when confirmed; from question 2 on, a confirmed exit
// shows the summary and saves. At index 9 and beyond no confirmation is asked.
void TestEleveForm1::closeCases_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("reponse"); // to the confirmation, 0 when none is asked
    QTest::addColumn<bool>("resume");
    QTest::addColumn<bool>("ferme");
    QTest::newRow("question 1, Oui") << 0 << int(mrYes) << false << true;
    QTest::newRow("question 1, Non") << 0 << int(mrNo) << false << false;
    QTest::newRow("question 2, Oui") << 1 << int(mrYes) << true << true;
    QTest::newRow("question 5, Non") << 4 << int(mrNo) << false << false;
    QTest::newRow("question 9, Oui") << 8 << int(mrYes) << true << true;
    QTest::newRow("question 10") << 9 << 0 << true << true;
    QTest::newRow("finished") << 10 << 0 << true << true;
}

void TestEleveForm1::closeCases() {
    QFETCH(int, index);
    QFETCH(int, reponse);
    QFETCH(bool, resume);
    QFETCH(bool, ferme);
    BoxRecorder boxes;
    // Nothing is queued when no confirmation is due, so that the summary doesn't take an answer
    // meant for another box.
    if (reponse)
        boxes.Answer(reponse);
    TForm1 form;
    Montrer(form);
    form.IndexQuestion = int16_t(index);
    form.TavoScore1()->SetNote(40);
    QTest::mouseClick(Bouton(form, "TavoBitBtn1"), Qt::LeftButton);
    QCOMPARE(form.isVisible(), !ferme);
    QCOMPARE(Textes(boxes, "Confirmation").size(), reponse ? 1 : 0);
    QCOMPARE(Textes(boxes, "Information"),
             resume ? QStringList{Resume("Echec !", 40)} : QStringList());
    QCOMPARE(eleves::Lire(Fichier()),
             resume ? fiche_ + eleves::Ligne("Lire1", ProgramName().left(8).toLatin1(), 1, 40)
                    : fiche_);
}

// A missing file doesn't hold the window open, unlike the damaged one of the next test: the
// summary says that the score was lost, and no new file is created.
void TestEleveForm1::saveThatDidNotHappenIsSaid() {
    QFile::remove(Fichier()); // the pupil's file is gone since he was identified
    BoxRecorder boxes;
    TForm1 form;
    Montrer(form);
    form.IndexQuestion = 10;
    form.TavoScore1()->SetNote(90);
    form.Close();
    QVERIFY(!form.isVisible());
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, Resume("Bravo !", 90) + kScorePerdu);
    QVERIFY(!QFile::exists(Fichier()));
}

void TestEleveForm1::inputOutputErrorKeepsTheWindowOpen() {
    BoxRecorder boxes;
    boxes.Answer(mrYes);
    TForm1 form;
    Montrer(form);
    form.IndexQuestion = 4;
    form.TavoScore1()->SetNote(30);
    // The confirmation is answered first and the read fails after it, hence two boxes. The summary
    // is not shown, and the question index stays at 4 so that the pupil can go on.
    eleves::Ecrire(Fichier(), QByteArray(20, 'x')); // a header cut short
    form.Close();
    QVERIFY(form.isVisible());
    QCOMPARE(boxes.Count(), 2);
    QCOMPARE(boxes.Last().text, QString("Lecture au delà de la fin de fichier"));
    QCOMPARE(boxes.Last().icon, BoxIcon::Error);
    QCOMPARE(Textes(boxes, "Information"), QStringList());
    QCOMPARE(form.IndexQuestion, int16_t(4));

    // Mended, a later close runs the same steps again.
    eleves::Ecrire(Fichier(), fiche_);
    // Empties the record so that the counts below concern the second close alone; that close asks
    // for its own confirmation, so a new answer is queued.
    boxes.Clear();
    boxes.Answer(mrYes);
    form.Close();
    QVERIFY(!form.isVisible());
    QCOMPARE(Textes(boxes, "Confirmation").size(), 1);
    QCOMPARE(Textes(boxes, "Information"), QStringList{Resume("Echec !", 30)});
    QCOMPARE(eleves::Lire(Fichier()),
             fiche_ + eleves::Ligne("Lire1", ProgramName().left(8).toLatin1(), 1, 30));
}

void TestEleveForm1::failedSaveAtTheEndOffersToLeave_data() {
    QTest::addColumn<int>("choix");
    QTest::newRow("leave") << int(mrYes);
    QTest::newRow("stay") << int(mrNo);
}

// A series ended by its last answer differs from an early exit: after the read error the pupil is
// offered to leave without the score, since no question is left to go back to.
void TestEleveForm1::failedSaveAtTheEndOffersToLeave() {
    QFETCH(int, choix);
    TForm1 form;
    Montrer(form);
    {
        // This recorder takes the nine verdicts and ends with the block, so the one made below
        // counts from the tenth answer.
        BoxRecorder neufPremieres;
        for (int k = 0; k < 9; ++k)
            Repondre(form, true);
    }
    // The tenth answer, right, with a file that has gone bad meanwhile.
    eleves::Ecrire(Fichier(), QByteArray(20, 'x'));
    BoxRecorder boxes;
    // Answers are used in the order queued, one a box, so the verdict and the error need theirs
    // before the choice can reach the offer.
    boxes.Answer(mrOk); // "Trés bien"
    boxes.Answer(mrOk); // the error box
    boxes.Answer(choix);
    Repondre(form, true);
    // The index now stands one past the last question, whichever choice was made.
    QCOMPARE(form.IndexQuestion, form.NbQuestions);
    // Verdict, error and offer make three; leaving adds the summary as a fourth.
    QCOMPARE(boxes.Count(), choix == mrYes ? 4 : 3);
    QCOMPARE(boxes.Boxes()[0].text, QString::fromUtf8("Trés bien"));
    QCOMPARE(boxes.Boxes()[1].text, QString("Lecture au delà de la fin de fichier"));
    const BoxRequest& offre = boxes.Boxes()[2];
    QCOMPARE(offre.caption, QString("Confirmation"));
    QCOMPARE(offre.buttons, BoxButtons::YesNo);
    QCOMPARE(offre.text, QString::fromUtf8("Ton score n'a pas pu être enregistré.\r"
                                           "Veux-tu quitter quand même ?"));
    // Enter, pressed as for the ten boxes before, must not lose the score.
    QCOMPARE(offre.defaultResult, int(mrNo));
    if (choix == mrYes) {
        QVERIFY(!form.isVisible());
        QCOMPARE(boxes.Last().text, Resume("Bravo !", 100) + kScorePerdu);
        return;
    }
    // Staying: the questions are used up, an answer runs nothing...
    QVERIFY(form.isVisible());
    boxes.Clear();
    // Clicked directly: Repondre would first fetch the current question, and there is none at this
    // index.
    Bouton(form, "BitBtn4")->click();
    QCOMPARE(boxes.Count(), 0);
    // ...and Quitter tries the save again, without a confirmation.
    eleves::Ecrire(Fichier(), fiche_);
    QTest::mouseClick(Bouton(form, "TavoBitBtn1"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, Resume("Bravo !", 100));
    QCOMPARE(eleves::Lire(Fichier()),
             fiche_ + eleves::Ligne("Lire1", ProgramName().left(8).toLatin1(), 1, 100));
}

// The box sets the running note beside what the file holds: 10 from the one right answer, then 3
// attempts and 70 as stored. The series under way is not counted among the attempts.
void TestEleveForm1::scoresButtonShowsTheState() {
    eleves::Ecrire(Fichier(),
                   fiche_ + eleves::Ligne("Lire1", ProgramName().left(8).toLatin1(), 3, 70));
    BoxRecorder boxes;
    TForm1 form;
    Montrer(form);
    Repondre(form, true);
    // Drops the verdict of the answer, leaving the score box alone in the count.
    boxes.Clear();
    QTest::mouseClick(Bouton(form, "TavoBitBtn2"), Qt::LeftButton);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().caption, QString("Etat du Score"));
    QCOMPARE(boxes.Last().text,
             QString("10 : score actuel\r3 : nombre d'essais\r70 : score inscrit"));
    QCOMPARE(boxes.Last().icon, BoxIcon::None);
    QVERIFY(form.isVisible());
    QCOMPARE(form.IndexQuestion, int16_t(1));
}

// Whoever asks for it, each box of a series is given the line to leave
// visible and the question's sentence, answer and button to leave clear: the
// verdicts, the score's state, the confirmation of an early exit, an error,
// the offer to leave without the score and the summary.
void TestEleveForm1::everyBoxLeavesTheQuestionInSight() {
    TForm1 form;
    Montrer(form);
    // Gives a control's rectangle in screen coordinates. It is called once the window is shown,
    // and the results hold as long as the window doesn't move.
    auto surEcran = [&](const char* nom) {
        const auto* w = form.findChild<QWidget*>(QString::fromLatin1(nom));
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    const QRect ligne = surEcran("Panel1");
    const std::vector<QRect> question{surEcran("Label1"), surEcran("Edit1"), surEcran("BitBtn4")};
    QStringList vues;
    BoxRecorder boxes;
    // Runs at each box, while it is being raised. The size is checked before the first three
    // rectangles are read, as a failed QVERIFY leaves the lambda there; further rectangles may
    // follow, but these three must come first and in this order.
    boxes.onBox = [&](const BoxRequest& boite) {
        vues << boite.text;
        QCOMPARE(boite.keepVisible, ligne);
        QVERIFY(boite.keepClear.size() >= question.size());
        QCOMPARE(std::vector<QRect>(boite.keepClear.begin(), boite.keepClear.begin() + 3),
                 question);
    };
    Repondre(form, true);
    Repondre(form, false);
    QTest::mouseClick(Bouton(form, "TavoBitBtn2"), Qt::LeftButton);
    // Queued just before the click that uses it; queued earlier, it would go to a verdict or to
    // the score box.
    boxes.Answer(mrNo); // stays
    QTest::mouseClick(Bouton(form, "TavoBitBtn1"), Qt::LeftButton);
    // Seven right answers, for indexes 2 to 8, leaving the tenth question to meet the damaged
    // file.
    for (int k = 2; k < 9; ++k)
        Repondre(form, true);
    eleves::Ecrire(Fichier(), QByteArray(20, 'x'));
    boxes.Answer(mrOk); // "Trés bien"
    boxes.Answer(mrOk); // the error
    boxes.Answer(mrYes); // leaves without the score
    Repondre(form, true);
    QVERIFY(!form.isVisible());
    // Two verdicts, the score and the confirmation make 4, the loop adds 7, and the tenth answer
    // brings verdict, error, offer and summary: 4 + 7 + 4 = 15. Right verdicts are 1 + 7 + 1 = 9,
    // hence the 90% looked for below.
    QCOMPARE(vues.size(), 15);
    QCOMPARE(vues.filter(QString::fromUtf8("Trés bien")).size(), 9);
    for (const QString& texte :
         {QString::fromUtf8("Erreur, passons à la suite ..."), QString(" : score actuel"),
          QString::fromUtf8(TForm1::TexteConfirmation), QString("Lecture au delà"),
          QString::fromUtf8(TForm1::TexteQuitterSansScore), QString("Ton score est de 90%")})
        QVERIFY2(vues.filter(texte).size() == 1, qPrintable(texte));
}

QTEST_MAIN(TestEleveForm1)
#include "tst_eleveform1.moc"
