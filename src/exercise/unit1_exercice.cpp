// The exercise's series and its questions, as the main window runs them.

#include "exercise/unit1.h"

#include "ui_form1.h"

#include "exercise/clavierligne.h"
#include "exercise/descriptionligne.h"
#include "exercise/dessinquestion.h"
#include "exercise/explication.h"
#include "exercise/optiondlg.h"
#include "exercise/optionsserie.h"
#include "exercise/pavenumerique.h"
#include "plane/tavoplan.h"
#include "platform/annonce.h"
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/reglages.h"
#include "scores/enregistrement.h"
#include "scores/journal.h"
#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace {

const char* const SousTitreLire =
    "Savoir lire l'abscisse d'un point sur une droite numérique graduée";
const char* const SousTitrePlacer =
    "Savoir placer un point d'abscisse donnée sur une droite numérique";
const char* const TexteJuste = "Trés bien";
const char* const TexteFaux = "Erreur, passons à la suite ...";

} // namespace

namespace {

// Leaving without the score must not be what Enter does, as it was for the
// ten boxes before: "Non" is the default.
int ShowBoxNonParDefaut(const QString& texte) {
    platform::BoxRequest boite = platform::MessageDlgRequest(
        texte, platform::DialogType::Confirmation, platform::BoxButtons::YesNo);
    boite.defaultResult = platform::mrNo;
    return platform::ShowBox(boite);
}

} // namespace

const char* const TForm1::TexteScoreNonEnregistre = "Ton score n'a pas pu être enregistré.";
const char* const TForm1::TexteJournalPerdu =
    "Les réponses de cette série n'ont pas pu être gardées.";
const char* const TForm1::TexteQuitterSansScore =
    "Ton score n'a pas pu être enregistré.\rVeux-tu quitter quand même ?";

void TForm1::PreparerSerie() {
    // Every box of the series, whoever asks for it, leaves the question
    // readable.
    platform::SetBoxZonesSource([fenetre = QPointer<TForm1>(this)] {
        return fenetre ? fenetre->ZonesDesBoites() : platform::BoxZones{};
    });
    OptionsDuDialogue programme(OptionDlg);
    TSerieExercice::PreparerSerie(Options ? *Options : programme);
    Reponses.clear();
    PaveMontre = PaveNumeriqueVoulu();
    journalVoulu_ = platform::ReglageOuiNon(QStringLiteral("Journal"), true);
    JournalTenu = true;
    scores::FileJournal::Programme().OublierEchecs();
    // Scores are kept per mode and precision (Lire1, Placer6...).
    TavoScore1()->SetTheme(Theme);
}

void TForm1::QuestionSuivante() {
    if (!PasserQuestionSuivante()) {
        // The correction goes with its box, before the summary.
        DecrireLaLigne();
        Close();
        return;
    }
    TTavoPlan* plan = TavoPlan1();
    // The fractions line is cut anew for each question.
    plan->SetPasGradu(PasDuPlan());
    if (ModeLire) {
        ui_->Label2->setText(QString::fromUtf8(SousTitreLire));
        ui_->Panel6->hide();
        ui_->Panel5->show();
        // Empty, not the expected abscissa, which would give the answer away.
        ui_->Edit1->clear();
        ui_->Edit1->setFocus(Qt::OtherFocusReason);
        plan->setCursor(Qt::CrossCursor);
        pave_->SetSeparateur(platform::DecimalSeparator());
        pave_->SetFractions(QuestionCourante->EstFraction());
        pave_->setVisible(PaveMontre);
    } else {
        ui_->Label2->setText(QString::fromUtf8(SousTitrePlacer));
        ui_->Panel5->hide();
        ui_->Panel6->show();
        pave_->hide();
        // The mark A starts in the middle of the line.
        SourisX = int16_t(plan->Width() / 2);
        SourisY = int16_t(plan->Height() / 2);
        ui_->Label4->setText(TexteAbscisse(*QuestionCourante) + QStringLiteral(" ."));
        AjusterLabel4();
        plan->setCursor(Qt::ArrowCursor);
        // A pupil without a mouse places A with the keys, from the start.
        plan->setFocus(Qt::OtherFocusReason);
    }
    AfficherProgression();
    DecrireLaLigne();
    // The subtitle sizes itself to its text, as an automatically sized label
    // does: the place-mode one is longer than the one it was designed with.
    QLabel* sousTitre = ui_->Label2;
    sousTitre->resize(sousTitre->sizeHint().width(), sousTitre->height());
    plan->Rafraichir();
    // The answer's time runs from here: the question is on screen, any box
    // before it closed.
    paveUtilise_ = false;
    Saisie.clear();
    chrono_.start();
}

void TForm1::AjusterLabel4() {
    // As designed, the label and its panel; a longer number widens both to
    // the right, within the exercise panel, so that it is read whole.
    constexpr int LargeurLabel4 = 51;
    constexpr int LargeurPanel6 = 388;
    QLabel* aPlacer = ui_->Label4;
    aPlacer->resize(std::max(LargeurLabel4, aPlacer->sizeHint().width()), aPlacer->height());
    QWidget* panel6 = ui_->Panel6;
    const int place = ui_->Panel4->width() - panel6->x();
    const int besoin = std::max(LargeurPanel6, aPlacer->x() + aPlacer->width());
    panel6->resize(std::min(besoin, std::max(place, LargeurPanel6)), panel6->height());
}

bool TForm1::ReponseLueJuste() const {
    return TSerieExercice::ReponseLueJuste(ui_->Edit1->text());
}

bool TForm1::PointPlaceJuste() const {
    return TSerieExercice::PointPlaceJuste(AbscisseDePixel(*TavoPlan1(), SourisX, SourisY));
}

void TForm1::ReponseJuste() {
    platform::BoxRequest boite = platform::MessageDlgRequest(QString::fromUtf8(TexteJuste),
                                                             platform::DialogType::Information);
    boite.beforeClose = [this] { AnnoncerQuestionSuivante(); };
    platform::ShowBox(boite);
    CrediterQuestion();
    QuestionSuivante();
}

void TForm1::AnnoncerQuestionSuivante() {
    if (IndexQuestion + 1 >= NbQuestions)
        return;
    // The next question as QuestionSuivante will set it up, told before the
    // focus comes back from the box, then the window's state as it was: the
    // line still shows the answered question until the box has gone.
    const int16_t index = IndexQuestion;
    TData* const question = QuestionCourante;
    const int16_t sourisX = SourisX;
    const bool correction = CorrectionMontree;
    const QString explication = ExplicationMontree;
    IndexQuestion = int16_t(index + 1);
    QuestionCourante = Serie->Items(IndexQuestion);
    SourisX = int16_t(TavoPlan1()->Width() / 2);
    CorrectionMontree = false;
    ExplicationMontree.clear();
    DecrireLaLigne();
    // Where the next question puts the focus, so that it comes back there
    // from the box at once, and only there.
    if (ModeLire) {
        ui_->Edit1->clear();
        ui_->Edit1->setFocus(Qt::OtherFocusReason);
    } else {
        TavoPlan1()->setFocus(Qt::OtherFocusReason);
    }
    IndexQuestion = index;
    QuestionCourante = question;
    SourisX = sourisX;
    CorrectionMontree = correction;
    ExplicationMontree = explication;
}

void TForm1::ReponseFausse() {
    // The pupil sees where the answer was while the box is read; the box
    // itself says no more than before.
    CorrectionMontree = platform::ReglageOuiNon(QStringLiteral("Correction"), true);
    if (CorrectionMontree) {
        TTavoPlan* plan = TavoPlan1();
        plan->Rafraichir();
        // Why, in the window, beside the line the box leaves in sight.
        if (platform::ReglageOuiNon(QStringLiteral("Explication"), true)) {
            const QuestionExpliquee question = QuestionDeLExercice(*this);
            ExplicationMontree = ExplicationDeLErreur(question, valeurJugee_);
            // The kind of mistake on a line of its own; a colon never
            // starts a line.
            explication_->setText(ExplicationDeLErreur(question, valeurJugee_, QStringLiteral("\n"))
                                      .replace(QStringLiteral(" :"), QStringLiteral("\u00A0:")));
            explication_->show();
            explication_->raise();
        }
        // And a reader hears it: the description's change is announced.
        DecrireLaLigne();
    }
    {
        const auto fin = qScopeGuard([this] {
            CorrectionMontree = false;
            ExplicationMontree.clear();
            explication_->hide();
        });
        platform::BoxRequest boite = platform::MessageDlgRequest(QString::fromUtf8(TexteFaux),
                                                                 platform::DialogType::Warning);
        // A reader's focus is on the box, not on the line that shows the
        // answer and why: the box says them too.
        if (CorrectionMontree)
            boite.readerText = CeQueDitLaCorrection(LigneDecrite());
        boite.beforeClose = [this] { AnnoncerQuestionSuivante(); };
        platform::ShowBox(boite);
    }
    QuestionSuivante();
}

void TForm1::NoterAuJournal(ReponseDonnee reponse) {
    valeurJugee_ = reponse.Valeur;
    // The review tells the same as the window after a mistake.
    if (!reponse.Juste && !Reponses.empty()) {
        Reponses.back().Ecart = EcartEnGraduations(*this, reponse.Valeur);
        Reponses.back().Explication =
            ExplicationDeLErreur(QuestionDeLExercice(*this), reponse.Valeur);
    }
    if (!journalVoulu_)
        return;
    reponse.DureeMs = chrono_.isValid() ? chrono_.elapsed() : 0;
    const TTavoPlan* plan = TavoPlan1();
    const scores::LigneJournal ligne =
        LigneDeJournal(*this, reponse, EtendueVisible(*this, plan->Xmin(), plan->Xmax()),
                       TavoScore1()->Programme(), QDateTime::currentDateTime());
    scores::FileJournal::Programme().Ajouter(scores::CodeEleve(), ligne);
}

void TForm1::CrediterQuestion() {
    TavoScore1()->SetNote(int16_t(TavoScore1()->Note() + PointsQuestion));
}

void TForm1::ConclureExercice(bool& CanClose) {
    scores::TTavoScore& score = *TavoScore1();
    QString resume = QString::fromUtf8(score.Note() > 75 ? "Bravo !" : "Echec !") +
                     QStringLiteral("\rTon score est de ") + QString::number(score.Note()) +
                     QStringLiteral("%.\r");
    bool enregistre = false;
    try {
        enregistre = score.Enregistrer();
    } catch (const std::exception& erreur) {
        // During the series the error ends the request and the pupil goes on;
        // a later close tries again. Unless he took the way out while the
        // save waited: he means to leave, on a folder that may not answer
        // for long, and is asked as at the series' end.
        if (IndexQuestion < NbQuestions &&
            !dynamic_cast<const scores::EnregistrementQuitte*>(&erreur))
            throw;
        // The series is used up, only leaving makes sense: the pupil is told
        // and chooses between leaving without his score and staying, from
        // where Quitter tries the save again.
        platform::ShowErrorReport(erreur);
        if (ShowBoxNonParDefaut(QString::fromUtf8(TexteQuitterSansScore)) != platform::mrYes) {
            CanClose = false;
            return;
        }
    }
    // A score that did not reach the pupil's file must not pass for saved.
    if (!enregistre)
        resume +=
            QLatin1Char('\r') + QString::fromUtf8(TexteScoreNonEnregistre) + QLatin1Char('\r');
    // Nor answers that did not reach the journal. Without a score file
    // nothing of the pupil is kept, and the summary says so of the score.
    if (journalVoulu_) {
        scores::FileJournal& journal = scores::FileJournal::Programme();
        // The last appends are on their way; the window still paints
        // meanwhile. One still held up by a stalled folder is not kept.
        QDeadlineTimer limite(AttenteJournalMs);
        while (!journal.Attendre(10) && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (journal.EnCours() || journal.Echecs() > 0)
            JournalTenu = false;
    }
    if (!JournalTenu)
        resume += QLatin1Char('\r') + QString::fromUtf8(TexteJournalPerdu) + QLatin1Char('\r');
    platform::MessageDlg(resume, platform::DialogType::Information);
    if (!Reponses.empty() && platform::ReglageOuiNon(QStringLiteral("Revue"), false)) {
        TFormRevue revue(Reponses, score.Note(), this, ModeLire);
        revue.exec();
    }
}

void TForm1::FormDestroy() {
    QuestionCourante = nullptr;
    Serie.reset();
}

void TForm1::TavoBitBtn2Click() {
    TavoScore1()->AfficherScore();
}

void TForm1::BitBtn4Click() {
    // One answer per question: once the series is used up (the last question
    // may still be on screen while its close is pending) nothing is judged.
    if (IndexQuestion < 0 || IndexQuestion >= NbQuestions)
        return;
    QuestionCourante = Serie->Items(IndexQuestion);
    // A text that is not a number ends here with the conversion error: the
    // question stays as it was.
    const bool juste = ReponseLueJuste();
    Reponses.push_back({TexteAbscisse(*QuestionCourante), ui_->Edit1->text(), juste, {}, {}});
    NoterAuJournal(
        {ui_->Edit1->text(), ValeurDeLaReponse(*this, ui_->Edit1->text()), juste, 0,
         QString::fromLatin1(paveUtilise_ ? scores::journal::kPave : scores::journal::kClavier)});
    if (juste)
        ReponseJuste();
    else
        ReponseFausse();
}

void TForm1::Edit1KeyPress(QChar& Key) {
    if (Key.unicode() == 13)
        BitBtn4Click();
}

void TForm1::TavoPlan1Click() {
    if (ModeLire || IndexQuestion < 0 || IndexQuestion >= NbQuestions)
        return;
    QuestionCourante = Serie->Items(IndexQuestion);
    // The position judged is the last one the mouse moves (or a press)
    // recorded.
    const bool juste = PointPlaceJuste();
    TTavoPlan* plan = TavoPlan1();
    const double x = AbscisseDePixel(*plan, SourisX, SourisY);
    // The pupil and the journal's text get the click at the line's own
    // precision; the journal's value and the kind of mistake keep the
    // column's, to a pixel.
    const QString clique = ReponseCliqueeMontree(*this, x, juste);
    const QString colonne = ValeurSousLaColonne(*this, x, plan->PixelsPourX());
    Reponses.push_back({TexteAbscisse(*QuestionCourante), clique, juste, {}, {}});
    NoterAuJournal({clique, ValeurDeLaReponse(*this, colonne), juste, 0,
                    Saisie.isEmpty() ? QString::fromLatin1(scores::journal::kSouris) : Saisie});
    if (juste)
        ReponseJuste();
    else
        ReponseFausse();
}

void TForm1::TavoPlan1MouseMove(Qt::KeyboardModifiers, int16_t X, int16_t Y) {
    if (ModeLire)
        return;
    SourisX = X;
    SourisY = Y;
    // Only A moved: the graduations the line's OnPaint draws stay as they
    // are for the whole question.
    TavoPlan1()->RafraichirMarque();
    // Each move describes the line anew: worked out when a reader listens
    // or asks, and not at every move of the mouse otherwise.
    TavoPlan1()->SetLectureEcranDifferee([this] { return LectureDeLaLigne(); });
}

void TForm1::TavoPlan1KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    if (ModeLire || IndexQuestion < 0 || IndexQuestion >= NbQuestions)
        return;
    const bool pixel = Shift & Qt::ShiftModifier;
    DeplacementMarque deplacement;
    switch (Key) {
    case Qt::Key_Left:
        deplacement = pixel ? DeplacementMarque::PixelGauche : DeplacementMarque::GrilleGauche;
        break;
    case Qt::Key_Right:
        deplacement = pixel ? DeplacementMarque::PixelDroite : DeplacementMarque::GrilleDroite;
        break;
    case Qt::Key_Home:
        deplacement = DeplacementMarque::Debut;
        break;
    case Qt::Key_End:
        deplacement = DeplacementMarque::Fin;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Key = 0;
        Saisie = QString::fromLatin1(scores::journal::kClavier);
        TavoPlan1Click();
        return;
    default:
        return;
    }
    Key = 0;
    TTavoPlan* plan = TavoPlan1();
    // The key takes A from wherever it stands, the mouse's last place
    // included, and records its place as a mouse move does.
    SourisX = ColonneDeplacee(plan->ColonnesGrille(), SourisX, plan->Width(), deplacement);
    plan->RafraichirMarque();
    DecrireLaLigne();
    annonce_->Annoncer(PlaceDuPointA(LigneDuPlan(*plan, *this, SourisX)));
}

platform::BoxZones TForm1::ZonesDesBoites() const {
    platform::BoxZones zones;
    if (!isVisible() || !QuestionCourante)
        return zones;
    auto surEcran = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    // The line with its border, where the correction is drawn.
    zones.keepVisible = surEcran(ui_->Panel1);
    // What the pupil reads of the question: the sentence and its number,
    // or the sentence, the answer he typed and the button under it.
    const std::vector<const QWidget*> question =
        ModeLire ? std::vector<const QWidget*>{ui_->Label1, ui_->Edit1, ui_->BitBtn4}
                 : std::vector<const QWidget*>{ui_->Label3, ui_->Label4};
    for (const QWidget* w : question)
        if (w->isVisible())
            zones.keepClear.push_back(surEcran(w));
    if (explication_->isVisible())
        zones.keepClear.push_back(surEcran(explication_));
    // The subtitle and the number pad under the question, clear where the
    // screen has room: at 640 x 480 a box below the question covers them.
    for (const QWidget* w : std::initializer_list<const QWidget*>{pave_, ui_->Label2})
        if (w->isVisible())
            zones.keepClearIfRoom.push_back(surEcran(w));
    return zones;
}

LigneVue TForm1::LigneDecrite() const {
    LigneVue ligne = LigneDuPlan(*TavoPlan1(), *this, SourisX, CorrectionMontree);
    ligne.Explication = ExplicationMontree;
    return ligne;
}

TTavoPlan::TLectureEcran TForm1::LectureDeLaLigne() const {
    const LigneVue ligne = LigneDecrite();
    TTavoPlan::TLectureEcran lecture;
    lecture.Description = DescriptionDeLaLigne(ligne);
    lecture.Valeur = PlaceDuPointA(ligne);
    lecture.Reglable = !ModeLire && QuestionCourante;
    if (lecture.Reglable && !ligne.Grille.empty()) {
        LigneVue bord = ligne;
        bord.ColonneA = ligne.Grille.front();
        lecture.Minimum = PasDepuisGraduation1(bord);
        bord.ColonneA = ligne.Grille.back();
        lecture.Maximum = PasDepuisGraduation1(bord);
        lecture.Position = PasDepuisGraduation1(ligne);
    }
    return lecture;
}

void TForm1::DecrireLaLigne() {
    const TTavoPlan::TLectureEcran lecture = LectureDeLaLigne();
    TavoPlan1()->SetLectureEcran(lecture);
    // Read mode's answer box takes the focus at each question: a reader
    // hears there which question it is and where A stands.
    if (ModeLire && QuestionCourante)
        ui_->Edit1->setAccessibleDescription(lecture.Description +
                                             QStringLiteral(" Tape le nombre, puis Entrée ou "
                                                            "Vérification."));
}

void TForm1::AfficherProgression() {
    progression_->setText(QStringLiteral("Question ") + QString::number(IndexQuestion + 1) +
                          QStringLiteral(" sur ") + QString::number(NbQuestions));
    // A label does not announce its new text itself.
    QAccessibleEvent annonce(progression_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&annonce);
}

void TForm1::TavoPlan1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int16_t X,
                                int16_t Y) {
    if (Button == Qt::LeftButton)
        TavoPlan1MouseMove(Shift, X, Y);
}

void TForm1::PaveNumerique1Touche(int Key, const QString& Texte) {
    // Through the box's own key handling, Enter included: the pad answers
    // exactly as the keyboard does.
    QLineEdit* edit = ui_->Edit1;
    paveUtilise_ = true;
    QKeyEvent appui(QEvent::KeyPress, Key, Qt::NoModifier, Texte);
    QCoreApplication::sendEvent(edit, &appui);
    QKeyEvent relache(QEvent::KeyRelease, Key, Qt::NoModifier, Texte);
    QCoreApplication::sendEvent(edit, &relache);
}

void TForm1::TavoPlan1Paint(TTavoPlan* Sender) {
    // Nothing here may depend on where A stands (SourisX, SourisY): a move
    // of A repaints the line without drawing this again.
    DessinerGraduations(*Sender, *this, Couleurs);
}

void TForm1::TavoPlan1PaintMarque(TTavoPlan* Sender) {
    DessinerPointA(*Sender, *this, SourisX, SourisY, CorrectionMontree, Couleurs);
}
