#pragma once

// The enumerations and the constant of the TavoPlan unit. They live in a
// namespace of their own so that the plane's geometry can use them without
// the widget; TTavoPlan brings every value into its own scope, so that
// TTavoPlan::AxeX (the form that forms write) names the same value.

#include <QObject>

#include <cstdint>

namespace TavoPlan {
Q_NAMESPACE

// Stored in one byte; the ordinal values are the stored values.
enum TOptionAxes : uint8_t { AxeRien, AxeX, AxeY, AxeXY };
Q_ENUM_NS(TOptionAxes)

enum TOptionGradu : uint8_t { GraduRien, GraduX, GraduY, GraduXY };
Q_ENUM_NS(TOptionGradu)

enum TOptionGrille : uint8_t { GrilleRien, GrillePoint, GrilleTrame };
Q_ENUM_NS(TOptionGrille)

enum TOptionRepere : uint8_t { RepereQcq, RepereOrtho, RepereOrthoCentre };
Q_ENUM_NS(TOptionRepere)

// The default scale in pixels per unit; twice it is the smallest spacing the
// automatic graduation step tries to reach.
inline constexpr double PixelsParDefaut = 20.0;

} // namespace TavoPlan
