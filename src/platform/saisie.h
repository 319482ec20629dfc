#pragma once

#include <QEvent>

namespace platform {

// The events by which the user acts on a window (keys, mouse, wheel,
// touch), as the window system gives them: what a window that must not be
// acted on for a while holds back, to give it again afterwards.
inline bool EstSaisie(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

} // namespace platform
