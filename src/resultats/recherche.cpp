#include "resultats/recherche.h"

#include <array>

namespace resultats {

namespace {

QString ReplierDecompose(const QString& texte) {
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
        // A French keyboard has no « ß »: the teacher types « ss ». The
        // capital « ẞ » folds to « ß » alone, so it is spelt out here too.
        else if (c == u'ß' || c == u'ẞ')
            replie += QLatin1String("ss");
        else if (c == u'æ' || c == u'Æ')
            replie += QLatin1String("ae");
        else
            replie += c;
    }
    return replie.toCaseFolded();
}

// Each letter of the first 256 folded alone: none of them combines with its
// neighbours, so a text of them folds letter by letter, as a class's
// names do (a school's folder holds tens of thousands of them).
const std::array<QString, 256>& LettresRepliees() {
    static const std::array<QString, 256> lettres = [] {
        std::array<QString, 256> l;
        for (int c = 0; c < 256; ++c)
            l[static_cast<size_t>(c)] = ReplierDecompose(QString(QChar(c)));
        return l;
    }();
    return lettres;
}

} // namespace

QString Replier(const QString& texte) {
    bool ascii = true;
    bool latin1 = true;
    for (QChar c : texte) {
        ascii = ascii && c.unicode() < 0x80;
        latin1 = latin1 && c.unicode() < 0x100;
    }
    if (ascii)
        return texte.toCaseFolded();
    if (!latin1)
        return ReplierDecompose(texte);
    const std::array<QString, 256>& lettres = LettresRepliees();
    QString replie;
    replie.reserve(texte.size() + 2);
    for (QChar c : texte)
        replie += lettres[c.unicode()];
    return replie;
}

} // namespace resultats
