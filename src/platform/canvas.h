#pragma once

#include "platform/color.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// The binary raster operations: how the pen's colour P combines with the
// colour S already on the picture (bitwise on the red, green and blue bytes).
enum class PenMode {
    Black,       // 0
    White,       // all ones
    Nop,         // S
    Not,         // not S
    Copy,        // P
    NotCopy,     // not P
    MergePenNot, // P or not S
    MaskPenNot,  // P and not S
    MergeNotPen, // not P or S
    MaskNotPen,  // not P and S
    Merge,       // P or S
    NotMerge,    // not (P or S)
    Mask,        // P and S
    NotMask,     // not (P and S)
    Xor,         // P xor S
    NotXor,      // not (P xor S)
};

// The colour P combined with S under the mode, both 0x00BBGGRR.
TColor ApplyPenMode(PenMode mode, TColor pen, TColor screen);

class Pen {
public:
    Pen() = default;
    // A copy takes the attributes only: whoever listens to the original's
    // changes does not hear the copy's.
    Pen(const Pen& other);
    Pen& operator=(const Pen& other);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Widths of 1 and below draw one pixel wide.
    int Width() const { return width_; }
    void SetWidth(int width);
    PenStyle Style() const { return style_; }
    void SetStyle(PenStyle style);
    PenMode Mode() const { return mode_; }
    void SetMode(PenMode mode);

    // Copies colour, width, style and mode; notifies once if any changed.
    void Assign(const Pen& source);
    bool SameAttributes(const Pen& other) const;

    // Fired after an attribute really changed (a setter given the value the
    // pen already holds does not fire it).
    std::function<void()> OnChange;

private:
    void Changed();

    TColor color_ = clBlack;
    int width_ = 1;
    PenStyle style_ = PenStyle::Solid;
    PenMode mode_ = PenMode::Copy;
};

enum class BrushStyle { Solid, Clear };

class Brush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    BrushStyle Style() const { return style_; }
    void SetStyle(BrushStyle style) { style_ = style; }
    void Assign(const Brush& source) { *this = source; }

private:
    TColor color_ = clWhite;
    BrushStyle style_ = BrushStyle::Solid;
};

// A typeface with its colour, as the platform's font carried both.
class Font {
public:
    Font();
    Font(const Font& other);
    Font& operator=(const Font& other);

    const QFont& Face() const { return face_; }
    void SetFace(const QFont& face);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Copies the face and the colour; notifies once if either changed.
    void Assign(const Font& source);

    std::function<void()> OnChange;

private:
    void Changed();

    QFont face_;
    TColor color_ = clBlack;
};

// Whether text cells (and the gaps of styled lines) are painted behind the
// glyphs: opaque paints them in the brush colour when the brush is solid.
enum class BackgroundMode { Transparent, Opaque };

// A text written while the picture is to be shown at another scale than 1:
// its cell in the picture's pixels and what to write there, at the
// device's resolution (see RenderScaled).
struct DeferredText {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QString text;
    QFont face;
    TColor color = 0;
};

// How far past its cell a text written at the device's resolution may put
// glyph pixels, in the picture's pixels.
inline constexpr int kDeferredTextReach = 2;

// Where a picture's drawing calls may go: its pen, brush, font, background
// mode, current point and text scale.
struct CanvasState {
    platform::Pen pen;
    platform::Brush brush;
    platform::Font font;
    platform::BackgroundMode backgroundMode = platform::BackgroundMode::Opaque;
    QPoint penPos;
    double textScale = 1.0;
};

// The face a traced call that writes no text carries: one font shared by
// all of them (a font of its own, made for each call, costs more than the
// call's pixels).
const QFont& TracedCallNoFace();

// One drawing call as a trace keeps it: what was asked, the state that
// decides its pixels, and the columns [first, end) and rows [top, bottom)
// they may fall in. Two equal calls put down the same pixels on the same
// picture.
struct TracedCall {
    enum class Kind : uint8_t { Line, Pixel, PixelsInRow, Fill, Text };
    Kind kind = Kind::Pixel;
    int x0 = 0; // Line: from (x0, y0) to (x1, y1); Fill: left, top, right,
    int y0 = 0; // bottom; Pixel and Text: at (x0, y0); PixelsInRow: row y0
    int x1 = 0;
    int y1 = 0;
    TColor color = 0; // Pixel, PixelsInRow
    std::vector<int16_t> xs;
    QString text;
    TColor penColor = 0;
    int penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    PenMode penMode = PenMode::Copy;
    TColor brushColor = 0;
    BrushStyle brushStyle = BrushStyle::Solid;
    QFont face = TracedCallNoFace();
    TColor fontColor = 0;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    double textScale = 1.0;
    int first = 0;
    int end = 0;
    int top = 0;
    int bottom = 0;
};
bool operator==(const TracedCall& a, const TracedCall& b);

// A raster picture with the drawing state of the old platform's canvas:
// lines leave out their end pixel, texts are placed by the top-left corner
// of their cell, and every pixel is written by our own code so that results
// are the same on every machine.
class Canvas {
public:
    Canvas();
    Canvas(int16_t width, int16_t height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    // The picture keeps what it held in the part that stays; a new part is
    // white. Negative sizes count as 0 (an empty picture draws nothing).
    void SetWidth(int16_t width);
    void SetHeight(int16_t height);
    void SetSize(int16_t width, int16_t height);

    platform::Pen& Pen() { return pen_; }
    const platform::Pen& Pen() const { return pen_; }
    platform::Brush& Brush() { return brush_; }
    const platform::Brush& Brush() const { return brush_; }
    platform::Font& Font() { return font_; }
    const platform::Font& Font() const { return font_; }

    platform::BackgroundMode BackgroundMode() const { return backgroundMode_; }
    void SetBackgroundMode(platform::BackgroundMode mode) { backgroundMode_ = mode; }

    QPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y);
    // From the current point to (x, y) with the pen: the start pixel is
    // drawn, the end pixel is not, and (x, y) becomes the current point.
    void LineTo(int x, int y);

    // Sets one pixel, ignoring the pen and its mode.
    void SetPixel(int x, int y, TColor color);
    // SetPixel at each of the columns xs of row y, the row found once.
    void SetPixelsInRow(int y, const std::vector<int16_t>& xs, TColor color);
    // The colour of a pixel; 0xFFFFFFFF outside the picture.
    TColor Pixel(int x, int y) const;

    // Fills with the brush (nothing when the brush is clear), ignoring the pen.
    void FillRect(const QRect& rect);
    // The same with the platform's rectangle: right and bottom excluded.
    void FillRect(int left, int top, int right, int bottom);

    // Writes in the font and its colour with the top-left corner of the text
    // cell at (x, y). The current point does not move.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // The picture itself, to read or to draw on; its size and format are
    // the canvas's (change them through SetWidth and SetHeight only).
    QImage& Image() {
        Untraceable();
        return image_;
    }
    const QImage& Image() const {
        Untraceable();
        return image_;
    }

    // Puts the rectangle of the picture on the same rectangle of the
    // painter's device, replacing what was there (a plain source copy).
    void CopyTo(QPainter& painter, const QRect& rect) const;

    // The scale at which the picture will be shown. At 1 texts go into the
    // picture's pixels; at any other scale TextOut keeps them apart (after
    // filling an opaque cell), so that they are written sharp at the
    // device's resolution instead of being enlarged with the pixels.
    double TextScale() const { return textScale_; }
    void SetTextScale(double scale) { textScale_ = scale; }
    const std::vector<DeferredText>& DeferredTexts() const { return deferredTexts_; }
    void ClearDeferredTexts() {
        Untraceable();
        deferredTexts_.clear();
    }
    void SetDeferredTexts(const std::vector<DeferredText>& texts) { deferredTexts_ = texts; }

    CanvasState State() const;
    void SetState(const CanvasState& state);

    // Tracing: from BeginTrace to EndTrace each drawing call is kept with
    // its state. With draw false the calls put no pixel down; the current
    // point and the deferred texts go on as if they had, so that the calls
    // can be looked at before anything is drawn, then replayed. The trace
    // is whole unless the calls cannot stand for the drawing: the picture
    // read or written directly, resized, or its deferred texts cleared.
    void BeginTrace(bool draw);
    // The calls since BeginTrace; false when the trace is not whole.
    bool EndTrace(std::vector<TracedCall>& calls);
    // Draws the calls again, each in its own state, putting down only the
    // pixels of the columns first to end - 1 and of the rows top to
    // bottom - 1; the state stays as it was.
    void Replay(const std::vector<TracedCall>& calls, int first, int end, int top = INT_MIN,
                int bottom = INT_MAX);

private:
    void Resize(int width, int height);
    void Untraceable() const {
        if (tracing_)
            traceWhole_ = false;
    }
    // Keeps a call of the trace; whether it is to be drawn as well.
    bool Trace(TracedCall call, int first, int end, int top, int bottom);
    void Fill(int left, int top, int right, int bottom);
    void PlotWithPen(int x, int y, bool inDash);
    void StampWidePen(int x, int y, std::vector<QPoint>& covered) const;
    struct TextPicture;
    struct TextCache;
    const TextPicture& Picture(const QString& text) const;

    int16_t width_ = 0;
    int16_t height_ = 0;
    QImage image_;
    platform::Pen pen_;
    platform::Brush brush_;
    platform::Font font_;
    platform::BackgroundMode backgroundMode_ = platform::BackgroundMode::Opaque;
    QPoint penPos_;
    mutable std::unique_ptr<TextCache> textCache_;
    double textScale_ = 1.0;
    std::vector<DeferredText> deferredTexts_;
    bool tracing_ = false;
    bool traceDraw_ = true;
    mutable bool traceWhole_ = true;
    bool replaying_ = false;
    std::vector<TracedCall> trace_;
    size_t traceCapacity_ = 0;
    // The columns and rows drawing may write: all of them but while
    // replaying.
    int clipFirst_ = INT_MIN;
    int clipEnd_ = INT_MAX;
    int clipTop_ = INT_MIN;
    int clipBottom_ = INT_MAX;
    int ClipFirst() const { return std::max(clipFirst_, 0); }
    int ClipEnd() const { return std::min(clipEnd_, image_.width()); }
    int ClipTop() const { return std::max(clipTop_, 0); }
    int ClipBottom() const { return std::min(clipBottom_, image_.height()); }
};

// The picture as a screen of device scale f shows it, into out (reused when
// it has the right size): each device pixel takes the colour of the picture's
// pixel its centre falls in (blocks of f x f pixels when f is whole, never
// blended), then the deferred texts are written over it at the device's
// resolution, each with its cell at the scaled place. out's device pixel
// ratio is f, so it is drawn at the picture's place in logical pixels.
void RenderScaled(const Canvas& canvas, double f, QImage& out);
// The same for the picture's columns first to end - 1 only: the device
// columns that show them, with the deferred texts over them, are drawn
// again and the rest of out is kept (a picture where only those columns
// changed). An out of another size is drawn whole.
void RenderScaledColumns(const Canvas& canvas, double f, QImage& out, int first, int end);
// The same for a rectangle of the picture: the device pixels that show it.
void RenderScaledBand(const Canvas& canvas, double f, QImage& out, const QRect& band);

// Whether RenderScaled and RenderScaledColumns may put down again the device
// pixels a text left before, where it falls at the same fraction of a device
// pixel over the same pixels (on by default; off writes every text afresh,
// which tests compare with).
void SetScaledTextReuse(bool on);

// Whether two pictures' texts are the same, written at the same places.
bool operator==(const DeferredText& a, const DeferredText& b);

} // namespace platform
