/*
 * Builds a table from the rows shown and writes it as an .ods or .xlsx file. TableurResultats
 * makes the TTableur that feeds both writers. EcrireOds composes the XML parts, zips them in
 * memory and saves the bytes through QSaveFile; EcrireXlsx hands the table to a function found in
 * a separately loaded module, which writes a temporary file that is then renamed over the target.
 * Both take their column widths from LargeursEnCaracteres.
 */
#include "resultats/tableur.h"
#include "resultats/classeurxlsx.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>
#include <private/qzipwriter_p.h>

#include <cstdio>
#include <cstring>

#include <elf.h>
#include <link.h>

namespace resultats {

// Each line has NbColonnes + 1 cells, because ColTheme yields two: the exercise's name, then the
// theme. Headers and lines come from separate loops that must make this insertion at the same
// place, or the titles after it would stand over the wrong values. An empty rangees gives headers
// alone.
TTableur TableurResultats(const TModeleResultats& modele, const std::vector<int>& rangees) {
    TTableur t;
    t.Feuille = QStringLiteral("Résultats");
    for (int c = 0; c < NbColonnes; ++c) {
        t.Entetes << TitreColonne(c);
        if (c == ColTheme) {
            t.Entetes.last() = QStringLiteral("Exercice");
            t.Entetes << TitreColonne(c);
        }
    }
    t.Lignes.reserve(rangees.size());
    for (int row : rangees) {
        const TScoreLu* score = modele.ScoreDe(row);
        std::vector<QVariant> ligne;
        for (int c = 0; c < NbColonnes; ++c) {
            if (c == ColTheme)
                ligne.emplace_back(modele.NomExerciceDe(row));
            // A row without a score gets a null QVariant, written later as a blank cell, so that
            // it stays distinct from a score of 0.
            if ((c == ColEssais || c == ColScore))
                ligne.push_back(score ? QVariant(c == ColEssais ? score->Essais : score->Score)
                                      : QVariant());
            else
                ligne.emplace_back(modele.Texte(row, c));
        }
        t.Lignes.push_back(std::move(ligne));
    }
    return t;
}

namespace {

// XML 1.0 holds no control characters but tab and line breaks: a damaged
// name's stray bytes become the replacement character.
QString PourXml(const QString& texte) {
    // One character replaces one, so the length stays the same. Markup characters such as < and &
    // are left alone: QXmlStreamWriter escapes them.
    QString propre = texte;
    for (QChar& c : propre)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ||
            c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || c.isSurrogate())
            c = QChar::ReplacementCharacter;
    return propre;
}

// A column's width in characters: its widest text, within bounds.
std::vector<int> LargeursEnCaracteres(const TTableur& t) {
    // One width per header. "Exercice" has 8 characters and starts at 10; a cell of 25 raises that
    // to 26, and one of 80 would give 81, brought back to 60. The size checks allow a line shorter
    // or longer than the headers.
    std::vector<int> largeurs;
    for (const QString& e : t.Entetes)
        largeurs.push_back(static_cast<int>(e.size()) + 2);
    for (const auto& ligne : t.Lignes)
        for (size_t c = 0; c < ligne.size() && c < largeurs.size(); ++c)
            largeurs[c] = std::max(largeurs[c], static_cast<int>(ligne[c].toString().size()) + 1);
    for (int& l : largeurs)
        l = std::clamp(l, 6, 60);
    return largeurs;
}

// Writes the styles first, then the sheet that refers to them by name. Prefixes are spelled out in
// each qualified name, so a prefix used here needs its declaration in espaces.
QByteArray ContenuOds(const TTableur& t) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("office:document-content"));
    const std::pair<const char*, const char*> espaces[] = {
        {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
        {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
        {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
        {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
        {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"}};
    for (const auto& [prefixe, uri] : espaces)
        w.writeAttribute(QStringLiteral("xmlns:") + QLatin1String(prefixe), QLatin1String(uri));
    w.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    const std::vector<int> largeurs = LargeursEnCaracteres(t);
    w.writeStartElement(QStringLiteral("office:automatic-styles"));
    // Column styles are named by position: co0, co1 and so on. The table:table-column loop below
    // builds the same names, and the two must stay in step.
    for (size_t c = 0; c < largeurs.size(); ++c) {
        w.writeStartElement(QStringLiteral("style:style"));
        w.writeAttribute(QStringLiteral("style:name"), QStringLiteral("co%1").arg(c));
        w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("table-column"));
        // An empty element still accepts attributes until something else is written, so the width
        // goes to it and not to style:style. Widths run from 1.26cm for 6 characters to 12.60cm
        // for 60.
        w.writeEmptyElement(QStringLiteral("style:table-column-properties"));
        // About a fifth of a centimetre per character of the default font.
        w.writeAttribute(QStringLiteral("style:column-width"),
                         QStringLiteral("%1cm").arg(largeurs[c] * 0.21, 0, 'f', 2));
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("style:style"));
    w.writeAttribute(QStringLiteral("style:name"), QStringLiteral("entete"));
    w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("table-cell"));
    w.writeEmptyElement(QStringLiteral("style:text-properties"));
    w.writeAttribute(QStringLiteral("fo:font-weight"), QStringLiteral("bold"));
    w.writeEndElement();
    w.writeEndElement(); // automatic-styles
    w.writeStartElement(QStringLiteral("office:body"));
    w.writeStartElement(QStringLiteral("office:spreadsheet"));
    w.writeStartElement(QStringLiteral("table:table"));
    w.writeAttribute(QStringLiteral("table:name"), PourXml(t.Feuille));
    for (size_t c = 0; c < largeurs.size(); ++c) {
        w.writeEmptyElement(QStringLiteral("table:table-column"));
        w.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("co%1").arg(c));
    }
    // Serves headings and text cells alike; entete refers to the bold style declared above. The
    // text passes through PourXml here, as one forbidden character would make the whole document
    // unreadable.
    const auto texte = [&](const QString& valeur, bool entete) {
        w.writeStartElement(QStringLiteral("table:table-cell"));
        if (entete)
            w.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("entete"));
        w.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
        w.writeTextElement(QStringLiteral("text:p"), PourXml(valeur));
        w.writeEndElement();
    };
    // This element marks the row to repeat on printed pages; keeping it in view on screen is left
    // to ReglagesOds.
    w.writeStartElement(QStringLiteral("table:table-header-rows"));
    w.writeStartElement(QStringLiteral("table:table-row"));
    for (const QString& e : t.Entetes)
        texte(e, true);
    w.writeEndElement();
    w.writeEndElement();
    for (const auto& ligne : t.Lignes) {
        w.writeStartElement(QStringLiteral("table:table-row"));
        for (const QVariant& v : ligne) {
            // The variant's stored type decides, not its text: the string "0612" goes to the text
            // branch. Testing numbers before blanks keeps a 0 visible. QString::number writes a
            // point whatever the locale, as the format requires: 12.5 gives "12.5".
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double) {
                // A measure (a journal's error, a percentage) is a number too.
                const QString nombre = v.typeId() == QMetaType::Int
                                           ? QString::number(v.toInt())
                                           : QString::number(v.toDouble(), 'g', 15);
                w.writeStartElement(QStringLiteral("table:table-cell"));
                w.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
                w.writeAttribute(QStringLiteral("office:value"), nombre);
                w.writeTextElement(QStringLiteral("text:p"), nombre);
                w.writeEndElement();
            } else if (v.isNull() || v.toString().isEmpty()) {
                // A blank still needs its cell: without it, the values that follow would slide one
                // column to the left.
                w.writeEmptyElement(QStringLiteral("table:table-cell"));
            } else {
                texte(v.toString(), false);
            }
        }
        w.writeEndElement();
    }
    // Also closes the elements still open: the table, the spreadsheet, the body and the root.
    w.writeEndDocument();
    return xml;
}

// The first row frozen, as LibreOffice writes it in its view settings.
QByteArray ReglagesOds(const TTableur& t) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("office:document-settings"));
    w.writeAttribute(QStringLiteral("xmlns:office"),
                     QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
    w.writeAttribute(QStringLiteral("xmlns:config"),
                     QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0"));
    w.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    w.writeStartElement(QStringLiteral("office:settings"));
    w.writeStartElement(QStringLiteral("config:config-item-set"));
    w.writeAttribute(QStringLiteral("config:name"), QStringLiteral("ooo:view-settings"));
    w.writeStartElement(QStringLiteral("config:config-item-map-indexed"));
    w.writeAttribute(QStringLiteral("config:name"), QStringLiteral("Views"));
    w.writeStartElement(QStringLiteral("config:config-item-map-entry"));
    const auto item = [&](const QString& nom, const QString& type, const QString& valeur) {
        w.writeStartElement(QStringLiteral("config:config-item"));
        w.writeAttribute(QStringLiteral("config:name"), nom);
        w.writeAttribute(QStringLiteral("config:type"), type);
        w.writeCharacters(valeur);
        w.writeEndElement();
    };
    item(QStringLiteral("ViewId"), QStringLiteral("string"), QStringLiteral("view1"));
    w.writeStartElement(QStringLiteral("config:config-item-map-named"));
    w.writeAttribute(QStringLiteral("config:name"), QStringLiteral("Tables"));
    w.writeStartElement(QStringLiteral("config:config-item-map-entry"));
    // The settings are tied to the sheet by its name, so it must be cleaned by PourXml exactly as
    // in ContenuOds.
    w.writeAttribute(QStringLiteral("config:name"), PourXml(t.Feuille));
    item(QStringLiteral("HorizontalSplitMode"), QStringLiteral("short"), QStringLiteral("0"));
    item(QStringLiteral("VerticalSplitMode"), QStringLiteral("short"), QStringLiteral("2"));
    // Position 0 freezes no column; the vertical position 1 below puts the split just under the
    // headings.
    item(QStringLiteral("HorizontalSplitPosition"), QStringLiteral("int"), QStringLiteral("0"));
    item(QStringLiteral("VerticalSplitPosition"), QStringLiteral("int"), QStringLiteral("1"));
    item(QStringLiteral("ActiveSplitRange"), QStringLiteral("short"), QStringLiteral("2"));
    item(QStringLiteral("PositionTop"), QStringLiteral("int"), QStringLiteral("0"));
    item(QStringLiteral("PositionBottom"), QStringLiteral("int"), QStringLiteral("1"));
    w.writeEndDocument();
    return xml;
}

// A part added or renamed in EcrireOds must be changed here as well, and the media type of "/"
// must match the mimetype entry.
const QByteArray kManifesteOds =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
    " <manifest:file-entry manifest:full-path=\"settings.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

// Holds no style: those the sheet uses are the automatic styles in content.xml.
const QByteArray kStylesOds =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "office:version=\"1.2\"/>\n";

} // namespace

bool EcrireOds(const QString& chemin, const TTableur& tableur) {
    // The zip writer closes its device at the end: it writes to memory,
    // and the file takes the bytes whole.
    QBuffer octets;
    octets.open(QIODevice::WriteOnly);
    {
        QZipWriter zip(&octets);
        // The type first and stored as is: that is how a reader recognises
        // the file without unzipping it.
        zip.setCompressionPolicy(QZipWriter::NeverCompress);
        zip.addFile(QStringLiteral("mimetype"),
                    QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet"));
        zip.setCompressionPolicy(QZipWriter::AutoCompress);
        zip.addFile(QStringLiteral("META-INF/manifest.xml"), kManifesteOds);
        zip.addFile(QStringLiteral("styles.xml"), kStylesOds);
        zip.addFile(QStringLiteral("settings.xml"), ReglagesOds(tableur));
        zip.addFile(QStringLiteral("content.xml"), ContenuOds(tableur));
        zip.close();
        // Read after close, because closing still writes the zip's directory and can fail too. The
        // target has not been opened yet, so an earlier export stays as it was.
        if (zip.status() != QZipWriter::NoError)
            return false;
    }
    // Each step runs only if the one before succeeded: a failed open or a short write skips
    // commit, and the former file is kept.
    QSaveFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) &&
           fichier.write(octets.data()) == octets.data().size() && fichier.commit();
}

namespace {

// Whether the module's file holds every byte its loaded segments are mapped
// from. The system's loader maps a file cut short (a copy or an upgrade
// stopped midway) all the same, and the program then dies of a bus error
// at the first page past its end: such a file is told about and passed by.
bool ModuleEntier(const QString& chemin, QString& erreur) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        erreur = chemin + QStringLiteral(": ") + fichier.errorString();
        return false;
    }
    const qint64 taille = fichier.size();
    ElfW(Ehdr) entete{};
    // The tests stop at the first failure, so the fields are examined only once a whole header has
    // been read. An entry size other than this build's means another word size, and the last test
    // keeps the program header table within the file before the loop reads it.
    const bool elf =
        fichier.read(reinterpret_cast<char*>(&entete), sizeof entete) == qint64(sizeof entete) &&
        std::memcmp(entete.e_ident, ELFMAG, SELFMAG) == 0 &&
        entete.e_phentsize == sizeof(ElfW(Phdr)) &&
        qint64(entete.e_phoff) + qint64(entete.e_phnum) * qint64(sizeof(ElfW(Phdr))) <= taille;
    if (!elf) {
        erreur = chemin + QStringLiteral(": not a library of this system");
        return false;
    }
    for (int i = 0; i < entete.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!fichier.seek(qint64(entete.e_phoff) + i * qint64(sizeof segment)) ||
            fichier.read(reinterpret_cast<char*>(&segment), sizeof segment) !=
                qint64(sizeof segment)) {
            erreur = chemin + QStringLiteral(": ") + fichier.errorString();
            return false;
        }
        // p_filesz counts and not p_memsz, since the rest of a segment is filled with zeros and
        // takes nothing from the file. Subtracting after the first test avoids a sum that could
        // wrap around. In a file of 10000 bytes, a segment of 3000 at offset 8192 is refused: only
        // 1808 remain.
        if (segment.p_type == PT_LOAD && (segment.p_offset > quint64(taille) ||
                                          segment.p_filesz > quint64(taille) - segment.p_offset)) {
            erreur = chemin + QStringLiteral(": cut short (%1 bytes)").arg(taille);
            return false;
        }
    }
    return true;
}

// The writer's function, from its module opened at the first export (and
// kept open: a second export finds it there); null, with a warning, when
// the module is missing, cut short or not ours.
TEcrireClasseurXlsx EcrivainXlsx() {
    // The initialiser runs once, at the first call. A null result is kept too, so a module
    // installed afterwards is found only at the next start of the program.
    static const TEcrireClasseurXlsx ecrivain = [] {
        const QString dossier = QCoreApplication::applicationDirPath();
        QString erreurs;
        for (const QString& chemin : {dossier + QLatin1Char('/') + QLatin1String(kModuleXlsx),
                                      dossier + QStringLiteral("/" TAVO_MODULES_RELATIF "/") +
                                          QLatin1String(kModuleXlsx)}) {
            // An absent file is passed over without a note; only a file that exists and fails adds
            // its reason to the warning.
            if (!QFileInfo::exists(chemin))
                continue;
            QString erreur;
            // Has to come before resolve, which is what loads the library.
            if (!ModuleEntier(chemin, erreur)) {
                erreurs += erreur + QLatin1Char('\n');
                continue;
            }
            // The QLibrary object's destructor does not unload the library, so the returned
            // pointer stays valid. The compiler cannot check the cast: the module's function must
            // have exactly the signature of TEcrireClasseurXlsx.
            QLibrary module(chemin);
            if (auto f =
                    reinterpret_cast<TEcrireClasseurXlsx>(module.resolve(kFonctionClasseurXlsx)))
                return f;
            erreurs += module.errorString() + QLatin1Char('\n');
        }
        qWarning("the .xlsx writer %s cannot be opened beside %s or in %s: %s", kModuleXlsx,
                 qUtf8Printable(dossier), TAVO_MODULES_RELATIF, qUtf8Printable(erreurs));
        return TEcrireClasseurXlsx(nullptr);
    }();
    return ecrivain;
}

} // namespace

bool EcrireXlsx(const QString& chemin, const TTableur& tableur) {
    const TEcrireClasseurXlsx ecrire = EcrivainXlsx();
    if (!ecrire)
        return false;
    // libxlsxwriter writes to a name of its own: a temporary file beside the
    // export, put in its place once whole, as QSaveFile does.
    const QFileInfo cible(chemin);
    if (!cible.absoluteDir().exists())
        return false;
    // Made in the target's folder so that the rename stays within one file system; across two it
    // would fail. Until setAutoRemove(false), a failed return leaves its removal to the
    // destructor.
    QTemporaryFile temporaire(cible.absoluteDir().filePath(QStringLiteral(".resultats-XXXXXX")));
    if (!temporaire.open())
        return false;
    // Closing keeps the file and its name, which the module then receives to write to.
    temporaire.close();
    const QByteArray nom = QFile::encodeName(temporaire.fileName());
    if (!ecrire(nom.constData(), tableur, LargeursEnCaracteres(tableur)))
        return false;
    // std::rename replaces an existing file, which QFile::rename refuses to do.
    if (std::rename(nom.constData(), QFile::encodeName(cible.absoluteFilePath()).constData()) != 0)
        return false;
    temporaire.setAutoRemove(false);
    return true;
}

} // namespace resultats
