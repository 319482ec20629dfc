#pragma once

class QWidget;

namespace platform {

// The old forms give their fonts in pixels, which a Designer form cannot
// hold (its font element knows points only). A form states them as dynamic
// properties on the widget: "fontPixels" (the height in pixels) and
// "fontFixedPitch" (ask for a fixed-pitch face, so that a family name the
// system lacks still falls back to one). Applied to the form and then to
// every child in tree order, so that children inherit the form's size
// unless they give their own.
void ApplyPixelFonts(QWidget* form);

// A dialog of the family is centred on the screen, not on its owner.
void CentreOnScreen(QWidget* window);

} // namespace platform
