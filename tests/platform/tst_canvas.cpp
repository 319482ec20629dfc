/*
 * Exercises Canvas, Pen, Brush and Font by drawing on small pictures and reading the pixels back.
 * A typical case sets the pen, brush or font, draws, then passes the canvas to Marked, Row or
 * InkBox, which turn its pixels into a list, a string or a rectangle to compare with a literal
 * value. Sloped lines, clipping and text are also compared with a second drawing: the same line
 * reversed or on a larger canvas, or Qt's own painter. The cases create their own canvases, so
 * they share no state and may run in any order. Most rely on a new canvas being white with a solid
 * black one-pixel pen in copy mode.
 */
#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

#include <climits>
#include <cstdlib>

using namespace platform;

// These let the enums travel through the test tables as QVariant values. The macro has to stand
// outside any namespace, hence the qualified names.
Q_DECLARE_METATYPE(platform::PenMode)
Q_DECLARE_METATYPE(platform::PenStyle)

namespace {

// The pixels that differ from the background, as "x,y" in a sorted list.
QStringList Marked(const Canvas& canvas, TColor background = clWhite) {
    QStringList marked;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != background)
                marked << QString("%1,%2").arg(x).arg(y);
    // The order is that of text, so "10,10" comes before "9,9". Expected lists pass through the
    // same sort, which means a comparison checks which pixels changed and not the order they were
    // drawn in.
    marked.sort();
    return marked;
}

QStringList Sorted(const QString& points) {
    // Skipping empty parts lets a list start with a space, as the ones built in loops do, and
    // turns "" into an empty list, which stands for "nothing drawn".
    QStringList list = points.split(' ', Qt::SkipEmptyParts);
    list.sort();
    return list;
}

// A row of pixels as '#' (in the pen colour), '+' (another colour than the
// background) and '.' (background).
QString Row(const Canvas& canvas, int y, int from, int to, TColor pen) {
    QString row;
    // The range is half open: from is included and to is not, so the string has to - from
    // characters.
    for (int x = from; x < to; ++x) {
        const TColor c = canvas.Pixel(x, y);
        row += c == pen ? u'#' : c == clWhite ? u'.' : u'+';
    }
    return row;
}

// The rectangle covered by the pixels of one colour.
QRect InkBox(const Canvas& canvas, TColor ink) {
    // Uniting a null rectangle with the first 1x1 one gives that pixel, so the box grows from the
    // first hit. If the colour does not occur, the box stays null and isEmpty() holds.
    QRect box;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) == ink)
                box |= QRect(x, y, 1, 1);
    return box;
}

QFont LabelFont() {
    QFont font("Arial");
    // A size in pixels keeps the glyph height independent of the screen's resolution, which a
    // point size would not.
    font.setPixelSize(13);
    return font;
}

} // namespace

// Qt Test runs the private slots as test cases. A slot whose name ends in _data is not a case
// itself: it fills the table for the slot with the rest of the name, which then runs once per row.
// Renaming one of a pair without the other breaks that link.
class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void lineLeavesOutItsEnd_data();
    void lineLeavesOutItsEnd();
    void lineIsTheSameBothWays();
    void linesChainFromTheCurrentPoint();
    void farLinesAreClipped_data();
    void farLinesAreClipped();
    void slopedLinesEnterWhereTheyWouldBe_data();
    void slopedLinesEnterWhereTheyWouldBe();
    void penModes_data();
    void penModes();
    void xorTwiceRestores();
    void styles_data();
    void styles();
    void clippedStyleKeepsItsPhase();
    void styledGapsInOpaqueMode();
    void widePen();
    void setPixelIgnoresThePen();
    void pixelsOffThePictureChangeNothing_data();
    void pixelsOffThePictureChangeNothing();
    void fillRect();
    void textCellByItsTopLeftCorner_data();
    void textCellByItsTopLeftCorner();
    void textIsQtsUnsmoothedGlyphs_data();
    void textIsQtsUnsmoothedGlyphs();
    void textBackground_data();
    void textBackground();
    void textMeasures();
    void resizeKeepsWhatStays();
    void emptyCanvasDrawsNothing();
    void penNotifiesRealChanges();
    void fontNotifiesRealChanges();
    void copyToReplacesTheTarget();
};

// The expected pixels follow three rules: one pixel per step along the longer axis, the nearest
// row or column at each step, and the smaller coordinate when two are equally near. The end pixel
// is left out.
void TestCanvas::lineLeavesOutItsEnd_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("pixels");
    const QPoint a(10, 10);
    // At x = 11 the line is at y = 10.5 and takes 10; at x = 12 it is exactly on 11; at x = 13 it
    // is at 11.5 and takes 11. The end, 14,12, is missing.
    QTest::newRow("octant E-SE") << a << QPoint(14, 12) << "10,10 11,10 12,11 13,11";
    QTest::newRow("octant S-SE") << a << QPoint(12, 14) << "10,10 10,11 11,12 11,13";
    QTest::newRow("octant S-SW") << a << QPoint(8, 14) << "10,10 9,11 9,12 8,13";
    // The tie goes to the smaller coordinate and not towards the start: at x = 7 the row is 11.5
    // and becomes 11, just as it does in the mirrored E-SE line.
    QTest::newRow("octant W-SW") << a << QPoint(6, 12) << "10,10 9,10 8,11 7,11";
    QTest::newRow("octant W-NW") << a << QPoint(6, 8) << "10,10 9,9 8,9 7,8";
    QTest::newRow("octant N-NW") << a << QPoint(8, 6) << "10,10 9,9 9,8 8,7";
    QTest::newRow("octant N-NE") << a << QPoint(12, 6) << "10,10 10,9 11,8 11,7";
    QTest::newRow("octant E-NE") << a << QPoint(14, 8) << "10,10 11,9 12,9 13,8";
    // No ties here, just rounding to the nearest row: 10.4, 10.8, 11.2 and 11.6 give 10, 11, 11
    // and 12.
    QTest::newRow("slope 2/5") << a << QPoint(15, 12) << "10,10 11,10 12,11 13,11 14,12";
    QTest::newRow("horizontal right") << a << QPoint(15, 10) << "10,10 11,10 12,10 13,10 14,10";
    QTest::newRow("horizontal left") << a << QPoint(7, 10) << "10,10 9,10 8,10";
    QTest::newRow("vertical down") << a << QPoint(10, 13) << "10,10 10,11 10,12";
    QTest::newRow("vertical up") << a << QPoint(10, 6) << "10,10 10,9 10,8 10,7";
    QTest::newRow("diagonal") << a << QPoint(13, 13) << "10,10 11,11 12,12";
    QTest::newRow("diagonal up-left") << a << QPoint(7, 7) << "10,10 9,9 8,8";
    QTest::newRow("one pixel") << a << QPoint(11, 10) << "10,10";
    QTest::newRow("one pixel up") << a << QPoint(10, 9) << "10,10";
    // The start is also the end, so not even that one pixel is drawn.
    QTest::newRow("no length") << a << a << "";
    // The cross of a mark with a half-size of 1 and of 0.
    QTest::newRow("cross of 1") << a << QPoint(11, 10) << "10,10";
    QTest::newRow("cross of 0") << QPoint(11, 10) << a << "11,10";
}

void TestCanvas::lineLeavesOutItsEnd() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, pixels);
    Canvas canvas(20, 20);
    // Marked accepts any colour that is not white, so a pen other than the default black lets the
    // loop below prove that the pen's colour was used.
    canvas.Pen().SetColor(clBlue);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    QCOMPARE(Marked(canvas), Sorted(pixels));
    // The position moves to the end although that pixel was not drawn; the next LineTo begins
    // there and draws it.
    QCOMPARE(canvas.PenPos(), to);
    for (const QString& p : Sorted(pixels)) {
        const QStringList xy = p.split(',');
        QCOMPARE(canvas.Pixel(xy[0].toInt(), xy[1].toInt()), clBlue);
    }
}

void TestCanvas::lineIsTheSameBothWays() {
    // Drawn either way, a line covers the same pixels but for its two ends,
    // one pixel per step, each touching the one before.
    const QPoint centre(16, 16);
    // This covers the 360 offsets other than zero. With the centre at 16 the ends lie between 7
    // and 25, inside the 33x33 picture, so clipping plays no part.
    for (int dy = -9; dy <= 9; ++dy) {
        for (int dx = -9; dx <= 9; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const QPoint end = centre + QPoint(dx, dy);
            Canvas forth(33, 33), back(33, 33);
            forth.MoveTo(centre.x(), centre.y());
            forth.LineTo(end.x(), end.y());
            // Each line lacks its own end, which is the other one's start. Adding the missing
            // pixel to both makes the two sets comparable.
            forth.SetPixel(end.x(), end.y(), clBlack);
            back.MoveTo(end.x(), end.y());
            back.LineTo(centre.x(), centre.y());
            back.SetPixel(centre.x(), centre.y(), clBlack);
            // The offset serves as the failure message, since the loop has no table row to name
            // the failing case.
            const QString row = QString("%1,%2").arg(dx).arg(dy);
            QVERIFY2(Marked(forth) == Marked(back), qPrintable(row));
            // For an offset of 4,2 that is max(4, 2) + 1 = 5: four pixels from the line and the
            // end added by hand. A gap or a doubled step would change the count.
            QVERIFY2(Marked(forth).size() == std::max(std::abs(dx), std::abs(dy)) + 1,
                     qPrintable(row));
        }
    }
}

void TestCanvas::linesChainFromTheCurrentPoint() {
    Canvas canvas(10, 10);
    canvas.MoveTo(1, 1);
    canvas.LineTo(4, 1);
    canvas.LineTo(4, 4);
    canvas.LineTo(1, 4);
    canvas.LineTo(1, 1);
    // Four sides of three pixels give 12, with each corner drawn once, by the line that starts
    // there. The last line stops short of 1,1, which the first has already drawn.
    QCOMPARE(Marked(canvas), Sorted("1,1 2,1 3,1 4,1 4,2 4,3 4,4 3,4 2,4 1,4 1,3 1,2"));
}

void TestCanvas::farLinesAreClipped_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("pixels");
    // The three lists are the ten pixels of row 5, of column 5 and of the main diagonal in a 10x10
    // picture. Each begins with a space that Sorted drops.
    QString row5, column5, diagonal;
    for (int i = 0; i < 10; ++i) {
        row5 += QString(" %1,5").arg(i);
        column5 += QString(" 5,%1").arg(i);
        diagonal += QString(" %1,%1").arg(i);
    }
    QTest::newRow("across a row") << QPoint(-30000, 5) << QPoint(30000, 5) << row5;
    QTest::newRow("across a column upwards") << QPoint(5, 30000) << QPoint(5, -30000) << column5;
    QTest::newRow("across the diagonal")
        << QPoint(-30000, -30000) << QPoint(30000, 30000) << diagonal;
    QTest::newRow("above the picture") << QPoint(-30000, -1) << QPoint(30000, -1) << "";
    QTest::newRow("right of the picture") << QPoint(10, -30000) << QPoint(10, 30000) << "";
    // 0,2 is on the picture but is the line's end, so the row starts at 1. Clipping must not turn
    // a real end into an inked pixel.
    QTest::newRow("ending at the left edge")
        << QPoint(30000, 2) << QPoint(0, 2) << "1,2 2,2 3,2 4,2 5,2 6,2 7,2 8,2 9,2";
    // The length, 4000000000, does not fit in a 32-bit int, so the clipping arithmetic has to be
    // wider than the coordinates it is given.
    QTest::newRow("beyond 16 bits") << QPoint(-2000000000, 3) << QPoint(2000000000, 3)
                                    << "0,3 1,3 2,3 3,3 4,3 5,3 6,3 7,3 8,3 9,3";
    // The widest span two ints allow, 4294967295 in each direction. The slope is still exactly
    // one, so the diagonal must come out whole.
    QTest::newRow("int extremes") << QPoint(INT_MIN, INT_MIN) << QPoint(INT_MAX, INT_MAX)
                                  << diagonal;
    QTest::newRow("leaving at the bottom") << QPoint(0, 7) << QPoint(0, 40) << "0,7 0,8 0,9";
    QTest::newRow("coming in from the right") << QPoint(40, 9) << QPoint(7, 9) << "9,9 8,9";
    QTest::newRow("coming in from above") << QPoint(9, -40) << QPoint(9, 2) << "9,0 9,1";
    // Row 10 is the first one below a picture of height 10, so this catches a bound that is too
    // large by one.
    QTest::newRow("below the picture") << QPoint(-3, 10) << QPoint(12, 10) << "";
    QTest::newRow("left of the picture") << QPoint(-1, 12) << QPoint(-1, -3) << "";
}

void TestCanvas::farLinesAreClipped() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, pixels);
    // A plain copy and a mode combined pixel by pixel (white xor white
    // gives black) must cover the same pixels.
    for (const PenMode mode : {PenMode::Copy, PenMode::Xor}) {
        Canvas canvas(10, 10);
        canvas.Pen().SetMode(mode);
        // The pen differs by mode because a black pen under xor would leave white as it is and
        // nothing would be marked.
        canvas.Pen().SetColor(mode == PenMode::Copy ? clBlack : clWhite);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
        QCOMPARE(Marked(canvas), Sorted(pixels));
    }
}

// A line that starts off the picture must ink the same pixels as on a
// picture large enough to hold its start: the first visible pixel in the row
// (or column) the whole line gives it, not one off.
void TestCanvas::slopedLinesEnterWhereTheyWouldBe_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Coordinates on the large picture; the small one shows 100..109 x 100..109.
    QTest::newRow("shallow, from the left") << QPoint(3, 71) << QPoint(190, 137);
    QTest::newRow("shallow, from the right") << QPoint(197, 131) << QPoint(5, 80);
    QTest::newRow("shallow, falling") << QPoint(1, 150) << QPoint(180, 60);
    QTest::newRow("steep, from above") << QPoint(77, 2) << QPoint(121, 190);
    QTest::newRow("steep, from below") << QPoint(131, 198) << QPoint(88, 3);
    // At x = 100 the line has gone 90 across and 30 down from 10,72, so it enters at exactly y =
    // 102, which is row 2 of the small picture.
    QTest::newRow("one in three") << QPoint(10, 72) << QPoint(190, 132);
    QTest::newRow("two in three, ties") << QPoint(11, 45) << QPoint(191, 165);
    // The end falls at 4,2 on the small picture. It must be left out there too, although the start
    // was clipped away.
    QTest::newRow("ending inside") << QPoint(0, 67) << QPoint(104, 102);
    // Entering exactly where the line is half-way between two rows (or
    // columns): it keeps the smaller one.
    QTest::newRow("half-way at the left edge") << QPoint(95, 104) << QPoint(105, 105);
    // After 7 of the 14 rows the line is at x = 104.5 as it enters row 100, so column 104 is
    // expected, which is 4 on the small picture.
    QTest::newRow("half-way at the top edge") << QPoint(104, 93) << QPoint(105, 107);
    // Halfway through its 12 columns the line has risen 1.5 from 106 to 104.5 and keeps row 104,
    // although it is moving towards smaller rows.
    QTest::newRow("half-way, rising") << QPoint(94, 106) << QPoint(106, 103);
}

void TestCanvas::slopedLinesEnterWhereTheyWouldBe() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const QPoint corner(100, 100);
    // Both ends of each table line lie within 0..199, so this drawing is not clipped and can serve
    // as the reference.
    Canvas large(200, 200);
    large.MoveTo(from.x(), from.y());
    large.LineTo(to.x(), to.y());
    QStringList expected;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (large.Pixel(corner.x() + x, corner.y() + y) != clWhite)
                expected << QString("%1,%2").arg(x).arg(y);
    expected.sort();
    // Without this a table line that misses the window would pass by comparing two empty lists.
    QVERIFY(!expected.isEmpty());
    Canvas small(10, 10);
    // Both ends shift by the same corner, so the line has the same shape and only the part that
    // falls on the picture differs.
    small.MoveTo(from.x() - corner.x(), from.y() - corner.y());
    small.LineTo(to.x() - corner.x(), to.y() - corner.y());
    QCOMPARE(Marked(small), expected);
}

// The two colours are chosen so that the sixteen modes give sixteen different results; a mode
// mistaken for another cannot pass. Xor, for example, works out by byte as 0F^33 = 3C, 0F^66 = 69
// and F0^99 = 69.
void TestCanvas::penModes_data() {
    QTest::addColumn<PenMode>("mode");
    QTest::addColumn<uint>("expected");
    // Pen 0x0F0FF0 over the picture's 0x336699.
    QTest::newRow("Black") << PenMode::Black << 0x000000u;
    QTest::newRow("White") << PenMode::White << 0xFFFFFFu;
    QTest::newRow("Nop") << PenMode::Nop << 0x336699u;
    // The inverse stays within 24 bits: 0xCC9966, with nothing set in the top byte.
    QTest::newRow("Not") << PenMode::Not << 0xCC9966u;
    QTest::newRow("Copy") << PenMode::Copy << 0x0F0FF0u;
    QTest::newRow("NotCopy") << PenMode::NotCopy << 0xF0F00Fu;
    // The picture is inverted here, not the pen: 0F | ~33 = 0F | CC = CF. In MergeNotPen below it
    // is the pen: ~0F | 33 = F0 | 33 = F3.
    QTest::newRow("MergePenNot") << PenMode::MergePenNot << 0xCF9FF6u;
    QTest::newRow("MaskPenNot") << PenMode::MaskPenNot << 0x0C0960u;
    QTest::newRow("MergeNotPen") << PenMode::MergeNotPen << 0xF3F69Fu;
    QTest::newRow("MaskNotPen") << PenMode::MaskNotPen << 0x306009u;
    QTest::newRow("Merge") << PenMode::Merge << 0x3F6FF9u;
    QTest::newRow("NotMerge") << PenMode::NotMerge << 0xC09006u;
    QTest::newRow("Mask") << PenMode::Mask << 0x030690u;
    QTest::newRow("NotMask") << PenMode::NotMask << 0xFCF96Fu;
    QTest::newRow("Xor") << PenMode::Xor << 0x3C6969u;
    QTest::newRow("NotXor") << PenMode::NotXor << 0xC39696u;
}

void TestCanvas::penModes() {
    QFETCH(PenMode, mode);
    QFETCH(uint, expected);
    Canvas canvas(8, 3);
    canvas.Brush().SetColor(0x336699);
    canvas.FillRect(QRect(0, 0, 8, 3));
    canvas.Pen().SetColor(0x0F0FF0);
    canvas.Pen().SetMode(mode);
    canvas.MoveTo(1, 1);
    canvas.LineTo(6, 1);
    for (int x = 1; x < 6; ++x)
        QCOMPARE(canvas.Pixel(x, 1), TColor(expected));
    // Nothing beyond the line is touched, the end pixel included.
    QCOMPARE(canvas.Pixel(6, 1), TColor(0x336699));
    QCOMPARE(canvas.Pixel(1, 0), TColor(0x336699));
    // The pen is the first argument and the picture the second. Swapping them would go unnoticed
    // in symmetric modes such as Xor but not in Copy or MaskPenNot.
    QCOMPARE(ApplyPenMode(mode, 0x0F0FF0, 0x336699), TColor(expected));
}

void TestCanvas::xorTwiceRestores() {
    Canvas canvas(12, 12);
    canvas.SetPixel(5, 5, clRed);
    // copy() gives pixels of its own, so drawing on the canvas afterwards cannot alter the
    // reference.
    const QImage before = canvas.Image().copy();
    canvas.Pen().SetColor(clAqua);
    canvas.Pen().SetMode(PenMode::Xor);
    // The two lines cross at 5,5, on the red pixel. Over both passes that pixel is combined four
    // times and the others on the lines twice; an even count brings the old colour back.
    for (int pass = 0; pass < 2; ++pass) {
        canvas.MoveTo(0, 5);
        canvas.LineTo(11, 5);
        canvas.MoveTo(5, 0);
        canvas.LineTo(5, 11);
    }
    QCOMPARE(canvas.Image(), before);
}

void TestCanvas::styles_data() {
    QTest::addColumn<PenStyle>("style");
    QTest::addColumn<QString>("row");
    QTest::newRow("Solid") << PenStyle::Solid << QString(40, u'#');
    QTest::newRow("InsideFrame") << PenStyle::InsideFrame << QString(40, u'#');
    QTest::newRow("Clear") << PenStyle::Clear << QString(40, u'.');
    // The patterns, in pixels on and off: Dot 3-3, Dash 18-6, DashDot 9-6-3-6 and DashDotDot
    // 9-3-3-3-3-3. Each row is cut at 40, which may fall in the middle of a run.
    QTest::newRow("Dot") << PenStyle::Dot << "###...###...###...###...###...###...###.";
    QTest::newRow("Dash") << PenStyle::Dash << "##################......################";
    QTest::newRow("DashDot") << PenStyle::DashDot << "#########......###......#########......#";
    QTest::newRow("DashDotDot") << PenStyle::DashDotDot
                                << "#########...###...###...#########...###.";
}

void TestCanvas::styles() {
    QFETCH(PenStyle, style);
    QFETCH(QString, row);
    Canvas canvas(44, 3);
    // Transparent mode leaves the gaps as they were, so they show up as '.' in Row.
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.Pen().SetColor(clRed);
    canvas.Pen().SetStyle(style);
    canvas.MoveTo(0, 1);
    canvas.LineTo(40, 1);
    QCOMPARE(Row(canvas, 1, 0, 40, clRed), row);
    QCOMPARE(Row(canvas, 1, 40, 44, clRed), QString("...."));
    // Going the other way starts the pattern from the other end.
    Canvas back(44, 3);
    back.Pen().Assign(canvas.Pen());
    back.SetBackgroundMode(BackgroundMode::Transparent);
    back.MoveTo(40, 1);
    back.LineTo(0, 1);
    QString reversed = row;
    std::reverse(reversed.begin(), reversed.end());
    // Drawn from 40 towards 0, the line covers 40 down to 1, hence the range 1 to 41. Its first
    // pattern pixel is at 40, so reading left to right gives the row reversed.
    QCOMPARE(Row(back, 1, 1, 41, clRed), reversed);
}

// The pattern runs from the line's real start, not from the picture's edge.
void TestCanvas::clippedStyleKeepsItsPhase() {
    Canvas canvas(12, 2);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.Pen().SetStyle(PenStyle::Dot);
    canvas.Pen().SetColor(clRed);
    canvas.MoveTo(-2, 0);
    canvas.LineTo(30000, 0);
    // Pixel 0 is step 2 of the line, the last of the first dash. Steps 3 to 5 are the gap at 1 to
    // 3, and the next dash starts at x = 4.
    QCOMPARE(Row(canvas, 0, 0, 12, clRed), QString("#...###...##"));
    canvas.MoveTo(30001, 1);
    canvas.LineTo(-1, 1);
    // From 30001, pixel 11 is step 29990, and 29990 mod 6 = 2, again the last pixel of a dash. The
    // pattern then runs on towards the left.
    QCOMPARE(Row(canvas, 1, 0, 12, clRed), QString("##...###...#"));
}

void TestCanvas::styledGapsInOpaqueMode() {
    Canvas canvas(12, 2);
    canvas.Pen().SetStyle(PenStyle::Dot);
    canvas.Pen().SetColor(clRed);
    canvas.SetBackgroundMode(BackgroundMode::Opaque);
    canvas.Brush().SetColor(clBlue);
    canvas.MoveTo(0, 0);
    // The end is one past the right edge, so all 12 pixels of the row belong to the line.
    canvas.LineTo(12, 0);
    // In opaque mode the gaps are painted too, in the brush colour.
    QCOMPARE(Row(canvas, 0, 0, 12, clRed), QString("###+++###+++"));
    QCOMPARE(canvas.Pixel(3, 0), clBlue);
    // A clear brush leaves the gaps alone, whatever the mode.
    canvas.Brush().SetStyle(BrushStyle::Clear);
    canvas.MoveTo(0, 1);
    canvas.LineTo(12, 1);
    QCOMPARE(Row(canvas, 1, 0, 12, clRed), QString("###...###..."));
}

void TestCanvas::widePen() {
    Canvas canvas(30, 20);
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(QRect(0, 0, 30, 20));
    canvas.Pen().SetWidth(3);
    canvas.Pen().SetStyle(PenStyle::Dash); // styles are for one-pixel pens
    canvas.Pen().SetMode(PenMode::Xor);
    canvas.Pen().SetColor(clWhite);
    canvas.MoveTo(10, 10);
    canvas.LineTo(20, 10);
    // Every covered pixel is combined once, even where the nibs overlap.
    const TColor once = clWhite ^ clBlue;
    // Nibs sit on the centres 10 to 19, the end at 20 being left out, and reach one pixel to each
    // side. That gives columns 9 to 20 and rows 9 to 11.
    QCOMPARE(InkBox(canvas, once), QRect(QPoint(9, 9), QPoint(20, 11)));
    // Under xor a pixel combined twice would be blue again and drop out of the count, so a full 36
    // shows that overlapping nibs did not repeat any.
    QCOMPARE(Marked(canvas, clBlue).size(), 12 * 3);
    QCOMPARE(canvas.PenPos(), QPoint(20, 10));

    Canvas round(30, 30);
    round.Pen().SetWidth(5);
    round.MoveTo(10, 10);
    // A single step leaves out its end, so exactly one nib is drawn, centred on 10,10 and covering
    // 8 to 12 each way.
    round.LineTo(10, 11);
    // One round nib of five pixels: its corners are left out.
    QCOMPARE(InkBox(round, clBlack), QRect(8, 8, 5, 5));
    QCOMPARE(round.Pixel(8, 8), clWhite);
    QCOMPARE(round.Pixel(8, 9), clBlack);
    // The 5x5 square less its four corners.
    QCOMPARE(Marked(round).size(), 21);

    Canvas clipped(10, 10);
    clipped.Pen().SetWidth(4);
    clipped.MoveTo(-30000, 0);
    clipped.LineTo(30000, 0);
    // Four rows cannot be centred on row 0: two fall above the picture, and rows 0 and 1 remain.
    QCOMPARE(InkBox(clipped, clBlack), QRect(0, 0, 10, 2));
}

void TestCanvas::setPixelIgnoresThePen() {
    Canvas canvas(5, 5);
    canvas.Pen().SetMode(PenMode::Xor);
    canvas.Pen().SetColor(clRed);
    canvas.Pen().SetStyle(PenStyle::Clear);
    // A clear pen would draw nothing and a red xor pen would give another colour, so plain gray
    // shows that none of these settings took part.
    canvas.SetPixel(2, 3, clGray);
    QCOMPARE(canvas.Pixel(2, 3), clGray);
    QCOMPARE(Marked(canvas), QStringList{"2,3"});
    canvas.SetPixel(-1, 0, clRed);
    canvas.SetPixel(0, 5, clRed);
    canvas.SetPixel(30000, -30000, clRed);
    QCOMPARE(Marked(canvas), QStringList{"2,3"});
    // Reading off the picture gives 0xFFFFFFFF, which differs from white, 0xFFFFFF, by its top
    // byte.
    QCOMPARE(canvas.Pixel(5, 0), TColor(0xFFFFFFFF));
    QCOMPARE(canvas.Pixel(0, -1), TColor(0xFFFFFFFF));
}

// One past an edge is off the picture: nothing changes, not even the first
// pixel of the next row, nor memory past the last row.
void TestCanvas::pixelsOffThePictureChangeNothing_data() {
    QTest::addColumn<QPoint>("pixel");
    // The picture is 7 wide, so x runs from 0 to 6. Counted as y * 7 + x, this pixel would be
    // number 7, which is 0,1.
    QTest::newRow("right of the first row") << QPoint(7, 0);
    QTest::newRow("right of a middle row") << QPoint(7, 2);
    QTest::newRow("right of the last row") << QPoint(7, 4);
    // Counted the same way this would be 3 * 7 - 1 = 20, the last pixel of row 2.
    QTest::newRow("left of a row") << QPoint(-1, 3);
    QTest::newRow("under the last row") << QPoint(0, 5);
    QTest::newRow("above the first row") << QPoint(6, -1);
    QTest::newRow("far away") << QPoint(30000, 30000);
}

void TestCanvas::pixelsOffThePictureChangeNothing() {
    QFETCH(QPoint, pixel);
    Canvas canvas(7, 5);
    canvas.SetPixel(pixel.x(), pixel.y(), clRed);
    QCOMPARE(Marked(canvas), QStringList());
    // The row call takes its columns as 16-bit values and has to apply the same limits; the
    // largest one in the table, 30000, still fits.
    canvas.SetPixelsInRow(pixel.y(), {int16_t(pixel.x())}, clRed);
    QCOMPARE(Marked(canvas), QStringList());
}

void TestCanvas::fillRect() {
    Canvas canvas(10, 10);
    // The corner pixel checked below would be red if the fill drew an outline with the pen.
    canvas.Pen().SetColor(clRed);
    canvas.Brush().SetColor(clGreen);
    canvas.FillRect(QRect(2, 3, 2, 2));
    QCOMPARE(Marked(canvas), Sorted("2,3 3,3 2,4 3,4"));
    QCOMPARE(canvas.Pixel(2, 3), clGreen);
    // The platform's rectangle leaves out its right column and bottom row.
    canvas.Brush().SetColor(clNavy);
    // The four numbers are left, top, right and bottom, unlike the QRect above, which holds a
    // width and height. This call leaves 7 to 9 each way, nine pixels; the next one leaves just
    // 0,0, as its right and bottom of 1 are excluded.
    canvas.FillRect(7, 7, 30000, 30000);
    canvas.FillRect(-30000, -30000, 1, 1);
    QCOMPARE(InkBox(canvas, clNavy), QRect(0, 0, 10, 10));
    QCOMPARE(Marked(canvas).size(), 4 + 9 + 1);
    QCOMPARE(canvas.Pixel(0, 1), clWhite);
    // An empty or clear fill does nothing.
    const QImage before = canvas.Image().copy();
    // Left equals right, so there is no width. The next call has its edges reversed and is treated
    // as empty rather than swapped round.
    canvas.FillRect(5, 5, 5, 9);
    canvas.FillRect(6, 6, 4, 4);
    canvas.Brush().SetStyle(BrushStyle::Clear);
    canvas.FillRect(QRect(0, 0, 10, 10));
    QCOMPARE(canvas.Image(), before);
}

void TestCanvas::textCellByItsTopLeftCorner_data() {
    QTest::addColumn<QPoint>("at");
    QTest::newRow("inside") << QPoint(10, 7);
    QTest::newRow("at the origin") << QPoint(0, 0);
    QTest::newRow("cut at the left and top") << QPoint(-3, -2);
}

void TestCanvas::textCellByItsTopLeftCorner() {
    QFETCH(QPoint, at);
    Canvas canvas(60, 40);
    canvas.Font().SetFace(LabelFont());
    canvas.Font().SetColor(clRed);
    // An opaque background would fill the cell with the brush colour, and the check that changed
    // pixels are in the font colour could not hold.
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.TextOut(at.x(), at.y(), "HH");
    // Passing the image makes the metrics use its resolution, the one the text is drawn at.
    const QFontMetrics metrics(canvas.Font().Face(), &canvas.Image());
    const QRect cell(at, QSize(canvas.TextWidth("HH"), canvas.TextHeight("HH")));
    const QRect ink = InkBox(canvas, clRed);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(
        (cell & canvas.Image().rect()).contains(ink),
        qPrintable(
            QString("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // "H" stands on the baseline: its last row is the one above it, ascent
    // rows below the top of the cell.
    QCOMPARE(ink.bottom(), at.y() + metrics.ascent() - 1);
    // The glyphs are not smoothed: every changed pixel is in the font colour.
    for (const QString& p : Marked(canvas)) {
        const QStringList xy = p.split(',');
        QCOMPARE(canvas.Pixel(xy[0].toInt(), xy[1].toInt()), clRed);
    }
    // Unlike LineTo, TextOut leaves the pen position alone.
    QCOMPARE(canvas.PenPos(), QPoint(0, 0));
}

void TestCanvas::textIsQtsUnsmoothedGlyphs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("bold");
    QTest::newRow("label") << "+2,5" << QPoint(7, 3) << false;
    // The test draws this text in this face once before, at another place and in another colour.
    // Glyphs that are kept must follow the new position and colour.
    QTest::newRow("same label again") << "+2,5" << QPoint(20, 10) << false;
    // The same text in another face must not bring back the glyphs kept for the plain one.
    QTest::newRow("bold face") << "+2,5" << QPoint(20, 10) << true;
    QTest::newRow("accents and descenders") << "Trés bien, gj" << QPoint(-4, 12) << false;
    QTest::newRow("cut at the right and bottom") << "-0.30" << QPoint(50, 25) << false;
}

void TestCanvas::textIsQtsUnsmoothedGlyphs() {
    // The canvas keeps the glyphs of a text once laid out; what it puts down
    // must stay what Qt draws in that face without smoothing.
    QFETCH(QString, text);
    QFETCH(QPoint, at);
    QFETCH(bool, bold);
    QFont face = LabelFont();
    face.setBold(bold);
    Canvas canvas(64, 32);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.Font().SetFace(LabelFont());
    canvas.TextOut(0, 0, "+2,5"); // an earlier face and text
    canvas.Brush().SetColor(clWhite);
    // Painting the picture white removes the earlier text but not whatever the canvas keeps about
    // it, which is the state under test.
    canvas.FillRect(QRect(0, 0, 64, 32));
    canvas.Font().SetFace(face);
    canvas.Font().SetColor(clPurple);
    canvas.TextOut(at.x(), at.y(), text);

    // Comparing two QImages also compares their formats, so this one has to match the canvas's own
    // image.
    QImage expected(64, 32, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        QFont unsmoothed = face;
        unsmoothed.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(unsmoothed);
        painter.setPen(ToQColor(clPurple));
        // drawText places text by its baseline while TextOut takes the top of the cell, so the
        // ascent is added to y.
        painter.drawText(at + QPoint(0, QFontMetrics(unsmoothed, &expected).ascent()), text);
    }
    QCOMPARE(canvas.Image(), expected);
}

void TestCanvas::textBackground_data() {
    // The two enums pass through the table as ints because, unlike PenMode and PenStyle, they have
    // no metatype declared above.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<bool>("cellFilled");
    QTest::newRow("transparent") << int(BackgroundMode::Transparent) << int(BrushStyle::Solid)
                                 << false;
    QTest::newRow("opaque, solid brush")
        << int(BackgroundMode::Opaque) << int(BrushStyle::Solid) << true;
    QTest::newRow("opaque, clear brush")
        << int(BackgroundMode::Opaque) << int(BrushStyle::Clear) << false;
}

void TestCanvas::textBackground() {
    QFETCH(int, mode);
    QFETCH(int, brushStyle);
    QFETCH(bool, cellFilled);
    Canvas canvas(60, 30);
    canvas.Brush().SetColor(clSilver);
    canvas.FillRect(QRect(0, 0, 60, 30));
    // The ground is silver and the brush is now yellow, so what is found behind the letters tells
    // whether the cell was painted.
    canvas.Brush().SetColor(clYellow);
    canvas.Brush().SetStyle(BrushStyle(brushStyle));
    canvas.SetBackgroundMode(BackgroundMode(mode));
    canvas.Font().SetFace(LabelFont());
    canvas.Font().SetColor(clNavy);
    canvas.TextOut(5, 4, "+1,5");
    const QRect cell(5, 4, canvas.TextWidth("+1,5"), canvas.TextHeight("+1,5"));
    int yellow = 0, silver = 0, navy = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            const TColor c = canvas.Pixel(x, y);
            if (!cell.contains(x, y)) {
                QCOMPARE(c, clSilver);
                continue;
            }
            yellow += c == clYellow;
            silver += c == clSilver;
            navy += c == clNavy;
        }
    }
    QVERIFY(navy > 0);
    // If smoothing mixed in another shade, or part of the cell fell off the picture, the three
    // counts would not add up to the cell's area.
    QCOMPARE(yellow + silver + navy, cell.width() * cell.height());
    // The two checks together allow one background colour in the cell, never both: yellow when it
    // is filled, silver when it is not.
    QCOMPARE(silver == 0, cellFilled);
    QCOMPARE(yellow == 0, !cellFilled);
}

void TestCanvas::textMeasures() {
    Canvas canvas(10, 10);
    canvas.Font().SetFace(LabelFont());
    const QFontMetrics metrics(canvas.Font().Face(), &canvas.Image());
    QCOMPARE(canvas.TextWidth(""), 0);
    QCOMPARE(canvas.TextHeight("A"), metrics.height());
    QVERIFY(canvas.TextWidth("+10") > canvas.TextWidth("+1"));
    // An empty canvas measures as any other.
    Canvas empty;
    // The new canvas has no picture at all, so its measures have to come from the font alone.
    empty.Font().Assign(canvas.Font());
    QCOMPARE(empty.TextWidth("+10"), canvas.TextWidth("+10"));
    QCOMPARE(empty.TextHeight("+10"), canvas.TextHeight("+10"));
    // A bigger face measures bigger.
    QFont big = LabelFont();
    big.setPixelSize(26);
    canvas.Font().SetFace(big);
    QVERIFY(canvas.TextHeight("A") > metrics.height());
    // Text far away leaves no trace.
    canvas.TextOut(-30000, 30000, "+1");
    canvas.TextOut(30000, -30000, "+1");
    QVERIFY(Marked(canvas).isEmpty());
}

void TestCanvas::resizeKeepsWhatStays() {
    Canvas canvas(4, 3);
    QCOMPARE(canvas.Width(), int16_t(4));
    QCOMPARE(canvas.Height(), int16_t(3));
    canvas.SetPixel(1, 1, clRed);
    canvas.SetPixel(3, 2, clRed);
    canvas.Pen().SetColor(clBlue);
    canvas.MoveTo(2, 0);
    canvas.SetWidth(6);
    canvas.SetHeight(2);
    QCOMPARE(canvas.Image().size(), QSize(6, 2));
    // The pixel at 3,2 went with the third row when the height became 2; the one at 1,1 stays.
    QCOMPARE(Marked(canvas), QStringList{"1,1"});
    QCOMPARE(canvas.Pixel(5, 1), clWhite);
    QCOMPARE(canvas.Pen().Color(), clBlue);
    QCOMPARE(canvas.PenPos(), QPoint(2, 0));
    // A negative width counts as 0 and the image becomes null, but the height of 2 is remembered,
    // as the next resize shows.
    canvas.SetWidth(-5);
    QCOMPARE(canvas.Width(), int16_t(0));
    QVERIFY(canvas.Image().isNull());
    canvas.SetWidth(3);
    QCOMPARE(canvas.Image().size(), QSize(3, 2));
    // Passing through width 0 lost the picture: the pixel at 1,1 would fit in 3x2 again but does
    // not come back.
    QVERIFY(Marked(canvas).isEmpty());
}

void TestCanvas::emptyCanvasDrawsNothing() {
    Canvas canvas;
    QCOMPARE(canvas.Width(), int16_t(0));
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.SetPixel(0, 0, clRed);
    canvas.FillRect(QRect(0, 0, 5, 5));
    canvas.TextOut(0, 0, "A");
    QCOMPARE(canvas.Pixel(0, 0), TColor(0xFFFFFFFF));
    // The position moves even when there is no picture to draw on.
    QCOMPARE(canvas.PenPos(), QPoint(10, 10));
}

void TestCanvas::penNotifiesRealChanges() {
    Pen pen;
    QCOMPARE(pen.Color(), clBlack);
    QCOMPARE(pen.Width(), 1);
    QCOMPARE(pen.Style(), PenStyle::Solid);
    QCOMPARE(pen.Mode(), PenMode::Copy);
    int changes = 0;
    pen.OnChange = [&] { ++changes; };
    pen.SetColor(clBlack);
    pen.SetWidth(1);
    pen.SetStyle(PenStyle::Solid);
    pen.SetMode(PenMode::Copy);
    // Setting a value that is already there does not call the listener.
    QCOMPARE(changes, 0);
    pen.SetColor(clMaroon);
    pen.SetWidth(2);
    pen.SetStyle(PenStyle::Dot);
    pen.SetMode(PenMode::Xor);
    QCOMPARE(changes, 4);

    // A copy takes the attributes, not the listener.
    Pen copy(pen);
    QVERIFY(copy.SameAttributes(pen));
    QVERIFY(!copy.OnChange);
    copy.SetColor(clRed);
    QCOMPARE(changes, 4);

    // Assigning notifies once, and only when something differs.
    pen.Assign(copy);
    // The copy differs by its colour alone, so one call is expected.
    QCOMPARE(changes, 5);
    QCOMPARE(pen.Color(), clRed);
    pen.Assign(copy);
    QCOMPARE(changes, 5);
    Pen plain;
    pen = plain;
    // This changes four attributes at once, colour, width, style and mode, and still counts as a
    // single change.
    QCOMPARE(changes, 6);
    QVERIFY(pen.SameAttributes(plain));
    // Assignment leaves the target's own listener in place, although the source has none.
    QVERIFY(pen.OnChange);
    pen.Assign(pen);
    QCOMPARE(changes, 6);
}

void TestCanvas::fontNotifiesRealChanges() {
    Font font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.SetColor(font.Color());
    font.SetFace(font.Face());
    QCOMPARE(changes, 0);
    Font other;
    other.SetFace(LabelFont());
    other.SetColor(clMaroon);
    font.Assign(other);
    // Face and colour both differ from the defaults, yet the listener is called once for the pair.
    QCOMPARE(changes, 1);
    QCOMPARE(font.Face(), LabelFont());
    QCOMPARE(font.Color(), clMaroon);
    font.Assign(other);
    QCOMPARE(changes, 1);
    const Font copy(font);
    QVERIFY(!copy.OnChange);
    QCOMPARE(copy.Color(), clMaroon);
}

void TestCanvas::copyToReplacesTheTarget() {
    Canvas canvas(8, 8);
    canvas.Brush().SetColor(clTeal);
    canvas.FillRect(QRect(0, 0, 8, 8));
    canvas.SetPixel(3, 3, clYellow);
    QImage target(12, 12, QImage::Format_ARGB32_Premultiplied);
    target.fill(qRgba(10, 20, 30, 40));
    {
        QPainter painter(&target);
        // Multiply would blend the canvas with the pixels below. CopyTo must replace them all the
        // same and then put the painter's mode back.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        canvas.CopyTo(painter, QRect(2, 2, 4, 4));
        QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_Multiply);
    }
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            // The rectangle names the same place on both sides: the yellow pixel at 3,3 of the
            // canvas lands on 3,3 of the target. qRgb gives full alpha, so the copied pixels are
            // opaque, while those outside keep the old alpha of 40.
            const QRgb expected = !inside              ? qRgba(10, 20, 30, 40)
                                  : (x == 3 && y == 3) ? qRgb(255, 255, 0)
                                                       : qRgb(0, 128, 128);
            QCOMPARE(target.pixel(x, y), expected);
        }
    }
}

// The macro supplies main() with an application object, which Qt needs before fonts can be used.
// The moc file follows because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
