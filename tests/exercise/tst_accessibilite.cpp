// What a screen reader learns of the windows, read through Qt's
// accessibility interfaces as the AT-SPI bridge reads them: names, roles,
// descriptions and values, and the line's description as A moves.

#include "common/eleves.h"
#include "common/fauxdialogue.h"
#include "exercise/descriptionligne.h"
#include "exercise/optiondlg.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/annonce.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "scores/codeeleve.h"
#include "scores/inscription.h"
#include "scores/listecodes.h"
#include "scores/maskcodeedit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace platform;

namespace {

// An empty name stands for the parent itself, which is how the rows about a whole window reach it.
// Otherwise the child is searched by object name at any depth. A wrong name aborts the whole run
// through qFatal, so a misspelt row cannot pass as a missing interface. Qt owns the returned
// interface: callers must not delete it.
QAccessibleInterface* Interface(QWidget* parent, const QString& name) {
    QWidget* w = name.isEmpty() ? parent : parent->findChild<QWidget*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return QAccessible::queryAccessibleInterface(w);
}

// Starts an already built form as if the program had been launched with one argument. The
// parameters are set after the constructor has run and before show, so the form can only take them
// into account from show onwards. Waiting for the active window matters to the tests that send
// keys or check the focus.
void Demarrer(TForm1& form, const QString& argument) {
    // A null string gives an empty argument list. An empty but non-null string would give a list
    // holding one empty argument, so the row without argument must use QString() and not "".
    SetParams(argument.isNull() ? QStringList() : QStringList{argument});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// The events Qt hands to the bridge, kept while a test runs.
struct Evenement {
    // Kept for comparing addresses only. The object may be gone by the time the list is read, so
    // it must not be dereferenced.
    QObject* objet;
    QAccessible::Event type;
    // Filled for ValueChanged alone; an invalid QVariant for the other types.
    QVariant valeur;
};
// Shared by the handler, which appends, and the tests, which clear it just before the step they
// watch. Without that clearing, events from the form's start would satisfy a later check.
std::vector<Evenement> evenements;

// Copies out what the tests need, since the event belongs to whoever sent it and does not outlive
// the call. The cast is valid because the type has been tested first.
void Noter(QAccessibleEvent* event) {
    QVariant valeur;
    if (event->type() == QAccessible::ValueChanged)
        valeur = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    evenements.push_back({event->object(), event->type(), valeur});
}

// The line of "/1" and "/-1", from -10 to 10: with 21 graduations, the 11th has ten on each side.
// A draw m puts the point of the question at m - 10, so 7 gives -3, the 3rd graduation to the left
// of 0.
const QString Ligne1 = "Droite graduée de 21 graduations. La graduation marquée 0 est la 11e en "
                       "partant de la gauche. La graduation marquée 1 est la 1re graduation à "
                       "droite de la graduation marquée 0.";
// What a read-mode line says first at the first question.
const QString LireQuestion1 = "Question 1 sur 10. Lis l'abscisse du point A. ";

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each data row, and calls a "_data"
// slot before the test of the same name to fill its table. The tests share the event list, the
// reader's state, the parameters and the decimal mark, which init and cleanup bring back to a
// known state between rows.
class TestAccessibilite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlesDeLaFenetre_data();
    void controlesDeLaFenetre();
    void rolesDesFenetres_data();
    void rolesDesFenetres();
    void deplacementAnnonce_data();
    void deplacementAnnonce();
    void descriptionDesCas_data();
    void descriptionDesCas();
    void placeDuPointA_data();
    void placeDuPointA();
    void ligneEnModePlacer();
    void lecteurVenuApres_data();
    void lecteurVenuApres();
    void progression();
    void correctionDite_data();
    void correctionDite();
    void dialoguesNommes_data();
    void dialoguesNommes();
    void codeLuSansLesBlancs();
};

namespace {

// A screen reader starts listening, or stops.
void Lecteur(bool ecoute) {
    // Switches the flag on the platform's own accessibility object, which is why the private Qt
    // headers are needed. No real reader has to run. Qt sends accessibility updates only while
    // this flag is on.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(ecoute);
}

} // namespace

// The handler receives Qt's updates in place of the bridge, and only while accessibility is
// active, so both calls are needed. If the check fails here, Qt Test skips the tests instead of
// letting each event check fail for an unrelated reason.
void TestAccessibilite::initTestCase() {
    // As when a screen reader listens: events reach the handler.
    QAccessible::installUpdateHandler(Noter);
    Lecteur(true);
    QVERIFY(QAccessible::isActive());
}

void TestAccessibilite::init() {
    // The expected texts are written with a point, such as "0.5" or "1.76", whatever the locale of
    // the machine. A test that wants a comma sets it itself after this.
    SetDecimalSeparator(QLatin1Char('.'));
    eleves::EleveConnu();
    evenements.clear();
}

// Runs even when a test stopped at a failed check. That is why the reader is switched on again
// here: lecteurVenuApres turns it off midway, and a failure there would otherwise leave the
// following tests without events.
void TestAccessibilite::cleanup() {
    Lecteur(true);
    ResetParams();
    ResetDecimalSeparator();
}

// Every control of the main window: role, name and description (a "*"
// description is only required not to be empty).
void TestAccessibilite::controlesDeLaFenetre_data() {
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("description");
    // The draw of 7 in the test gives -3, hence the 3rd graduation to the left of 0. The full text
    // is the question, then the line, then the place of A, in that order.
    QTest::newRow("line") << "TavoPlan1" << int(QAccessible::Chart) << "Droite graduée"
                          << LireQuestion1 + Ligne1 +
                                 " Le point A est sur la 3e graduation à gauche de la "
                                 "graduation marquée 0.";
    QTest::newRow("answer box") << "Edit1" << int(QAccessible::EditableText)
                                << "Abscisse du point A"
                                << "*";
    QTest::newRow("check button") << "BitBtn4" << int(QAccessible::Button) << "Vérification"
                                  << "*";
    QTest::newRow("quit") << "TavoBitBtn1" << int(QAccessible::Button) << "Quitter"
                          << "*";
    QTest::newRow("scores") << "TavoBitBtn2" << int(QAccessible::Button) << "Scores"
                            << "*";
    QTest::newRow("help") << "TavoBitBtn3" << int(QAccessible::Button) << "Aide"
                          << "*";
    QTest::newRow("picture") << "Image1" << int(QAccessible::Graphic) << "Dessin"
                             << "*";
    // Unlike "*", an empty description is compared exactly: the label must carry its text as its
    // name and add nothing to it.
    QTest::newRow("progress") << "LabelProgression" << int(QAccessible::StaticText)
                              << "Question 1 sur 10"
                              << "";
    QTest::newRow("subtitle") << "Label2" << int(QAccessible::StaticText)
                              << "Savoir lire l'abscisse d'un point sur une droite numérique "
                                 "graduée"
                              << "";
}

void TestAccessibilite::controlesDeLaFenetre() {
    QFETCH(QString, controle);
    QFETCH(int, role);
    QFETCH(QString, nom);
    QFETCH(QString, description);
    // The recorder and the scripted draws are declared before the form, so they are in place when
    // it is built and, locals being destroyed in reverse order, still there when it goes. The
    // other tests that use them keep the same order.
    BoxRecorder boxes;
    RandomScript tirages({7}); // -3
    TForm1 form;
    Demarrer(form, "/-1");
    QAccessibleInterface* i = Interface(&form, controle);
    QVERIFY(i);
    QCOMPARE(int(i->role()), role);
    QCOMPARE(i->text(QAccessible::Name), nom);
    if (description == "*")
        QVERIFY(!i->text(QAccessible::Description).isEmpty());
    else
        QCOMPARE(i->text(QAccessible::Description), description);
    // A control can have the right role and name and still be hidden from a reader, so its state
    // is checked once the form is shown.
    QVERIFY(!i->state().invisible);
}

// A reader takes the nearest frame above the focus for its window: the
// windows built on a plain widget are frames with their title, and the
// forms' panels are panels, never frames.
void TestAccessibilite::rolesDesFenetres_data() {
    // In this table an empty control means the window itself, and an empty name means that the
    // name is not checked.
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("nom");
    QTest::newRow("main window") << "form"
                                 << "" << int(QAccessible::Window)
                                 << "Dizuvedid ir avedez udavodadu";
    // Each string serves both as the row's tag and as the object name looked up in the form.
    for (const char* panel : {"Panel1", "Panel2", "Panel4", "Panel5", "Panel6"})
        QTest::newRow(panel) << "form" << panel << int(QAccessible::Pane) << "";
    QTest::newRow("pad, not a window") << "form"
                                       << "PaveNumerique1" << int(QAccessible::Client) << "";
    QTest::newRow("announcement") << "form"
                                  << "AnnonceLecteur" << int(QAccessible::Notification) << "";
    QTest::newRow("options dialog")
        << "options"
        << "" << int(QAccessible::Dialog) << "Droite numérique : vos paramètres";
    QTest::newRow("options panel") << "options"
                                   << "Panel1" << int(QAccessible::Pane) << "";
    QTest::newRow("help window") << "help"
                                 << "" << int(QAccessible::Window) << "";
}

void TestAccessibilite::rolesDesFenetres() {
    QFETCH(QString, fenetre);
    QFETCH(QString, controle);
    QFETCH(int, role);
    QFETCH(QString, nom);
    BoxRecorder boxes;
    RandomScript tirages({7});
    // One pointer type holds the three kinds of window. Only the main form goes through Demarrer,
    // which needs it as a TForm1, so it is built under its own type and moved here afterwards. The
    // two others are read without being shown.
    std::unique_ptr<QWidget> w;
    if (fenetre == "form") {
        auto form = std::make_unique<TForm1>();
        Demarrer(*form, "/1");
        w = std::move(form);
    } else if (fenetre == "options") {
        w = std::make_unique<TOptionDlg>();
    } else {
        w = std::make_unique<HelpWindow>();
    }
    QAccessibleInterface* i = Interface(w.get(), controle);
    QVERIFY(i);
    QCOMPARE(int(i->role()), role);
    if (!nom.isEmpty())
        QCOMPARE(i->text(QAccessible::Name), nom);
}

// A move of A by a key is said at once, as a notification: readers do not
// speak the changed description of the control that has the focus.
void TestAccessibilite::deplacementAnnonce_data() {
    // Each row starts from a new form with A on 0. Right leads to 1, which has a label, so the
    // text names that label. Left leads to -1, told as one graduation from 0. Home leads to the
    // start of the line, -10, told as the 10th to the left.
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("dit");
    QTest::newRow("Right") << int(Qt::Key_Right) << "Le point A est sur la graduation marquée 1.";
    QTest::newRow("Left") << int(Qt::Key_Left)
                          << "Le point A est sur la 1re graduation à gauche de la graduation "
                             "marquée 0.";
    QTest::newRow("Home") << int(Qt::Key_Home)
                          << "Le point A est sur la 10e graduation à gauche de la graduation "
                             "marquée 0.";
}

void TestAccessibilite::deplacementAnnonce() {
    QFETCH(int, touche);
    QFETCH(QString, dit);
    BoxRecorder boxes;
    RandomScript tirages({12});
    TForm1 form;
    Demarrer(form, "/1");
    auto* annonce = form.findChild<AnnonceLecteur*>("AnnonceLecteur");
    QVERIFY(annonce);
    QVERIFY(annonce->isHidden());
    // Showing the form has already produced events. Clearing them here makes sure that the
    // ObjectShow looked for below comes from the key. The widget was just checked to be hidden, so
    // the key has to make it appear.
    evenements.clear();
    QTest::keyClick(form.TavoPlan1(), Qt::Key(touche));
    QCOMPARE(annonce->Texte(), dit);
    // The sentence must be both in the widget and in its accessible name, since the name is what a
    // reader gets when the notification appears.
    QCOMPARE(Interface(&form, "AnnonceLecteur")->text(QAccessible::Name), dit);
    QVERIFY(std::any_of(evenements.begin(), evenements.end(), [&](const Evenement& e) {
        return e.objet == annonce && e.type == QAccessible::ObjectShow;
    }));
    // Nobody sees it.
    QVERIFY(annonce->size().isEmpty());
}

// Read mode in the six cases: the labelled graduations and where A stands.
void TestAccessibilite::descriptionDesCas_data() {
    // The negative arguments start read mode, the positive ones place mode. In rows 1 to 5, m is
    // the position of A counted from 0 at the left end. The descriptions leave out LireQuestion1,
    // which the test adds in front.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("description");
    QTest::newRow("1") << "/-1" << 7
                       << Ligne1 + " Le point A est sur la 3e graduation à gauche "
                                   "de la graduation marquée 0.";
    // Position 15 is five graduations to the right of 0, which stands at position 10. The label 10
    // is nearer, at position 11, so A is told from there: 15 - 11 = 4.
    QTest::newRow("2") << "/-2" << 15
                       << "Droite graduée de 21 graduations. La graduation marquée 0 est la 11e "
                          "en partant de la gauche. La graduation marquée 10 est la 1re "
                          "graduation à droite de la graduation marquée 0. Le point A est sur la "
                          "4e graduation à droite de la graduation marquée 10.";
    QTest::newRow("3") << "/-3" << 10
                       << "Droite graduée de 21 graduations. La graduation marquée 0 est la 11e "
                          "en partant de la gauche. La graduation marquée 0.5 est la 1re "
                          "graduation à droite de la graduation marquée 0. Le point A est sur la "
                          "graduation marquée 0.";
    // The labels stand at positions 5 and 15, ten graduations apart for 0.1, so one graduation is
    // worth 0.01. Position 10 is five away from both and is told from 1.5; position 15 falls on
    // 1.6 itself.
    const QString cas4 = "Droite graduée de 21 graduations. La graduation marquée 1.5 est la 6e "
                         "en partant de la gauche. La graduation marquée 1.6 est la 10e "
                         "graduation à droite de la graduation marquée 1.5.";
    // Halfway between the two: the first one counts.
    QTest::newRow("4, halfway") << "/-4" << 10
                                << cas4 + " Le point A est sur la 5e graduation à droite de la "
                                          "graduation marquée 1.5.";
    QTest::newRow("4, on the second")
        << "/-4" << 15 << cas4 + " Le point A est sur la graduation marquée 1.6.";
    // The first label is at position 5 and A at position 2, hence three to the left. One
    // graduation is worth 0.001 here, so the abscissa is 1.747, a number the description must not
    // give.
    QTest::newRow("5") << "/-5" << 2
                       << "Droite graduée de 21 graduations. La graduation marquée 1.75 est la "
                          "6e en partant de la gauche. La graduation marquée 1.76 est la 10e "
                          "graduation à droite de la graduation marquée 1.75. Le point A est sur "
                          "la 3e graduation à gauche de la graduation marquée 1.75.";
    // The null argument starts the form without parameters, and the line follows the values of the
    // dialogue: it is labelled from 2 in steps of 0.5, so ten graduations later comes 2 + 10 * 0.5
    // = 7. Here 12 counts from the label 2: A is at 2 + 12 * 0.5 = 8, two graduations past 7.
    QTest::newRow("6") << QString() << 12
                       << "Droite graduée de 21 graduations. La graduation marquée 2 est la 6e "
                          "en partant de la gauche. La graduation marquée 7 est la 10e "
                          "graduation à droite de la graduation marquée 2. Le point A est sur la "
                          "2e graduation à droite de la graduation marquée 7.";
}

void TestAccessibilite::descriptionDesCas() {
    QFETCH(QString, argument);
    QFETCH(int, m);
    QFETCH(QString, description);
    BoxRecorder boxes;
    RandomScript tirages({m});
    // Given to the form before it is shown, and declared before it so that the pointer stays valid
    // for the form's whole life. It is set for each row, although only row 6 expects its values.
    FauxDialogue dialogue({Personnalise(0, "2", "0.5")});
    TForm1 form;
    form.Options = &dialogue;
    Demarrer(form, argument);
    QAccessibleInterface* i = Interface(&form, "TavoPlan1");
    QCOMPARE(i->text(QAccessible::Description), LireQuestion1 + description);
    QCOMPARE(int(i->role()), int(QAccessible::Chart));
    // The line's description never names A's abscissa.
    const QString abscisse = FormatFloat(form.QuestionCourante->Abscisse);
    // In row 1 the abscissa is -3, so "marquée -3." must not appear: it would give the answer
    // away. The two exceptions cover A standing on a labelled graduation, as in row 3 at 0 or row
    // 4 at 1.6, where the label has to be named.
    QVERIFY(!i->text(QAccessible::Description).contains("marquée " + abscisse + ".") ||
            abscisse == FormatFloat(form.ValeurGradu1) ||
            abscisse == FormatFloat(form.ValeurGradu2));
}

// Where A stands against the nearer labelled graduation, on a line of grid
// lines every 10 columns from 5 to 95, graduations 2 at 45 and 3 at 55.
void TestAccessibilite::placeDuPointA_data() {
    // The text counts from the nearer label, while "pas" counts from the first one, in graduations
    // and negative to the left. Column 85 shows the difference: (85 - 55) / 10 = 3 to the right of
    // 3 in the text, but (85 - 45) / 10 = 4 in "pas".
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("place");
    QTest::addColumn<double>("pas");
    QTest::newRow("on the first") << 45 << "Le point A est sur la graduation marquée 2." << 0.0;
    QTest::newRow("on the second") << 55 << "Le point A est sur la graduation marquée 3." << 1.0;
    QTest::newRow("left of the first")
        << 25 << "Le point A est sur la 2e graduation à gauche de la graduation marquée 2." << -2.0;
    QTest::newRow("one left") << 35
                              << "Le point A est sur la 1re graduation à gauche de la graduation "
                                 "marquée 2."
                              << -1.0;
    QTest::newRow("right of the second")
        << 85 << "Le point A est sur la 3e graduation à droite de la graduation marquée 3." << 4.0;
    // A position between two graduations is given as the middle, not in proportion: column 46 is a
    // tenth of the way from 45 to 55 and still gives 0.5, as column 50 does below.
    QTest::newRow("just right of the first")
        << 46
        << "Le point A est entre la graduation marquée 2 et la 1re graduation à droite de "
           "celle-ci."
        << 0.5;
    // Column 22 lies between 25, two graduations to the left of 45, and 15, three to the left:
    // hence "2e et 3e" and -2.5.
    QTest::newRow("between, left")
        << 22
        << "Le point A est entre la 2e et la 3e graduation à gauche de la graduation "
           "marquée 2."
        << -2.5;
    // The first grid line, at 5, is the 4th to the left of 45. Column 1 lies before it, and the
    // count goes on as if a 5th graduation followed, so A still gets a place and a value, -4.5,
    // outside the grid.
    QTest::newRow("left of the first grid line")
        << 1
        << "Le point A est entre la 4e et la 5e graduation à gauche de la graduation "
           "marquée 2."
        << -4.5;
    // Halfway, between them: the first graduation counts.
    QTest::newRow("halfway") << 50
                             << "Le point A est entre la graduation marquée 2 et la 1re "
                                "graduation à droite de celle-ci."
                             << 0.5;
}

void TestAccessibilite::placeDuPointA() {
    QFETCH(int, colonne);
    QFETCH(QString, place);
    QFETCH(double, pas);
    // Built by hand, so the wording and the count are tested without a window or a drawn line.
    LigneVue ligne;
    for (int16_t c = 5; c < 100; c += 10)
        ligne.Grille.push_back(c);
    ligne.Colonne1 = 45;
    ligne.Colonne2 = 55;
    ligne.Valeur1 = "2";
    ligne.Valeur2 = "3";
    ligne.AMontre = true;
    ligne.ColonneA = int16_t(colonne);
    QCOMPARE(PlaceDuPointA(ligne), place);
    QCOMPARE(PasDepuisGraduation1(ligne), pas);
    // The full description must finish with exactly this sentence after a single space;
    // ligneEnModePlacer and lecteurVenuApres expect the same ending from the real form.
    QVERIFY(DescriptionDeLaLigne(ligne).endsWith(QLatin1Char(' ') + place));
    // With A not shown there is no place to tell, and the function gives an empty text even though
    // ColonneA still holds a column.
    ligne.AMontre = false;
    QVERIFY(PlaceDuPointA(ligne).isEmpty());
}

// Place mode: a slider whose value follows A, with the number to place in
// the description, and an event each time A moves.
void TestAccessibilite::ligneEnModePlacer() {
    BoxRecorder boxes;
    RandomScript tirages({12}); // 2
    TForm1 form;
    // The positive argument starts place mode. The draw of 12 asks for 12 - 10 = 2, while A itself
    // starts on 0, so the number to place and the slider's value differ from the start.
    Demarrer(form, "/1");
    TTavoPlan* plan = form.TavoPlan1();
    QAccessibleInterface* i = Interface(&form, "TavoPlan1");
    QCOMPARE(int(i->role()), int(QAccessible::Slider));
    QVERIFY(i->state().focusable);
    QVERIFY(i->state().focused);
    QCOMPARE(i->text(QAccessible::Description),
             "Question 1 sur 10. Place le point A d'abscisse 2. " + Ligne1 +
                 " Déplace le point A avec les flèches, puis Entrée. Le point A est sur la "
                 "graduation marquée 0.");
    // The value counts graduations from the one labelled 0. The line has ten on each side of it,
    // hence the limits of -10 and 10.
    QAccessibleValueInterface* v = i->valueInterface();
    QVERIFY(v);
    QCOMPARE(v->currentValue().toDouble(), 0.0);
    QCOMPARE(v->minimumValue().toDouble(), -10.0);
    QCOMPARE(v->maximumValue().toDouble(), 10.0);

    evenements.clear();
    QTest::keyClick(plan, Qt::Key_Right);
    QCOMPARE(i->text(QAccessible::Value), QString("Le point A est sur la graduation marquée 1."));
    QCOMPARE(v->currentValue().toDouble(), 1.0);
    // The event must carry the new position itself, 1, since a reader may use that value without
    // asking the interface again.
    auto valeur = std::find_if(evenements.begin(), evenements.end(), [&](const Evenement& e) {
        return e.objet == plan && e.type == QAccessible::ValueChanged;
    });
    QVERIFY(valeur != evenements.end());
    QCOMPARE(valeur->valeur.toDouble(), 1.0);
    QVERIFY(std::any_of(evenements.begin(), evenements.end(), [&](const Evenement& e) {
        return e.objet == plan && e.type == QAccessible::DescriptionChanged;
    }));

    evenements.clear();
    // Graduations are about 20 columns apart, with 0 near column 219. Column 150 falls between -4,
    // near 139, and -3, near 159. The mouse leaves A between graduations, whereas the keys put it
    // on one.
    QTest::mouseMove(plan, QPoint(150, 20));
    QCOMPARE(i->text(QAccessible::Value),
             QString("Le point A est entre la 3e et la 4e graduation à gauche de la graduation "
                     "marquée 0."));
    QVERIFY(std::any_of(evenements.begin(), evenements.end(), [&](const Evenement& e) {
        return e.objet == plan && e.type == QAccessible::ValueChanged;
    }));
    // A key that moves nothing announces nothing.
    QTest::keyClick(plan, Qt::Key_Home);
    // The first Home took A from between two graduations to the start of the line, a real move
    // whose events are dropped here. The second one finds A already there, so no value change may
    // follow.
    evenements.clear();
    QTest::keyClick(plan, Qt::Key_Home);
    QVERIFY(std::none_of(evenements.begin(), evenements.end(), [&](const Evenement& e) {
        return e.objet == plan && e.type == QAccessible::ValueChanged;
    }));
}

// "Question n sur 10" in the bottom bar, one more at each answer, and its
// change announced.
void TestAccessibilite::progression() {
    BoxRecorder boxes;
    RandomScript tirages({10});
    TForm1 form;
    Demarrer(form, "/1");
    auto* texte = form.findChild<QLabel*>("LabelProgression");
    QVERIFY(texte);
    QCOMPARE(texte->parentWidget()->objectName(), QString("TavoPanel1"));
    QVERIFY(texte->isVisible());
    QCOMPARE(texte->text(), QString("Question 1 sur 10"));
    // Between the buttons and the pupil's name, clear of both.
    QVERIFY(texte->geometry().left() >=
            form.findChild<QWidget*>("TavoBitBtn3")->geometry().right());
    // A label narrower than its size hint would have its text cut.
    QVERIFY(texte->width() >= texte->sizeHint().width());
    // The signal is emitted directly, as if the line had been clicked, and each emission answers
    // one question. Nine answers lead from question 2 to question 10; the tenth, which would end
    // the series, is not given.
    for (int n = 2; n <= 10; ++n) {
        // Cleared at each turn so that the name change found belongs to this answer and not to an
        // earlier one.
        evenements.clear();
        emit form.TavoPlan1()->Click();
        QCOMPARE(texte->text(), QString("Question %1 sur 10").arg(n));
        QVERIFY(std::any_of(evenements.begin(), evenements.end(), [&](const Evenement& e) {
            return e.objet == texte && e.type == QAccessible::NameChanged;
        }));
    }
}

// A series answered wrong throughout, Correction on by default: while each
// box is open the line's description ends with the right answer, written
// with the system's decimal mark, and its change is announced; the sentence
// is gone, announced too, at the next question and before the summary.
void TestAccessibilite::correctionDite_data() {
    // Both answers are wrong on purpose. Read mode: draw 12 is seven graduations right of 1,75, so
    // 1,75 + 7 * 0,001 = 1,757, and 1,5 is typed. Place mode: draw 10 is five right of 1,5, so
    // 1,55, and A is sent to the start of the line.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("reponse"); // typed; in place mode A goes to the line's start
    QTest::addColumn<QString>("phrase");
    QTest::newRow("read 1,757") << "/-5" << 12 << "1,5"
                                << QString::fromUtf8("L'abscisse du point A était 1,757.");
    QTest::newRow("place 1,55") << "/4" << 10 << QString()
                                << QString::fromUtf8(
                                       "La bonne réponse était la graduation d'abscisse 1,55.");
}

void TestAccessibilite::correctionDite() {
    QFETCH(QString, argument);
    QFETCH(int, m);
    QFETCH(QString, reponse);
    QFETCH(QString, phrase);
    // Replaces the point set by init, before the form is built, so that its texts and the typed
    // "1,5" use the comma. The cleanup puts the system's mark back.
    SetDecimalSeparator(QLatin1Char(','));
    BoxRecorder boxes;
    RandomScript tirages({m});
    TForm1 form;
    Demarrer(form, argument);
    TTavoPlan* plan = form.TavoPlan1();
    QAccessibleInterface* i = Interface(&form, "TavoPlan1");
    // Tells whether the line's description was announced as changed since the last clearing, then
    // clears the list. Each call thus answers for its own stretch of time, and calling it twice in
    // a row gives false the second time.
    auto annonce = [&] {
        const bool vu = std::any_of(evenements.begin(), evenements.end(), [&](const Evenement& e) {
            return e.objet == plan && e.type == QAccessible::DescriptionChanged;
        });
        evenements.clear();
        return vu;
    };
    QStringList dites;
    QStringList explications;
    std::vector<bool> annoncees;
    // Runs while a box is open, the only moment when the correction can be read on the line. The
    // three lists grow together, so index q is the box of question q, and the last entry, index
    // 10, is the summary.
    boxes.onBox = [&](const BoxRequest&) {
        dites << i->text(QAccessible::Description);
        explications << form.ExplicationMontree;
        annoncees.push_back(annonce());
    };
    auto* edit = form.findChild<QLineEdit*>("Edit1");
    for (int q = 0; q < 10; ++q) {
        // "était" occurs in both correction phrases and in neither question's text, so it reveals
        // a correction left over from the previous question. From the second question on, its
        // removal must also have been announced since the box opened.
        QVERIFY(!i->text(QAccessible::Description).contains(QString::fromUtf8("était")));
        if (q > 0)
            QVERIFY(annonce());
        if (form.ModeLire)
            QTest::keyClicks(edit, reponse);
        else
            QTest::keyClick(plan, Qt::Key_Home);
        // Taken after the answer has been entered, because in place mode the Home key changes the
        // description. Taken earlier, it would hold the old place of A and the comparison below
        // would fail.
        const QString avant = i->text(QAccessible::Description);
        evenements.clear();
        // Return goes to the control that holds the answer: the box in read mode, the line in
        // place mode. The boxes it opens have been recorded by the time the call returns.
        QTest::keyClick(form.ModeLire ? static_cast<QWidget*>(edit) : plan, Qt::Key_Return);
        // The last one is followed by the summary.
        QCOMPARE(dites.size(), q < 9 ? q + 1 : 11);
        // The correction, then why.
        QVERIFY(!explications[q].isEmpty());
        QCOMPARE(dites[q], avant + QLatin1Char(' ') + phrase + QLatin1Char(' ') + explications[q]);
        // A reader is on the box, not on the line: the box says them too.
        QCOMPARE(boxes.Boxes()[size_t(q)].readerText, phrase + QLatin1Char(' ') + explications[q]);
        QVERIFY(annoncees[size_t(q)]);
    }
    QCOMPARE(boxes.Count(), 11);
    QVERIFY(boxes.Last().text.contains("Ton score est de 0%."));
    // The last entry was read while the summary was open: the correction must be gone by then, and
    // the check after this one wants its removal announced between the two boxes.
    QVERIFY(!dites.last().contains(QString::fromUtf8("était")));
    QVERIFY(annoncees.back());
}

// The dialogs' controls that have no text of their own, or whose caption
// stands apart from them.
void TestAccessibilite::dialoguesNommes_data() {
    // The first column is a key that the test turns into a window; a key it does not know gives
    // the options dialogue. The names are written out in full because they must match the
    // interface's text exactly.
    QTest::addColumn<QString>("dialogue");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("nom");
    QTest::newRow("code entry") << "code"
                                << "MaskCodeEleve"
                                << "Entre ton code";
    QTest::newRow("code dialog key logo") << "code"
                                          << "Image2"
                                          << "Logo RodaZuve";
    QTest::newRow("code dialog box logo") << "code"
                                          << "Image1"
                                          << "Logo RodaZuve";
    QTest::newRow("list") << "liste"
                          << "ListBoxCodes"
                          << "Clique sur ton code";
    QTest::newRow("list logo") << "liste"
                               << "Image2"
                               << "Logo RodaZuve";
    QTest::newRow("surname") << "inscription"
                             << "EditNom"
                             << "Nom";
    QTest::newRow("first name") << "inscription"
                                << "EditPrenom"
                                << "Prénom";
    QTest::newRow("class") << "inscription"
                           << "EditClasse"
                           << "Classe";
    QTest::newRow("registration logo") << "inscription"
                                       << "Image2"
                                       << "Logo RodaZuve";
    QTest::newRow("mode group") << "options"
                                << "RadioGroup1"
                                << "Mode";
    QTest::newRow("numbers group") << "options"
                                   << "RadioGroup2"
                                   << "Nombres";
    QTest::newRow("precision group") << "options"
                                     << "RadioGroup3"
                                     << "Précision";
    QTest::newRow("start value") << "options"
                                 << "Edit1"
                                 << "Valeur de départ";
    QTest::newRow("unit") << "options"
                          << "Edit2"
                          << "Unité";
    QTest::newRow("options OK") << "options"
                                << "OKBtn"
                                << "OK";
}

void TestAccessibilite::dialoguesNommes() {
    QFETCH(QString, dialogue);
    QFETCH(QString, controle);
    QFETCH(QString, nom);
    // The dialogues are built without a parent and not shown, so the names must be in place as
    // soon as the constructor has run.
    std::unique_ptr<QWidget> d;
    if (dialogue == "code")
        d = std::make_unique<scores::TCodeEleveForm>(nullptr);
    else if (dialogue == "liste")
        d = std::make_unique<scores::TListeCodesForm>(nullptr);
    else if (dialogue == "inscription")
        d = std::make_unique<scores::TInscriptionForm>(nullptr);
    else
        d = std::make_unique<TOptionDlg>();
    QAccessibleInterface* i = Interface(d.get(), controle);
    QCOMPARE(i->text(QAccessible::Name), nom);
    // Logos and groups of choices need a description besides their name. The other controls are
    // checked by name alone.
    if (controle.startsWith("Image") || controle.startsWith("RadioGroup"))
        QVERIFY(!i->text(QAccessible::Description).isEmpty());
}

// The code entry reads as the code typed, never as its "#" blanks.
void TestAccessibilite::codeLuSansLesBlancs() {
    scores::TCodeEleveForm d(nullptr);
    auto* entree = d.findChild<MaskCodeEdit*>("MaskCodeEleve");
    QVERIFY(entree);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(entree);
    QCOMPARE(int(i->role()), int(QAccessible::EditableText));
    QVERIFY(i->state().editable);
    QAccessibleTextInterface* t = i->textInterface();
    QVERIFY(t);
    // Makes sure that blanks really are on display before anything is typed. Otherwise the zero
    // count that follows would prove nothing about leaving them out.
    QVERIFY(entree->displayText().contains(MaskCodeEdit::Blank));
    QCOMPARE(t->characterCount(), 0);
    QCOMPARE(i->text(QAccessible::Value), QString());
    entree->SetText("AB1");
    QCOMPARE(i->text(QAccessible::Value), QString("AB1"));
    QCOMPARE(t->characterCount(), 3);
    // An end of -1 means up to the end of the text. In the next check the end is excluded, so 1 to
    // 2 gives the second character alone, "B".
    QCOMPARE(t->text(0, -1), QString("AB1"));
    QCOMPARE(t->text(1, 2), QString("B"));
    // The cursor must stay within the three characters a reader is told of, and not count blanks
    // shown after them.
    QVERIFY(t->cursorPosition() <= 3);
}

// A reader that starts after A has moved: while nobody listened, nothing
// was told, and what the reader asks for is where A stands then, after the
// mouse's last move or the key that followed it; from then on each move
// is told as it happens.
void TestAccessibilite::lecteurVenuApres_data() {
    QTest::addColumn<QList<int>>("colonnes");
    QTest::addColumn<int>("touche"); // after the moves; 0 for none
    QTest::addColumn<QString>("place");
    QTest::addColumn<double>("position");
    const QString entre = "Le point A est entre la 3e et la 4e graduation à gauche de la "
                          "graduation marquée 0.";
    // Column 150 lies between the 3rd and 4th graduations to the left of 0, hence the middle
    // value, -3.5.
    QTest::newRow("one move") << QList<int>{150} << 0 << entre << -3.5;
    // The moves go to both ends of the line before ending at 150. The result must equal that of
    // the single move, so nothing of the columns passed through may remain.
    QTest::newRow("the last move counts") << QList<int>{300, 10, 437, 150} << 0 << entre << -3.5;
    // From -3.5, Right goes to the next graduation, -3, and not one whole step further to -2.5.
    // The key must therefore start from the mouse's last position, even though no reader was there
    // to ask for it.
    QTest::newRow("a key after the moves")
        << QList<int>{300, 150} << int(Qt::Key_Right)
        << "Le point A est sur la 3e graduation à gauche de la graduation marquée 0." << -3.0;
    // Column 219 is where 0 stands. A has moved and come back, so its place must be worked out
    // again and not kept from the first move.
    QTest::newRow("back to the start")
        << QList<int>{150, 219} << 0 << "Le point A est sur la graduation marquée 0." << 0.0;
}

void TestAccessibilite::lecteurVenuApres() {
    QFETCH(QList<int>, colonnes);
    QFETCH(int, touche);
    QFETCH(QString, place);
    QFETCH(double, position);
    BoxRecorder boxes;
    RandomScript tirages({12});
    TForm1 form;
    Demarrer(form, "/1");
    TTavoPlan* plan = form.TavoPlan1();
    // Off the line first: the mouse may stand where an earlier test left it.
    QTest::mouseMove(&form, QPoint(2, 2));
    // Switched off once the form is running, so the moves below happen with no listener. The list
    // is then cleared of what the start and the first mouse move produced.
    Lecteur(false);
    evenements.clear();
    for (int colonne : colonnes)
        QTest::mouseMove(plan, QPoint(colonne, 20));
    if (touche)
        QTest::keyClick(plan, Qt::Key(touche));
    QVERIFY(std::none_of(evenements.begin(), evenements.end(),
                         [&](const Evenement& e) { return e.objet == plan; }));

    Lecteur(true);
    // First asked for after the reader's return, so what it says has to come from the present
    // state of the line and not from events, none of which were sent during the moves.
    QAccessibleInterface* i = Interface(&form, "TavoPlan1");
    QCOMPARE(int(i->role()), int(QAccessible::Slider));
    QCOMPARE(i->text(QAccessible::Value), place);
    QVERIFY(i->text(QAccessible::Description).startsWith("Question 1 sur 10. Place le point A"));
    QVERIFY(i->text(QAccessible::Description).endsWith(QLatin1Char(' ') + place));
    QCOMPARE(i->valueInterface()->currentValue().toDouble(), position);
    // The window's own description of the line says the same.
    QCOMPARE(plan->accessibleDescription(), i->text(QAccessible::Description));

    evenements.clear();
    // Column 259 is two graduations to the right of 219, so A is at 2, told as the first one to
    // the right of the label 1. This time the reader listens, and the value change must be sent at
    // once.
    QTest::mouseMove(plan, QPoint(259, 20));
    const QString ensuite = "Le point A est sur la 1re graduation à droite de la graduation "
                            "marquée 1.";
    QVERIFY(std::any_of(evenements.begin(), evenements.end(), [&](const Evenement& e) {
        return e.objet == plan && e.type == QAccessible::ValueChanged;
    }));
    QCOMPARE(i->text(QAccessible::Value), ensuite);
    QVERIFY(i->text(QAccessible::Description).endsWith(QLatin1Char(' ') + ensuite));
}

// Builds a full QApplication, which the widgets need. The .moc file is included after it because
// the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestAccessibilite)
#include "tst_accessibilite.moc"
