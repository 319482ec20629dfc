#pragma once

// The code entry as assistive technologies read it: an editable text whose
// text is the code typed (MaskCodeEdit::Text()), without the blank
// characters that stand for unfilled positions.

#include <QAccessibleWidget>

class MaskCodeEdit;

class MaskCodeAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MaskCodeAccessible(MaskCodeEdit* entry);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The text interface over the code; the cursor and the selection are
    // the entry's, kept within the code.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Registers the interface for every MaskCodeEdit (once is enough).
    static void Installer();

private:
    MaskCodeEdit* Entree() const;
    QString Code() const;
};
