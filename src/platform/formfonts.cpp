/*
 * Sets fonts on a form's widgets from their dynamic properties, and centres a window on its
 * screen. While fonts are being set, an application-wide event filter swallows the form's
 * FontChange events and notes each widget once. Releasing the hold sends one such event to each
 * noted widget still alive, so they react after the whole tree is done.
 */
#include "platform/formfonts.h"

#include "platform/application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <utility>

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
    // Parent first: a child's font() then already holds what it inherits from the new parent font.
    ApplyOne(w);
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
            ApplyTree(cw);
}

} // namespace

FontChangesHeld::FontChangesHeld(QWidget* form) : form_(form) {
    QCoreApplication::instance()->installEventFilter(this);
}

FontChangesHeld::~FontChangesHeld() {
    Release();
}

void FontChangesHeld::Release() {
    // Release may run twice, by hand and from the destructor; the second does nothing.
    if (std::exchange(released_, true))
        return;
    // The filter goes before the events are sent again, or it would swallow them anew.
    QCoreApplication::instance()->removeEventFilter(this);
    // Sent again through the filters still installed: an outer hold keeps
    // them until its own release.
    const QList<QPointer<QWidget>> held = std::exchange(held_, {});
    for (const QPointer<QWidget>& w : held) {
        // An earlier widget's reaction may have deleted this one, which leaves the QPointer null.
        if (!w)
            continue;
        QEvent change(QEvent::FontChange);
        QCoreApplication::sendEvent(w, &change);
    }
}

bool FontChangesHeld::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FontChange || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w != form_ && !form_->isAncestorOf(w))
        return false;
    if (!held_.contains(w))
        held_.append(w);
    return true;
}

void ApplyPixelFonts(QWidget* form) {
    UseMetricCompatibleFonts();
    FontChangesHeld held(form);
    ApplyTree(form);
    held.Release();
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame includes the title bar and borders, and move() places a window by that frame's
    // corner.
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace platform
