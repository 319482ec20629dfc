#pragma once

// A table's header that measures each distinct text of its sections once:
// Qt measures every section again whenever one is resized or the columns
// change (to find the header's height), and measuring a text costs about
// as much as drawing it.

#include <QFont>
#include <QHash>
#include <QHeaderView>

namespace resultats {

class TEnteteTableau : public QHeaderView {
    Q_OBJECT
public:
    // As the header a table makes for itself: its sections sort when
    // clicked and light up with the selection.
    explicit TEnteteTableau(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent* evenement) override;

private:
    // All a section of text alone is measured by.
    struct Cle {
        QString texte;
        QFont police;
        bool fleche; // the sort arrow's room
        const QStyle* style;
        bool operator==(const Cle& autre) const = default;
        friend size_t qHash(const Cle& c, size_t graine) { return qHash(c.texte, graine); }
    };
    mutable QHash<Cle, QSize> tailles_;
};

} // namespace resultats
