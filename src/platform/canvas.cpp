#include "platform/canvas.h"

#include "platform/zoom.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr TColor kRgbMask = 0x00FFFFFF;

QRgb ToPixel(TColor c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

TColor FromPixel(QRgb p) {
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// On and off runs of the styled one-pixel pens, in pixels, the pattern
// starting afresh with each line.
struct DashPattern {
    bool on[24] = {};
    int period = 1;
};

DashPattern PatternOf(PenStyle style) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3}, solid{1};
    const std::vector<int>* runs = &solid;
    switch (style) {
    case PenStyle::Dash:
        runs = &dash;
        break;
    case PenStyle::Dot:
        runs = &dot;
        break;
    case PenStyle::DashDot:
        runs = &dashDot;
        break;
    case PenStyle::DashDotDot:
        runs = &dashDotDot;
        break;
    default:
        break;
    }
    DashPattern pattern;
    pattern.period = 0;
    for (size_t r = 0; r < runs->size(); ++r)
        for (int k = 0; k < (*runs)[r]; ++k)
            pattern.on[pattern.period++] = r % 2 == 0;
    return pattern;
}

// The minor coordinate along a line that moves `minor` over `major` steps
// (|minor| <= major), step by step: at step i it is i * minor / major
// rounded to the nearest pixel, half-way going to the smaller coordinate,
// so that a line covers the same pixels whichever way it is drawn.
class MinorWalk {
public:
    MinorWalk(long long first, long long minor, long long major)
        : step_(2 * minor), span_(2 * major) {
        // offset = ceil((2 * i * minor - major) / (2 * major)); 128 bits since
        // the ends may lie anywhere in the int range.
        const __int128 a = __int128(2) * first * minor - major;
        const __int128 b = span_;
        const __int128 q = a >= 0 ? (a + b - 1) / b : -((-a) / b);
        offset_ = (long long)q;
        slack_ = (long long)(q * b - a); // 0 <= slack_ < span_
    }
    long long Offset() const { return offset_; }
    void Next() {
        slack_ -= step_;
        if (slack_ < 0) {
            slack_ += span_;
            ++offset_;
        } else if (slack_ >= span_) {
            slack_ -= span_;
            --offset_;
        }
    }

private:
    long long step_;
    long long span_;
    long long offset_ = 0;
    long long slack_ = 0;
};

int ClampToInt(long long v) {
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

TracedCall Call(TracedCall::Kind kind, int x0, int y0, int x1 = 0, int y1 = 0) {
    TracedCall call;
    call.kind = kind;
    call.x0 = x0;
    call.y0 = y0;
    call.x1 = x1;
    call.y1 = y1;
    return call;
}

} // namespace

const QFont& TracedCallNoFace() {
    static const QFont face;
    return face;
}

TColor ApplyPenMode(PenMode mode, TColor pen, TColor screen) {
    const TColor p = pen & kRgbMask;
    const TColor s = screen & kRgbMask;
    TColor r = 0;
    switch (mode) {
    case PenMode::Black:
        r = 0;
        break;
    case PenMode::White:
        r = kRgbMask;
        break;
    case PenMode::Nop:
        r = s;
        break;
    case PenMode::Not:
        r = ~s;
        break;
    case PenMode::Copy:
        r = p;
        break;
    case PenMode::NotCopy:
        r = ~p;
        break;
    case PenMode::MergePenNot:
        r = p | ~s;
        break;
    case PenMode::MaskPenNot:
        r = p & ~s;
        break;
    case PenMode::MergeNotPen:
        r = ~p | s;
        break;
    case PenMode::MaskNotPen:
        r = ~p & s;
        break;
    case PenMode::Merge:
        r = p | s;
        break;
    case PenMode::NotMerge:
        r = ~(p | s);
        break;
    case PenMode::Mask:
        r = p & s;
        break;
    case PenMode::NotMask:
        r = ~(p & s);
        break;
    case PenMode::Xor:
        r = p ^ s;
        break;
    case PenMode::NotXor:
        r = ~(p ^ s);
        break;
    }
    return r & kRgbMask;
}

namespace {

// Sets one attribute of a pen or a font, telling the listener only when the
// value really changed.
template <typename T>
void SetAttribute(T& field, const T& value, const std::function<void()>& onChange) {
    if (field == value)
        return;
    field = value;
    if (onChange)
        onChange();
}

} // namespace

// ---- Pen

Pen::Pen(const Pen& other)
    : color_(other.color_), width_(other.width_), style_(other.style_), mode_(other.mode_) {}

Pen& Pen::operator=(const Pen& other) {
    Assign(other);
    return *this;
}

void Pen::Changed() {
    if (OnChange)
        OnChange();
}

void Pen::SetColor(TColor color) {
    SetAttribute(color_, color, OnChange);
}

void Pen::SetWidth(int width) {
    SetAttribute(width_, width, OnChange);
}

void Pen::SetStyle(PenStyle style) {
    SetAttribute(style_, style, OnChange);
}

void Pen::SetMode(PenMode mode) {
    SetAttribute(mode_, mode, OnChange);
}

bool Pen::SameAttributes(const Pen& other) const {
    return color_ == other.color_ && width_ == other.width_ && style_ == other.style_ &&
           mode_ == other.mode_;
}

void Pen::Assign(const Pen& source) {
    if (&source == this || SameAttributes(source))
        return;
    color_ = source.color_;
    width_ = source.width_;
    style_ = source.style_;
    mode_ = source.mode_;
    Changed();
}

// ---- Font

Font::Font() {
    face_.setFamily(QStringLiteral("MS Sans Serif"));
    face_.setPixelSize(11);
}

Font::Font(const Font& other) : face_(other.face_), color_(other.color_) {}

Font& Font::operator=(const Font& other) {
    Assign(other);
    return *this;
}

void Font::Changed() {
    if (OnChange)
        OnChange();
}

void Font::SetFace(const QFont& face) {
    SetAttribute(face_, face, OnChange);
}

void Font::SetColor(TColor color) {
    SetAttribute(color_, color, OnChange);
}

void Font::Assign(const Font& source) {
    if (&source == this || (face_ == source.face_ && color_ == source.color_))
        return;
    face_ = source.face_;
    color_ = source.color_;
    Changed();
}

// ---- Canvas

Canvas::Canvas() = default;

Canvas::Canvas(int16_t width, int16_t height) {
    SetSize(width, height);
}

void Canvas::SetWidth(int16_t width) {
    SetSize(width, height_);
}

void Canvas::SetHeight(int16_t height) {
    SetSize(width_, height);
}

void Canvas::SetSize(int16_t width, int16_t height) {
    Resize(std::max<int>(width, 0), std::max<int>(height, 0));
}

void Canvas::Resize(int width, int height) {
    if (width == width_ && height == height_)
        return;
    Untraceable();
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(ToPixel(clWhite));
        const int keepWidth = std::min(width, image_.width());
        const int keepHeight = keepWidth > 0 ? std::min(height, image_.height()) : 0;
        for (int y = 0; y < keepHeight; ++y)
            std::memcpy(resized.scanLine(y), image_.constScanLine(y),
                        size_t(keepWidth) * sizeof(QRgb));
    }
    image_ = resized;
    width_ = int16_t(width);
    height_ = int16_t(height);
}

void Canvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void Canvas::PlotWithPen(int x, int y, bool inDash) {
    QRgb* pixel = reinterpret_cast<QRgb*>(image_.scanLine(y)) + x;
    if (inDash) {
        *pixel = ToPixel(ApplyPenMode(pen_.Mode(), pen_.Color(), FromPixel(*pixel)));
    } else if (backgroundMode_ == platform::BackgroundMode::Opaque &&
               brush_.Style() == BrushStyle::Solid) {
        *pixel = ToPixel(ApplyPenMode(pen_.Mode(), brush_.Color(), FromPixel(*pixel)));
    }
}

void Canvas::StampWidePen(int x, int y, std::vector<QPoint>& covered) const {
    // A round nib of the pen's width centred on the pixel (for even widths,
    // centred between it and its upper-left neighbours).
    const int w = pen_.Width();
    const int lo = -(w / 2);
    const double centre = lo + (w - 1) / 2.0;
    const double radius2 = (w / 2.0) * (w / 2.0);
    for (int oy = lo; oy < lo + w; ++oy) {
        for (int ox = lo; ox < lo + w; ++ox) {
            const double dx = ox - centre;
            const double dy = oy - centre;
            if (dx * dx + dy * dy > radius2)
                continue;
            const long long px = (long long)x + ox;
            const long long py = (long long)y + oy;
            if (px >= ClipFirst() && py >= ClipTop() && px < ClipEnd() && py < ClipBottom())
                covered.emplace_back(int(px), int(py));
        }
    }
}

void Canvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    if (pen_.Style() == PenStyle::Clear || image_.isNull())
        return;
    const int wide = pen_.Width() > 1 ? pen_.Width() : 0;
    if (tracing_ && !Trace(Call(TracedCall::Kind::Line, from.x(), from.y(), x, y),
                           ClampToInt((long long)std::min(from.x(), x) - wide),
                           ClampToInt((long long)std::max(from.x(), x) + wide + 1),
                           ClampToInt((long long)std::min(from.y(), y) - wide),
                           ClampToInt((long long)std::max(from.y(), y) + wide + 1)))
        return;

    const long long dx = (long long)x - from.x();
    const long long dy = (long long)y - from.y();
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0)
        return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Pixels outside the clip are left as they are.
    const int clipFirst = ClipFirst();
    const int clipEnd = ClipEnd();
    const int clipTop = ClipTop();
    const int clipBottom = ClipBottom();

    // Only the steps whose major coordinate falls on the picture (widened by
    // the nib) can leave a trace, so far ends cost nothing.
    long long first = 0;
    long long last = steps - 1;
    {
        const long long start = xMajor ? from.x() : from.y();
        const long long dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
        const long long lowest = (xMajor ? clipFirst : clipTop) - wide;
        const long long highest = (xMajor ? clipEnd : clipBottom) - 1 + wide;
        // start + dir * i within [lowest, highest]
        long long a, b;
        if (dir > 0) {
            a = lowest - start;
            b = highest - start;
        } else {
            a = start - highest;
            b = start - lowest;
        }
        first = std::max(first, a);
        last = std::min(last, b);
    }
    if (first > last)
        return;

    const long long majorStart = xMajor ? from.x() : from.y();
    const long long minorStart = xMajor ? from.y() : from.x();
    const long long majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
    if (!wide && (dx == 0 || dy == 0) && pen_.Mode() == PenMode::Copy &&
        (pen_.Style() == PenStyle::Solid || pen_.Style() == PenStyle::InsideFrame)) {
        // A plain straight run (grid lines, axes, ticks, a mark's cross) is
        // one colour over the steps already cut to the picture: put it down
        // at once, with no walk.
        if (xMajor ? minorStart < clipTop || minorStart >= clipBottom
                   : minorStart < clipFirst || minorStart >= clipEnd)
            return;
        const QRgb colour = ToPixel(pen_.Color());
        QRgb* const bits = reinterpret_cast<QRgb*>(image_.bits());
        const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
        const long long a = majorStart + majorDir * first;
        const long long b = majorStart + majorDir * last;
        const long long lo = std::min(a, b);
        const long long hi = std::max(a, b);
        if (xMajor) {
            QRgb* const line = bits + minorStart * stride;
            std::fill(line + lo, line + hi + 1, colour);
        } else {
            for (long long y = lo; y <= hi; ++y)
                bits[y * stride + minorStart] = colour;
        }
        return;
    }

    MinorWalk minor(first, xMajor ? dy : dx, steps);
    std::vector<QPoint> covered;
    if (wide) {
        for (long long i = first; i <= last; ++i, minor.Next()) {
            const long long a = majorStart + majorDir * i;
            const long long b = minorStart + minor.Offset();
            const long long px = xMajor ? a : b;
            const long long py = xMajor ? b : a;
            if (px >= clipFirst - wide && py >= clipTop - wide && px < clipEnd + wide &&
                py < clipBottom + wide)
                StampWidePen(int(px), int(py), covered);
        }
    } else {
        const DashPattern pattern = PatternOf(pen_.Style());
        int phase = int(first % pattern.period);
        const bool plainCopy = pen_.Mode() == PenMode::Copy && pattern.period == 1;
        const QRgb colour = ToPixel(pen_.Color());
        QRgb* const bits = reinterpret_cast<QRgb*>(image_.bits());
        const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
        for (long long i = first; i <= last; ++i, minor.Next()) {
            const long long a = majorStart + majorDir * i;
            const long long b = minorStart + minor.Offset();
            const long long px = xMajor ? a : b;
            const long long py = xMajor ? b : a;
            const bool inDash = pattern.on[phase];
            if (++phase == pattern.period)
                phase = 0;
            if (px < clipFirst || py < clipTop || px >= clipEnd || py >= clipBottom)
                continue;
            if (plainCopy)
                bits[py * stride + px] = colour;
            else
                PlotWithPen(int(px), int(py), inDash);
        }
    }
    if (wide) {
        // Each pixel once, so that modes such as Xor do not undo themselves
        // where the nibs overlap.
        std::sort(covered.begin(), covered.end(), [](const QPoint& a, const QPoint& b) {
            return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
        });
        covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
        for (const QPoint& p : covered)
            PlotWithPen(p.x(), p.y(), true);
    }
}

void Canvas::SetPixel(int x, int y, TColor color) {
    if (tracing_) {
        TracedCall call = Call(TracedCall::Kind::Pixel, x, y);
        call.color = color;
        if (!Trace(std::move(call), x, ClampToInt((long long)x + 1), y,
                   ClampToInt((long long)y + 1)))
            return;
    }
    if (x < ClipFirst() || y < ClipTop() || x >= ClipEnd() || y >= ClipBottom())
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToPixel(color);
}

void Canvas::SetPixelsInRow(int y, const std::vector<int16_t>& xs, TColor color) {
    if (tracing_ && !xs.empty()) {
        TracedCall call = Call(TracedCall::Kind::PixelsInRow, 0, y);
        call.color = color;
        call.xs = xs;
        const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        if (!Trace(std::move(call), *lo, *hi + 1, y, ClampToInt((long long)y + 1)))
            return;
    }
    if (y < ClipTop() || y >= ClipBottom())
        return;
    QRgb* const line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    const int first = ClipFirst();
    const int end = ClipEnd();
    const QRgb pixel = ToPixel(color);
    for (const int16_t x : xs)
        if (x >= first && x < end)
            line[x] = pixel;
}

TColor Canvas::Pixel(int x, int y) const {
    Untraceable();
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return 0xFFFFFFFFu;
    return FromPixel(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Canvas::FillRect(const QRect& rect) {
    FillRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
    if (brush_.Style() == BrushStyle::Clear || image_.isNull())
        return;
    if (tracing_ &&
        !Trace(Call(TracedCall::Kind::Fill, left, top, right, bottom), left, right, top, bottom))
        return;
    Fill(left, top, right, bottom);
}

void Canvas::Fill(int left, int top, int right, int bottom) {
    if (brush_.Style() == BrushStyle::Clear || image_.isNull())
        return;
    const int x0 = std::max(left, ClipFirst());
    const int y0 = std::max(top, ClipTop());
    const int x1 = std::min<int>(right, ClipEnd());
    const int y1 = std::min<int>(bottom, ClipBottom());
    if (x0 >= x1 || y0 >= y1)
        return;
    const QRgb colour = ToPixel(brush_.Color());
    if (x0 == 0 && y0 == 0 && x1 == image_.width() && y1 == image_.height()) {
        image_.fill(colour);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line + x0, line + x1, colour);
    }
}

namespace {

// One run of glyph pixels, from the top-left corner of the text cell.
struct TextRun {
    int dx;
    int dy;
    int length;
};

} // namespace

// A text laid out and rasterised once in a face: its cell and its glyph
// pixels. Laying out a text costs far more than putting its pixels down,
// and a plane writes the same labels at every repaint.
struct Canvas::TextPicture {
    int width = 0;
    int height = 0;
    // The columns and rows the glyph pixels reach, from the cell's
    // top-left corner.
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    std::vector<TextRun> runs;
};

struct Canvas::TextCache {
    QFont face; // the font's face as given, before the drawing strategy
    QHash<QString, TextPicture> pictures;
    // The picture found last, while the hash holds it.
    QString lastText;
    const TextPicture* last = nullptr;
};

Canvas::~Canvas() = default;

const Canvas::TextPicture& Canvas::Picture(const QString& text) const {
    if (!textCache_)
        textCache_ = std::make_unique<TextCache>();
    TextCache& cache = *textCache_;
    if (!(cache.face == font_.Face())) {
        cache.face = font_.Face();
        cache.pictures.clear();
        cache.last = nullptr;
    }
    // A label is measured, then written: the same text asked for again.
    if (cache.last && cache.lastText == text)
        return *cache.last;
    const auto found = cache.pictures.constFind(text);
    if (found != cache.pictures.constEnd()) {
        cache.lastText = text;
        cache.last = &*found;
        return *found;
    }
    // Room for the labels of a full-screen plane graduated at every pixel,
    // so that its repaints find them all again.
    if (cache.pictures.size() >= 4096)
        cache.pictures.clear();
    cache.last = nullptr;

    // The old platform wrote its texts without smoothing: every pixel of a
    // glyph is in the font colour, and a glyph is on or off.
    QFont face = font_.Face();
    face.setStyleStrategy(QFont::NoAntialias);
    // Every picture has the same resolution, so one stands for all.
    static const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(face, &device);
    TextPicture picture;
    picture.width = metrics.horizontalAdvance(text);
    picture.height = metrics.height();
    if (!text.isEmpty()) {
        // Room around the cell for glyphs that overhang it.
        const int pad = picture.height;
        QImage scratch(picture.width + 2 * pad, picture.height + 2 * pad, QImage::Format_RGB32);
        scratch.fill(Qt::white);
        {
            QPainter painter(&scratch);
            painter.setFont(face);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(pad, pad + metrics.ascent()), text);
        }
        const QRgb white = qRgb(255, 255, 255);
        const int scratchWidth = scratch.width();
        const int scratchHeight = scratch.height();
        for (int y = 0; y < scratchHeight; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < scratchWidth;) {
                if (line[x] == white) {
                    ++x;
                    continue;
                }
                const int begin = x;
                while (x < scratchWidth && line[x] != white)
                    ++x;
                picture.runs.push_back({begin - pad, y - pad, x - begin});
                picture.left = std::min(picture.left, begin - pad);
                picture.right = std::max(picture.right, x - pad);
                picture.top = std::min(picture.top, y - pad);
                picture.bottom = std::max(picture.bottom, y - pad + 1);
            }
        }
    }
    return *cache.pictures.insert(text, std::move(picture));
}

int Canvas::TextWidth(const QString& text) const {
    return Picture(text).width;
}

int Canvas::TextHeight(const QString& text) const {
    return Picture(text).height;
}

void Canvas::TextOut(int x, int y, const QString& text) {
    if (image_.isNull() || text.isEmpty())
        return;
    const TextPicture& picture = Picture(text);
    const bool deferred = textScale_ != 1.0;
    if (tracing_) {
        TracedCall call = Call(TracedCall::Kind::Text, x, y);
        call.text = text;
        // The cell, and the glyphs wherever they reach.
        const long long first =
            (long long)x + (deferred ? -kDeferredTextReach : std::min(picture.left, 0));
        const long long end = (long long)x + (deferred ? picture.width + kDeferredTextReach
                                                       : std::max(picture.right, picture.width));
        const long long top =
            (long long)y + (deferred ? -kDeferredTextReach : std::min(picture.top, 0));
        const long long bottom =
            (long long)y + (deferred ? picture.height + kDeferredTextReach
                                     : std::max(picture.bottom, picture.height));
        if (!Trace(std::move(call), ClampToInt(first), ClampToInt(end), ClampToInt(top),
                   ClampToInt(bottom))) {
            if (deferred)
                deferredTexts_.push_back(
                    {x, y, picture.width, picture.height, text, font_.Face(), font_.Color()});
            return;
        }
    }
    if (backgroundMode_ == platform::BackgroundMode::Opaque)
        Fill(x, y, int(std::min<long long>((long long)x + picture.width, INT_MAX)),
             int(std::min<long long>((long long)y + picture.height, INT_MAX)));
    if (deferred) {
        // A replay draws the pixels only: the texts are kept already.
        if (!replaying_)
            deferredTexts_.push_back(
                {x, y, picture.width, picture.height, text, font_.Face(), font_.Color()});
        return;
    }
    const QRgb colour = ToPixel(font_.Color());
    const long long clipFirst = ClipFirst();
    const long long clipEnd = ClipEnd();
    const long long clipTop = ClipTop();
    const long long clipBottom = ClipBottom();
    // The picture's rows found once for all the runs.
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const TextRun& run : picture.runs) {
        const long long row = (long long)y + run.dy;
        if (row < clipTop || row >= clipBottom)
            continue;
        const long long from = std::max<long long>((long long)x + run.dx, clipFirst);
        const long long to = std::min<long long>((long long)x + run.dx + run.length, clipEnd);
        if (from >= to)
            continue;
        QRgb* line = reinterpret_cast<QRgb*>(bits + row * stride);
        std::fill(line + from, line + to, colour);
    }
}

void Canvas::CopyTo(QPainter& painter, const QRect& rect) const {
    // The picture has no alpha channel: in the painter's usual mode it is
    // put down as it is already.
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source) {
        painter.drawImage(rect.topLeft(), image_, rect);
        return;
    }
    // Only the mode changes: saving the painter's whole state would cost
    // more than a band's copy.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), image_, rect);
    painter.setCompositionMode(mode);
}

CanvasState Canvas::State() const {
    return {pen_, brush_, font_, backgroundMode_, penPos_, textScale_};
}

void Canvas::SetState(const CanvasState& state) {
    pen_.Assign(state.pen);
    brush_.Assign(state.brush);
    font_.Assign(state.font);
    backgroundMode_ = state.backgroundMode;
    penPos_ = state.penPos;
    textScale_ = state.textScale;
}

void Canvas::BeginTrace(bool draw) {
    tracing_ = true;
    traceDraw_ = draw;
    traceWhole_ = true;
    trace_.clear();
    // A drawing traced again makes about as many calls as the last time.
    trace_.reserve(traceCapacity_);
}

bool Canvas::EndTrace(std::vector<TracedCall>& calls) {
    tracing_ = false;
    traceDraw_ = true;
    traceCapacity_ = std::max(traceCapacity_, trace_.size());
    calls = std::move(trace_);
    trace_.clear();
    return traceWhole_;
}

bool Canvas::Trace(TracedCall call, int first, int end, int top, int bottom) {
    call.penColor = pen_.Color();
    call.penWidth = pen_.Width();
    call.penStyle = pen_.Style();
    call.penMode = pen_.Mode();
    call.brushColor = brush_.Color();
    call.brushStyle = brush_.Style();
    call.backgroundMode = backgroundMode_;
    call.textScale = textScale_;
    if (call.kind == TracedCall::Kind::Text) {
        call.face = font_.Face();
        call.fontColor = font_.Color();
    }
    call.first = first;
    call.end = end;
    call.top = top;
    call.bottom = bottom;
    trace_.push_back(std::move(call));
    return traceDraw_;
}

void Canvas::Replay(const std::vector<TracedCall>& calls, int first, int end, int top, int bottom) {
    if (first >= end || top >= bottom)
        return;
    const auto dedans = [&](const TracedCall& c) {
        return c.end > first && c.first < end && c.bottom > top && c.top < bottom;
    };
    // Most of a drawing lies away from a band: nothing to set up then.
    if (std::none_of(calls.begin(), calls.end(), dedans))
        return;
    const CanvasState kept = State();
    const bool tracing = tracing_;
    tracing_ = false;
    replaying_ = true;
    clipFirst_ = first;
    clipEnd_ = end;
    clipTop_ = top;
    clipBottom_ = bottom;
    for (const TracedCall& c : calls) {
        if (!dedans(c))
            continue;
        pen_.SetColor(c.penColor);
        pen_.SetWidth(c.penWidth);
        pen_.SetStyle(c.penStyle);
        pen_.SetMode(c.penMode);
        brush_.SetColor(c.brushColor);
        brush_.SetStyle(c.brushStyle);
        backgroundMode_ = c.backgroundMode;
        textScale_ = c.textScale;
        switch (c.kind) {
        case TracedCall::Kind::Line:
            penPos_ = QPoint(c.x0, c.y0);
            LineTo(c.x1, c.y1);
            break;
        case TracedCall::Kind::Pixel:
            SetPixel(c.x0, c.y0, c.color);
            break;
        case TracedCall::Kind::PixelsInRow:
            SetPixelsInRow(c.y0, c.xs, c.color);
            break;
        case TracedCall::Kind::Fill:
            FillRect(c.x0, c.y0, c.x1, c.y1);
            break;
        case TracedCall::Kind::Text:
            font_.SetFace(c.face);
            font_.SetColor(c.fontColor);
            TextOut(c.x0, c.y0, c.text);
            break;
        }
    }
    clipFirst_ = INT_MIN;
    clipEnd_ = INT_MAX;
    clipTop_ = INT_MIN;
    clipBottom_ = INT_MAX;
    replaying_ = false;
    tracing_ = tracing;
    SetState(kept);
}

bool operator==(const TracedCall& a, const TracedCall& b) {
    return a.kind == b.kind && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.color == b.color && a.first == b.first && a.end == b.end && a.top == b.top &&
           a.bottom == b.bottom && a.penColor == b.penColor && a.penWidth == b.penWidth &&
           a.penStyle == b.penStyle && a.penMode == b.penMode && a.brushColor == b.brushColor &&
           a.brushStyle == b.brushStyle && a.fontColor == b.fontColor &&
           a.backgroundMode == b.backgroundMode && a.textScale == b.textScale && a.xs == b.xs &&
           a.text == b.text && a.face == b.face;
}

bool operator==(const DeferredText& a, const DeferredText& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.color == b.color && a.text == b.text && a.face == b.face;
}

namespace {

// A text written at a scale, as it left the device pixels around it: the
// pixels before and after, the text, its face and colour, and where it fell
// within a device pixel.
struct TexteEcrit {
    QSize taille;
    double fractionX = 0;
    double fractionY = 0;
    QString texte;
    QFont face = TracedCallNoFace();
    TColor couleur = 0;
    std::vector<QRgb> avant;
    std::vector<QRgb> apres;
};

// Enough for a plane's labels and the mark's letter over the few
// backgrounds a sweep of the mouse takes it across.
constexpr size_t kTextesEcritsGardes = 32;

bool reutiliserTextes = true;

} // namespace

void RenderScaled(const Canvas& canvas, double f, QImage& out) {
    RenderScaledColumns(canvas, f, out, 0, canvas.Width());
}

void RenderScaledColumns(const Canvas& canvas, double f, QImage& out, int first, int end) {
    RenderScaledBand(canvas, f, out, QRect(first, 0, end - first, canvas.Height()));
}

void RenderScaledBand(const Canvas& canvas, double f, QImage& out, const QRect& band) {
    const QImage& source = canvas.Image();
    const int w = canvas.Width();
    const int h = canvas.Height();
    const QSize size(w > 0 ? TailleEcran(w, f) : 0, h > 0 ? TailleEcran(h, f) : 0);
    int first = band.left();
    int end = band.left() + band.width();
    int top = band.top();
    int bottom = band.top() + band.height();
    bool whole = first <= 0 && end >= w && top <= 0 && bottom >= h;
    if (out.size() != size || out.format() != QImage::Format_RGB32) {
        out = QImage(size, QImage::Format_RGB32);
        // A new picture holds nothing yet: all of it is drawn.
        first = 0;
        end = w;
        top = 0;
        bottom = h;
        whole = true;
    }
    // Each of these may copy a shared picture: once per painting, not per row.
    if (out.devicePixelRatio() != f)
        out.setDevicePixelRatio(f);
    first = std::clamp(first, 0, w);
    end = std::clamp(end, first, w);
    top = std::clamp(top, 0, h);
    bottom = std::clamp(bottom, top, h);
    if (out.isNull() || source.isNull() || first >= end || top >= bottom)
        return;
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // Which picture column each device column shows and where each picture
    // column's device columns start, and which picture row each device row
    // shows, worked out once for a size and a scale (a plane repaints at
    // every mouse move).
    static thread_local struct {
        int width = -1;
        int height = -1;
        QSize device;
        double scale = 0;
        std::vector<int> columns;
        std::vector<int> starts;
        std::vector<int> rows;
        std::vector<int> rowStarts;
    } table;
    if (table.width != w || table.height != h || table.device != size || table.scale != f) {
        table.width = w;
        table.height = h;
        table.device = size;
        table.scale = f;
        table.columns.resize(size_t(size.width()));
        for (int j = 0; j < size.width(); ++j)
            table.columns[size_t(j)] = std::min(DessinDePixelEcran(j, f), w - 1);
        // The first device column of each picture column, from the same
        // rule, so that a band and a whole picture cover the same pixels.
        table.starts.assign(size_t(w) + 1, size.width());
        for (int j = size.width() - 1; j >= 0; --j)
            table.starts[size_t(table.columns[size_t(j)])] = j;
        for (int x = w - 1; x >= 0; --x)
            table.starts[size_t(x)] =
                std::min(table.starts[size_t(x)], table.starts[size_t(x) + 1]);
        table.rows.resize(size_t(size.height()));
        for (int y = 0; y < size.height(); ++y)
            table.rows[size_t(y)] = std::min(DessinDePixelEcran(y, f), h - 1);
        table.rowStarts.assign(size_t(h) + 1, size.height());
        for (int y = size.height() - 1; y >= 0; --y)
            table.rowStarts[size_t(table.rows[size_t(y)])] = y;
        for (int y = h - 1; y >= 0; --y)
            table.rowStarts[size_t(y)] =
                std::min(table.rowStarts[size_t(y)], table.rowStarts[size_t(y) + 1]);
    }
    const int* const columns = table.columns.data();
    const int* const starts = table.starts.data();
    const int* const rows = table.rows.data();
    const int* const rowStarts = table.rowStarts.data();
    // The device columns and rows that show the picture's columns first to
    // end - 1 and rows top to bottom - 1.
    const int j0 = starts[first];
    const int j1 = starts[end];
    const int i0 = rowStarts[top];
    const int i1 = rowStarts[bottom];
    const int integral = f == std::floor(f) ? int(f) : 0;
    const uchar* const sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    const size_t bandBytes = size_t(end - first) * sizeof(QRgb);
    int previous = -1;
    const QRgb* previousFrom = nullptr;
    for (int y = i0; y < i1; ++y) {
        const int row = rows[y];
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
        const QRgb* from = reinterpret_cast<const QRgb*>(sourceBits + row * sourceStride);
        // A device row of the same picture row, or of a row whose band holds
        // the same pixels (most of a plane's rows between its grid lines):
        // the device row above, as it is.
        if (previousFrom &&
            (row == previous || std::memcmp(from + first, previousFrom + first, bandBytes) == 0)) {
            std::memcpy(line + j0, bits + (y - 1) * stride + j0 * qsizetype(sizeof(QRgb)),
                        size_t(j1 - j0) * sizeof(QRgb));
            previous = row;
            previousFrom = from;
            continue;
        }
        if (integral == 2 && size.width() == 2 * w) {
            // Two device pixels a design pixel, written as one 64-bit word.
            auto* pairs = reinterpret_cast<quint64*>(line);
            for (int x = first; x < end; ++x)
                pairs[x] = quint64(from[x]) * 0x100000001ULL;
        } else if (integral > 0 && size.width() == w * integral) {
            QRgb* to = line + first * integral;
            for (int x = first; x < end; ++x)
                for (int k = 0; k < integral; ++k)
                    *to++ = from[x];
        } else {
            // Each device pixel from the picture pixel it shows.
            for (int j = j0; j < j1; ++j)
                line[j] = from[columns[j]];
        }
        previous = row;
        previousFrom = from;
    }

    if (canvas.DeferredTexts().empty())
        return;
    // In the picture's pixels: the painter scales them by f, and the fonts
    // are rasterised at the device's size, f times the design's.
    // A plane writes the same few labels at every mouse move: each is laid
    // out once in its face at this scale and kept.
    static thread_local QHash<QString, QStaticText> misesEnPage;
    static thread_local double echelle = 0;
    static thread_local std::vector<TexteEcrit> ecrits;
    static thread_local size_t prochainEcrit = 0;
    if (echelle != f || misesEnPage.size() > 256) {
        misesEnPage.clear();
        ecrits.clear();
        prochainEcrit = 0;
        echelle = f;
    }
    // Made only when a text has to be written: one found among those
    // written before costs no painter.
    std::optional<QPainter> painter;
    // A band of columns: the texts over it are written again, each only
    // within it, over the band's fresh pixels, so that every device pixel
    // ends as a whole rendering leaves it.
    QRectF bande;
    if (!whole) {
        // The painter widens a clip to whole device pixels, and j0 / f
        // does not always map back to j0 exactly: taken a hundredth of a
        // device pixel inside each edge, the clip is the band's columns at
        // every scale, and no glyph is blended twice beside it.
        bande =
            QRectF((j0 + 0.01) / f, (i0 + 0.01) / f, (j1 - j0 - 0.02) / f, (i1 - i0 - 0.02) / f);
    }
    // Where a text falls within a device pixel is then known exactly (the
    // design pixels' places are whole multiples of 1/64 of a device pixel):
    // two texts found at the same fraction stand at the same place within
    // their device pixels, whatever rounding Qt makes.
    const bool fractionsExactes = f * 64 == std::floor(f * 64);
    // The device pixels the texts may be written in.
    const int clipFirst = whole ? 0 : j0;
    const int clipEnd = whole ? size.width() : j1;
    const int clipTop = whole ? 0 : i0;
    const int clipBottom = whole ? size.height() : i1;
    for (const DeferredText& t : canvas.DeferredTexts()) {
        // Glyphs may reach a little past their cell.
        if (!whole && (t.x + t.width + kDeferredTextReach < bande.left() ||
                       t.x - kDeferredTextReach > bande.right() ||
                       t.y + t.height + kDeferredTextReach < bande.top() ||
                       t.y - kDeferredTextReach > bande.bottom()))
            continue;
        // The device pixels of the design pixels the text may reach: the
        // same text at the same fraction of a device pixel over the same
        // pixels leaves the same pixels, wherever it stands.
        TexteEcrit cle;
        const double xd = t.x * f;
        const double yd = t.y * f;
        cle.fractionX = xd - std::floor(xd);
        cle.fractionY = yd - std::floor(yd);
        const long long gauche = (long long)t.x - kDeferredTextReach;
        const long long droite = (long long)t.x + t.width + kDeferredTextReach;
        const long long haut = (long long)t.y - kDeferredTextReach;
        const long long bas = (long long)t.y + t.height + kDeferredTextReach;
        bool reutilisable = reutiliserTextes && fractionsExactes && gauche >= 0 && droite <= w &&
                            haut >= 0 && bas <= h;
        QRect bloc;
        if (reutilisable) {
            bloc = QRect(QPoint(starts[gauche], rowStarts[haut]),
                         QPoint(starts[droite] - 1, rowStarts[bas] - 1));
            reutilisable = !bloc.isEmpty() && bloc.left() >= clipFirst && bloc.right() < clipEnd &&
                           bloc.top() >= clipTop && bloc.bottom() < clipBottom;
        }
        const auto lireBloc = [&](std::vector<QRgb>& pixels) {
            pixels.resize(size_t(bloc.width()) * size_t(bloc.height()));
            for (int y = 0; y < bloc.height(); ++y)
                std::memcpy(pixels.data() + size_t(y) * size_t(bloc.width()),
                            bits + (bloc.top() + y) * stride +
                                bloc.left() * qsizetype(sizeof(QRgb)),
                            size_t(bloc.width()) * sizeof(QRgb));
        };
        if (reutilisable) {
            const auto memesPixels = [&](const TexteEcrit& e) {
                for (int y = 0; y < bloc.height(); ++y)
                    if (std::memcmp(e.avant.data() + size_t(y) * size_t(bloc.width()),
                                    bits + (bloc.top() + y) * stride +
                                        bloc.left() * qsizetype(sizeof(QRgb)),
                                    size_t(bloc.width()) * sizeof(QRgb)) != 0)
                        return false;
                return true;
            };
            const TexteEcrit* trouve = nullptr;
            for (const TexteEcrit& e : ecrits)
                if (e.taille == bloc.size() && e.fractionX == cle.fractionX &&
                    e.fractionY == cle.fractionY && e.couleur == t.color && e.texte == t.text &&
                    e.face == t.face && memesPixels(e)) {
                    trouve = &e;
                    break;
                }
            if (trouve) {
                for (int y = 0; y < bloc.height(); ++y)
                    std::memcpy(bits + (bloc.top() + y) * stride +
                                    bloc.left() * qsizetype(sizeof(QRgb)),
                                trouve->apres.data() + size_t(y) * size_t(bloc.width()),
                                size_t(bloc.width()) * sizeof(QRgb));
                continue;
            }
            lireBloc(cle.avant);
        }
        if (!painter) {
            painter.emplace(&out);
            if (!whole)
                painter->setClipRect(bande);
        }
        painter->setFont(t.face);
        painter->setPen(
            QColor(qRed(ToPixel(t.color)), qGreen(ToPixel(t.color)), qBlue(ToPixel(t.color))));
        // A face's key is long to work out: the last one is kept.
        static thread_local QFont derniere;
        static thread_local QString cleDerniere;
        if (cleDerniere.isEmpty() || !(t.face == derniere)) {
            derniere = t.face;
            cleDerniere = t.face.key() + QLatin1Char('\x1f');
        }
        const QString nom = cleDerniere + t.text;
        auto trouvee = misesEnPage.find(nom);
        if (trouvee == misesEnPage.end()) {
            QStaticText texte(t.text);
            texte.setTextFormat(Qt::PlainText);
            texte.prepare(painter->deviceTransform(), t.face);
            trouvee = misesEnPage.insert(nom, texte);
        }
        // A static text is placed by the top of its line, as a cell is.
        painter->drawStaticText(QPointF(t.x, t.y), *trouvee);
        if (!reutilisable)
            continue;
        lireBloc(cle.apres);
        // Kept only when the glyphs stayed clear of the block's outer ring
        // of device pixels: then none outside the block changed either.
        const int anneau = 1;
        bool dedans = true;
        for (int y = 0; y < bloc.height() && dedans; ++y)
            for (int x = 0; x < bloc.width(); ++x) {
                if (y >= anneau && y < bloc.height() - anneau && x >= anneau &&
                    x < bloc.width() - anneau)
                    continue;
                const size_t i = size_t(y) * size_t(bloc.width()) + size_t(x);
                if (cle.avant[i] != cle.apres[i]) {
                    dedans = false;
                    break;
                }
            }
        if (!dedans)
            continue;
        cle.taille = bloc.size();
        cle.texte = t.text;
        cle.face = t.face;
        cle.couleur = t.color;
        if (ecrits.size() < kTextesEcritsGardes) {
            ecrits.push_back(std::move(cle));
        } else {
            ecrits[prochainEcrit] = std::move(cle);
            prochainEcrit = (prochainEcrit + 1) % kTextesEcritsGardes;
        }
    }
}

void SetScaledTextReuse(bool on) {
    reutiliserTextes = on;
}

} // namespace platform
