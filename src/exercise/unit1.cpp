#include "exercise/unit1.h"

#include "ui_form1.h"

#include "exercise/pavenumerique.h"

#include "platform/annonce.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/formfonts.h"
#include "platform/help.h"
#include "platform/messagebox.h"
#include "platform/rolesaccessibles.h"
#include "platform/zoom.h"
#include "scores/enregistrement.h"
#include "scores/journal.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>

TForm1* Form1 = nullptr;

namespace {

// Names and descriptions a screen reader gives the controls, where their
// text does not say it (pictures, the answer box) or says more (the blanks
// after "Aide").
void NommerPourLecteurDEcran(Ui::Form1& ui) {
    ui.TavoPlan1->setAccessibleName(QStringLiteral("Droite graduée"));
    ui.Edit1->setAccessibleName(QStringLiteral("Abscisse du point A"));
    ui.Edit1->setAccessibleDescription(
        QStringLiteral("L'abscisse du point A avec la graduation proposée. Tape le nombre, "
                       "puis Entrée ou Vérification."));
    ui.BitBtn4->setAccessibleDescription(QStringLiteral("Vérifie l'abscisse tapée."));
    ui.TavoBitBtn1->setAccessibleName(QStringLiteral("Quitter"));
    ui.TavoBitBtn1->setAccessibleDescription(QStringLiteral("Quitte l'exercice."));
    ui.TavoBitBtn2->setAccessibleName(QStringLiteral("Scores"));
    ui.TavoBitBtn2->setAccessibleDescription(QStringLiteral("Montre tes scores."));
    ui.TavoBitBtn3->setAccessibleName(QStringLiteral("Aide"));
    ui.TavoBitBtn3->setAccessibleDescription(QStringLiteral("Ouvre l'aide du programme."));
    ui.Image1->setAccessibleName(QStringLiteral("Dessin"));
    ui.Image1->setAccessibleDescription(
        QStringLiteral("Un élève assis devant un ordinateur qui montre une droite graduée."));
}

} // namespace

const char* const TForm1::TexteConfirmation =
    "L'exercice n'est pas terminé.\rEtes-vous sûr de vouloir quitter ?";

int16_t CentrerSur16Bits(int16_t conteneur, int16_t bordure, int16_t taille) {
    const auto reste = int16_t(conteneur - 2 * bordure - taille);
    return int16_t(reste / 2);
}

uint16_t VirtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return uint16_t('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return uint16_t('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return uint16_t(VK_F1 + (qtKey - Qt::Key_F1));
    return 0;
}

// The window previews the keys released in any of its controls, before the
// control itself: a filter on the whole application, keeping the events whose
// first receiver belongs to this window.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(TForm1* form) : form_(form) { qApp->installEventFilter(this); }
    ~KeyPreview() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The platform reports one release per key stroke, however long held.
        if (key->isAutoRepeat() || !IsFirstReceiver(watched))
            return false;
        uint16_t code = VirtualKeyOf(key->key());
        if (code != 0)
            platform::RunGuarded([&] { form_->FormKeyUp(code, key->modifiers()); });
        return false;
    }

private:
    // A key event ignored by a control goes on to its parents; only its first
    // receiver, the focused control (or the window itself), counts. The
    // window's own focused control, not the application's: without a window
    // manager no window is ever active and the application has none, yet the
    // keys still reach that control.
    bool IsFirstReceiver(QObject* watched) const {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != form_)
            return false;
        QWidget* focus = form_->focusWidget();
        return focus ? widget == focus : widget == form_;
    }

    TForm1* form_;
};

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Form1>()) {
    platform::InstallerRolesAccessibles();
    {
        // The controls hear of their fonts once, when final: each font a
        // line edit hears of loads its face.
        platform::FontChangesHeld polices(this);
        ui_->setupUi(this);
        // Pixel heights of the fonts, which a form description holds only
        // in points; the controls without a size of their own follow the
        // window's.
        QFont font = this->font();
        font.setPixelSize(13);
        setFont(font);
        QFont titre = ui_->Panel3->font();
        titre.setPixelSize(21);
        ui_->Panel3->setFont(titre);
    }
    platform::AdapterImages(this);
    // No border: the window is the whole screen.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    connect(ui_->TavoBitBtn1, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { TavoBitBtn1Click(); }); });
    scores::MarquerSortie(ui_->TavoBitBtn1);
    connect(ui_->TavoBitBtn2, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { TavoBitBtn2Click(); }); });
    connect(ui_->TavoBitBtn3, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { TavoBitBtn3Click(); }); });
    connect(ui_->BitBtn4, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { BitBtn4Click(); }); });
    connect(ui_->TavoPlan1, &TTavoPlan::Click, this, &TForm1::TavoPlan1Click);
    connect(ui_->TavoPlan1, &TTavoPlan::MouseMove, this, &TForm1::TavoPlan1MouseMove);
    connect(ui_->TavoPlan1, &TTavoPlan::KeyDown, this, &TForm1::TavoPlan1KeyDown);
    connect(ui_->TavoPlan1, &TTavoPlan::MouseDown, this, &TForm1::TavoPlan1MouseDown);
    ui_->TavoPlan1->SetOnPaint([this](TTavoPlan* sender) { TavoPlan1Paint(sender); });
    ui_->TavoPlan1->SetOnPaintMarque([this](TTavoPlan* sender) { TavoPlan1PaintMarque(sender); });
    ui_->Edit1->installEventFilter(this);
    // Under the read-mode area, in the room left above the subtitle.
    pave_ = new TPaveNumerique(ui_->Panel4);
    pave_->setObjectName(QStringLiteral("PaveNumerique1"));
    pave_->setGeometry(146, 273, 388, 88);
    pave_->hide();
    connect(pave_, &TPaveNumerique::Touche, this, &TForm1::PaveNumerique1Touche);
    ui_->Panel4->installEventFilter(this);
    keyPreview_ = std::make_unique<KeyPreview>(this);

    // The line takes the keyboard, so that place mode needs no mouse; by Tab
    // only, so that a click on it in read mode leaves the answer box ready.
    ui_->TavoPlan1->setFocusPolicy(Qt::TabFocus);
    progression_ = new QLabel(ui_->TavoPanel1);
    progression_->setObjectName(QStringLiteral("LabelProgression"));
    progression_->setGeometry(285, 5, 140, 22);
    progression_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Between the title and the line, across the exercise panel, where it
    // covers neither the question nor the picture: the box of a wrong
    // answer is kept off the line and off this.
    explication_ = new QLabel(ui_->Panel4);
    explication_->setObjectName(QStringLiteral("LabelExplication"));
    explication_->setGeometry(8, 68, 581, 33);
    explication_->setWordWrap(true);
    explication_->setAlignment(Qt::AlignCenter);
    explication_->hide();
    // How a place-mode answer is given: the press that a click or a tap
    // starts with says which.
    ui_->TavoPlan1->installEventFilter(this);
    NommerPourLecteurDEcran(*ui_);
    annonce_ = new platform::AnnonceLecteur(this);

    // The score component, with the values the window's description gives
    // it, applied in published order through its setters.
    tavoScore1_ = new scores::TTavoScore(this);
    tavoScore1_->setObjectName(QStringLiteral("TavoScore1"));
    tavoScore1_->setProperty("Theme", QStringLiteral("DroiteNum"));
    tavoScore1_->setProperty("Note", 0);

    platform::RunGuarded([this] { FormCreate(); });
    // Read once: the line repaints at every mouse move.
    Couleurs = CouleursDuReglage();
}

TForm1::~TForm1() {
    // The line outlives this part of the window: closing the window in the
    // base destructor takes its focus, and it repaints at once; by then
    // there is no TForm1 left to draw the question or hear its events.
    ui_->TavoPlan1->SetOnPaint({});
    ui_->TavoPlan1->SetOnPaintMarque({});
    ui_->TavoPlan1->SetLectureEcranDifferee({});
    disconnect(ui_->TavoPlan1, nullptr, this, nullptr);
    keyPreview_.reset();
    platform::RunGuarded([this] { FormDestroy(); });
    if (Form1 == this)
        Form1 = nullptr;
}

TTavoPlan* TForm1::TavoPlan1() const {
    return ui_->TavoPlan1;
}

void TForm1::FormCreate() {
    const QRect screen = platform::GeometrieEcranEntiere(QGuiApplication::primaryScreen());
    resize(screen.size());
    // Centred on the screen, which it covers.
    move(screen.x() + (screen.width() - width()) / 2,
         screen.y() + (screen.height() - height()) / 2);
    platform::Randomize();
    PremierAffichage = true;
    NbQuestions = 0;
    IndexQuestion = -1;
    platform::SetMsgDialogGlyphs(false);
}

void TForm1::FormShow() {
    if (!PremierAffichage)
        return;
    // Nobody to work for: the program ends with nothing drawn or saved.
    if (!EleveIdentifie && !TavoScore1()->Identifier()) {
        platform::Terminate();
        return;
    }
    Parametre =
        (platform::ParamCount() >= 1 ? platform::ParamStr(1) : QString()).left(ParametreMax);
    PreparerSerie();
    PremierAffichage = false;
    // Right-aligned: the pupil stands at the right end of the bottom bar.
    ui_->TavoPanel1->setText(TavoScore1()->Nom() + QLatin1Char(' ') + TavoScore1()->Prenom() +
                             QLatin1Char(' ') + TavoScore1()->Classe() + QStringLiteral("   "));
    QuestionSuivante();
}

void TForm1::FormCloseQuery(bool& CanClose) {
    if (PremierAffichage) {
        // Nothing started: the window goes at once, without showing a
        // half-built exercise while it closes.
        resize(10, 10);
        return;
    }
    if (IndexQuestion < NbQuestions - 1) {
        CanClose = platform::MessageDlg(QString::fromUtf8(TexteConfirmation),
                                        platform::DialogType::Confirmation,
                                        platform::BoxButtons::YesNo) == platform::mrYes;
        // Leaving at the first question keeps nothing of it.
        if (IndexQuestion <= 0)
            return;
    }
    if (!CanClose)
        return;
    ConclureExercice(CanClose);
}

void TForm1::FormClose() {
    platform::HelpCommand(platform::HelpCmd::Quit);
}

void TForm1::FormKeyUp(uint16_t& Key, Qt::KeyboardModifiers Shift) {
    if (Key == VK_F1)
        TavoBitBtn3Click();
    if ((Shift & Qt::AltModifier) && Key == VK_X)
        Close();
}

void TForm1::TavoBitBtn1Click() {
    Close();
}

void TForm1::TavoBitBtn3Click() {
    if (platform::HelpFile().isEmpty())
        platform::SetHelpFile(platform::HelpFileNameFor(platform::ProgramFilePath()));
    // The help goes above the bottom bar, whose buttons stay in sight.
    QRect zone = geometry();
    zone.setBottom(ui_->TavoPanel1->mapToGlobal(QPoint(0, 0)).y() - 1);
    platform::help::SetArea(zone);
    platform::HelpCommand(platform::HelpCmd::Contents);
}

void TForm1::Panel4Resize() {
    QWidget* panel2 = ui_->Panel2;
    QWidget* panel4 = ui_->Panel4;
    const int16_t bordure = 0; // Panel2 has no border of its own
    const int16_t haut =
        CentrerSur16Bits(int16_t(panel2->height()), bordure, int16_t(panel4->height()));
    const int16_t gauche =
        CentrerSur16Bits(int16_t(panel2->width()), bordure, int16_t(panel4->width()));
    panel4->move(gauche, haut);
}

void TForm1::Close() {
    close();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->Panel4 && event->type() == QEvent::Resize) {
        platform::RunGuarded([this] { Panel4Resize(); });
    } else if (watched == ui_->TavoPlan1 && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPointingDevice* device = press->pointingDevice();
        Saisie =
            QString::fromLatin1(device && device->type() == QInputDevice::DeviceType::TouchScreen
                                    ? scores::journal::kTactile
                                    : scores::journal::kSouris);
    } else if (watched == ui_->Edit1 && event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        const QString typed = press->text();
        // A key held with Alt (and not Ctrl, which with Alt may stand for
        // AltGr) is a command such as Alt+X, as the platform's system
        // characters are: it never types into the answer.
        const Qt::KeyboardModifiers commande = Qt::AltModifier | Qt::ControlModifier;
        if (!typed.isEmpty() && (press->modifiers() & commande) == Qt::AltModifier)
            return true;
        // Only keys that type a character, as with the platform's character
        // messages (Enter is character 13).
        if (typed.size() == 1 && typed.at(0).unicode() != 0x7F) {
            QChar key = typed.at(0);
            platform::RunGuarded([&] { Edit1KeyPress(key); });
            if (key.isNull())
                return true;
            if (key != typed.at(0)) {
                QKeyEvent changed(QEvent::KeyPress, press->key(), press->modifiers(), QString(key),
                                  press->isAutoRepeat(), press->count());
                QCoreApplication::sendEvent(watched, &changed);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // In a session without a window manager (a school's kiosk) nobody
    // gives the full-screen window the keyboard: it takes it itself.
    if (!event->spontaneous())
        activateWindow();
    if (!event->spontaneous())
        platform::RunGuarded([this] { FormShow(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // An error during the request (a score that cannot be saved) keeps the
    // window open; the error box has told why.
    if (!platform::RunGuarded([&] { FormCloseQuery(canClose); }))
        canClose = false;
    if (!canClose) {
        event->ignore();
        return;
    }
    platform::RunGuarded([this] { FormClose(); });
    event->accept();
}
