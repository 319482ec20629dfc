#pragma once

// The plane as assistive technologies see it: a chart, or a slider when its
// owner lets the user move a mark along it, with the name, description and
// value the owner gives (TTavoPlan::SetLectureEcran).

#include <QAccessibleWidget>

class TTavoPlan;

class TTavoPlanAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TTavoPlanAccessible(TTavoPlan* plan);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The mark's place, read only: it moves with the keys and the mouse.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // Registers the interface for every TTavoPlan (once is enough).
    static void Installer();

private:
    const TTavoPlan* Plan() const;
};
