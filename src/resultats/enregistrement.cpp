#include "resultats/enregistrement.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace resultats {

namespace {

const QString kCleDossierExport = QStringLiteral("exports/dossier");

} // namespace

QString NomPropose(const QString& classe, const QDate& date, const QString& extension) {
    QString propre;
    for (QChar c : classe.trimmed())
        propre += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    const QString jour = date.toString(QStringLiteral("yyyy-MM-dd"));
    return propre.isEmpty() ? QStringLiteral("resultats-%1.%2").arg(jour, extension)
                            : QStringLiteral("resultats-%1-%2.%3").arg(propre, jour, extension);
}

QString AvecExtension(const QString& chemin, const QString& extension) {
    if (chemin.isEmpty())
        return chemin;
    const QString fin = QLatin1Char('.') + extension;
    return chemin.endsWith(fin, Qt::CaseInsensitive) ? chemin : chemin + fin;
}

QSettings& Reglages() {
    static QSettings reglages(QSettings::IniFormat, QSettings::UserScope,
                              QStringLiteral("rodazuve"), QStringLiteral("rodazuve-resultats"));
    return reglages;
}

QString DernierDossierExport() {
    const QString dossier = Reglages().value(kCleDossierExport).toString();
    return !dossier.isEmpty() && QFileInfo(dossier).isDir() ? dossier : QDir::homePath();
}

QString DemanderFichierExport(QWidget* parent, const QString& titre, const QString& filtre,
                              const QString& extension, const QString& classe) {
    const QString propose =
        QDir(DernierDossierExport()).filePath(NomPropose(classe, QDate::currentDate(), extension));
    QFileDialog dialogue(parent, titre, propose, filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog adds the extension itself as the name is accepted,
    // and asks before replacing a file under the name with it.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setDefaultSuffix(extension);
    dialogue.selectFile(propose);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return QString();
    const QString chemin = AvecExtension(dialogue.selectedFiles().first(), extension);
    Reglages().setValue(kCleDossierExport, QFileInfo(chemin).absolutePath());
    return chemin;
}

} // namespace resultats
