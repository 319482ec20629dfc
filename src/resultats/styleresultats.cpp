#include "resultats/styleresultats.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <private/qicon_p.h>

namespace resultats {

namespace {

// An icon whose pictures come from the style when one is first asked for;
// from then on every question goes to the style's own icon, answered as
// it answers it.
class TIconeDifferee : public QIconEngine {
public:
    TIconeDifferee(const QStyle* style, QStyle::StandardPixmap image, Qt::LayoutDirection sens)
        : style_(style), image_(image), sens_(sens) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        if (QIconEngine* e = Reelle())
            e->paint(painter, rect, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QIconEngine* e = Reelle();
        return e ? e->actualSize(size, mode, state) : QSize();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QIconEngine* e = Reelle();
        return e ? e->pixmap(size, mode, state) : QPixmap();
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        if (QIconEngine* e = Reelle())
            e->addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fichier, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        if (QIconEngine* e = Reelle())
            e->addFile(fichier, size, mode, state);
    }
    QString key() const override {
        QIconEngine* e = Reelle();
        return e ? e->key() : QIconEngine::key();
    }
    QIconEngine* clone() const override {
        QIconEngine* e = Reelle();
        return e ? e->clone() : new TIconeDifferee(style_, image_, sens_);
    }
    bool read(QDataStream& in) override {
        QIconEngine* e = Reelle();
        return e && e->read(in);
    }
    bool write(QDataStream& out) const override {
        QIconEngine* e = Reelle();
        return e && e->write(out);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QIconEngine* e = Reelle();
        return e ? e->availableSizes(mode, state) : QList<QSize>();
    }
    QString iconName() override {
        QIconEngine* e = Reelle();
        return e ? e->iconName() : QString();
    }
    // Asked before any picture is needed, the answer is the style's: it
    // draws these buttons with pictures.
    bool isNull() override {
        if (!lue_)
            return false;
        QIconEngine* e = Reelle();
        return !e || e->isNull();
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QIconEngine* e = Reelle();
        return e ? e->scaledPixmap(size, mode, state, scale) : QPixmap();
    }
    void virtual_hook(int id, void* data) override {
        if (QIconEngine* e = Reelle())
            e->virtual_hook(id, data);
        else
            QIconEngine::virtual_hook(id, data);
    }

private:
    // The style's own icon's engine; null for a style that has no such
    // picture (its icon is then empty, and so is this one).
    QIconEngine* Reelle() const {
        if (!lue_) {
            lue_ = true;
            QStyleOption option;
            option.direction = sens_;
            const QStyle* style = style_ ? style_.data() : QApplication::style();
            reelle_ = style->standardIcon(image_, &option);
        }
        const QIconPrivate* d = const_cast<QIcon&>(reelle_).data_ptr();
        return d ? d->engine : nullptr;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap image_;
    Qt::LayoutDirection sens_;
    mutable bool lue_ = false;
    mutable QIcon reelle_;
};

} // namespace

TStyleResultats::TStyleResultats() = default;

QIcon TStyleResultats::standardIcon(StandardPixmap image, const QStyleOption* option,
                                    const QWidget* widget) const {
    if (image != SP_ToolBarHorizontalExtensionButton && image != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(image, option, widget);
    // The pictures' direction as the style chooses it: the option's, else
    // the application's at the time of asking.
    const Qt::LayoutDirection sens =
        option ? option->direction : QGuiApplication::layoutDirection();
    return QIcon(new TIconeDifferee(baseStyle(), image, sens));
}

} // namespace resultats
