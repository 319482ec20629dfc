#include "resultats/entete.h"

#include <QEvent>
#include <QVariant>

namespace resultats {

namespace {

constexpr qsizetype kTaillesMax = 1024;

} // namespace

TEnteteTableau::TEnteteTableau(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize TEnteteTableau::sectionSizeFromContents(int logicalIndex) const {
    const QAbstractItemModel* m = model();
    // A section with a size, a font or a picture of its own is measured
    // by Qt each time, as before.
    if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
        m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
        m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const Cle cle{m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(), font(),
                  isSortIndicatorShown(), style()};
    auto it = tailles_.constFind(cle);
    if (it == tailles_.cend()) {
        // A header of row numbers would meet a text per row.
        if (tailles_.size() >= kTaillesMax)
            tailles_.clear();
        it = tailles_.insert(cle, QHeaderView::sectionSizeFromContents(logicalIndex));
    }
    return *it;
}

bool TEnteteTableau::event(QEvent* evenement) {
    // What the key does not hold: the screen's resolution, a style's own
    // settings.
    switch (evenement->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::ApplicationFontChange:
        tailles_.clear();
        break;
    default:
        break;
    }
    return QHeaderView::event(evenement);
}

} // namespace resultats
