/*
 * Chooses the names and places of exported files and keeps the teacher's choices between sessions.
 * The save dialog starts from the remembered folder and a name made from the class and the date,
 * then stores the folder chosen for the next time. Everything stored goes through one shared
 * settings object, so a group opened on it must be closed before another function uses its keys.
 */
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
    // The class is trimmed first, so one made of blanks counts as none. "CM2 A/B" becomes
    // "CM2_A_B"; accented letters are kept.
    for (QChar c : classe.trimmed())
        propre += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'_');
    const QString jour = date.toString(QStringLiteral("yyyy-MM-dd"));
    return propre.isEmpty() ? QStringLiteral("resultats-%1.%2").arg(jour, extension)
                            : QStringLiteral("resultats-%1-%2.%3").arg(propre, jour, extension);
}

QString AvecExtension(const QString& chemin, const QString& extension) {
    // An empty path stays empty rather than becoming a bare ".pdf". With "pdf", "cm2a.PDF" is
    // unchanged and "cm2a.ods" becomes "cm2a.ods.pdf".
    if (chemin.isEmpty())
        return chemin;
    const QString fin = QLatin1Char('.') + extension;
    return chemin.endsWith(fin, Qt::CaseInsensitive) ? chemin : chemin + fin;
}

QSettings& Reglages() {
    // Created at the first call and shared by all later ones.
    static QSettings reglages(QSettings::IniFormat, QSettings::UserScope,
                              QStringLiteral("rodazuve"), QStringLiteral("rodazuve-resultats"));
    return reglages;
}

QString DernierDossierExport() {
    const QString dossier = Reglages().value(kCleDossierExport).toString();
    // A remembered folder that no longer exists gives way to the home folder.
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
    // Giving up returns before anything is stored, so the remembered folder does not change.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return QString();
    const QString chemin = AvecExtension(dialogue.selectedFiles().first(), extension);
    Reglages().setValue(kCleDossierExport, QFileInfo(chemin).absolutePath());
    return chemin;
}

void MemoriserSession(const TSession& session) {
    QSettings& r = Reglages();
    r.beginGroup(QStringLiteral("session"));
    r.setValue(QStringLiteral("dossier"), session.Dossier);
    r.setValue(QStringLiteral("classe"), session.Classe);
    r.setValue(QStringLiteral("programme"), session.Programme);
    r.setValue(QStringLiteral("theme"), session.Theme);
    r.setValue(QStringLiteral("recherche"), session.Recherche);
    r.setValue(QStringLiteral("graphique"), session.Graphique);
    // Without this, later keys would land under "session/", the export folder's included.
    r.endGroup();
    // Writes the file now instead of leaving it to Qt's delayed write.
    r.sync();
}

TSession SessionMemorisee() {
    QSettings& r = Reglages();
    r.beginGroup(QStringLiteral("session"));
    // The values follow the order of TSession's fields; all are strings, so the compiler would not
    // notice two exchanged. A missing key gives an empty string.
    TSession s{r.value(QStringLiteral("dossier")).toString(),
               r.value(QStringLiteral("classe")).toString(),
               r.value(QStringLiteral("programme")).toString(),
               r.value(QStringLiteral("theme")).toString(),
               r.value(QStringLiteral("recherche")).toString(),
               r.value(QStringLiteral("graphique")).toString()};
    r.endGroup();
    return s;
}

} // namespace resultats
