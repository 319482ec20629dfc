#pragma once

#include "exercise/descriptionligne.h"
#include "exercise/dessinquestion.h"
#include "exercise/reponsejournal.h"
#include "exercise/revue.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/messagebox.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QChar;
class QLabel;
class TPaveNumerique;
class TTavoPlan;

namespace platform {
class AnnonceLecteur;
}

namespace scores {
class TTavoScore;
}

namespace Ui {
class Form1;
}

// The centring of the exercise panel, on 16-bit signed integers with the
// division truncated toward zero: (conteneur - 2 x bordure - taille) / 2.
// A panel larger than its container gets a negative place, rounded toward
// zero, not toward minus infinity.
int16_t CentrerSur16Bits(int16_t conteneur, int16_t bordure, int16_t taille);

// The old platform's virtual-key codes of the keys the window answers.
inline constexpr uint16_t VK_F1 = 112;
inline constexpr uint16_t VK_X = 88;
// The virtual-key code of a Qt key: letters and digits as their upper-case
// character, F1 to F24 from 112; 0 for the keys the window never tests.
uint16_t VirtualKeyOf(int qtKey);

class KeyPreview;

// The exercise's main window: the number line, the two question areas and
// the bottom bar. It covers the whole screen, without border. The series and
// where the pupil stands in it (IndexQuestion, Serie, the graduations...) are
// the TSerieExercice it is built on, which knows no widget.
class TForm1 : public QWidget, public TSerieExercice {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The designed controls, by their names.
    Ui::Form1* Controls() const { return ui_.get(); }
    TTavoPlan* TavoPlan1() const;
    // The pupil and the score, a component of the window.
    scores::TTavoScore* TavoScore1() const { return tavoScore1_; }

    // The window's own state beside the series. Everything starts false, 0
    // or empty; FormCreate then sets what a new exercise needs.
    bool PremierAffichage = false;
    // The colours of the marks on the line, from the teacher's settings.
    CouleursQuestion Couleurs;
    // The last mouse position over the line in place mode, in its pixels.
    int16_t SourisX = 0;
    int16_t SourisY = 0;
    // Set while the box of a wrong answer is open and the teacher's
    // Correction setting asks the line to show the right answer meanwhile.
    bool CorrectionMontree = false;
    // The answers of the series so far, for the review after the summary.
    std::vector<TReponseRevue> Reponses;
    // Read mode shows the on-screen number pad (the Pave setting, looked at
    // when the series is drawn).
    bool PaveMontre = false;
    TPaveNumerique* PaveNumerique1() const { return pave_; }

    // The explanation of a wrong answer while its box is open (Explication,
    // with Correction), shown beside the line; empty otherwise.
    QString ExplicationMontree;
    // How the answer in progress is given, in the journal's words.
    QString Saisie;
    // False once an answer of this series could not be kept in the
    // pupil's journal (Journal): the summary says so.
    bool JournalTenu = true;

    // Set when the pupil was identified before the window was made (the
    // program's start): the first show then asks nobody.
    bool EleveIdentifie = false;

    // The options dialog that the series asks when the argument does not
    // preset it: the program's OptionDlg unless a test gives another.
    DialogueOptions* Options = nullptr;

    static constexpr int ParametreMax = 255;

    // Event handlers, under the names the form binds.
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void FormDestroy();
    void FormKeyUp(uint16_t& Key, Qt::KeyboardModifiers Shift);
    void TavoBitBtn1Click();
    void TavoBitBtn2Click();
    void TavoBitBtn3Click();
    void Panel4Resize();
    void BitBtn4Click();
    void Edit1KeyPress(QChar& Key);
    void TavoPlan1Click();
    void TavoPlan1MouseMove(Qt::KeyboardModifiers Shift, int16_t X, int16_t Y);
    // Place mode by keyboard: the arrows, Home and End move A as the mouse
    // would; Enter and Space answer as a click. Key is cleared when used.
    void TavoPlan1KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // A press records its place as a move would, so that a tap on a touch
    // screen, which no move precedes, is judged where it lands.
    void TavoPlan1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int16_t X,
                            int16_t Y);
    void TavoPlan1Paint(TTavoPlan* Sender);
    void TavoPlan1PaintMarque(TTavoPlan* Sender);
    // A key of the number pad, typed into Edit1 as the keyboard types it.
    void PaveNumerique1Touche(int Key, const QString& Texte);

    // Draws the series of questions (at the first show).
    void PreparerSerie();
    // Sets up the next question, or closes the window after the last one.
    void QuestionSuivante();
    // Label4 as wide as the number to place (never narrower than designed).
    void AjusterLabel4();
    // The tests of the current question: the text of Edit1 (read mode), the
    // last mouse position recorded over the line (place mode).
    bool ReponseLueJuste() const;
    bool PointPlaceJuste() const;
    // The course of a right answer and of a wrong one, in both modes.
    void ReponseJuste();
    void ReponseFausse();
    // Tells a screen reader the next question before a box's focus comes
    // back to the window (nothing after the last one).
    void AnnoncerQuestionSuivante();
    // The current question's answer, kept in the pupil's journal when it
    // is judged (a journal that cannot be written stops nothing); its line
    // of the review gets a wrong answer's distance and explanation.
    void NoterAuJournal(ReponseDonnee reponse);
    // A right answer earns PointsQuestion.
    void CrediterQuestion();
    // The end of a close request that is granted past the first question,
    // just before the window closes: the summary and the save of the score.
    // Clears CanClose when the pupil chooses to stay after a save that
    // failed with the series used up; an error of a save during the series
    // is thrown, which keeps the window open too.
    virtual void ConclureExercice(bool& CanClose);

    // Asks the window to close, through FormCloseQuery.
    void Close();

    // Tells a screen reader what the line shows now, and the bottom bar
    // where the pupil stands in the series.
    void DecrireLaLigne();
    // What DecrireLaLigne gives the line to tell.
    TTavoPlan::TLectureEcran LectureDeLaLigne() const;
    // The line as DecrireLaLigne tells it, explanation included.
    LigneVue LigneDecrite() const;
    // What a box over the window must leave readable, in global
    // coordinates: the line, and beside it the question's sentence (the
    // answer box in read mode) and the explanation while it is shown.
    // Nothing while no question is on screen.
    platform::BoxZones ZonesDesBoites() const;
    void AfficherProgression();

    // The texts of the confirmation before an early exit.
    static const char* const TexteConfirmation;
    // Said when the pupil's score line could not be written.
    static const char* const TexteScoreNonEnregistre;
    // Said when answers of the series could not be kept in the journal.
    static const char* const TexteJournalPerdu;
    // How long the summary waits for the journal's last appends.
    static constexpr int AttenteJournalMs = 3000;
    // Asked when the save failed and no question is left.
    static const char* const TexteQuitterSansScore;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class KeyPreview;
    std::unique_ptr<Ui::Form1> ui_;
    std::unique_ptr<KeyPreview> keyPreview_;
    scores::TTavoScore* tavoScore1_ = nullptr;
    // "Question n sur 10", in the bottom bar beside the buttons.
    QLabel* progression_ = nullptr;
    // Where A went after a key, said by a screen reader.
    platform::AnnonceLecteur* annonce_ = nullptr;
    TPaveNumerique* pave_ = nullptr;
    // The explanation of a wrong answer, between the line and the question.
    QLabel* explication_ = nullptr;
    // From the question shown (or the last box closed) to the answer.
    QElapsedTimer chrono_;
    bool paveUtilise_ = false;
    bool journalVoulu_ = true;
    // The value of the answer being judged, for its explanation.
    std::optional<long double> valeurJugee_;
};

// The program's main window while it runs.
extern TForm1* Form1;
