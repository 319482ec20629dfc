/*
 * Turns exceptions that escape an event handler into an error box, and fills the argument into
 * message texts.
 */
#include "platform/errors.h"

#include "platform/messagebox.h"

#include <QGuiApplication>

namespace platform {

QString FormatMessage(const char* text, const QString& argument) {
    QString message = QString::fromUtf8(text);
    const qsizetype at = message.indexOf(QLatin1String("%s"));
    // Only the first "%s" is filled; without one the text comes back as it was.
    if (at >= 0)
        message.replace(at, 2, argument);
    return message;
}

void ShowErrorReport(const std::exception& error) {
    QString text;
    if (const auto* own = dynamic_cast<const PlatformError*>(&error))
        text = own->Message();
    else
        text = QString::fromUtf8(error.what());
    SystemMessageBox(nullptr, text, QGuiApplication::applicationDisplayName(), BoxIcon::Error);
}

bool RunGuarded(const std::function<void()>& handler) {
    // Abandon is itself a std::exception, so its clause must precede the general one.
    try {
        handler();
        return true;
    } catch (const Abandon&) {
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    } catch (...) {
        ShowErrorReport(std::runtime_error("Erreur inattendue"));
    }
    return false;
}

} // namespace platform
