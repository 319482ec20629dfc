// Arbitrary text as a settings file: reading and writing one key must never
// crash, a written value must read back, and the keys it does not touch must
// keep their values. The input's first line is the value to write, the rest
// the file.

#include "platform/profile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace platform;

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "mismatch: %s\n", what);
        abort();
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// What reading gives back for a written value: one line, without the
// blanks at its ends.
QString AsRead(const QString& value) {
    QByteArray b = value.toUtf8();
    for (qsizetype i = 0; i < b.size(); ++i)
        if (b[i] == '\r' || b[i] == '\n') {
            b.truncate(i);
            break;
        }
    qsizetype from = 0, to = b.size();
    while (from < to && IsBlank(b[from]))
        ++from;
    while (to > from && IsBlank(b[to - 1]))
        --to;
    return QString::fromUtf8(b.mid(from, to - from));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nl = input.indexOf('\n');
    const QString value = QString::fromUtf8(nl < 0 ? input : input.left(nl));
    const QByteArray content = nl < 0 ? QByteArray() : input.mid(nl + 1);

    const QString dossier = ProfileValue(content, "Installation", "Dossier");
    const QString other = ProfileValue(content, "Autre", "Scores");
    ProfileValue(content, "Installation", "Scores");

    const QByteArray updated = ProfileWithValue(content, "Installation", "Scores", value);
    Check(ProfileValue(updated, "INSTALLATION", "scores") == AsRead(value), "value read back");
    Check(ProfileValue(updated, "Installation", "Dossier") == dossier, "other key kept");
    Check(ProfileValue(updated, "Autre", "Scores") == other, "other section kept");
    // One edit: what changed lies within one line of the file.
    qsizetype prefix = 0;
    while (prefix < content.size() && prefix < updated.size() && content[prefix] == updated[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < content.size() - prefix && suffix < updated.size() - prefix &&
           content[content.size() - 1 - suffix] == updated[updated.size() - 1 - suffix])
        ++suffix;
    Check(!content.mid(prefix, content.size() - prefix - suffix).contains('\n'), "one line");
    // Writing the same value again changes nothing more.
    Check(ProfileWithValue(updated, "Installation", "Scores", value) == updated, "idempotent");
    return 0;
}
