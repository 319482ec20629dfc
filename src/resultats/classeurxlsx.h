#pragma once

// The .xlsx writer lives in a module of its own, opened when the teacher
// first exports to .xlsx: libxlsxwriter brings OpenSSL's crypto library,
// whose loading and set-up, at every start of the program, cost more than
// a quarter of the results window's own set-up.

#include "resultats/tableur.h"

#include <vector>

namespace resultats {

// The module's one function: writes `tableur` as a workbook into the file
// named `nom` (in the system's encoding), its columns `largeurs` characters
// wide; false when the file could not be written whole.
using TEcrireClasseurXlsx = bool (*)(const char* nom, const TTableur& tableur,
                                     const std::vector<int>& largeurs);
inline constexpr char kFonctionClasseurXlsx[] = "rodazuve_resultats_ecrire_xlsx";

// The module's file name, and where the program looks for it: beside
// itself (the build tree, a program copied with its module), then in its
// private folder of the installed tree (TAVO_MODULES_RELATIF, from the
// program's folder).
inline constexpr char kModuleXlsx[] = "rodazuve-resultats-xlsx.so";

} // namespace resultats
