#include "platform/reglages.h"

#include "platform/folders.h"
#include "platform/profile.h"

#include <QFile>
#include <QStringDecoder>

namespace platform {

namespace {

QString& TheClassFile() {
    static QString path;
    return path;
}

// A settings file is a few hundred bytes: a bigger one is no settings file
// of ours, and reading it whole at every setting would cost.
constexpr qint64 kLongueurMaxClasse = 64 * 1024;

// The class file's text, or nothing when it is missing, unreadable or not
// a text file.
QByteArray ClassFileContent() {
    const QString path = TheClassFile();
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.read(kLongueurMaxClasse + 1);
    if (content.size() > kLongueurMaxClasse || content.contains('\0'))
        return {};
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(content); // decoded here, where the errors are seen
    return utf8.hasError() ? QByteArray() : content;
}

} // namespace

void SetFichierReglagesClasse(const QString& path) {
    TheClassFile() = path;
}

QString FichierReglagesClasse() {
    return TheClassFile();
}

QString Reglage(const QString& key, const QString& defaultValue) {
    const QString section = QLatin1String(kSectionReglages);
    const QString account =
        ReadProfileString(SettingsFilePath(QStringLiteral("rodazuve.ini")), section, key);
    const QByteArray classContent = ClassFileContent();
    const QString classValue = ProfileValue(classContent, section, key);
    const bool imposed =
        LireOuiNon(ProfileValue(classContent, section, QLatin1String(kCleImposer))) == 1;
    if (!classValue.isEmpty() && (imposed || account.isEmpty()))
        return classValue;
    return account.isEmpty() ? defaultValue : account;
}

int LireOuiNon(const QString& text) {
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("1") || value == QLatin1String("oui") ||
        value == QLatin1String("true"))
        return 1;
    if (value == QLatin1String("0") || value == QLatin1String("non") ||
        value == QLatin1String("false"))
        return 0;
    return -1;
}

bool ReglageOuiNon(const QString& key, bool defaultValue) {
    const int value = LireOuiNon(Reglage(key, QString()));
    return value < 0 ? defaultValue : value == 1;
}

} // namespace platform
