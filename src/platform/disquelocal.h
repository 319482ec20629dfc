#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Whether a file or folder lies on a file system of this machine's own
// disks or memory, one that cannot stop answering as a network share's
// server can (or a FUSE mount's daemon): a read there needs no thread to be
// waited for with a bound. Decided from the mount table and from the
// path's folders on those disks alone, each looked at only once the mount
// table has said it is local: nothing is asked of a share on the way.
// False for a relative path, a path with "." or "..", a symbolic link on
// the way, or anything the mount table does not show as local.
bool SurDisqueLocal(const QString& chemin);

// The file system type of the mount that holds an absolute path, from a
// mount table in the form of /proc/self/mountinfo (the mount point whose
// folders begin the path the longest way, the later of two on the same
// point); empty when none does.
QByteArray TypeDuMontage(const QByteArray& tableMontages, const QByteArray& chemin);

// Whether a file system type is one of the machine's own disks or memory.
bool TypeLocal(const QByteArray& type);

} // namespace platform
