#include "platform/filecalls.h"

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
int FileCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}
int FileCalls::RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int FileCalls::Unlink(const char* path) {
    return ::unlink(path);
}
int FileCalls::Lock(int fd, short type) {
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

namespace {

FileCalls* installedCalls = nullptr;

} // namespace

FileCalls* SetFileCalls(FileCalls* calls) {
    FileCalls* previous = installedCalls;
    installedCalls = calls;
    return previous;
}

FileCalls& Calls() {
    static FileCalls real;
    return installedCalls ? *installedCalls : real;
}

} // namespace platform
