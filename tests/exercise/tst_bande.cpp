// The number line repainted by bands: after a mouse move only the columns
// that changed are painted again, and the screen then holds, pixel for
// pixel, what a whole repaint gives, at every zoom.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/dessinquestion.h"
#include "exercise/serie.h"
#include "plane/tavoplan.h"
#include "platform/numberformat.h"
#include "platform/zoom.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QtTest>

using namespace platform;

namespace {

// The rectangles the control is asked to paint.
class Peintures : public QObject {
public:
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
};

// What the screen shows of the control: its window's pixels.
QImage Ecran(TTavoPlan& p) {
    return QGuiApplication::primaryScreen()->grabWindow(p.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

} // namespace

class TestBande : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetDecimalSeparator(QLatin1Char('.')); }
    void cleanup() { FixerZoom(1.0); }
    void commeUnRepeintEntier_data();
    void commeUnRepeintEntier();
};

void TestBande::commeUnRepeintEntier_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("correction");
    // The mouse's columns, one move each: small steps, jumps across the
    // line and over the labels, the edges, and a move to the same place.
    QTest::addColumn<QList<int>>("colonnes");
    const QList<int> moves{219, 220, 221, 230, 10, 0, 437, 436, 150, 150, 165, 300, 301, 2, 219};
    for (double f : {1.0, 1.25, 1.6, 2.0, 2.25, 3.0, 4.5}) {
        QTest::addRow("f = %g", f) << f << false << moves;
        QTest::addRow("f = %g, correction shown", f) << f << true << moves;
    }
}

void TestBande::commeUnRepeintEntier() {
    QFETCH(double, f);
    QFETCH(bool, correction);
    QFETCH(QList<int>, colonnes);
    FixerZoom(f);
    TTavoPlan p;
    fenetre::LigneDeLExercice(p);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    p.setFont(arial);
    TSerieExercice exercice;
    exercice.AppliquerGraduations(GraduationsDuCas(QChar('4')));
    exercice.ModeLire = false;
    TData question;
    question.Abscisse = 1.53;
    exercice.QuestionCourante = &question;
    int16_t souris = 100;
    p.SetOnPaint([&](TTavoPlan* t) { DessinerQuestion(*t, exercice, souris, 26, correction); });
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QApplication::processEvents();
    Peintures peintures;
    p.installEventFilter(&peintures);

    int avant = souris;
    for (int colonne : colonnes) {
        souris = int16_t(colonne);
        peintures.rects.clear();
        p.Rafraichir();
        // The line draws from the event loop, then the screen is painted.
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage parBandes = Ecran(p);
        // Never more than the columns between A's old and new places, with
        // the mark and its letter on either side; nothing when A stays.
        for (const QRect& r : peintures.rects)
            QVERIFY2(r.width() <= qAbs(colonne - avant) + 40,
                     qPrintable(QString("painted %1 columns from %2 to %3")
                                    .arg(r.width())
                                    .arg(avant)
                                    .arg(colonne)));
        if (colonne == avant)
            QVERIFY(peintures.rects.empty());
        avant = colonne;

        p.update();
        QApplication::processEvents();
        const QImage entier = Ecran(p);
        QCOMPARE(parBandes.size(), entier.size());
        if (parBandes != entier) {
            for (int y = 0; y < entier.height(); ++y)
                for (int x = 0; x < entier.width(); ++x)
                    if (parBandes.pixel(x, y) != entier.pixel(x, y))
                        QFAIL(qPrintable(QString("after the move to %1: device pixel %2,%3")
                                             .arg(colonne)
                                             .arg(x)
                                             .arg(y)));
        }
    }
}

QTEST_MAIN(TestBande)
#include "tst_bande.moc"
