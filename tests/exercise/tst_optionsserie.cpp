/*
 * Drives the options dialog from inside its own modal loop: each test queues a callback with a
 * zero timer, then makes the call that blocks until the dialog closes. The OK tests go through
 * RunModal and check the modal result and the recorded boxes. The tests that close without OK let
 * PreparerSerie open the dialog through OptionsDuDialogue, then check the theme, the graduation
 * value and the first question drawn from a scripted number.
 */
#include "exercise/optiondlg.h"
#include "exercise/optionsserie.h"
#include "exercise/serie.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace platform;

// The options dialog where it meets the series: the refusal of a custom start
// value or unit that cannot draw, and the choices taken however it closes.
class TestOptionsSerie : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void okRefuseUnPersonnaliseImpossible_data();
    void okRefuseUnPersonnaliseImpossible();
    void okAccepteLesAutresCas();
    void fermeSansOkDonneSesChoix();
    void fermeSansOkSurUnPersonnaliseImpossible();
};

namespace {

// Gives null when no child has that name, and the callers dereference the result at once, so the
// object names in the dialog must stay as they are here.
QLineEdit* Box(TOptionDlg& dlg, const char* name) {
    return dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* Ok(TOptionDlg& dlg) {
    return dlg.findChild<QPushButton*>(QStringLiteral("OKBtn"));
}

// Runs the dialog modally, acting on it once it is up; gives its result.
int RunModal(TOptionDlg& dlg, const std::function<void()>& act) {
    // Queued before ShowModal blocks, so it runs in the modal loop; capturing by reference works
    // because this frame lives until the dialog ends.
    QTimer::singleShot(0, &dlg, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        act();
        // Whatever the test did, the dialog ends here.
        if (dlg.isVisible())
            dlg.done(QDialog::Rejected);
    });
    return dlg.ShowModal();
}

} // namespace

void TestOptionsSerie::initTestCase() {
    // The tests type and expect numbers with a point, so the machine's locale must not choose the
    // separator.
    SetDecimalSeparator(QLatin1Char('.'));
}

void TestOptionsSerie::okRefuseUnPersonnaliseImpossible_data() {
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QString>("message");
    // In each row just one box is wrong, so the message must name that box: here the unit 1 is
    // valid.
    QTest::newRow("empty start") << ""
                                 << "1"
                                 << "Valeur de départ : '' n'est pas un nombre.";
    QTest::newRow("lone point unit") << "2"
                                     << "."
                                     << "Unité : '.' n'est pas un nombre.";
    QTest::newRow("unit 0") << "2"
                            << "0"
                            << "Unité : l'unité ne peut pas être 0.";
    // Start 0 is accepted while unit 0.0 is refused: zero is forbidden for the unit alone, and by
    // value, not by its spelling.
    QTest::newRow("unit 0.0") << "0"
                              << "0.0"
                              << "Unité : l'unité ne peut pas être 0.";
}

void TestOptionsSerie::okRefuseUnPersonnaliseImpossible() {
    QFETCH(QString, depart);
    QFETCH(QString, unite);
    QFETCH(QString, message);
    TOptionDlg dlg;
    BoxRecorder boxes;
    bool ouvertApresRefus = false;
    const int resultat = RunModal(dlg, [&] {
        dlg.SetRadioGroup3ItemIndex(TOptionDlg::IndexPersonnalise);
        Box(dlg, "Edit1")->setText(depart);
        Box(dlg, "Edit2")->setText(unite);
        QTest::keyClick(Ok(dlg), Qt::Key_Return);
        // Noted here and checked after the dialog ends, since a failing QVERIFY would leave only
        // this lambda.
        ouvertApresRefus = dlg.isVisible();
        // Mended, the same OK closes the dialog.
        Box(dlg, "Edit1")->setText("2");
        Box(dlg, "Edit2")->setText("0.5");
        Ok(dlg)->click();
    });
    QVERIFY(ouvertApresRefus);
    QCOMPARE(resultat, int(mrOk));
    // One box for two presses of OK: the refusal warns once and the mended values add nothing.
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().kind, BoxKind::MessageDialog);
    QCOMPARE(boxes.Last().caption, QString("Avertissement"));
    QCOMPARE(boxes.Last().icon, BoxIcon::Warning);
    QCOMPARE(boxes.Last().text, message);
}

// The boxes are only read for " personnalisé": whatever they hold, the other
// cases close on OK.
void TestOptionsSerie::okAccepteLesAutresCas() {
    TOptionDlg dlg;
    BoxRecorder boxes;
    const int resultat = RunModal(dlg, [&] {
        dlg.SetRadioGroup3ItemIndex(4);
        // A unit of 0 would be refused under the custom choice; under index 4 it must raise no
        // box.
        Box(dlg, "Edit2")->setText("0");
        Ok(dlg)->click();
    });
    QCOMPARE(resultat, int(mrOk));
    QCOMPARE(boxes.Count(), 0);
}

void TestOptionsSerie::fermeSansOkDonneSesChoix() {
    TOptionDlg dlg;
    OptionsDuDialogue options(&dlg);
    RandomScript tirages({0});
    TSerieExercice exercice;
    int ouvertures = 0;
    QTimer::singleShot(0, &dlg, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        ++ouvertures;
        dlg.SetRadioGroup1ItemIndex(1);
        dlg.SetRadioGroup3ItemIndex(2);
        dlg.close();
    });
    exercice.PreparerSerie(options);
    // Valid choices are taken at the first closing, with no second showing.
    QCOMPARE(ouvertures, 1);
    QCOMPARE(exercice.Theme, QString("Placer3"));
    QVERIFY(!exercice.ModeLire);
    QCOMPARE(exercice.ValeurGradu2, 0.5);
    // The draw 0 gives the lowest point, ten units of 0.5 below 0: -5.
    QCOMPARE(exercice.Serie->Items(0)->Abscisse, -5.0);
}

// Closed without OK on a unit of 0: the warning, and the dialog once more.
void TestOptionsSerie::fermeSansOkSurUnPersonnaliseImpossible() {
    TOptionDlg dlg;
    OptionsDuDialogue options(&dlg);
    RandomScript tirages({15});
    BoxRecorder boxes;
    TSerieExercice exercice;
    int ouvertures = 0;
    // A named std::function, because the callback has to queue itself again; each timer's copy
    // still refers to the same counter and dialog.
    std::function<void()> agir = [&] {
        // Between the two showings the dialog is hidden: wait for the next.
        if (!dlg.isVisible()) {
            QTimer::singleShot(10, &dlg, agir);
            return;
        }
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        ++ouvertures;
        if (ouvertures == 1) {
            dlg.SetRadioGroup3ItemIndex(TOptionDlg::IndexPersonnalise);
            Box(dlg, "Edit2")->setText("0");
            // Queued before closing, so that the callback is already waiting when PreparerSerie
            // shows the dialog again.
            QTimer::singleShot(0, &dlg, agir);
            dlg.close();
        } else {
            // Only the unit is mended: the custom choice made in the first showing is expected to
            // hold, as Lire6 confirms below.
            Box(dlg, "Edit2")->setText("0.25");
            Ok(dlg)->click();
        }
    };
    QTimer::singleShot(0, &dlg, agir);
    exercice.PreparerSerie(options);
    QCOMPARE(ouvertures, 2);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QString("Unité : l'unité ne peut pas être 0."));
    QCOMPARE(exercice.Theme, QString("Lire6"));
    QCOMPARE(exercice.ValeurGradu2, 2.5);
    // The draw 15 with the mended unit: 15 × 0.25 = 3.75, counted from 0.
    QCOMPARE(exercice.Serie->Items(0)->Abscisse, 3.75);
}

QTEST_MAIN(TestOptionsSerie)
#include "tst_optionsserie.moc"
