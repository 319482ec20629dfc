/*
 * Answers assistive technologies about a TTavoPlan by asking the plan for its LectureEcran()
 * reading at each call, so this class holds no copy that could go stale. Installer() registers
 * Fabrique, which builds the interface for such a widget. The reading's Reglable flag decides the
 * role, the read-only state and whether the value interface is offered, which keeps the three in
 * step.
 */
#include "plane/tavoplanaccessible.h"

#include "plane/tavoplan.h"

namespace {

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet) {
    // The widget test guards the static_cast, which checks nothing at run time.
    if (classe == QLatin1String("TTavoPlan") && objet && objet->isWidgetType())
        return new TTavoPlanAccessible(static_cast<TTavoPlan*>(objet));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

TTavoPlanAccessible::TTavoPlanAccessible(TTavoPlan* plan)
    : QAccessibleWidget(plan, QAccessible::Chart) {}

const TTavoPlan* TTavoPlanAccessible::Plan() const {
    // Valid because the constructor takes only a TTavoPlan.
    return static_cast<const TTavoPlan*>(widget());
}

QAccessible::Role TTavoPlanAccessible::role() const {
    return Plan()->LectureEcran().Reglable ? QAccessible::Slider : QAccessible::Chart;
}

QAccessible::State TTavoPlanAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = Plan()->focusPolicy() != Qt::NoFocus;
    s.readOnly = !Plan()->LectureEcran().Reglable;
    return s;
}

QString TTavoPlanAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Plan()->LectureEcran().Valeur;
    // The description as it stands now: a reading that waited to be asked
    // for is worked out, and given to the control as its description.
    if (t == QAccessible::Description)
        Plan()->LectureEcran();
    return QAccessibleWidget::text(t);
}

void* TTavoPlanAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast must precede the conversion to void*: with two bases, the value interface may sit
    // at another address than this.
    if (type == QAccessible::ValueInterface && Plan()->LectureEcran().Reglable)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant TTavoPlanAccessible::currentValue() const {
    return Plan()->LectureEcran().Position;
}

QVariant TTavoPlanAccessible::maximumValue() const {
    return Plan()->LectureEcran().Maximum;
}

QVariant TTavoPlanAccessible::minimumValue() const {
    return Plan()->LectureEcran().Minimum;
}

QVariant TTavoPlanAccessible::minimumStepSize() const {
    return 1.0;
}

void TTavoPlanAccessible::Installer() {
    // A static local is initialised once, so repeated calls register Fabrique a single time.
    static const bool installe = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    (void)installe;
}
