#include "platform/rolesaccessibles.h"

#include "platform/annonce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QFrame>
#include <QWidget>

namespace platform {

namespace {

// Called for each class of the object's chain, the most derived first:
// answering only for the class the object really is leaves every widget with
// an interface of its own (labels, buttons, the line) to it.
QAccessibleInterface* Fabrique(const QString& classe, QObject* objet) {
    if (!objet || !objet->isWidgetType() ||
        classe != QLatin1String(objet->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(objet);
    if (qobject_cast<AnnonceLecteur*>(objet))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    const QMetaObject* base = objet->metaObject()->superClass();
    if (widget->isWindow()) {
        // A window of ours built straight on QWidget (the main window, the
        // help): a frame with its title. Dialogs, menus and boxes keep Qt's.
        if (widget->windowType() == Qt::Window &&
            (base == &QWidget::staticMetaObject ||
             objet->metaObject() == &QWidget::staticMetaObject))
            return new QAccessibleWidget(widget, QAccessible::Window);
        return nullptr;
    }
    if (objet->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

} // namespace

void InstallerRolesAccessibles() {
    static const bool installe = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    (void)installe;
}

} // namespace platform
