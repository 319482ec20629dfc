#pragma once

// System calls of the tests: installing calls for a scope, and a scores
// folder on a server that stops answering.

#include "platform/filecalls.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>

namespace eleves {

// Calls installed from construction to destruction; those before come back.
class AppelsInstalles {
public:
    explicit AppelsInstalles(platform::FileCalls* calls) : avant_(platform::SetFileCalls(calls)) {}
    ~AppelsInstalles() { platform::SetFileCalls(avant_); }
    AppelsInstalles(const AppelsInstalles&) = delete;
    AppelsInstalles& operator=(const AppelsInstalles&) = delete;

private:
    platform::FileCalls* avant_;
};

// A mount whose server went away: every open of a score file fails with
// ENOTCONN while coupee holds.
class ConnexionCoupee : public platform::FileCalls {
public:
    bool coupee = true;
    int Open(const char* path, int flags, int mode) override;
};

// Every open of a score file waits until the test lets it go, as a call on
// a stalled mount does. Given a folder, every call on a path in it waits
// (open, access, stat, link, rename, unlink), as on a mount whose server
// stopped.
class ServeurMuet : public platform::FileCalls {
public:
    // Installed from construction to destruction. seulement: only the
    // paths of the folder that end so wait (one file of it, or the folder
    // itself by its name), the others answer.
    explicit ServeurMuet(const QString& dossier = QString(), const QByteArray& seulement = {});
    ~ServeurMuet() override;

    int Open(const char* path, int flags, int mode) override;
    int Access(const char* path, int mode) override;
    int Stat(const char* path, struct stat* st) override;
    int Link(const char* from, const char* to) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    void Relacher();
    // How many opens have waited so far.
    int Attentes();

private:
    bool Muet(const char* path) const;
    void Attendre();

    QByteArray dossier_;
    QByteArray seulement_;
    platform::FileCalls* avant_;
    std::mutex mutex_;
    std::condition_variable relache_;
    bool relache = false;
    int attentes_ = 0;
};

} // namespace eleves
