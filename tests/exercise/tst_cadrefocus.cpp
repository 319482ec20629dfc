// The frame that shows the line has the keyboard, as it is on the screen
// (the window's pixels, not a fresh painting): at the first question and at
// each one after a real box has closed, whichever box it was, in place
// mode where the line takes the keyboard at every question.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace fenetre;

class TestCadreFocus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cadreAChaqueQuestion_data();
    void cadreAChaqueQuestion();
    void cadreSuitLeFocus();
};

namespace {

// The window as the screen shows it.
QImage Ecran(QWidget& fenetre) {
    QCoreApplication::processEvents();
    return fenetre.screen()->grabWindow(fenetre.winId()).toImage();
}

// The two black rows and columns inside the line's edge, on the window's
// pixels: checked every few pixels along each side.
bool CadreMontre(QWidget& fenetre, const TTavoPlan& plan) {
    const QImage image = Ecran(fenetre);
    const double f = image.devicePixelRatio();
    const QRect ligne(plan.mapTo(&fenetre, QPoint(0, 0)), plan.size());
    auto noir = [&](int x, int y) {
        return image.pixelColor(QPointF(x * f, y * f).toPoint()) == QColor(Qt::black);
    };
    for (int i = 0; i < 2; ++i) {
        for (int x = ligne.left() + 2; x < ligne.right() - 2; x += 7)
            if (!noir(x, ligne.top() + i) || !noir(x, ligne.bottom() - i))
                return false;
        for (int y = ligne.top() + 2; y < ligne.bottom() - 2; y += 5)
            if (!noir(ligne.left() + i, y) || !noir(ligne.right() - i, y))
                return false;
    }
    return true;
}

// Answers the box that comes up, by Enter as a pupil does.
void RepondreALaBoite() {
    QTimer::singleShot(50, [] {
        QWidget* boite = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<QMessageBox*>(boite));
        QTest::keyClick(boite, Qt::Key_Return);
    });
}

} // namespace

void TestCadreFocus::init() {
    eleves::EleveConnu();
}

void TestCadreFocus::cadreAChaqueQuestion_data() {
    QTest::addColumn<QString>("reponses"); // J: right, F: wrong
    QTest::newRow("wrong answers") << "FFF";
    QTest::newRow("right answers") << "JJJ";
    QTest::newRow("both") << "JFJ";
}

void TestCadreFocus::cadreAChaqueQuestion() {
    QFETCH(QString, reponses);
    TForm1 form;
    Demarrer(form, "/1");
    TTavoPlan* plan = form.TavoPlan1();
    for (int k = 0; k < reponses.size(); ++k) {
        QTRY_VERIFY2(CadreMontre(form, *plan), qPrintable(QString("question %1").arg(k + 1)));
        QVERIFY(plan->hasFocus());
        const double abscisse = form.QuestionCourante->Abscisse;
        const int colonnes = int(std::lround(abscisse)) + 10 + (reponses.at(k) == 'J' ? 0 : 2);
        QTest::keyClick(plan, Qt::Key_Home);
        for (int n = 0; n < colonnes; ++n)
            QTest::keyClick(plan, Qt::Key_Right);
        RepondreALaBoite();
        QTest::keyClick(plan, Qt::Key_Return);
        QCOMPARE(form.IndexQuestion, k + 1);
    }
    QTRY_VERIFY2(CadreMontre(form, *plan), "after the last box");
}

// The frame goes with the keyboard and comes back with it, drawn on the
// screen each time.
void TestCadreFocus::cadreSuitLeFocus() {
    TForm1 form;
    Demarrer(form, "/1");
    TTavoPlan* plan = form.TavoPlan1();
    QTRY_VERIFY(CadreMontre(form, *plan));
    auto* quitter = form.findChild<QWidget*>(QStringLiteral("TavoBitBtn1"));
    quitter->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!CadreMontre(form, *plan));
    plan->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(CadreMontre(form, *plan));
}

QTEST_MAIN(TestCadreFocus)
#include "tst_cadrefocus.moc"
