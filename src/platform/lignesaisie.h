#pragma once

#include <QLineEdit>

namespace platform {

// A line edit that is made without its form and then put in it. A line
// edit lays its (empty) text out as soon as it exists, which loads the face
// of the font it has then: made outside any form, that is the application's
// font, whose face every line edit loads anyway; made in its form, it would
// also load the face of the size the form has while it is being made, which
// the screen never shows when the form's pixel sizes come after (see
// FontChangesHeld, which keeps the later changes to one).
class LigneSaisie : public QLineEdit {
    Q_OBJECT
public:
    explicit LigneSaisie(QWidget* parent = nullptr);
};

} // namespace platform
