/*
 * Makes the program's file calls fail or hang on chosen paths and passes everything else on to the
 * base class. The hanging object installs itself when built and puts the former calls back when
 * destroyed. A call whose path matches adds itself to a count, blocks on a condition variable
 * until the test releases it, then goes on to the base class's call.
 */
#include "common/appels.h"

#include <QByteArrayView>
#include <QFile>

#include <cerrno>

namespace eleves {

int ConnexionCoupee::Open(const char* path, int flags, int mode) {
    if (coupee && QByteArrayView(path).endsWith(".sco")) {
        errno = ENOTCONN;
        return -1;
    }
    return FileCalls::Open(path, flags, mode);
}

ServeurMuet::ServeurMuet(const QString& dossier, const QByteArray& seulement)
    : dossier_(dossier.isEmpty() ? QByteArray() : QFile::encodeName(dossier) + '/'),
      seulement_(seulement), avant_(platform::SetFileCalls(this)) {}

ServeurMuet::~ServeurMuet() {
    // A save's thread still waiting must not outlive the calls it uses.
    Relacher();
    platform::SetFileCalls(avant_);
}

bool ServeurMuet::Muet(const char* path) const {
    const QByteArrayView p(path);
    if (dossier_.isEmpty())
        return p.endsWith(".sco");
    // The stored folder ends in a slash, so for "/tmp/s" the path "/tmp/s/A.sco" matches and
    // "/tmp/s2/A.sco" does not; the chopped form lets the folder itself match. An empty suffix
    // accepts every such path.
    return (p.startsWith(dossier_) || p == dossier_.chopped(1)) && p.endsWith(seulement_);
}

void ServeurMuet::Attendre() {
    std::unique_lock<std::mutex> verrou(mutex_);
    ++attentes_;
    // Release is for good: once the flag is set, later matching calls are still counted but no
    // longer wait.
    relache_.wait(verrou, [this] { return relache; });
}

int ServeurMuet::Open(const char* path, int flags, int mode) {
    if (Muet(path))
        Attendre();
    return FileCalls::Open(path, flags, mode);
}

int ServeurMuet::Access(const char* path, int mode) {
    if (!dossier_.isEmpty() && Muet(path))
        Attendre();
    return FileCalls::Access(path, mode);
}

int ServeurMuet::Stat(const char* path, struct stat* st) {
    if (!dossier_.isEmpty() && Muet(path))
        Attendre();
    return FileCalls::Stat(path, st);
}

int ServeurMuet::Link(const char* from, const char* to) {
    if (!dossier_.isEmpty() && Muet(to))
        Attendre();
    return FileCalls::Link(from, to);
}

int ServeurMuet::Rename(const char* from, const char* to) {
    if (!dossier_.isEmpty() && Muet(to))
        Attendre();
    return FileCalls::Rename(from, to);
}

int ServeurMuet::Unlink(const char* path) {
    if (!dossier_.isEmpty() && Muet(path))
        Attendre();
    return FileCalls::Unlink(path);
}

void ServeurMuet::Relacher() {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        relache = true;
    }
    relache_.notify_all();
}

int ServeurMuet::Attentes() {
    const std::lock_guard<std::mutex> verrou(mutex_);
    return attentes_;
}

} // namespace eleves
