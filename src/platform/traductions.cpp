/*
 * Looks up the qtbase catalogue for a locale and installs it through a translator that the
 * application owns as its parent.
 */
#include "platform/traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool ChargerTraductionsQt(const QLocale& locale) {
    auto* traducteur = new QTranslator(QCoreApplication::instance());
    if (!traducteur->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Otherwise the unused translator would stay until its parent goes.
        delete traducteur;
        return false;
    }
    return QCoreApplication::installTranslator(traducteur);
}

} // namespace platform
