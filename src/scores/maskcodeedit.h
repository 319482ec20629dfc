#pragma once

#include "platform/lignesaisie.h"

#include <functional>

// The entry of a pupil's code: eight optional positions, each taking one
// letter or digit, typed over in place. An unfilled position shows the blank
// character; read back, an unfilled position inside the code is a space and
// the unfilled positions at the end are dropped.
//
// QLineEdit's own input mask is not used: it reads a gap as nothing at all
// (the code would close up before the change event sees it) and knows only
// ASCII letters, while the pupil's keyboard may give accented ones, which the
// entry takes and the change event then removes.
class MaskCodeEdit : public platform::LigneSaisie {
    Q_OBJECT
public:
    static constexpr int Positions = 8;
    static constexpr QChar Blank = u'#';

    explicit MaskCodeEdit(QWidget* parent = nullptr);

    // The code as the program reads it (gaps as spaces, no trailing blank).
    QString Text() const;
    // Sets the code; characters that a position cannot take leave it
    // unfilled. Raises Change only when what is shown changes.
    void SetText(const QString& text);

    // Runs before a typed character reaches the entry; the handler may set
    // it to QChar() to swallow it.
    std::function<void(QChar& key)> OnKeyPress;

    // The form sets the length (always the eight positions); QLineEdit's
    // own setter would also move the cursor to the end of the blanks.
    void setMaxLength(int length);

    // Whether a position can take this character.
    static bool Accepts(QChar c);

signals:
    // Every change of what the entry shows, typed or set.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void TypeCharacter(QChar c);
    // Characters typed at the keyboard: each one goes through OnKeyPress.
    void TypeKeys(const QString& typed);
    void ClearRange(int from, int to); // [from, to) back to blanks
    void ShowCells(const QString& cells, int cursor);
    bool ClearSelection();
};
