// The exercise's number line on a scaled screen: its painting enlarged in
// exact blocks with the labels written at the device's resolution, and the
// mouse judged on the design pixel that the pupil sees under it.

#include "common/eleves.h"
#include "common/fenetre.h"
#include "exercise/dessinquestion.h"
#include "exercise/serie.h"
#include "exercise/unit1.h"
#include "plane/tavoplan.h"
#include "platform/application.h"
#include "platform/color.h"
#include "platform/messagebox.h"
#include "platform/numberformat.h"
#include "platform/random.h"
#include "platform/zoom.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include <cmath>

using namespace platform;

namespace {

// The exercise's line, in the font its labels are written in.
void LigneDeLExercice(TTavoPlan& p) {
    fenetre::LigneDeLExercice(p);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    p.setFont(arial);
}

// One painting of the line at a scale, as Paint does it: the back buffer,
// the exercise's marks over it, and what the screen gets.
void Peindre(TTavoPlan& p, const TSerieExercice& exercice, double f) {
    p.BitmapFond().SetTextScale(f);
    p.PeindreFond();
    DessinerQuestion(p, exercice, 100, 40);
}

void Envoyer(QWidget* cible, QEvent::Type type, const QPointF& position, Qt::MouseButton bouton,
             Qt::MouseButtons boutons) {
    QMouseEvent e(type, position, cible->mapTo(cible->window(), position),
                  cible->mapToGlobal(position), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(cible, &e);
}

} // namespace

class TestDroiteZoomee : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void peintureEnBlocs_data();
    void peintureEnBlocs();
    void clicAuPixelEcran_data();
    void clicAuPixelEcran();
};

void TestDroiteZoomee::initTestCase() {
    SetDecimalSeparator(QLatin1Char('.'));
}

void TestDroiteZoomee::init() {
    eleves::EleveConnu();
}

void TestDroiteZoomee::cleanup() {
    FixerZoom(1.0);
    ResetParams();
}

void TestDroiteZoomee::peintureEnBlocs_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("modeLire");
    QTest::newRow("f = 2, read mode") << 2.0 << true;
    QTest::newRow("f = 2, place mode") << 2.0 << false;
    QTest::newRow("f = 1.5") << 1.5 << true;
    QTest::newRow("f = 2.25") << 2.25 << true;
    QTest::newRow("f = 3") << 3.0 << false;
    QTest::newRow("f = 4.5") << 4.5 << true;
}

// Outside the label cells the scaled painting is the design painting with
// each pixel enlarged (doubled at 2); the labels are written inside their
// scaled cells, larger than at the design size.
void TestDroiteZoomee::peintureEnBlocs() {
    QFETCH(double, f);
    QFETCH(bool, modeLire);
    TTavoPlan p;
    LigneDeLExercice(p);
    // Shown, so that the back buffer takes the control's size.
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    TSerieExercice exercice;
    exercice.AppliquerGraduations(GraduationsDuCas(QChar('4')));
    exercice.ModeLire = modeLire;
    TData question;
    question.Abscisse = 1.53;
    exercice.QuestionCourante = &question;

    Peindre(p, exercice, 1.0);
    const QImage dessin = p.BitmapFond().Image().copy();
    QVERIFY(p.BitmapFond().DeferredTexts().empty());

    Peindre(p, exercice, f);
    // Two values and "A", each with its cell where the design puts it.
    const std::vector<DeferredText> textes = p.BitmapFond().DeferredTexts();
    QCOMPARE(int(textes.size()), 3);
    QCOMPARE(textes[0].text, QStringLiteral("1.5"));
    QCOMPARE(textes[1].text, QStringLiteral("1.6"));
    QCOMPARE(textes[2].text, QStringLiteral("A"));
    QCOMPARE(textes[0].color, clWhite);
    QCOMPARE(textes[2].color, clBlue);
    QImage ecran;
    RenderScaled(p.BitmapFond(), f, ecran);
    QCOMPARE(ecran.size(), QSize(TailleEcran(438, f), TailleEcran(53, f)));

    // The scaled cells of the labels, in device pixels.
    const auto cellule = [f](const DeferredText& t) {
        return QRect(QPoint(PremierPixelEcran(t.x, f), PremierPixelEcran(t.y, f)),
                     QPoint(PremierPixelEcran(t.x + t.width, f) - 1,
                            PremierPixelEcran(t.y + t.height, f) - 1));
    };
    for (int y = 0; y < ecran.height(); ++y)
        for (int x = 0; x < ecran.width(); ++x) {
            bool dansUneCellule = false;
            for (const DeferredText& t : textes)
                dansUneCellule |= cellule(t).contains(x, y);
            if (dansUneCellule)
                continue;
            const QRgb attendu = f == 2.0 ? dessin.pixel(x / 2, y / 2)
                                          : dessin.pixel(int((x + 0.5) / f), int((y + 0.5) / f));
            if (ecran.pixel(x, y) != attendu)
                QFAIL(qPrintable(QString("device pixel %1,%2").arg(x).arg(y)));
        }

    // Each label's ink, without the others: what the labels add to the
    // picture lies in its cell and is taller than the design's glyphs.
    QImage sansTextes;
    p.BitmapFond().ClearDeferredTexts();
    RenderScaled(p.BitmapFond(), f, sansTextes);
    QRect encre;
    for (int y = 0; y < ecran.height(); ++y)
        for (int x = 0; x < ecran.width(); ++x)
            if (ecran.pixel(x, y) != sansTextes.pixel(x, y)) {
                bool dedans = false;
                for (const DeferredText& t : textes)
                    dedans |= cellule(t).adjusted(-1, -1, 1, 1).contains(x, y);
                QVERIFY2(dedans, qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
                if (cellule(textes[2]).contains(x, y))
                    encre |= QRect(x, y, 1, 1);
            }
    // "A" at the design size is about 9 rows of ink in a 15-row cell.
    QVERIFY2(encre.height() > 7 * f, qPrintable(QString::number(encre.height())));
}

// At each scale, every device pixel of a design column's block, pointed at
// with the mouse, is judged as that column: a third of a step around the
// point at column 219 is right (213 to 225), beyond it wrong.
void TestDroiteZoomee::clicAuPixelEcran_data() {
    QTest::addColumn<double>("f");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<bool>("juste");
    for (double f : {1.0, 1.5, 2.0, 3.0})
        for (int c : {0, 212, 213, 219, 225, 226, 437})
            QTest::addRow("f = %g, column %d", f, c) << f << c << (c >= 213 && c <= 225);
}

void TestDroiteZoomee::clicAuPixelEcran() {
    QFETCH(double, f);
    QFETCH(int, colonne);
    QFETCH(bool, juste);
    FixerZoom(f);
    BoxRecorder boxes;
    RandomScript tirages({10}); // the middle draw: plane abscissa 0
    TForm1 form;
    SetParams({"/1"});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TTavoPlan* plan = form.TavoPlan1();
    QCOMPARE(plan->EchelleEcran(), f);
    QCOMPARE(plan->Width(), int16_t(438));

    // The plane's picture starts at the device pixel nearest its corner; a
    // mouse on device pixel j of it stands at (j + that pixel - corner) / f
    // in the plane's own coordinates.
    const double coinX = plan->mapTo(&form, QPointF(0, 0)).x() * f;
    const double coinY = plan->mapTo(&form, QPointF(0, 0)).y() * f;
    const int ligneEcran = int(40 * f);
    const double y = (ligneEcran + std::round(coinY) - coinY) / f;
    const int premier = PremierPixelEcran(colonne, f);
    const int apres = PremierPixelEcran(colonne + 1, f);
    QVERIFY(apres > premier);
    for (int j = premier; j < apres; ++j) {
        const double x = (j + std::round(coinX) - coinX) / f;
        Envoyer(plan, QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::NoButton);
        QCOMPARE(form.SourisX, int16_t(colonne));
        QCOMPARE(form.SourisY, int16_t(40));
        QCOMPARE(plan->PixelDeSouris(QPointF(x, y)), QPoint(colonne, 40));
    }
    // The position the driver of the whole program clicks.
    QCOMPARE(plan->PixelDeSouris(plan->PositionDePixel(QPoint(colonne, 40))), QPoint(colonne, 40));

    const double x = (premier + std::round(coinX) - coinX) / f;
    Envoyer(plan, QEvent::MouseButtonPress, QPointF(x, y), Qt::LeftButton, Qt::LeftButton);
    Envoyer(plan, QEvent::MouseButtonRelease, QPointF(x, y), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text,
             juste ? QString("Trés bien") : QString("Erreur, passons à la suite ..."));
    QCOMPARE(form.IndexQuestion, int16_t(1));
}

QTEST_MAIN(TestDroiteZoomee)
#include "tst_droitezoomee.moc"
