/*
 * Holds the table that describes the exercise's settings and finds a row by its key. The table is
 * built once, at the first call, and stays constant; the lookup walks that same table and hands
 * back a pointer into it. Reglage and ReglageOuiNon do not consult it: they take their default
 * from the caller, so a Defaut changed here must be changed in those calls too.
 */
#include "platform/reglagesconnus.h"

namespace platform {

const std::vector<ReglageConnu>& ReglagesConnus() {
    // Rows are filled by position: Cle, Titre, Sorte, Defaut, Valeurs, Aide. The first two are
    // both QString, so swapping them would still compile. Each row lists its own default among its
    // Valeurs, as Zoom does with "auto", so a list built from Valeurs needs no extra entry for it.
    static const std::vector<ReglageConnu> table = {
        {QStringLiteral("Correction"),
         QStringLiteral("Montrer la bonne réponse"),
         SorteReglage::OuiNon,
         QStringLiteral("1"),
         {QStringLiteral("1"), QStringLiteral("0")},
         QStringLiteral("Après une réponse fausse, la droite montre la bonne réponse en vert "
                        "pendant que la boîte « Erreur » est ouverte.")},
        {QStringLiteral("Explication"),
         QStringLiteral("Expliquer chaque erreur"),
         SorteReglage::OuiNon,
         QStringLiteral("1"),
         {QStringLiteral("1"), QStringLiteral("0")},
         QStringLiteral("Pendant que la boîte « Erreur » est ouverte, une phrase dit pourquoi "
                        "(la valeur d'une graduation, où est la bonne réponse). Seulement "
                        "quand la bonne réponse est montrée.")},
        {QStringLiteral("Journal"),
         QStringLiteral("Garder chaque réponse"),
         SorteReglage::OuiNon,
         QStringLiteral("1"),
         {QStringLiteral("1"), QStringLiteral("0")},
         QStringLiteral("Chaque réponse va dans le journal de l'élève (CODE.jrn, à côté de son "
                        "fichier de scores), que lit le programme des résultats ; 0 : aucun "
                        "journal.")},
        {QStringLiteral("Revue"),
         QStringLiteral("Revoir les réponses à la fin"),
         SorteReglage::OuiNon,
         QStringLiteral("0"),
         {QStringLiteral("1"), QStringLiteral("0")},
         QStringLiteral("Après le résultat, la fenêtre « Tes réponses » reprend les dix "
                        "questions, la réponse de l'élève et le score.")},
        {QStringLiteral("Pave"),
         QStringLiteral("Pavé numérique à l'écran"),
         SorteReglage::Choix,
         QStringLiteral("auto"),
         {QStringLiteral("auto"), QStringLiteral("1"), QStringLiteral("0")},
         QStringLiteral("En mode lire, un pavé de chiffres à l'écran : auto quand l'ordinateur a "
                        "un écran tactile, 1 toujours, 0 jamais.")},
        {QStringLiteral("Zoom"),
         QStringLiteral("Agrandissement"),
         SorteReglage::Nombre,
         QStringLiteral("auto"),
         {QStringLiteral("auto"), QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"),
          QStringLiteral("2.5"), QStringLiteral("3")},
         QStringLiteral("auto remplit l'écran ; un nombre donne l'agrandissement voulu "
                        "(1 : la taille d'origine, 640 × 480).")},
        {QStringLiteral("Contraste"),
         QStringLiteral("Contraste"),
         SorteReglage::Choix,
         QStringLiteral("normal"),
         {QStringLiteral("normal"), QStringLiteral("fort")},
         QStringLiteral("fort : les nombres et les croix en noir, le point A en bleu foncé, "
                        "pour les élèves qui voient mal.")},
        {QStringLiteral("Fractions"),
         QStringLiteral("Écriture des fractions"),
         SorteReglage::Choix,
         QStringLiteral("impropres"),
         {QStringLiteral("impropres"), QStringLiteral("mixtes")},
         QStringLiteral("impropres : une seule fraction (« 7/4 ») ; mixtes : un entier et une "
                        "fraction (« 1 3/4 »). L'élève peut répondre dans l'une ou l'autre.")},
    };
    // The reference stays good until the program's statics are destroyed, so callers need not copy
    // the table.
    return table;
}

// Returns the address of a row in the shared table, which the caller must not delete. It stays
// valid because the vector is never resized after it is built.
const ReglageConnu* ReglageConnuDe(const QString& key) {
    // Letter case is ignored, as it is when the key is looked up in the INI files: "pave" finds
    // the row "Pave". The first match wins, so two keys must differ by more than case.
    for (const ReglageConnu& r : ReglagesConnus())
        if (r.Cle.compare(key, Qt::CaseInsensitive) == 0)
            return &r;
    // An empty key ends here, and so does "Imposer", which Reglage reads from the class's file but
    // which has no row.
    return nullptr;
}

} // namespace platform
