#pragma once

#include <QLocale>

namespace platform {

// Loads Qt's own translations (the texts of its context menus, standard
// buttons and dialogs) for the locale, from Qt's translations folder, and
// installs them in the running application. Gives false, leaving Qt's
// English texts, when that language has none there.
bool ChargerTraductionsQt(const QLocale& locale = QLocale::system());

} // namespace platform
