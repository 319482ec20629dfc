#include "scores/maskcodeedit.h"

#include "scores/maskcodeaccessible.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

QString EmptyCells() {
    return QString(MaskCodeEdit::Positions, MaskCodeEdit::Blank);
}

} // namespace

MaskCodeEdit::MaskCodeEdit(QWidget* parent) : LigneSaisie(parent) {
    setMaxLength(Positions);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    ShowCells(EmptyCells(), 0);
    MaskCodeAccessible::Installer();
    // While a screen reader listens, Qt may have made the entry's interface
    // when it was still a plain line edit, which reads the blanks: the
    // entry's own replaces it.
    QAccessibleInterface* lu = QAccessible::queryAccessibleInterface(this);
    if (lu && !dynamic_cast<MaskCodeAccessible*>(lu))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(lu));
}

void MaskCodeEdit::setMaxLength(int) {
    const int cursor = cursorPosition();
    QLineEdit::setMaxLength(Positions);
    setCursorPosition(cursor);
}

bool MaskCodeEdit::Accepts(QChar c) {
    return c != Blank && c.isLetterOrNumber();
}

QString MaskCodeEdit::Text() const {
    QString text = QLineEdit::text();
    text.replace(Blank, QLatin1Char(' '));
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

void MaskCodeEdit::SetText(const QString& text) {
    QString cells = EmptyCells();
    const qsizetype n = qMin<qsizetype>(text.size(), Positions);
    for (qsizetype i = 0; i < n; ++i)
        if (Accepts(text.at(i)))
            cells[i] = text.at(i);
    if (cells == QLineEdit::text())
        return;
    // The cursor goes after the code, where the pupil would type on.
    qsizetype end = cells.size();
    while (end > 0 && cells.at(end - 1) == Blank)
        --end;
    ShowCells(cells, int(end));
}

void MaskCodeEdit::ShowCells(const QString& cells, int cursor) {
    const bool changed = cells != QLineEdit::text();
    {
        // Change is raised once the cursor is in place, so that a handler
        // that sets the text again is not undone by this update.
        const QSignalBlocker blocker(this);
        QLineEdit::setText(cells);
        setCursorPosition(cursor);
    }
    if (changed)
        emit Change();
}

void MaskCodeEdit::ClearRange(int from, int to) {
    QString cells = QLineEdit::text();
    for (int i = qMax(0, from); i < qMin(to, int(cells.size())); ++i)
        cells[i] = Blank;
    ShowCells(cells, from);
}

bool MaskCodeEdit::ClearSelection() {
    if (!hasSelectedText())
        return false;
    const int from = selectionStart();
    ClearRange(from, from + int(selectedText().size()));
    return true;
}

void MaskCodeEdit::TypeCharacter(QChar c) {
    if (!Accepts(c))
        return;
    QString cells = QLineEdit::text();
    int at = cursorPosition();
    // A selection is typed over as one change: cleared on its own first,
    // the change event would close its gap and the character would land
    // after the code instead of in the selection's place.
    if (hasSelectedText()) {
        at = selectionStart();
        const int end = qMin(at + int(selectedText().size()), int(cells.size()));
        for (int i = at; i < end; ++i)
            cells[i] = Blank;
    }
    if (at >= Positions) {
        ShowCells(cells, at);
        return;
    }
    cells[at] = c;
    ShowCells(cells, at + 1);
}

void MaskCodeEdit::TypeKeys(const QString& typed) {
    for (QChar c : typed) {
        QChar key = c;
        if (OnKeyPress)
            OnKeyPress(key);
        if (!key.isNull())
            TypeCharacter(key);
    }
}

void MaskCodeEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        for (QChar c : pasted)
            TypeCharacter(c);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copy();
        ClearSelection();
        event->accept();
        return;
    }
    // Editing keys of the line edit that would shift the positions.
    static const QKeySequence::StandardKey shifting[] = {
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey key : shifting)
        if (event->matches(key)) {
            event->accept();
            return;
        }

    switch (event->key()) {
    case Qt::Key_Backspace:
        if (!ClearSelection() && cursorPosition() > 0)
            ClearRange(cursorPosition() - 1, cursorPosition());
        event->accept();
        return;
    case Qt::Key_Delete:
        if (!ClearSelection())
            ClearRange(cursorPosition(), cursorPosition() + 1);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QChar key(13);
        if (OnKeyPress)
            OnKeyPress(key);
        if (key.isNull()) {
            event->accept();
            return;
        }
        // Not taken: the dialog's default button gets it.
        QLineEdit::keyPressEvent(event);
        return;
    }
    default:
        break;
    }

    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        TypeKeys(typed);
        event->accept();
        return;
    }
    // Moving, selecting, copying.
    QLineEdit::keyPressEvent(event);
}

void MaskCodeEdit::inputMethodEvent(QInputMethodEvent* event) {
    TypeKeys(event->commitString());
    event->accept();
}
