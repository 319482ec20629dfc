/*
 * Opens the options dialog the way a pupil or teacher would, with clicks and keys, and compares
 * its layout, its field states, its kept choices and its result with what is expected. Each test
 * makes its own dialog on the stack and reaches the widgets through Controls, which finds them by
 * object name. Tests that need the dialog open in earnest go through RunModal: it queues the
 * actions, enters the modal loop, and hands back the result once an action has closed the dialog.
 * One test carries the choices further, into the options object and a prepared series.
 */
#include "exercise/optiondlg.h"
#include "exercise/optionsserie.h"
#include "exercise/serie.h"
#include "platform/random.h"

#include "platform/messagebox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QStyleOption>
#include <QScreen>
#include <QtTest>

using platform::mrCancel;
using platform::mrOk;

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot of the same name without that ending then runs once per row, so the two names must stay
// paired and the column names must match the QFETCH names.
class TestOptionDlg : public QObject {
    Q_OBJECT
private slots:
    void designedLayout();
    void itemsBeginWithABlank();
    void opensOnTheDefaultsAndEnterConfirms();
    void customFieldsFollowThePrecisionChoice();
    void activationSetsTheFieldsAgain();
    void keyFilter_data();
    void keyFilter();
    void pastedTextIsFiltered_data();
    void pastedTextIsFiltered();
    void centredOnTheScreen();
    void firstRowsClearTheirFrames();
    void newChoices_data();
    void newChoices();
    void closeBoxIsNotOk();
    void escapeDoesNotClose();
    void choicesStayForTheNextOpening();
    void builtOnFirstUse_data();
    void builtOnFirstUse();
};

namespace {

// A control of the form by its designed name; fails the test when missing.
template <class T> T* Control(QWidget* form, const char* name) {
    // findChild searches all levels, so a control nested in a panel, such as Panel3 inside Panel2,
    // is found from the dialog itself.
    T* control = form->findChild<T*>(QString::fromLatin1(name));
    // qFatal ends the whole test program, so the callers use the returned pointer without checking
    // it for null.
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// The dialog's controls under their designed names.
struct Controls {
    // Looks up every control at once, so a renamed or missing one stops the run here, before a
    // test acts on it. Building this object changes nothing in the dialog.
    explicit Controls(QWidget* d)
        : OKBtn(Control<QPushButton>(d, "OKBtn")), Panel1(Control<QFrame>(d, "Panel1")),
          Panel2(Control<QFrame>(d, "Panel2")), Panel3(Control<QFrame>(d, "Panel3")),
          RadioGroup1(Control<QGroupBox>(d, "RadioGroup1")),
          RadioGroup2(Control<QGroupBox>(d, "RadioGroup2")),
          RadioGroup3(Control<QGroupBox>(d, "RadioGroup3")), Label1(Control<QLabel>(d, "Label1")),
          Label2(Control<QLabel>(d, "Label2")), Edit1(Control<QLineEdit>(d, "Edit1")),
          Edit2(Control<QLineEdit>(d, "Edit2")) {}
    // Plain pointers to widgets the dialog owns: they stay good after a temporary Controls is
    // gone, but not after the dialog is.
    QPushButton* OKBtn;
    QFrame *Panel1, *Panel2, *Panel3;
    QGroupBox *RadioGroup1, *RadioGroup2, *RadioGroup3;
    QLabel *Label1, *Label2;
    QLineEdit *Edit1, *Edit2;
};

// Runs the dialog modally and acts on it once it is up; gives its result.
int RunModal(TOptionDlg& dlg, const std::function<void()>& act) {
    // Queued before ShowModal, because that call does not return until the dialog closes; the
    // timer fires once the modal loop runs. Capturing by reference holds since RunModal is still
    // waiting in that loop when the lambda runs.
    QTimer::singleShot(0, &dlg, [&] {
        // The actions need an active window: without one, QApplication::focusWidget() can be null
        // and keys would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The action must end by closing the dialog, by OK, accept, done or close, or ShowModal
        // never returns.
        act();
    });
    return dlg.ShowModal();
}

// Gives the texts in child order, which is also the order the tests use to index the items. Only
// direct children count.
QStringList Items(QWidget* group) {
    QStringList texts;
    for (auto* item : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        texts << item->text();
    return texts;
}

} // namespace

void TestOptionDlg::designedLayout() {
    TOptionDlg dlg;
    Controls ctl(&dlg);
    Controls* c = &ctl;
    QCOMPARE(dlg.objectName(), QString("OptionDlg"));
    QCOMPARE(dlg.windowTitle(), QString("Droite numérique : vos paramètres"));
    // Grown by one row of the Précision group for its two last choices;
    // what lies below moved down by as much.
    QCOMPARE(dlg.size(), QSize(492, 218));
    // The font is sized in pixels, not points, so the text keeps its size against the fixed
    // rectangles checked below whatever the screen's resolution.
    QCOMPARE(dlg.font().pixelSize(), 11);
    QVERIFY(dlg.font().bold());
    QCOMPARE(dlg.font().family(), QString("MS Sans Serif"));
    QCOMPARE(c->OKBtn->geometry(), QRect(413, 156, 58, 27));
    QCOMPARE(c->Panel1->geometry(), QRect(7, 9, 474, 119));
    QCOMPARE(c->RadioGroup1->geometry(), QRect(11, 11, 77, 79));
    QCOMPARE(c->RadioGroup2->geometry(), QRect(95, 11, 90, 79));
    QCOMPARE(c->RadioGroup3->geometry(), QRect(193, 11, 272, 98));
    QCOMPARE(c->Panel2->geometry(), QRect(7, 134, 387, 72));
    // Geometry is relative to the parent: Panel3 at (10, 14) inside Panel2 at (7, 134) stands at
    // (17, 148) on the dialog.
    QCOMPARE(c->Panel3->geometry(), QRect(10, 14, 362, 45));
    QCOMPARE(c->Panel3->parentWidget(), c->Panel2);
    QCOMPARE(c->Edit1->geometry(), QRect(118, 14, 60, 20));
    QCOMPARE(c->Edit2->geometry(), QRect(261, 14, 60, 20));
    QCOMPARE(c->Label1->text(), QString("Valeur de départ :"));
    QCOMPARE(c->Label2->text(), QString("Unité :"));
    QCOMPARE(c->OKBtn->text(), QString("OK"));
    QVERIFY(c->OKBtn->isDefault());
    // No cancel button: OK is the dialog's only button.
    QCOMPARE(dlg.findChildren<QPushButton*>().size(), 1);
    // The Précision group fills its first column before the second.
    const auto precision = c->RadioGroup3->findChildren<QRadioButton*>();
    // Item 2 ends the first column and item 3 starts the second at the top, so index 5 is second
    // column, third row: x = 139, y = 19 + 2 * 19 = 57.
    QCOMPARE(precision[2]->x(), precision[0]->x());
    QVERIFY(precision[3]->x() > precision[0]->x());
    QCOMPARE(precision[3]->y(), precision[0]->y());
    // The six first choices where they always stood, the two new ones in a
    // row of their own under them: fractions under the first column,
    // the mixed series under the second.
    const QRect places[] = {{8, 19, 131, 19},   {8, 38, 131, 19},   {8, 57, 131, 19},
                            {139, 19, 131, 19}, {139, 38, 131, 19}, {139, 57, 131, 19},
                            {8, 76, 131, 19},   {139, 76, 131, 19}};
    // A failed QCOMPARE leaves the test, so the loop runs only when there is one item per expected
    // place. The added row begins at 19 + 3 * 19 = 76 and ends at 95, within the group's height of
    // 98.
    QCOMPARE(precision.size(), qsizetype(8));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(precision[i]->geometry(), places[i]);
}

void TestOptionDlg::itemsBeginWithABlank() {
    TOptionDlg dlg;
    // The leading blank is part of each item's text, so code that compares or looks up these texts
    // must keep it.
    QCOMPARE(Items(Controls(&dlg).RadioGroup1), QStringList({" lire", " placer"}));
    QCOMPARE(Items(Controls(&dlg).RadioGroup2), QStringList({" positifs", " relatifs"}));
    QCOMPARE(Items(Controls(&dlg).RadioGroup3),
             QStringList({" départ 0, unité 1", " départ 0, unité 10", " départ 0, unité 0,5",
                          " environs de 1,5", " environs de 1,75", " personnalisé", " fractions",
                          " série mélangée"}));
    QCOMPARE(Controls(&dlg).RadioGroup3->title(), QString("Précision"));
}

void TestOptionDlg::opensOnTheDefaultsAndEnterConfirms() {
    TOptionDlg dlg;
    Controls ctl(&dlg);
    Controls* c = &ctl;
    bool greyed = false;
    QWidget* focus = nullptr;
    // The state is noted inside the action, while the dialog is open; after it closes, the focus
    // widget is no longer the dialog's. The checks wait until RunModal has returned.
    const int result = RunModal(dlg, [&] {
        greyed = !c->Label1->isEnabled() && !c->Edit1->isEnabled() && !c->Label2->isEnabled() &&
                 !c->Edit2->isEnabled() && !c->Panel3->isEnabled();
        focus = QApplication::focusWidget();
        // Return goes to whatever holds the focus, not to OK by name, so the test shows that a
        // fresh dialog can be confirmed with a single key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(result, int(mrOk));
    QVERIFY(greyed);
    QCOMPARE(focus, c->OKBtn);
    QCOMPARE(dlg.RadioGroup1ItemIndex(), 0);
    QCOMPARE(dlg.RadioGroup2ItemIndex(), 0);
    QCOMPARE(dlg.RadioGroup3ItemIndex(), 0);
    QCOMPARE(dlg.Edit1Text(), QString("0"));
    QCOMPARE(dlg.Edit2Text(), QString("1"));
}

void TestOptionDlg::customFieldsFollowThePrecisionChoice() {
    TOptionDlg dlg;
    Controls ctl(&dlg);
    Controls* c = &ctl;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const auto items = c->RadioGroup3->findChildren<QRadioButton*>();
    const QList<QWidget*> fields = {c->Label1, c->Edit1, c->Label2, c->Edit2, c->Panel3};
    // Item 5 is the custom choice and item 3 a preset one: going from one to the other shows that
    // the fields are greyed again, not just enabled once.
    QTest::mouseClick(items[5], Qt::LeftButton);
    QCOMPARE(dlg.RadioGroup3ItemIndex(), 5);
    for (QWidget* w : fields)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(items[3], Qt::LeftButton);
    QCOMPARE(dlg.RadioGroup3ItemIndex(), 3);
    for (QWidget* w : fields)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // Choosing by program raises the same handler.
    dlg.SetRadioGroup3ItemIndex(5);
    QVERIFY(c->Edit2->isEnabled());
}

void TestOptionDlg::activationSetsTheFieldsAgain() {
    TOptionDlg dlg;
    // Enables the fields while the choice is still item 0, a state the user's clicks would not
    // give. Opening must put them back in step with the choice, so they are greyed.
    dlg.ActiverPersonnalise(true);
    QVERIFY(Controls(&dlg).Edit1->isEnabled());
    bool greyedOnOpen = false;
    RunModal(dlg, [&] {
        greyedOnOpen = !Controls(&dlg).Edit1->isEnabled();
        Controls(&dlg).OKBtn->click();
    });
    QVERIFY(greyedOnOpen);
}

void TestOptionDlg::keyFilter_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");

    // Turns a text into one key click per character, so the filter judges each character by
    // itself.
    auto typed = [](const QString& text) {
        QTestEventList keys;
        keys.addKeyClicks(text);
        return keys;
    };
    for (int box : {1, 2}) {
        const QByteArray b = "Edit" + QByteArray::number(box) + ": ";
        QTest::newRow(b + "comma") << box << typed("1,5") << "1.5";
        QTest::newRow(b + "point") << box << typed("1.5") << "1.5";
        QTest::newRow(b + "minus dropped") << box << typed("-2") << "2";
        // Plus, blank and both letters are dropped and the comma becomes a point, which leaves
        // 3.2.
        QTest::newRow(b + "plus, letters, blanks dropped") << box << typed("+3 a,Z2") << "3.2";
        // The first mark becomes a point, the second is refused, and the 3 after it is still
        // taken: 1.23.
        QTest::newRow(b + "one mark only") << box << typed("1,2.3") << "1.23";
        QTestEventList backspace = typed("12");
        backspace.addKeyClick(Qt::Key_Backspace);
        QTest::newRow(b + "backspace") << box << backspace << "1";
        // From 15, Left puts the caret before the 5, the comma gives 1.5, and Delete removes the
        // 5. The filter must therefore let a number end on its mark, as it does while being typed.
        QTestEventList inTheMiddle = typed("15");
        inTheMiddle.addKeyClick(Qt::Key_Left);
        inTheMiddle.addKeyClicks(",");
        inTheMiddle.addKeyClick(Qt::Key_Delete);
        QTest::newRow(b + "edit inside the text") << box << inTheMiddle << "1.";
        // Replacing the comma by a point must leave the caret behind the mark, or 7 and 5 would
        // land in the wrong place.
        QTestEventList caret = typed("1,");
        caret.addKeyClicks("75");
        QTest::newRow(b + "typing goes on after the mark") << box << caret << "1.75";
    }
}

void TestOptionDlg::keyFilter() {
    QFETCH(int, box);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    TOptionDlg dlg;
    // The custom choice is set first because the edits are greyed under the others and a disabled
    // box takes no typing. Setting the choice, rather than enabling the boxes directly, also
    // survives the update made on activation.
    dlg.SetRadioGroup3ItemIndex(TOptionDlg::IndexPersonnalise);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QLineEdit* edit = box == 1 ? Controls(&dlg).Edit1 : Controls(&dlg).Edit2;
    edit->setFocus();
    // The boxes open holding 0 and 1, which would otherwise mix with the typed keys.
    edit->clear();
    keys.simulate(edit);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(box == 1 ? dlg.Edit1Text() : dlg.Edit2Text(), shown);
}

// Pasted text meets the same rules as typed text: digits and one decimal
// mark, a comma shown as a point. Anything else leaves the box as it was.
void TestOptionDlg::pastedTextIsFiltered_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    for (int box : {1, 2}) {
        const QByteArray b = "Edit" + QByteArray::number(box) + ": ";
        QTest::newRow(b + "comma") << box << "1,5" << "1.5";
        QTest::newRow(b + "point") << box << "0.25" << "0.25";
        QTest::newRow(b + "digits") << box << "12345" << "12345";
        // A paste is taken or refused whole. Typed, -2 leaves 2; pasted, -1 changes nothing, and
        // the 7 put there beforehand remains.
        QTest::newRow(b + "minus") << box << "-1" << "7";
        QTest::newRow(b + "exponent") << box << "1e300" << "7";
        QTest::newRow(b + "letter") << box << "12a" << "7";
        QTest::newRow(b + "two marks") << box << "1,2,5" << "7";
        QTest::newRow(b + "blank") << box << "1 5" << "7";
        QTest::newRow(b + "plus") << box << "+3" << "7";
    }
}

void TestOptionDlg::pastedTextIsFiltered() {
    QFETCH(int, box);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    TOptionDlg dlg;
    dlg.SetRadioGroup3ItemIndex(TOptionDlg::IndexPersonnalise);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QLineEdit* edit = box == 1 ? Controls(&dlg).Edit1 : Controls(&dlg).Edit2;
    // With the 7 selected, an accepted paste replaces it entirely, while a refused one must bring
    // back the 7 and not leave an empty box.
    edit->setText("7");
    edit->selectAll();
    // What a paste does: the clipboard's text in place of the selection.
    edit->insert(pasted);
    QCOMPARE(edit->text(), shown);
    // Text set by the program is not refused, and its commas become points.
    edit->setText("3,5");
    QCOMPARE(edit->text(), QString("3.5"));
}

// Centred with its frame from the first show, and again at a later one.
void TestOptionDlg::centredOnTheScreen() {
    TOptionDlg dlg;
    QPoint centre, centreLater;
    QRect area;
    // The positions are read while the window is up, since the frame's size is known only once the
    // window system has drawn it. The available area leaves out task bars and the like.
    const int result = RunModal(dlg, [&] {
        area = dlg.screen()->availableGeometry();
        centre = dlg.frameGeometry().center();
        dlg.accept();
    });
    QCOMPARE(result, int(mrOk));
    RunModal(dlg, [&] {
        centreLater = dlg.frameGeometry().center();
        dlg.accept();
    });
    // A centre is a whole pixel, so halving an even or odd width can shift it by one; hence the
    // tolerance of one pixel each way.
    for (const QPoint& c : {centre, centreLater}) {
        QVERIFY2(std::abs(c.x() - area.center().x()) <= 1 &&
                     std::abs(c.y() - area.center().y()) <= 1,
                 qPrintable(QString("centre %1,%2 for %3,%4")
                                .arg(c.x())
                                .arg(c.y())
                                .arg(area.center().x())
                                .arg(area.center().y())));
    }
}

// Each group's items stand inside its frame, under its caption.
void TestOptionDlg::firstRowsClearTheirFrames() {
    TOptionDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (QGroupBox* group : {Controls(&dlg).RadioGroup1, Controls(&dlg).RadioGroup2,
                             Controls(&dlg).RadioGroup3}) {
        // The style option is filled by hand because QGroupBox keeps its own initStyleOption
        // protected. Title, line width and sub-controls must match the real group, or the style
        // would compute another contents rectangle.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect inside =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                           QStyle::SC_GroupBoxContents, group);
        for (QRadioButton* item : group->findChildren<QRadioButton*>()) {
            QStyleOptionButton button;
            button.initFrom(item);
            // The style gives the indicator in the button's own coordinates; adding the button's
            // position brings it into the group's, where the contents rectangle is expressed.
            const QRect mark = item->style()
                                   ->subElementRect(QStyle::SE_RadioButtonIndicator, &button, item)
                                   .translated(item->pos());
            QVERIFY2(inside.contains(mark), qPrintable(item->objectName()));
        }
    }
}

void TestOptionDlg::newChoices_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("theme");
    // The digit is the item's index plus one: item 6 gives 7 and item 7 gives 8. The word is Lire
    // because the first group stays on its first item.
    QTest::newRow("fractions") << 6 << "Lire7";
    QTest::newRow("mixed series") << 7 << "Lire8";
}

// The two last choices: clicked, they leave the custom fields greyed, OK
// takes them without asking for a start value, and the series the program
// draws from them is that of their digit.
void TestOptionDlg::newChoices() {
    QFETCH(int, item);
    QFETCH(QString, theme);
    TOptionDlg dlg;
    Controls ctl(&dlg);
    bool greyed = false;
    // Stands ready before the dialog opens, so that a message box raised on OK would be counted.
    platform::BoxRecorder boxes;
    const int result = RunModal(dlg, [&] {
        QTest::mouseClick(ctl.RadioGroup3->findChildren<QRadioButton*>()[item], Qt::LeftButton);
        greyed = !ctl.Edit1->isEnabled() && !ctl.Edit2->isEnabled() && !ctl.Panel3->isEnabled();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(result, int(mrOk));
    QVERIFY(greyed);
    QCOMPARE(boxes.Count(), 0);
    QCOMPARE(dlg.RadioGroup3ItemIndex(), item);
    // Reads the same dialog, so the choice made in the first opening is the one the series gets.
    OptionsDuDialogue options(&dlg);
    QCOMPARE(options.ChoixPrecision(), item);
    TSerieExercice exercice;
    // A fixed seed makes the draws the same on each run.
    platform::SetRandSeed(1);
    // The click on OK is queued first, so that it can answer the dialog while PreparerSerie is
    // still running. It changes no choice.
    QTimer::singleShot(0, &dlg, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        ctl.OKBtn->click();
    });
    exercice.PreparerSerie(options);
    QCOMPARE(exercice.Theme, theme);
}

void TestOptionDlg::closeBoxIsNotOk() {
    TOptionDlg dlg;
    // Closing the window, as its title bar does, must give a result distinct from OK, although the
    // dialog has no cancel button.
    const int result = RunModal(dlg, [&] { dlg.close(); });
    QVERIFY(result != int(mrOk));
    QCOMPARE(result, int(mrCancel));
}

void TestOptionDlg::escapeDoesNotClose() {
    TOptionDlg dlg;
    bool stillOpen = false;
    const int result = RunModal(dlg, [&] {
        // A plain QDialog rejects on Escape. Visibility is read straight after the key, and OK is
        // then clicked, because a dialog that rightly stays open would keep RunModal waiting.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        stillOpen = dlg.isVisible();
        Controls(&dlg).OKBtn->click();
    });
    QVERIFY(stillOpen);
    QCOMPARE(result, int(mrOk));
}

void TestOptionDlg::choicesStayForTheNextOpening() {
    TOptionDlg dlg;
    Controls ctl(&dlg);
    Controls* c = &ctl;
    RunModal(dlg, [&] {
        QTest::mouseClick(c->RadioGroup1->findChildren<QRadioButton*>()[1], Qt::LeftButton);
        QTest::mouseClick(c->RadioGroup2->findChildren<QRadioButton*>()[1], Qt::LeftButton);
        QTest::mouseClick(c->RadioGroup3->findChildren<QRadioButton*>()[5], Qt::LeftButton);
        // The box already holds 1 and the keys go in after it, so the comma and the 5 make 1.5.
        QTest::keyClicks(c->Edit2, ",5");
        QTest::keyClick(c->Edit2, Qt::Key_Return);
    });
    QCOMPARE(dlg.RadioGroup1ItemIndex(), 1);
    QCOMPARE(dlg.RadioGroup2ItemIndex(), 1);
    QCOMPARE(dlg.RadioGroup3ItemIndex(), 5);
    QCOMPARE(dlg.Edit2Text(), QString("1.5"));
    bool enabledOnReopen = false;
    QCOMPARE(RunModal(dlg,
                      [&] {
                          // Activation works out the fields' state from the kept choice: custom is
                          // still chosen, so this time they open enabled.
                          enabledOnReopen = c->Edit1->isEnabled();
                          // Key_Enter is the keypad's key, distinct from Key_Return, and must
                          // confirm as well.
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
                      }),
             int(mrOk));
    QVERIFY(enabledOnReopen);
    QCOMPARE(dlg.RadioGroup3ItemIndex(), 5);
}

// The program's dialog makes its controls on first use: whatever comes
// first, it must be the designed dialog with the designed choices.
void TestOptionDlg::builtOnFirstUse_data() {
    QTest::addColumn<QString>("first");
    QTest::newRow("reading a choice") << "read";
    QTest::newRow("setting a choice") << "set";
    QTest::newRow("asking for the controls") << "controls";
    QTest::newRow("showing it") << "show";
}

void TestOptionDlg::builtOnFirstUse() {
    QFETCH(QString, first);
    // The reference builds its controls at once; the other waits until they are needed. From here
    // on, each value of the late one is compared with the reference.
    TOptionDlg designed;
    TOptionDlg later(nullptr, TOptionDlg::Widgets::OnFirstUse);
    if (first == "read") {
        QCOMPARE(later.RadioGroup3ItemIndex(), 0);
        QCOMPARE(later.Edit1Text(), QString("0"));
    } else if (first == "set") {
        // Both dialogs get the same choice, so that the comparisons and the pictures below still
        // describe equal states.
        later.SetRadioGroup3ItemIndex(TOptionDlg::IndexPersonnalise);
        designed.SetRadioGroup3ItemIndex(TOptionDlg::IndexPersonnalise);
    } else if (first == "controls") {
        QVERIFY(later.Controls() != nullptr);
    }
    QCOMPARE(later.objectName(), designed.objectName());
    QCOMPARE(later.RadioGroup1ItemIndex(), designed.RadioGroup1ItemIndex());
    QCOMPARE(later.RadioGroup2ItemIndex(), designed.RadioGroup2ItemIndex());
    QCOMPARE(later.RadioGroup3ItemIndex(), designed.RadioGroup3ItemIndex());
    QCOMPARE(later.Edit2Text(), designed.Edit2Text());
    QImage shown[2];
    TOptionDlg* both[2] = {&designed, &later};
    // The late dialog is shown first, before the reference has ever been on screen. Index 0 is the
    // reference and index 1 the late one, in both arrays.
    for (int i : {1, 0}) {
        RunModal(*both[i], [&] {
            // The picture is taken while the dialog is open and active, so it includes the focus
            // and the greyed fields; the final comparison is pixel by pixel.
            shown[i] = both[i]->grab().toImage();
            both[i]->done(QDialog::Accepted);
        });
    }
    QCOMPARE(later.size(), designed.size());
    QCOMPARE(later.windowFlags(), designed.windowFlags());
    QVERIFY(shown[1] == shown[0]);
}

// Makes the QApplication that widgets need before any test runs. The moc output is included after
// it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestOptionDlg)
#include "tst_optiondlg.moc"
