#include "resultats/largeurs.h"

#include "resultats/fils.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace resultats {

namespace {

// Below kTextesParFil texts a thread costs more than it saves.
constexpr int kFilsMax = 8;

} // namespace

std::vector<int> LargeursMax(const QFont& police, const std::vector<QStringList>& colonnes) {
    // Every text of every column, as (column, text): the threads share them
    // out whatever the columns' sizes.
    std::vector<std::pair<size_t, const QString*>> textes;
    for (size_t c = 0; c < colonnes.size(); ++c)
        for (const QString& t : colonnes[c])
            textes.emplace_back(c, &t);
    const size_t nb = textes.size();
    const auto fils =
        static_cast<size_t>(NombreDeFils(static_cast<qsizetype>(nb), kTextesParFil, kFilsMax));
    std::vector<std::vector<int>> largeurs(fils, std::vector<int>(colonnes.size(), 0));
    // A font keeps what it found in the font database in data that its
    // copies share: each thread measures with a font of its own, made here.
    std::vector<QFont> polices(fils, police);
    for (size_t f = 1; f < fils; ++f) {
        polices[f].setStrikeOut(!police.strikeOut());
        polices[f].setStrikeOut(police.strikeOut());
    }
    SurFils(static_cast<int>(fils), [&](int f) {
        const auto k = static_cast<size_t>(f);
        const QFontMetrics fm(polices[k]);
        std::vector<int>& miennes = largeurs[k];
        for (size_t i = nb * k / fils, fin = nb * (k + 1) / fils; i < fin; ++i) {
            int& l = miennes[textes[i].first];
            l = std::max(l, fm.horizontalAdvance(*textes[i].second));
        }
    });
    std::vector<int> out(colonnes.size(), 0);
    for (const std::vector<int>& l : largeurs)
        for (size_t c = 0; c < out.size(); ++c)
            out[c] = std::max(out[c], l[c]);
    return out;
}

void AjusterAuxTextes(QTableView* table, const std::vector<QStringList>& colonnes) {
    // As the style sizes a text's cell: its advance laid out on one line,
    // rounded up, a margin on each side; the grid's line beside it; and no
    // narrower than the header's text.
    const int marge =
        table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int grille = table->showGrid() ? 1 : 0;
    const QFontMetricsF fm(table->font());
    QHeaderView* entete = table->horizontalHeader();
    const int nb = std::min(entete->count(), static_cast<int>(colonnes.size()));
    for (int c = 0; c < nb; ++c) {
        int largeur = 0;
        for (const QString& texte : colonnes[static_cast<size_t>(c)])
            largeur = std::max(largeur, qCeil(fm.horizontalAdvance(texte)) + 2 * marge);
        largeur += grille;
        if (!entete->isHidden())
            largeur = std::max(largeur, entete->sectionSizeHint(c));
        entete->resizeSection(
            c, std::clamp(largeur, entete->minimumSectionSize(), entete->maximumSectionSize()));
    }
}

} // namespace resultats
