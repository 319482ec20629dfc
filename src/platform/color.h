/*
 * Packs red, green and blue into one integer, names sixteen such colours, and converts to and from
 * QColor. The channels cross one by one because Qt's own packed form has blue, not red, in the low
 * byte.
 */
#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

// The platform's colour value: 0x00BBGGRR, red in the low byte.
using TColor = uint32_t;

constexpr TColor RGBColor(int r, int g, int b) {
    // Each channel keeps its low byte only, so 256 wraps to 0 instead of spilling into its
    // neighbour. RGBColor(255, 128, 0) gives 0x000080FF.
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clOlive = RGBColor(128, 128, 0);
constexpr TColor clNavy = RGBColor(0, 0, 128);
constexpr TColor clPurple = RGBColor(128, 0, 128);
constexpr TColor clTeal = RGBColor(0, 128, 128);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clFuchsia = RGBColor(255, 0, 255);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clWhite = RGBColor(255, 255, 255);

inline QColor ToQColor(TColor c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline TColor FromQColor(const QColor& c) {
    // Alpha is dropped.
    return RGBColor(c.red(), c.green(), c.blue());
}

} // namespace platform
