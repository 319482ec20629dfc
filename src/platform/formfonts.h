#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// A font set on a form reaches every child that inherits it, and a line
// edit lays its text out again at each change, which loads the font's engine
// (a fontconfig query) even for a font it keeps only until its own is set.
// While one of these lives (or until Release), the notices of a font change
// sent to the form and its children are held; each widget told of one is
// then told once, when its font is the final one. Made before a form's
// controls, it covers their making too; holds may nest, the outer one
// delivering.
class FontChangesHeld : public QObject {
public:
    explicit FontChangesHeld(QWidget* form);
    ~FontChangesHeld() override;
    void Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    QList<QPointer<QWidget>> held_;
    bool released_ = false;
};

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
