#pragma once

// The search box's rule: a few letters typed without accents or capitals
// find a name written with them ("clement", "CLEMENT" find "Clément").

#include <QString>

namespace resultats {

// The text without its accents, ligatures and « ß » spelt out (« oe »,
// « ae », « ss »), in folded case: two texts that a teacher would call the
// same read alike.
QString Replier(const QString& texte);

} // namespace resultats
