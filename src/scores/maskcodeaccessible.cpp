/*
 * Lets assistive technology read a MaskCodeEdit as an editable text field. Once Installer has
 * registered the factory, Qt asks it for an interface, and text queries then arrive through
 * interface_cast. The object keeps no copy of the code: each answer is computed from the live
 * widget. Reported cursor and selection offsets are cut to the code's length, so they stay valid
 * for text().
 */
#include "scores/maskcodeaccessible.h"

#include "scores/maskcodeedit.h"

#include <algorithm>

namespace {

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet) {
    // The widget check comes before the cast; nullptr leaves other objects to Qt's remaining
    // factories.
    if (classe == QLatin1String("MaskCodeEdit") && objet && objet->isWidgetType())
        return new MaskCodeAccessible(static_cast<MaskCodeEdit*>(objet));
    return nullptr;
}

} // namespace

MaskCodeAccessible::MaskCodeAccessible(MaskCodeEdit* entry)
    : QAccessibleWidget(entry, QAccessible::EditableText) {}

MaskCodeEdit* MaskCodeAccessible::Entree() const {
    return static_cast<MaskCodeEdit*>(widget());
}

QString MaskCodeAccessible::Code() const {
    return Entree()->Text();
}

QString MaskCodeAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Code();
    return QAccessibleWidget::text(t);
}

QAccessible::State MaskCodeAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.focusable = true;
    return s;
}

void* MaskCodeAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast to the base matters: the caller gets a void* and reads it as a
    // QAccessibleTextInterface, whose address inside this object may differ from `this`.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void MaskCodeAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Only selection 0 exists; another index, or no selection, gives the empty range 0 to 0.
    if (selectionIndex != 0 || !Entree()->hasSelectedText())
        return;
    const int n = characterCount();
    *startOffset = std::min(Entree()->selectionStart(), n);
    *endOffset = std::min(Entree()->selectionEnd(), n);
}

int MaskCodeAccessible::selectionCount() const {
    return Entree()->hasSelectedText() ? 1 : 0;
}

int MaskCodeAccessible::cursorPosition() const {
    return std::min(Entree()->cursorPosition(), characterCount());
}

void MaskCodeAccessible::setCursorPosition(int position) {
    // The bound here is the field's positions, not the code's length: with 3 characters, a cursor
    // set at 5 would read back as 3.
    Entree()->setCursorPosition(std::clamp(position, 0, MaskCodeEdit::Positions));
}

QString MaskCodeAccessible::text(int startOffset, int endOffset) const {
    const QString code = Code();
    startOffset = std::clamp(startOffset, 0, int(code.size()));
    // A negative end means the code's end. The start is clamped first, as it is the lower bound
    // here: on 5 characters, (2, -1) gives the last three and (4, 2) an empty text.
    endOffset = endOffset < 0 ? int(code.size()) : std::clamp(endOffset, startOffset, int(code.size()));
    return code.mid(startOffset, endOffset - startOffset);
}

int MaskCodeAccessible::characterCount() const {
    return int(Code().size());
}

QRect MaskCodeAccessible::characterRect(int offset) const {
    const MaskCodeEdit* e = Entree();
    const QFontMetrics fm(e->font());
    const QString shown = e->displayText();
    // Measured on the displayed text, not on Code(), then mapped to screen coordinates.
    const int x = fm.horizontalAdvance(shown.left(offset));
    const int w = fm.horizontalAdvance(shown.mid(offset, 1));
    const QRect cell(e->contentsRect().left() + 2 + x, e->contentsRect().top(), w,
                     e->contentsRect().height());
    return QRect(e->mapToGlobal(cell.topLeft()), cell.size());
}

int MaskCodeAccessible::offsetAtPoint(const QPoint& point) const {
    return std::min(Entree()->cursorPositionAt(Entree()->mapFromGlobal(point)), characterCount());
}

QString MaskCodeAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

void MaskCodeAccessible::Installer() {
    // The static's initialiser runs once, so repeated calls register the factory a single time.
    static const bool installe = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    (void)installe;
}
