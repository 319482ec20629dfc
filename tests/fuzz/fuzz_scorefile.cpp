// Arbitrary bytes as a score file: the routines must never crash, and must
// do exactly what the format says, checked against a plain model of it.
// The input is the line to save (its first 22 bytes) followed by the file.
// A second part of each run gives arbitrary codes and checks that no file
// outside the scores folder is ever opened.

#include "platform/errors.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace scores;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "model mismatch: %s\n", what);
        abort();
    }
}

const QString& Folder() {
    static QTemporaryDir dir;
    static const QString folder = [] {
        SetDossierScores(dir.path());
        return dir.path();
    }();
    return folder;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "fixture open");
    Check(f.write(bytes) == bytes.size(), "fixture write");
}

QByteArray Read(const QString& path) {
    QFile f(path);
    Check(f.open(QIODevice::ReadOnly), "fixture read");
    return f.readAll();
}

bool Raises(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::PlatformError&) {
        return true;
    }
    return false;
}

// The offset of the first whole line of ligne's pair, or -1.
qsizetype FirstMatch(const QByteArray& file, const TLigneScore& ligne) {
    for (qsizetype at = 53; at + 22 <= file.size(); at += 22)
        if (TLigneScore::FromBytes(QByteArrayView(file).sliced(at, 22)).MemePaire(ligne))
            return at;
    return -1;
}

// Opens that must all name a file directly inside the folder.
class WatchedCalls : public FileCalls {
public:
    int Open(const char* path, int flags, int mode) override {
        const QString p = QFile::decodeName(path);
        Check(p.startsWith(Folder() + '/') && !p.mid(Folder().size() + 1).contains('/'),
              "opened outside the folder");
        return FileCalls::Open(path, flags, mode);
    }
};

void Codes(const uint8_t* data, size_t size) {
    static WatchedCalls watched;
    FileCalls* previous = SetFileCalls(&watched);
    const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           qsizetype(std::min<size_t>(size, 12)));
    TFicheEleve fiche;
    TLigneScore ligne;
    Raises([&] { LireFiche(code, fiche); });
    Raises([&] { LireLigne(code, ligne, fiche); });
    Raises([&] { EcrireLigne(code, ligne); });
    // Whatever the code, a new file lands in the folder itself.
    if (ScoreInit(code, fiche)) {
        const QString path = TrouverFichierScore(code.left(8));
        Check(!path.isEmpty(), "created file not found");
        QFile::remove(path);
    }
    SetFileCalls(previous);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = Folder() + "/FUZZ.sco";
    if (size < 22)
        return 0;
    const TLigneScore ligne =
        TLigneScore::FromBytes(QByteArrayView(reinterpret_cast<const char*>(data), 22));
    const QByteArray file(reinterpret_cast<const char*>(data) + 22, qsizetype(size - 22));
    const bool shortHeader = file.size() < 53;
    Write(path, file);

    TFicheEleve fiche;
    Check(Raises([&] { LireFiche("fuzz", fiche); }) == shortHeader, "LireFiche error");
    if (!shortHeader)
        Check(fiche.ToBytes() == file.left(53), "LireFiche header");

    TLigneScore found = ligne;
    found.NbEssais = 7;
    TFicheEleve header;
    Check(Raises([&] { LireLigne("FUZZ", found, header); }) == shortHeader, "LireLigne error");
    const qsizetype match = shortHeader ? -1 : FirstMatch(file, ligne);
    if (match >= 0)
        Check(found.ToBytes() == file.mid(match, 22), "LireLigne line");
    else
        Check(found.NbEssais == 0 && found.Score == 0 && found.MemePaire(ligne), "LireLigne none");

    bool wrote = false;
    Check(Raises([&] { wrote = EcrireLigne("Fuzz", ligne); }) == shortHeader, "EcrireLigne error");
    QByteArray expected = file;
    if (!shortHeader) {
        Check(wrote, "EcrireLigne result");
        if (match >= 0)
            expected.replace(match, 22, ligne.ToBytes());
        else
            expected.append(ligne.ToBytes());
    }
    Check(Read(path) == expected, "EcrireLigne file");

    Codes(data, size);
    return 0;
}
