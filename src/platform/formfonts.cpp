#include "platform/formfonts.h"

#include "platform/application.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

void ApplyOne(QWidget* w) {
    const QVariant pixels = w->property("fontPixels");
    const QVariant fixed = w->property("fontFixedPitch");
    if (!pixels.isValid() && !fixed.isValid())
        return;
    QFont font = w->font();
    if (pixels.isValid())
        font.setPixelSize(pixels.toInt());
    if (fixed.toBool()) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    w->setFont(font);
}

void ApplyTree(QWidget* w) {
    ApplyOne(w);
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
            ApplyTree(cw);
}

} // namespace

void ApplyPixelFonts(QWidget* form) {
    UseMetricCompatibleFonts();
    ApplyTree(form);
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace platform
