// A canvas's traced drawing replayed within a band of columns, or of columns
// and rows: the band's pixels are those the drawing itself gave, every other
// pixel is left as it was, whatever the pen, the mode, the text or where the
// band cuts them; a
// trace that draws nothing leaves the picture alone; and a drawing that
// reaches the picture itself is told to be no whole trace.

#include "platform/canvas.h"

#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

using namespace platform;

namespace {

using Dessin = std::function<void(Canvas&)>;

constexpr int16_t kLargeur = 60;
constexpr int16_t kHauteur = 24;

// What each drawing is made over: a few coloured columns, so that modes
// which read the picture (xor, not) have something to read.
void Fond(Canvas& c) {
    c.Brush().SetColor(clSilver);
    c.Brush().SetStyle(BrushStyle::Solid);
    c.FillRect(0, 0, kLargeur, kHauteur);
    for (int x = 0; x < kLargeur; x += 7)
        for (int y = 0; y < kHauteur; ++y)
            c.SetPixel(x, y, clNavy);
}

QFont Police() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    return f;
}

Dessin Ligne(int x0, int y0, int x1, int y1, int largeur, PenStyle style, PenMode mode) {
    return [=](Canvas& c) {
        c.Pen().SetColor(clRed);
        c.Pen().SetWidth(largeur);
        c.Pen().SetStyle(style);
        c.Pen().SetMode(mode);
        c.MoveTo(x0, y0);
        c.LineTo(x1, y1);
    };
}

Dessin Texte(int x, int y, const QString& texte, BackgroundMode fond) {
    return [=](Canvas& c) {
        c.Font().SetFace(Police());
        c.Font().SetColor(clBlue);
        c.Brush().SetColor(clYellow);
        c.Brush().SetStyle(BrushStyle::Solid);
        c.SetBackgroundMode(fond);
        c.TextOut(x, y, texte);
    };
}

} // namespace

class TestCanvasTrace : public QObject {
    Q_OBJECT
private slots:
    void rejoueDansLaBande_data();
    void rejoueDansLaBande();
    void traceSansDessiner();
    void traceIncomplete_data();
    void traceIncomplete();
};

void TestCanvasTrace::rejoueDansLaBande_data() {
    QTest::addColumn<Dessin>("dessin");
    const Dessin croix = [](Canvas& c) {
        // A's mark: two plain lines, then a wide dashed one over them.
        Ligne(20, 12, 30, 12, 1, PenStyle::Solid, PenMode::Copy)(c);
        Ligne(25, 4, 25, 20, 1, PenStyle::Solid, PenMode::Copy)(c);
        Ligne(14, 2, 40, 22, 3, PenStyle::Solid, PenMode::Xor)(c);
    };
    QTest::newRow("plain horizontal") << Ligne(-5, 10, 70, 10, 1, PenStyle::Solid, PenMode::Copy);
    QTest::newRow("plain vertical") << Ligne(33, -3, 33, 30, 1, PenStyle::Solid, PenMode::Copy);
    QTest::newRow("slanted, x major") << Ligne(58, 1, 3, 20, 1, PenStyle::Solid, PenMode::Copy);
    QTest::newRow("slanted, y major") << Ligne(10, 23, 25, 0, 1, PenStyle::Solid, PenMode::Copy);
    QTest::newRow("dashed") << Ligne(0, 5, 59, 18, 1, PenStyle::DashDot, PenMode::Copy);
    QTest::newRow("xor") << Ligne(2, 2, 57, 21, 1, PenStyle::Solid, PenMode::Xor);
    QTest::newRow("wide") << Ligne(5, 20, 55, 3, 5, PenStyle::Solid, PenMode::Copy);
    QTest::newRow("wide, not") << Ligne(5, 3, 55, 20, 4, PenStyle::Solid, PenMode::Not);
    QTest::newRow("text") << Texte(8, 3, QStringLiteral("2,75 Aj"), BackgroundMode::Transparent);
    QTest::newRow("opaque text") << Texte(-4, 5, QStringLiteral("WAy"), BackgroundMode::Opaque);
    QTest::newRow("pixels") << Dessin([](Canvas& c) {
        c.SetPixel(30, 3, clGreen);
        c.SetPixelsInRow(9, {1, 12, 29, 30, 31, 59, 70}, clMaroon);
    });
    QTest::newRow("fill") << Dessin([](Canvas& c) {
        c.Brush().SetColor(clLime);
        c.Brush().SetStyle(BrushStyle::Solid);
        c.FillRect(17, 6, 44, 15);
    });
    QTest::newRow("mark over text") << Dessin([croix](Canvas& c) {
        Texte(12, 4, QStringLiteral("1,5"), BackgroundMode::Transparent)(c);
        croix(c);
    });
}

void TestCanvasTrace::rejoueDansLaBande() {
    QFETCH(Dessin, dessin);
    // The drawing as it is, traced while drawn.
    Canvas entier(kLargeur, kHauteur);
    Fond(entier);
    entier.BeginTrace(true);
    dessin(entier);
    std::vector<TracedCall> trace;
    QVERIFY(entier.EndTrace(trace));

    // Every band, from one column to all, edges at every place; whole
    // columns (rows -1), and rows cut from them.
    const std::vector<std::pair<int, int>> lignes{{-1, -1}, {0, 1},   {0, 12},  {3, 4},   {4, 11},
                                                  {7, 20},  {11, 13}, {12, 24}, {19, 23}, {23, 24}};
    for (int first = 0; first < kLargeur; first += 3) {
        for (int end = first + 1; end <= kLargeur; end += 4) {
            for (const auto& [top, bottom] : lignes) {
                const auto dedans = [&](int x, int y) {
                    return x >= first && x < end && (top < 0 || (y >= top && y < bottom));
                };
                Canvas bande(kLargeur, kHauteur);
                Fond(bande);
                // Outside the band a picture that is not the drawing's.
                for (int y = 0; y < kHauteur; ++y)
                    for (int x = 0; x < kLargeur; ++x)
                        if (!dedans(x, y))
                            bande.SetPixel(x, y, clFuchsia);
                if (top < 0)
                    bande.Replay(trace, first, end);
                else
                    bande.Replay(trace, first, end, top, bottom);
                for (int y = 0; y < kHauteur; ++y)
                    for (int x = 0; x < kLargeur; ++x) {
                        const TColor voulu = dedans(x, y) ? entier.Pixel(x, y) : clFuchsia;
                        if (bande.Pixel(x, y) != voulu)
                            QFAIL(qPrintable(QString("band %1..%2, rows %3..%4: pixel %5,%6")
                                                 .arg(first)
                                                 .arg(end)
                                                 .arg(top)
                                                 .arg(bottom)
                                                 .arg(x)
                                                 .arg(y)));
                    }
            }
        }
    }
    // Each call's columns and rows hold every pixel it draws: drawn alone
    // over the background, it changes nothing outside them.
    for (const TracedCall& t : trace) {
        Canvas seul(kLargeur, kHauteur);
        Fond(seul);
        const QImage avant = seul.Image().copy();
        seul.Replay({t}, 0, kLargeur);
        for (int y = 0; y < kHauteur; ++y)
            for (int x = 0; x < kLargeur; ++x)
                if (x < t.first || x >= t.end || y < t.top || y >= t.bottom)
                    QVERIFY2(seul.Image().pixel(x, y) == avant.pixel(x, y),
                             qPrintable(QString("pixel %1,%2 outside %3..%4, rows %5..%6")
                                            .arg(x)
                                            .arg(y)
                                            .arg(t.first)
                                            .arg(t.end)
                                            .arg(t.top)
                                            .arg(t.bottom)));
    }
}

void TestCanvasTrace::traceSansDessiner() {
    Canvas c(kLargeur, kHauteur);
    Fond(c);
    c.SetTextScale(2.25);
    const QImage avant = c.Image().copy();
    c.BeginTrace(false);
    Ligne(3, 3, 40, 20, 2, PenStyle::Solid, PenMode::Copy)(c);
    Texte(10, 2, QStringLiteral("A"), BackgroundMode::Opaque)(c);
    std::vector<TracedCall> trace;
    QVERIFY(c.EndTrace(trace));
    QCOMPARE(trace.size(), size_t(2));
    QCOMPARE(c.Image(), avant);
    // The pen stands where the line ended, and the text waits to be
    // written at the device's resolution, as if they had been drawn.
    QCOMPARE(c.PenPos(), QPoint(40, 20));
    QCOMPARE(c.DeferredTexts().size(), size_t(1));
    QCOMPARE(c.DeferredTexts().front().text, QStringLiteral("A"));
    // Replayed, the texts are not kept twice; the state stays.
    c.Replay(trace, 0, kLargeur);
    QCOMPARE(c.DeferredTexts().size(), size_t(1));
    QCOMPARE(c.PenPos(), QPoint(40, 20));
    QCOMPARE(c.Pen().Width(), 2);
}

void TestCanvasTrace::traceIncomplete_data() {
    QTest::addColumn<Dessin>("dessin");
    QTest::newRow("a pixel read") << Dessin([](Canvas& c) { (void)c.Pixel(1, 1); });
    QTest::newRow("the picture itself")
        << Dessin([](Canvas& c) { c.Image().setPixel(2, 2, 0xFF000000u); });
    QTest::newRow("resized") << Dessin([](Canvas& c) { c.SetWidth(10); });
    QTest::newRow("texts cleared") << Dessin([](Canvas& c) { c.ClearDeferredTexts(); });
}

void TestCanvasTrace::traceIncomplete() {
    QFETCH(Dessin, dessin);
    for (bool dessiner : {false, true}) {
        Canvas c(kLargeur, kHauteur);
        c.BeginTrace(dessiner);
        Ligne(0, 0, 9, 9, 1, PenStyle::Solid, PenMode::Copy)(c);
        dessin(c);
        std::vector<TracedCall> trace;
        QVERIFY(!c.EndTrace(trace));
        // The next trace starts whole.
        c.BeginTrace(dessiner);
        QVERIFY(c.EndTrace(trace));
    }
}

QTEST_MAIN(TestCanvasTrace)
#include "tst_canvastrace.moc"
