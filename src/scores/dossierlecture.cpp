/*
 * Works out the scores folder from three sources in turn, each used only when the one before is
 * empty.
 */
#include "scores/dossierlecture.h"

#include "platform/folders.h"
#include "platform/profile.h"
#include "scores/scorefile.h"

namespace scores {

namespace {

QString ReadOnlySetting(const char* key) {
    return platform::ReadProfileString(CheminReglages(), QString::fromLatin1(kSectionInstallation),
                                       QString::fromLatin1(key));
}

QString WithoutFinalSlash(QString folder) {
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

QString DossierScoresEnLecture() {
    QString dossier = ReadOnlySetting(kCleScores);
    if (dossier.isEmpty()) {
        const QString installation = ReadOnlySetting(kCleDossier);
        // An installation of "/opt/rz" gives "/opt/rz/EXER6".
        dossier = installation.isEmpty() ? platform::DataHome() + QLatin1String("/rodazuve/scores")
                                         : installation + QLatin1String("/EXER6");
    }
    // Cut after the choice, so that a slash ending any of the three sources goes.
    return WithoutFinalSlash(dossier);
}

} // namespace scores
