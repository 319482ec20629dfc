#include "resultats/recherche.h"

namespace resultats {

QString Replier(const QString& texte) {
    bool ascii = true;
    for (QChar c : texte)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return texte.toCaseFolded();
    const QString decompose = texte.normalized(QString::NormalizationForm_KD);
    QString replie;
    replie.reserve(decompose.size());
    for (QChar c : decompose) {
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            break;
        }
        if (c == u'œ' || c == u'Œ')
            replie += QLatin1String("oe");
        else if (c == u'æ' || c == u'Æ')
            replie += QLatin1String("ae");
        else
            replie += c;
    }
    return replie.toCaseFolded();
}

} // namespace resultats
