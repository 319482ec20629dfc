#include "resultats/tailleecran.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace resultats {

void TaillerPourLEcran(QWidget* fenetre, const QSize& voulue) {
    const QWidget* parent = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
    QScreen* ecran = parent ? parent->screen() : nullptr;
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    if (!ecran) {
        fenetre->resize(voulue);
        return;
    }
    // A window manager frames the window only once it is shown: the frame
    // its parent got, or a title bar's height and thin borders.
    QSize cadre(4, QFontMetrics(fenetre->font()).height() + 14);
    if (parent && parent->isVisible() && parent->frameGeometry() != parent->geometry())
        cadre = parent->frameGeometry().size() - parent->geometry().size();
    const QSize libre = ecran->availableGeometry().size() - cadre;
    fenetre->resize(voulue.boundedTo(libre).expandedTo(fenetre->minimumSizeHint()));
}

} // namespace resultats
