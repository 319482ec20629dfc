// Arbitrary bytes as a score file: the routines must never crash, and must
// do exactly what the format says, checked against a plain model of it.
// The input is the line to save (its first 22 bytes) followed by the file.
// A second part of each run gives arbitrary codes and checks that no file
// outside the scores folder is ever opened.

#include "platform/errors.h"
#include "scores/scorefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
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

// In memory where it can be: each save flushes the file to the disk.
const QString& Folder() {
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/fuzz-scorefile-XXXXXX")
                                 : QString());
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
        const QString path = TrouverFichierScore(CouperCode(code));
        Check(!path.isEmpty(), "created file not found");
        QFile::remove(path);
    }
    SetFileCalls(previous);
}

// A save's write moves `room` bytes, then fails; the calls after that run
// (they undo the save). The file must stay as it was, to the byte.
class FullDisk : public FileCalls {
public:
    explicit FullDisk(long room) : room_(room) {}
    long WriteAt(int fd, const char* buffer, unsigned long count, long long offset) override {
        ++calls_;
        if (calls_ == 1 && room_ > 0)
            return FileCalls::WriteAt(fd, buffer, std::min<unsigned long>(count, room_), offset);
        if (calls_ <= 2) {
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::WriteAt(fd, buffer, count, offset);
    }

private:
    long room_;
    int calls_ = 0;
};

void TornSave(const QString& path, const TLigneScore& ligne, long room) {
    const QByteArray before = Read(path);
    FullDisk full(room);
    FileCalls* previous = SetFileCalls(&full);
    const bool raised = Raises([&] { EcrireLigne("FUZZ", ligne); });
    SetFileCalls(previous);
    Check(raised, "torn save not reported");
    Check(Read(path) == before, "torn save left bytes");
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
            expected = expected.left(53 + (expected.size() - 53) / 22 * 22) + ligne.ToBytes();
    }
    Check(Read(path) == expected, "EcrireLigne file");
    if (!shortHeader) {
        // Saved again with another score (the line is then updated in
        // place), or once more as the same pair: the disk fills part-way.
        TLigneScore other = ligne;
        other.Score = int16_t(other.Score + 1);
        TornSave(path, other, long(data[0] % 22));
        TLigneScore fresh = ligne;
        fresh.Theme.SetLengthByte(uint8_t(fresh.Theme.LengthByte() + 1));
        if (FirstMatch(expected, fresh) < 0)
            TornSave(path, fresh, long(data[1] % 22));
    }

    Codes(data, size);
    return 0;
}
