// The .xlsx writer's module (see resultats/classeurxlsx.h): the only code
// of the program that calls libxlsxwriter.

#include "resultats/classeurxlsx.h"

#include <xlsxwriter.h>

// C linkage keeps the name unmangled, so it can be looked up by name. The parameters are still C++
// types: the caller must be built with a compatible compiler and Qt.
extern "C" __attribute__((visibility("default"))) bool
rodazuve_resultats_ecrire_xlsx(const char* nom, const resultats::TTableur& tableur,
                               const std::vector<int>& largeurs) {
    lxw_workbook* classeur = workbook_new(nom);
    if (!classeur)
        return false;
    lxw_worksheet* feuille = workbook_add_worksheet(classeur, tableur.Feuille.toUtf8().constData());
    lxw_format* gras = workbook_add_format(classeur);
    format_set_bold(gras);
    for (size_t c = 0; c < largeurs.size(); ++c)
        worksheet_set_column(feuille, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             largeurs[c], nullptr);
    bool ok = true;
    // After a first failure, ok && skips the remaining writes.
    for (int c = 0; c < tableur.Entetes.size(); ++c)
        ok = ok &&
             worksheet_write_string(feuille, 0, static_cast<lxw_col_t>(c),
                                    tableur.Entetes[c].toUtf8().constData(), gras) == LXW_NO_ERROR;
    for (size_t r = 0; r < tableur.Lignes.size() && ok; ++r) {
        const auto& ligne = tableur.Lignes[r];
        // Row 0 holds the headers, so Lignes[0] goes to row 1.
        const auto rangee = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < ligne.size() && ok; ++c) {
            const QVariant& v = ligne[c];
            const auto colonne = static_cast<lxw_col_t>(c);
            // Int and Double stay numbers the spreadsheet can compute with; other types go in as
            // text, and null or empty values leave no cell.
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double)
                ok = worksheet_write_number(feuille, rangee, colonne, v.toDouble(), nullptr) ==
                     LXW_NO_ERROR;
            else if (!v.isNull() && !v.toString().isEmpty())
                ok = worksheet_write_string(feuille, rangee, colonne,
                                            v.toString().toUtf8().constData(),
                                            nullptr) == LXW_NO_ERROR;
        }
    }
    worksheet_freeze_panes(feuille, 1, 0);
    // Closing writes the file and frees the workbook, so it runs even after a failed cell; written
    // as ok && workbook_close(...), it would be skipped.
    const bool ferme = workbook_close(classeur) == LXW_NO_ERROR;
    return ok && ferme;
}
