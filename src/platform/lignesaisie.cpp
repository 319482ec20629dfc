/*
 * Builds a line edit outside any form, then reparents it.
 */
#include "platform/lignesaisie.h"

namespace platform {

LigneSaisie::LigneSaisie(QWidget* parent) : QLineEdit(nullptr) {
    setParent(parent);
}

} // namespace platform
