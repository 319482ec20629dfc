#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
    const int* runs;
    int count;
};

constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

DashPattern PatternOf(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return {kDash, 2};
    case PenStyle::Dot:
        return {kDot, 2};
    case PenStyle::DashDot:
        return {kDashDot, 4};
    case PenStyle::DashDotDot:
        return {kDashDotDot, 6};
    default:
        return {nullptr, 0};
    }
}

bool InDash(const DashPattern& pattern, long long index) {
    if (!pattern.runs)
        return true;
    int period = 0;
    for (int i = 0; i < pattern.count; ++i)
        period += pattern.runs[i];
    long long at = index % period;
    for (int i = 0; i < pattern.count; ++i) {
        if (at < pattern.runs[i])
            return i % 2 == 0;
        at -= pattern.runs[i];
    }
    return true;
}

// The minor coordinate of step i of a line that moves `minor` over `major`
// steps, rounded to the nearest pixel; half-way goes to the smaller
// coordinate, so a line covers the same pixels whichever way it is drawn.
long long MinorAt(long long i, long long minor, long long major) {
    // round-half-down of i * minor / major = ceil((2 * i * minor - major) / (2 * major)),
    // in 128 bits since the ends may lie anywhere in the int range
    const __int128 a = __int128(2) * i * minor - major;
    const __int128 b = __int128(2) * major;
    return (long long)(a >= 0 ? (a + b - 1) / b : -((-a) / b));
}

} // namespace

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
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void Pen::SetWidth(int width) {
    if (width == width_)
        return;
    width_ = width;
    Changed();
}

void Pen::SetStyle(PenStyle style) {
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void Pen::SetMode(PenMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    Changed();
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
    if (face == face_)
        return;
    face_ = face;
    Changed();
}

void Font::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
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
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(ToPixel(clWhite));
        const int keepWidth = image_.isNull() ? 0 : std::min<int>(width, width_);
        const int keepHeight = keepWidth > 0 ? std::min<int>(height, height_) : 0;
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
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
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
            if (px >= 0 && py >= 0 && px < width_ && py < height_)
                covered.emplace_back(int(px), int(py));
        }
    }
}

void Canvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    if (pen_.Style() == PenStyle::Clear || image_.isNull())
        return;

    const long long dx = (long long)x - from.x();
    const long long dy = (long long)y - from.y();
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0)
        return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int wide = pen_.Width() > 1 ? pen_.Width() : 0;

    // Only the steps whose major coordinate falls on the picture (widened by
    // the nib) can leave a trace, so far ends cost nothing.
    long long first = 0;
    long long last = steps - 1;
    {
        const long long start = xMajor ? from.x() : from.y();
        const long long dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
        const long long limit = xMajor ? width_ : height_;
        const long long lowest = -wide;
        const long long highest = limit - 1 + wide;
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

    const DashPattern pattern = wide ? DashPattern{nullptr, 0} : PatternOf(pen_.Style());
    std::vector<QPoint> covered;
    for (long long i = first; i <= last; ++i) {
        long long px, py;
        if (xMajor) {
            px = from.x() + (dx > 0 ? i : -i);
            py = from.y() + MinorAt(i, dy, std::llabs(dx));
        } else {
            py = from.y() + (dy > 0 ? i : -i);
            px = from.x() + MinorAt(i, dx, std::llabs(dy));
        }
        if (wide) {
            if (px < -wide || py < -wide || px > width_ + wide || py > height_ + wide)
                continue;
            StampWidePen(int(px), int(py), covered);
        } else {
            if (px < 0 || py < 0 || px >= width_ || py >= height_)
                continue;
            PlotWithPen(int(px), int(py), InDash(pattern, i));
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
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToPixel(color);
}

TColor Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0xFFFFFFFFu;
    return FromPixel(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Canvas::FillRect(const QRect& rect) {
    FillRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
    if (brush_.Style() == BrushStyle::Clear || image_.isNull())
        return;
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = std::min<int>(right, width_);
    const int y1 = std::min<int>(bottom, height_);
    const QRgb colour = ToPixel(brush_.Color());
    for (int y = y0; y < y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

QFont Canvas::DrawingFace() const {
    // The old platform wrote its texts without smoothing; every pixel of a
    // glyph is in the font colour.
    QFont face = font_.Face();
    face.setStyleStrategy(QFont::NoAntialias);
    return face;
}

namespace {

// Measurements are made for the device the texts are drawn on; an empty
// picture measures as any other would.
const QPaintDevice* MeasuringDevice(const QImage& image) {
    static const QImage stand(1, 1, QImage::Format_RGB32);
    return image.isNull() ? &stand : &image;
}

} // namespace

int Canvas::TextWidth(const QString& text) const {
    return QFontMetrics(DrawingFace(), MeasuringDevice(image_)).horizontalAdvance(text);
}

int Canvas::TextHeight(const QString&) const {
    return QFontMetrics(DrawingFace(), MeasuringDevice(image_)).height();
}

void Canvas::TextOut(int x, int y, const QString& text) {
    if (image_.isNull() || text.isEmpty())
        return;
    QPainter painter(&image_);
    const QFont face = DrawingFace();
    painter.setFont(face);
    const QFontMetrics metrics(face, &image_);
    if (backgroundMode_ == platform::BackgroundMode::Opaque && brush_.Style() == BrushStyle::Solid)
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                         ToQColor(brush_.Color()));
    painter.setPen(ToQColor(font_.Color()));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void Canvas::CopyTo(QPainter& painter, const QRect& rect) const {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), image_, rect);
    painter.restore();
}

} // namespace platform
