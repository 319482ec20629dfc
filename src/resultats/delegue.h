#pragma once

// The results table's cells drawn as the style draws them, each distinct
// text laid out once: a screen of the table shows a few dozen distinct
// texts (a pupil's name on each of the pupil's lines, the same themes and
// scores on every pupil's) in hundreds of cells, and laying a text out
// costs far more than drawing it.

#include <QFont>
#include <QHash>
#include <QMargins>
#include <QStyledItemDelegate>

#include <memory>

class QTextLayout;

namespace resultats {

class TDelegueResultats : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegueResultats(QObject* parent = nullptr);
    ~TDelegueResultats() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    struct Cle {
        QString texte;
        int largeur;
        int alignement;
        bool renvoi;
        bool operator==(const Cle& autre) const = default;
        friend size_t qHash(const Cle& c, size_t graine) {
            return qHashMulti(graine, c.texte, c.largeur, c.alignement, c.renvoi);
        }
    };
    // The text laid out on one line of the given width, as the style lays
    // it out (wrapped at words when `renvoi`); null for a text the style
    // would draw otherwise (elided, or on several lines).
    const QTextLayout* MiseEnPage(const QString& texte, const QFont& police, int largeur,
                                  Qt::Alignment alignement, bool renvoi) const;

    mutable QHash<Cle, std::shared_ptr<QTextLayout>> mises_;
    mutable QFont police_;
    // The text's place in a cell, by the cell's size (width, height).
    mutable QHash<quint64, QMargins> marges_;
};

} // namespace resultats
