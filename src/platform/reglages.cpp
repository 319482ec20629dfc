#include "platform/reglages.h"

#include "platform/folders.h"
#include "platform/profile.h"

namespace platform {

QString Reglage(const QString& key, const QString& defaultValue) {
    const QString value = ReadProfileString(SettingsFilePath(QStringLiteral("rodazuve.ini")),
                                            QLatin1String(kSectionReglages), key);
    return value.isEmpty() ? defaultValue : value;
}

bool ReglageOuiNon(const QString& key, bool defaultValue) {
    const QString value = Reglage(key, QString()).toLower();
    if (value == QLatin1String("1") || value == QLatin1String("oui") || value == QLatin1String("true"))
        return true;
    if (value == QLatin1String("0") || value == QLatin1String("non") || value == QLatin1String("false"))
        return false;
    return defaultValue;
}

} // namespace platform
