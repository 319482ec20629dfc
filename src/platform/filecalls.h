#pragma once

// The system calls through which the score files and the settings file are
// read and written. Tests install calls of their own to make one of them
// fail (at the n-th call, or part-way) and check what is left on disk.

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, int mode);
    virtual long Read(int fd, char* buffer, unsigned long count);
    virtual long WriteAt(int fd, const char* buffer, unsigned long count, long long offset);
    virtual int Truncate(int fd, long long length);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    // A rename that never replaces an existing file (EEXIST), for file
    // systems that keep no second names; EINVAL or ENOSYS where the system
    // or the file system cannot do it.
    virtual int RenameNoReplace(const char* from, const char* to);
    // A record lock over the whole file, held by this open file (not by the
    // process, so that closing another descriptor of the same file keeps
    // it); type F_RDLCK, F_WRLCK or F_UNLCK. Never waits: -1 with EAGAIN or
    // EACCES when another holder is in the way.
    virtual int Lock(int fd, short type);
    virtual int Access(const char* path, int mode);
    virtual int Stat(const char* path, struct stat* st);
    virtual int Unlink(const char* path);
    // A second name for a file; fails with EEXIST when `to` exists, which
    // makes it an exclusive way to put a file in place or back under a
    // name, whole, and only when nobody else did first.
    virtual int Link(const char* from, const char* to);
};

// Asks the file system for the open file's size and times afresh: a FUSE
// mount (sshfs) otherwise trusts what it cached for up to a second, and a
// read stops at a size that another station has since grown. Quiet: an
// error shows at the next read. Gives the call's result (errno on -1).
int RefreshAttributes(int fd);

// An error that says the folder's server is out of reach (a network share
// whose connection dropped, a mount whose server stopped answering), not
// that a file is missing or refused.
bool IsLostConnection(int error);

// Installs calls (null puts back the real ones); gives those installed
// before.
FileCalls* SetFileCalls(FileCalls* calls);
// The calls in force.
FileCalls& Calls();
// Whether they are the system's own (no test has put calls of its own).
bool RealFileCalls();

} // namespace platform
