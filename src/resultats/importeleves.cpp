/*
 * Turns the bytes of an exported class list into registered pupils, in three stages that run in
 * order. LireListeEleves decodes the text, finds the separator and header together, and gives
 * plain rows; ProposerImport compares those rows with the folder's pupils and gives each a state,
 * the header to store and a code; Importer writes the new ones and notes the outcome on the same
 * objects. Names take two forms on the way: keys from CleTexte and CleClasse serve only for
 * comparing, while VersCodePage850 makes the text that is stored. Importer alone changes anything
 * outside its arguments: it switches the scores folder, then puts it back.
 */
#include "resultats/importeleves.h"

#include "platform/codepage850.h"
#include "platform/errors.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace resultats {

namespace {

// Windows-1252's bytes 0x80 to 0x9F; the five it leaves free keep their
// Latin-1 value, as the system's own decoder does.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80 to 0x9F a byte's value is already its Unicode value, so only that range goes
// through the table: 0x80 takes entry 0 and gives U+20AC, while 0xE9 gives "é" directly. No byte
// can fail, which makes this fit to be the last resort of Decoder.
QString DepuisWindows1252(QByteArrayView octets) {
    QString texte;
    texte.reserve(octets.size());
    for (char c : octets) {
        // Where char is signed, 0xE9 would be negative and would miss both the range test and the
        // right character; the cast brings it back to 0 to 255.
        const auto b = static_cast<uint8_t>(c);
        texte.append(b >= 0x80 && b < 0xA0 ? QChar(kWindows1252[b - 0x80]) : QChar(b));
    }
    return texte;
}

// The order of the tests matters: byte order marks are certain and come first, then strict UTF-8,
// and Windows-1252 last because it accepts any bytes. A list in pure ASCII is reported as UTF-8,
// both readings being equal for it.
QString Decoder(const QByteArray& octets, QString& codage) {
    if (octets.startsWith("\xEF\xBB\xBF")) {
        codage = QStringLiteral("UTF-8");
        return QString::fromUtf8(octets.sliced(3));
    }
    // Spreadsheets' "Unicode text" is UTF-16 with its mark.
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF")) {
        codage = QStringLiteral("UTF-16");
        QStringDecoder decodeur(QStringConverter::Utf16);
        return decodeur(octets);
    }
    // Stateless makes a sequence cut off at the end of the data count as an error instead of
    // waiting for more bytes. The test works because accented Windows-1252 text is rarely valid
    // UTF-8: in "él" the byte 0xE9 announces continuation bytes, and "l" is not one.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString texte = utf8(octets);
    if (!utf8.hasError()) {
        codage = QStringLiteral("UTF-8");
        return texte;
    }
    codage = QStringLiteral("Windows-1252");
    return DepuisWindows1252(octets);
}

// The fields of every line; a quoted field may hold the separator, doubled
// quotes and line breaks. Each row keeps the number of its first line.
struct TLigneBrute {
    int Ligne;
    QStringList Champs;
};

// Reads the text once, character by character, in one of two states: inside quotes, where only a
// quote has a special meaning, or outside. With ";" as separator, a;"b;c" gives the two fields a
// and b;c. Blank lines come out as rows with one empty field, which LireListeEleves drops later.
QList<TLigneBrute> Decouper(const QString& texte, QChar sep) {
    QList<TLigneBrute> lignes;
    QStringList champs;
    QString champ;
    bool guillemets = false;
    // True once the field holds a non-blank character or has opened its quotes. A quote met after
    // that is ordinary text, so 5"A stays as it is instead of swallowing the separators that
    // follow.
    bool champCommence = false;
    int ligne = 1;
    int debut = 1;
    auto finirChamp = [&] {
        champs << champ;
        champ.clear();
        champCommence = false;
    };
    // The row takes debut, not ligne: a quoted line break has moved ligne on by the time the row
    // ends, and messages must point to where the row begins.
    auto finirLigne = [&] {
        finirChamp();
        lignes.append({debut, champs});
        champs.clear();
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (guillemets) {
            if (c == u'"') {
                // A doubled quote stands for one quote in the text; the second is skipped so that
                // it does not close the field.
                if (i + 1 < texte.size() && texte[i + 1] == u'"') {
                    champ += u'"';
                    ++i;
                } else {
                    guillemets = false;
                }
            } else {
                if (c == u'\n')
                    ++ligne;
                champ += c;
            }
            continue;
        }
        // Blanks before the opening quote are thrown away, so a; "b" gives b and not a blank
        // followed by b.
        if (c == u'"' && !champCommence && champ.trimmed().isEmpty()) {
            champ.clear();
            guillemets = true;
            champCommence = true;
        } else if (c == sep) {
            finirChamp();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is one line end: without the skip, the LF would add an empty row and put every
            // later line number off by one.
            if (c == u'\r' && i + 1 < texte.size() && texte[i + 1] == u'\n')
                ++i;
            finirLigne();
            debut = ++ligne;
        } else {
            champ += c;
            if (!c.isSpace())
                champCommence = true;
        }
    }
    // Ends a last line that has no line break. After a final line break both are empty, so no
    // extra row appears.
    if (!champ.isEmpty() || !champs.isEmpty())
        finirLigne();
    return lignes;
}

QString Nettoyer(const QString& champ) {
    return champ.simplified();
}

// The values index the array that Colonnes returns, and NbSortes is its size. Their order is also
// the order in which columns are claimed.
enum TSorte { SorteNom, SortePrenom, SorteClasse, NbSortes };

// The headers that registers and spreadsheets use, best first: the first
// one found in the list's header names the column.
const QStringList& Titres(TSorte sorte) {
    // Titles must be written in the form CleTexte gives, in small letters without accents or
    // punctuation, since they are compared as they stand with the keys of the header's fields:
    // "Nom d'usage" is found as "nom d usage".
    static const QStringList nom = {QStringLiteral("nom"),
                                    QStringLiteral("nom de famille"),
                                    QStringLiteral("nom d usage"),
                                    QStringLiteral("nom eleve"),
                                    QStringLiteral("nom de l eleve"),
                                    QStringLiteral("nom legal"),
                                    QStringLiteral("nom patronymique"),
                                    QStringLiteral("patronyme"),
                                    QStringLiteral("nom de naissance"),
                                    QStringLiteral("last name"),
                                    QStringLiteral("surname")};
    static const QStringList prenom = {
        QStringLiteral("prenom"),         QStringLiteral("prenom usuel"),
        QStringLiteral("premier prenom"), QStringLiteral("prenom 1"),
        QStringLiteral("prenom eleve"),   QStringLiteral("prenom de l eleve"),
        QStringLiteral("prenoms"),        QStringLiteral("first name")};
    static const QStringList classe = {QStringLiteral("classe"),
                                       QStringLiteral("classe de l eleve"),
                                       QStringLiteral("division"),
                                       QStringLiteral("div"),
                                       QStringLiteral("classe actuelle"),
                                       QStringLiteral("groupe classe"),
                                       QStringLiteral("niveau"),
                                       QStringLiteral("niveau de classe"),
                                       QStringLiteral("class")};
    switch (sorte) {
    case SorteNom:
        return nom;
    case SortePrenom:
        return prenom;
    default:
        return classe;
    }
}

// The column of each kind in a header line, -1 for none.
std::array<int, NbSortes> Colonnes(const QStringList& champs) {
    // One -1 for each kind: a kind added to TSorte without its own -1 here would start at 0 and
    // pass for the first column.
    std::array<int, NbSortes> colonnes{-1, -1, -1};
    QStringList cles;
    for (const QString& c : champs)
        cles << CleTexte(c);
    // The search follows the titles' preference, not the columns' order: in "Nom de
    // naissance;Nom;Prénom", "nom" is tried first and column 1 is taken. A column already claimed
    // by an earlier kind is passed over, so no column serves twice.
    for (int s = 0; s < NbSortes; ++s) {
        for (const QString& titre : Titres(TSorte(s))) {
            const int at = int(cles.indexOf(titre));
            if (at >= 0 && std::find(colonnes.begin(), colonnes.end(), at) == colonnes.end()) {
                colonnes[size_t(s)] = at;
                break;
            }
        }
    }
    return colonnes;
}

// A title line or two may stand before the header; past this many lines
// the list is not one.
constexpr int kLignesAvantEnTete = 20;

// Gives empty text both for a kind without a column (-1) and for a row shorter than the header, so
// callers need not check either.
QString Champ(const QStringList& champs, int colonne) {
    return colonne >= 0 && colonne < champs.size() ? Nettoyer(champs[colonne]) : QString();
}

// The letters and signs that code page 850 lacks and that no accent
// stripping brings back, with what the registers' users would write.
QString Remplacement(char32_t c) {
    static const QHash<char32_t, QString> table = {
        {U'Œ', QStringLiteral("OE")}, {U'œ', QStringLiteral("oe")}, {U'Ł', QStringLiteral("L")},
        {U'ł', QStringLiteral("l")},  {U'Đ', QStringLiteral("D")},  {U'đ', QStringLiteral("d")},
        {U'‘', QStringLiteral("'")},  {U'’', QStringLiteral("'")},  {U'ʼ', QStringLiteral("'")},
        {U'‐', QStringLiteral("-")},  {U'–', QStringLiteral("-")},  {U'—', QStringLiteral("-")}};
    // An unknown character gives an empty string, which VersCodePage850 takes as "no replacement
    // here".
    return table.value(c);
}

// Capital ASCII letters and digits of a name, accents dropped.
QString LettresDeCode(const QString& texte) {
    QString code;
    // Conversion comes first so that "Œ" is already "OE"; decomposition then splits "É" into "E"
    // and a mark, and the mark fails the range tests. Hyphens, blanks, apostrophes and "?" fall
    // out the same way: "D'Œuvré" gives "DOEUVRE". The letters named below have no decomposition
    // and need their own cases.
    for (QChar c : VersCodePage850(texte).normalized(QString::NormalizationForm_D)) {
        const QChar m = c.toUpper();
        if ((m >= u'A' && m <= u'Z') || (m >= u'0' && m <= u'9'))
            code += m;
        else if (c == u'ß')
            code += QStringLiteral("SS");
        else if (c == u'Æ' || c == u'æ')
            code += QStringLiteral("AE");
        else if (c == u'Ø' || c == u'ø')
            code += u'O';
    }
    return code;
}

// Two pupils are the same person when these keys are equal: "Léa MARTIN" in "CM2 A" and "lea
// martin" in "cm2a" match. CleTexte leaves only letters, digits and blanks, so the zero character
// cannot occur inside a part and text cannot slide from one part into the next. An empty class
// gives a key for the names alone.
QString ClePersonne(const QString& nom, const QString& prenom, const QString& classe) {
    return CleTexte(nom) + QChar(0) + CleTexte(prenom) + QChar(0) + CleClasse(classe);
}

// Text to stored bytes, cut to the field's width, and the text the
// exercise will show from them.
template <int N>
QString Stocker(const QString& texte, scores::ShortString<N>& champ, const QString& quoi,
                QStringList& remarques) {
    // The text is converted, cut to N bytes, then read back from the field itself, so that the
    // preview shows what is stored and not what was asked for.
    const QString lisible = VersCodePage850(texte);
    const QByteArray octets = scores::EnOem(lisible);
    champ.Assign(octets.left(N));
    const QString stocke = scores::EnAnsi(champ.Bytes());
    // A spreadsheet that saved the list in a code page without some letter
    // wrote "?" in its place: the name is then no longer the pupil's.
    if (texte.contains(u'?'))
        remarques << QStringLiteral("%1 « %2 » : un « ? » tient sans doute la place d'une "
                                    "lettre perdue à l'enregistrement de la liste")
                         .arg(quoi, texte);
    // One remark is enough when a text is both altered and too long, as the stored text it quotes
    // already shows the cut. The "?" test above looks at the list's own text, so a "?" put in by
    // the conversion is reported here and not there.
    if (lisible != texte)
        remarques << QStringLiteral("%1 « %2 » : des caractères n'existent pas dans les fichiers "
                                    "de scores, enregistré « %3 »")
                         .arg(quoi, texte, stocke);
    else if (octets.size() > N)
        remarques << QStringLiteral("%1 trop long (plus de %2 caractères), enregistré « %3 »")
                         .arg(quoi)
                         .arg(N)
                         .arg(stocke);
    return stocke;
}

} // namespace

// Marks must be dropped before the letter test: a mark is neither letter nor digit and would
// become a blank, making "prénom" into "pre nom". Letters without a decomposition stay, so "œ" and
// "oe" have different keys.
QString CleTexte(const QString& texte) {
    QString sans;
    for (QChar c : texte.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        sans += c.isLetterOrNumber() ? c.toCaseFolded() : QChar(u' ');
    }
    return sans.simplified();
}

QString CleClasse(const QString& classe) {
    QString cle = CleTexte(classe);
    cle.remove(u' ');
    return cle;
}

QString VersCodePage850(const QString& texte) {
    QString sortie;
    // Works on whole code points, so a character that takes two UTF-16 units is looked up once and
    // gives at most one "?".
    for (char32_t c : texte.toUcs4()) {
        if (platform::UnicodeToCp850(c) >= 0) {
            sortie += QString::fromUcs4(&c, 1);
            continue;
        }
        // The table must be asked before the decomposition: "Œ" does not decompose and would end
        // as "?".
        if (const QString proche = Remplacement(c); !proche.isEmpty()) {
            sortie += proche;
            continue;
        }
        // A letter with an accent that the code page lacks keeps its
        // letter and the accents that the code page has, if any.
        QString garde;
        // Non-spacing marks are left out and what remains must exist in the code page: "ế" gives
        // "e". A character of which nothing remains becomes the unmappable sign.
        const QString decompose = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
        for (char32_t d : decompose.toUcs4())
            if (QChar::category(d) != QChar::Mark_NonSpacing && platform::UnicodeToCp850(d) >= 0)
                garde += QString::fromUcs4(&d, 1);
        sortie += garde.isEmpty() ? QString(QChar(platform::kCp850Unmappable)) : garde;
    }
    return sortie;
}

// Separator and header are found by trial: the text is cut once with each separator, and the
// result whose header line has the most columns is kept. Failure is told through Erreur, with
// LigneEnTete left at 0.
TListeEleves LireListeEleves(const QByteArray& octets) {
    TListeEleves liste;
    const QString texte = Decoder(octets, liste.Codage);
    if (texte.trimmed().isEmpty()) {
        liste.Erreur = QStringLiteral("La liste est vide.");
        return liste;
    }
    // The separator is the one with which a header line appears; the most
    // columns in that line wins between them.
    int meilleures = -1;
    // The order settles ties, since a later separator must give strictly more columns to win. A
    // list with the single column "Nom" reads the same with all three and keeps ";". With
    // "Nom;Prénom;Classe", ";" gives three columns, while "," leaves one field whose key is no
    // known title.
    for (QChar sep : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        const QList<TLigneBrute> lignes = Decouper(texte, sep);
        // The limit counts rows as Decouper gives them, so a quoted title that spans several lines
        // counts once.
        for (int i = 0; i < lignes.size() && i < kLignesAvantEnTete; ++i) {
            const auto colonnes = Colonnes(lignes[i].Champs);
            // Only the name column is required of a header; first name and class may be absent,
            // and ProposerImport then deals with the empty fields.
            if (colonnes[SorteNom] < 0)
                continue;
            if (int(lignes[i].Champs.size()) > meilleures) {
                meilleures = int(lignes[i].Champs.size());
                liste.Separateur = sep;
                liste.LigneEnTete = lignes[i].Ligne;
                const QStringList& tete = lignes[i].Champs;
                liste.TitreNom = Champ(tete, colonnes[SorteNom]);
                liste.TitrePrenom = Champ(tete, colonnes[SortePrenom]);
                liste.TitreClasse = Champ(tete, colonnes[SorteClasse]);
                // An earlier separator may have filled the rows already; they belong to a cutting
                // that has just lost.
                liste.Rangees.clear();
                for (int j = i + 1; j < lignes.size(); ++j) {
                    const QStringList& champs = lignes[j].Champs;
                    TRangeeListe r{lignes[j].Ligne, Champ(champs, colonnes[SorteNom]),
                                   Champ(champs, colonnes[SortePrenom]),
                                   Champ(champs, colonnes[SorteClasse])};
                    // A row is blank only if all its fields are, not just the three used. One that
                    // holds only a birth date is kept, and ProposerImport shows it as unusable
                    // instead of letting it vanish.
                    bool vide = true;
                    for (const QString& c : champs)
                        vide = vide && c.trimmed().isEmpty();
                    if (!vide)
                        liste.Rangees << r;
                }
            }
            // The first line with a name column is this separator's header, whether or not it won;
            // a pupil's row further down that looks like a header is not considered.
            break;
        }
    }
    if (liste.LigneEnTete == 0)
        liste.Erreur = QStringLiteral(
            "Aucune colonne « Nom » n'a été trouvée dans les premières lignes de la liste.");
    return liste;
}

TListeEleves LireFichierListe(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        TListeEleves liste;
        liste.Erreur = QStringLiteral("La liste « %1 » ne peut pas être lue.").arg(chemin);
        return liste;
    }
    // An empty file opens well and is reported by LireListeEleves as an empty list, not as
    // unreadable.
    return LireListeEleves(fichier.readAll());
}

QString CodeDeBase(const QString& nom, const QString& prenom) {
    const QString p = LettresDeCode(prenom).left(5);
    const QString n = LettresDeCode(nom);
    // At least four characters where the names have them: short codes are
    // easily taken by another pupil's.
    QString base = p + n.left(std::max<qsizetype>(2, 4 - p.size()));
    if (base.isEmpty())
        base = QStringLiteral("ELEVE");
    // One place stays free for the digit CodeUnique may add, so the first few namesakes keep the
    // whole base.
    return base.left(scores::kLongueurCode - 1);
}

// The comparison is case-sensitive and the code is in capitals, so pris must hold capitals too, as
// ProposerImport ensures.
QString CodeUnique(const QString& base, const QStringList& pris) {
    const QString debut = base.left(scores::kLongueurCode).toUpper();
    if (!debut.isEmpty() && !pris.contains(debut))
        return debut;
    // The base gives up as many characters as the number needs: with 8 characters allowed, MAXIMMA
    // becomes MAXIMMA2 to MAXIMMA9, then MAXIMM10. Since pris is finite, a free code is reached in
    // the end.
    for (int n = 2;; ++n) {
        const QString suffixe = QString::number(n);
        const QString code = debut.left(scores::kLongueurCode - suffixe.size()) + suffixe;
        if (!pris.contains(code))
            return code;
    }
}

// Works in three passes: the folder's codes, persons and class spellings; then the list's class
// spellings, which must all be counted before one is chosen; then each row in the list's order.
// Each row gives one result, even when it is unusable, so the teacher sees why it is left out.
QList<TEleveImporte> ProposerImport(const TListeEleves& liste, const TDossierLu& dossier,
                                    const QString& classeImposee) {
    QList<TEleveImporte> eleves;
    // Every name in the folder is taken, a damaged file's too: its pupil
    // would find his code gone.
    QStringList pris;
    QHash<QString, int> existants;                  // person's key -> index in dossier.Eleves
    QHash<QString, QList<int>> homonymes;           // names' key -> indexes
    QMap<QString, QMap<QString, int>> orthographes; // class key -> spelling -> count (folder)
    for (int i = 0; i < dossier.Eleves.size(); ++i) {
        const TEleveLu& e = dossier.Eleves[i];
        pris << e.Code.toUpper();
        // A file without usable names blocks its code but cannot be matched with a pupil of the
        // list.
        if (e.Illisible || e.Nom.isEmpty())
            continue;
        existants.insert(ClePersonne(e.Nom, e.Prenom, e.Classe), i);
        homonymes[ClePersonne(e.Nom, e.Prenom, QString())].append(i);
        orthographes[CleClasse(e.Classe)][e.Classe] += 1;
    }
    QMap<QString, QMap<QString, int>> orthographesListe;
    // Order in which each spelling first appears in the list. QMap walks its keys sorted, so
    // without this a tie would go to the alphabetically first spelling.
    QHash<QString, int> premiereVue;
    for (const TRangeeListe& r : liste.Rangees) {
        orthographesListe[CleClasse(r.Classe)][r.Classe] += 1;
        if (!premiereVue.contains(r.Classe))
            premiereVue.insert(r.Classe, int(premiereVue.size()));
    }
    // Chooses in this order: the imposed class, nothing for a row without class, the folder's most
    // frequent spelling, the list's. If the list has "CM2 A" twice and "cm2a" once, all three
    // pupils get "CM2 A"; if the folder already writes "CM2A", they get that.
    auto classeDe = [&](const QString& classe) {
        if (!classeImposee.trimmed().isEmpty())
            return classeImposee.simplified();
        if (classe.isEmpty())
            return classe;
        const QString cle = CleClasse(classe);
        const auto& source =
            orthographes.contains(cle) ? orthographes[cle] : orthographesListe[cle];
        QString meilleure;
        int compte = -1;
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            if (it.value() > compte || (it.value() == compte && premiereVue.value(it.key()) <
                                                                    premiereVue.value(meilleure))) {
                meilleure = it.key();
                compte = it.value();
            }
        return meilleure;
    };

    QHash<QString, int> vus; // person's key -> line in the list
    for (const TRangeeListe& r : liste.Rangees) {
        TEleveImporte e;
        e.Ligne = r.Ligne;
        e.Nom = r.Nom;
        e.Prenom = r.Prenom;
        e.Classe = classeDe(r.Classe);
        // Such rows leave before their key is noted in vus, so they never make a later, complete
        // row look like a duplicate.
        if (e.Nom.isEmpty() || e.Prenom.isEmpty() || e.Classe.isEmpty()) {
            e.Etat = TEtatImport::Inutilisable;
            if (e.Nom.isEmpty())
                e.Remarques << QStringLiteral("pas de nom");
            if (e.Prenom.isEmpty())
                e.Remarques << QStringLiteral("pas de prénom");
            if (e.Classe.isEmpty())
                e.Remarques << QStringLiteral("pas de classe (à donner pour tous)");
            eleves << e;
            continue;
        }
        if (!r.Classe.isEmpty() && e.Classe != r.Classe)
            e.Remarques << QStringLiteral("classe « %1 » écrite « %2 »").arg(r.Classe, e.Classe);
        e.NomStocke = Stocker(e.Nom, e.Fiche.Nom, QStringLiteral("nom"), e.Remarques);
        e.PrenomStocke = Stocker(e.Prenom, e.Fiche.Prenom, QStringLiteral("prénom"), e.Remarques);
        e.ClasseStockee = Stocker(e.Classe, e.Fiche.Classe, QStringLiteral("classe"), e.Remarques);

        // The key is made from the stored texts because a pupil imported earlier is in the folder
        // under those. "Œuvrard" is stored as "OEuvrard", and a key from the list's spelling would
        // not find him and would register him again.
        const QString cle = ClePersonne(e.NomStocke, e.PrenomStocke, e.ClasseStockee);
        // Tested before the folder, so the second row of a pupil already registered is ignored as
        // a repeat. Names that become equal once cut to the field's width count as repeats too.
        if (const auto v = vus.constFind(cle); v != vus.cend()) {
            e.Etat = TEtatImport::Inutilisable;
            e.Remarques << QStringLiteral("déjà à la ligne %1 de la liste").arg(v.value());
            eleves << e;
            continue;
        }
        vus.insert(cle, e.Ligne);
        if (const auto x = existants.constFind(cle); x != existants.cend()) {
            e.Etat = TEtatImport::DejaInscrit;
            e.Code = dossier.Eleves[x.value()].Code;
            eleves << e;
            continue;
        }
        // The full key was not found, so these namesakes are in another class. The pupil may have
        // changed class or be someone else: the row stays new and the teacher gets the remark to
        // decide.
        for (int i : homonymes.value(ClePersonne(e.NomStocke, e.PrenomStocke, QString())))
            e.Remarques << QStringLiteral("un élève de même nom est inscrit en classe « %1 » "
                                          "sous le code %2")
                               .arg(dossier.Eleves[i].Classe, dossier.Eleves[i].Code);
        e.Etat = TEtatImport::Nouveau;
        e.Code = CodeUnique(CodeDeBase(e.Nom, e.Prenom), pris);
        // The next rows must see this code as taken: Léa Martin gets LEAMA, then Léa Marchand gets
        // LEAMA2.
        pris << e.Code;
        eleves << e;
    }
    return eleves;
}

int Importer(const QString& dossier, QList<TEleveImporte>& eleves) {
    // ScoreInit gets no folder argument and works in the one set in scores, so the current folder
    // is remembered here and put back after the loop.
    const QString avant = scores::DossierScores();
    scores::SetDossierScores(dossier);
    int crees = 0;
    for (TEleveImporte& e : eleves) {
        // Makes a second call on the same list harmless: pupils whose file was made are passed
        // over, and only those that failed are tried again, with their old message cleared.
        if (e.Etat != TEtatImport::Nouveau || e.Cree)
            continue;
        e.Echec.clear();
        try {
            e.Cree = scores::ScoreInit(e.Code, e.Fiche);
            // ScoreInit answers only yes or no; looking for the file afterwards tells a failed
            // creation from a code that was taken since the preview.
            if (!e.Cree)
                e.Echec =
                    scores::TrouverFichierScore(e.Code).isEmpty()
                        ? QStringLiteral("le fichier %1.sco ne peut pas être créé").arg(e.Code)
                        : QStringLiteral("un fichier %1.sco est apparu entre-temps : "
                                         "il n'a pas été touché")
                              .arg(e.Code);
        } catch (const platform::PlatformError& erreur) {
            e.Echec = erreur.Message();
        }
        crees += e.Cree ? 1 : 0;
    }
    scores::SetDossierScores(avant);
    return crees;
}

QString TexteEtat(TEtatImport etat) {
    switch (etat) {
    case TEtatImport::Nouveau:
        return QStringLiteral("nouveau");
    case TEtatImport::DejaInscrit:
        return QStringLiteral("déjà inscrit");
    case TEtatImport::Inutilisable:
        break;
    }
    // Reached by Inutilisable, and by any value outside the enumeration, so every path returns a
    // text.
    return QStringLiteral("ignoré");
}

} // namespace resultats
