#include "platform/annonce.h"

#include "platform/rolesaccessibles.h"

namespace platform {

AnnonceLecteur::AnnonceLecteur(QWidget* parent) : QWidget(parent) {
    InstallerRolesAccessibles();
    setObjectName(QStringLiteral("AnnonceLecteur"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void AnnonceLecteur::Annoncer(const QString& texte) {
    // The reader speaks the notification as it appears, reading its name then.
    hide();
    setAccessibleName(texte);
    if (!texte.isEmpty())
        show();
}

} // namespace platform
