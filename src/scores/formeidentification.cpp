/*
 * Base of the identification dialogs: a subclass builds its controls, then calls FormeChargee, and
 * ShowModal runs it until done() gives a result.
 */
#include "scores/formeidentification.h"

#include "platform/formfonts.h"
#include "platform/messagebox.h"
#include "platform/rolesaccessibles.h"
#include "platform/zoom.h"

namespace scores {

FormeIdentification::FormeIdentification(QWidget* owner) : QDialog(owner) {
    platform::InstallerRolesAccessibles();
}

void FormeIdentification::FormeChargee(Qt::WindowFlags flags) {
    // Hides a window already on screen, so call it before showing.
    setWindowFlags(flags);
    platform::ApplyPixelFonts(this);
    platform::AdapterImages(this);
}

int FormeIdentification::ShowModal() {
    setResult(platform::mrNone);
    return exec();
}

void FormeIdentification::reject() {
    // QDialog's own reject() would give 0, not mrCancel.
    done(platform::mrCancel);
}

void FormeIdentification::showEvent(QShowEvent* event) {
    // Comes first: QDialog::showEvent places a dialog not yet moved by its owner.
    platform::CentreOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace scores
