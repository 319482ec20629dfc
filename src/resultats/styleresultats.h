#pragma once

// The results program's style: the one Qt gives the application, drawing
// everything as it does, but for the pictures of the tool bars' and the
// menu bar's extension buttons, read from their files when first drawn
// rather than when the button is made. The menu bar makes its extension
// button at once, hidden unless the menus do not fit; reading its three
// pictures (and Qt loading every image plugin to make sure of their
// format) cost as much as building the rest of the menus.

#include <QProxyStyle>

namespace resultats {

class TStyleResultats : public QProxyStyle {
    Q_OBJECT
public:
    // The application's own style (the one QApplication would choose).
    TStyleResultats();

    QIcon standardIcon(StandardPixmap image, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace resultats
