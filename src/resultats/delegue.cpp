#include "resultats/delegue.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace resultats {

namespace {

// Past this many, the layouts kept are dropped: a long scroll through a
// school's folder meets tens of thousands of names.
constexpr qsizetype kMisesMax = 4096;

} // namespace

TDelegueResultats::TDelegueResultats(QObject* parent) : QStyledItemDelegate(parent) {}

TDelegueResultats::~TDelegueResultats() = default;

const QTextLayout* TDelegueResultats::MiseEnPage(const QString& texte, const QFont& police,
                                                 int largeur, Qt::Alignment alignement,
                                                 bool renvoi) const {
    if (police != police_ || mises_.size() >= kMisesMax) {
        mises_.clear();
        marges_.clear();
        police_ = police;
    }
    const Cle cle{texte, largeur, static_cast<int>(alignement), renvoi};
    auto it = mises_.find(cle);
    if (it == mises_.end()) {
        auto mise = std::make_shared<QTextLayout>(texte, police);
        QTextOption option;
        option.setWrapMode(renvoi ? QTextOption::WordWrap : QTextOption::ManualWrap);
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(alignement);
        mise->setTextOption(option);
        mise->setCacheEnabled(true);
        mise->beginLayout();
        QTextLine ligne = mise->createLine();
        if (ligne.isValid()) {
            ligne.setLineWidth(largeur);
            ligne.setPosition(QPointF(0, 0));
        }
        const bool uneLigne = ligne.isValid() && !mise->createLine().isValid();
        mise->endLayout();
        // Elided or on several lines: the style's own drawing.
        if (!uneLigne || mise->lineAt(0).naturalTextWidth() > largeur)
            mise.reset();
        it = mises_.insert(cle, std::move(mise));
    }
    return it->get();
}

void TDelegueResultats::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // What the table shows: one line of text, centred in height, nothing
    // beside it (a text the table may wrap, when it fits on one line).
    // Anything else the style draws whole, and the current cell too (its
    // focus is drawn over its text).
    const auto autres = QStyleOptionViewItem::HasCheckIndicator |
                        QStyleOptionViewItem::HasDecoration;
    const QTextLayout* mise = nullptr;
    QRect zone;
    if (!opt.text.isEmpty() && !(opt.features & autres) && opt.direction == Qt::LeftToRight &&
        (opt.displayAlignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter &&
        !(opt.state & (QStyle::State_Editing | QStyle::State_HasFocus))) {
        // The style finds the text's place by measuring the text: it is
        // the same for all cells of a size, kept as margins.
        const quint64 taille =
            quint64(quint32(opt.rect.width())) << 32 | quint32(opt.rect.height());
        auto it = marges_.constFind(taille);
        if (it == marges_.cend()) {
            QRect texte = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
            const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            texte.adjust(marge, 0, -marge, 0);
            it = marges_.insert(taille, QMargins(texte.left() - opt.rect.left(),
                                                 texte.top() - opt.rect.top(),
                                                 opt.rect.right() - texte.right(),
                                                 opt.rect.bottom() - texte.bottom()));
        }
        zone = opt.rect.marginsRemoved(*it);
        mise = MiseEnPage(opt.text, opt.font, zone.width(),
                          QStyle::visualAlignment(opt.direction, opt.displayAlignment),
                          opt.features & QStyleOptionViewItem::WrapText);
    }
    if (!mise) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // The background and the selection as the style draws them, then the
    // text where and as it writes it.
    QStyleOptionViewItem fond = opt;
    fond.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &fond, painter, widget);
    QPalette::ColorGroup groupe =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (groupe == QPalette::Normal && !(opt.state & QStyle::State_Active))
        groupe = QPalette::Inactive;
    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setPen(opt.palette.color(
        groupe, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Centred in whole pixels, as the style centres it.
    const QRect place = QStyle::alignedRect(Qt::LayoutDirectionAuto, Qt::AlignVCenter,
                                            mise->boundingRect().size().toSize(), zone);
    mise->draw(painter, QPointF(zone.left(), place.top()));
    painter->restore();
}

} // namespace resultats
