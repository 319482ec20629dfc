/*
 * Forwards file operations to the matching system calls through virtual methods, so that another
 * object can take their place. Results and errno pass through untouched, with no retry: a read or
 * write may be short, and the caller has to look at the count. Calls() picks the installed object,
 * or a built-in one when none is installed, at each use.
 */
#include "platform/filecalls.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int FileCalls::Open(const char* path, int flags, int mode) {
    return ::open(path, flags, static_cast<mode_t>(mode));
}
long FileCalls::Read(int fd, char* buffer, unsigned long count) {
    return ::read(fd, buffer, count);
}
long FileCalls::WriteAt(int fd, const char* buffer, unsigned long count, long long offset) {
    return ::pwrite(fd, buffer, count, static_cast<off_t>(offset));
}
int FileCalls::Truncate(int fd, long long length) {
    return ::ftruncate(fd, static_cast<off_t>(length));
}
int FileCalls::Sync(int fd) {
    return ::fsync(fd);
}
int FileCalls::Close(int fd) {
    return ::close(fd);
}
int FileCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileCalls::RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int FileCalls::Lock(int fd, short type) {
    // The braces zero l_pid too, which the F_OFD_ commands require; otherwise the call fails with
    // EINVAL.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however far the file grows
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}
int FileCalls::Access(const char* path, int mode) {
    return ::access(path, mode);
}
int FileCalls::Stat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int FileCalls::Unlink(const char* path) {
    return ::unlink(path);
}
int FileCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}

int RefreshAttributes(int fd) {
    struct statx st {};
    // The empty path with AT_EMPTY_PATH means the descriptor itself. What st receives is dropped:
    // the call is made for its effect on the cached attributes.
    return ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME, &st);
}

bool IsLostConnection(int error) {
    // Errors such as ENOENT or EACCES fall to the default, since there an answer did come.
    switch (error) {
    case ENOTCONN:
    case EIO:
    case ESTALE:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ETIMEDOUT:
    case ENOLINK:
    case ECOMM:
    case EREMOTEIO:
        return true;
    default:
        return false;
    }
}

namespace {

// A save's file work runs on a thread of its own: the calls in force are
// read there too.
std::atomic<FileCalls*> installedCalls = nullptr;

} // namespace

FileCalls* SetFileCalls(FileCalls* calls) {
    // Only the pointer is kept, so the object must outlive its installation and any call still
    // running on it.
    return installedCalls.exchange(calls);
}

FileCalls& Calls() {
    static FileCalls real;
    // Loaded once, so that the test and the dereference see the same pointer even if another
    // thread swaps it between them.
    FileCalls* installed = installedCalls.load();
    return installed ? *installed : real;
}

bool RealFileCalls() {
    return installedCalls.load() == nullptr;
}

} // namespace platform
