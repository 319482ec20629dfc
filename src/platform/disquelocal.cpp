#include "platform/disquelocal.h"

#include <QFile>
#include <QList>

#include <sys/stat.h>

#include <cerrno>

namespace platform {

namespace {

// A mount point as the table writes it: blanks, tabs, new lines and
// backslashes as three octal digits after a backslash.
QByteArray SansEchappements(const QByteArray& champ) {
    QByteArray clair;
    clair.reserve(champ.size());
    for (qsizetype i = 0; i < champ.size(); ++i) {
        if (champ[i] == '\\' && i + 3 < champ.size() && champ[i + 1] >= '0' &&
            champ[i + 1] <= '3') {
            bool ok = false;
            const int code = champ.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                clair.append(char(code));
                i += 3;
                continue;
            }
        }
        clair.append(champ[i]);
    }
    return clair;
}

// Whether `point` is `chemin` or one of its folders.
bool Contient(const QByteArray& point, const QByteArray& chemin) {
    if (point == "/")
        return true;
    return chemin == point || (chemin.startsWith(point) && chemin[point.size()] == '/');
}

} // namespace

namespace {

struct Montage {
    QByteArray point;
    QByteArray type;
};

// The table's mounts in its order: each line's fifth field (the mount
// point) and the field after the lone "-" (the type).
QList<Montage> Montages(const QByteArray& table) {
    QList<Montage> montages;
    for (const QByteArray& ligne : table.split('\n')) {
        QByteArrayView reste(ligne);
        QByteArrayView champs[5];
        int n = 0;
        for (; n < 5 && !reste.isEmpty(); ++n) {
            const qsizetype blanc = reste.indexOf(' ');
            champs[n] = blanc < 0 ? reste : reste.first(blanc);
            reste = blanc < 0 ? QByteArrayView() : reste.sliced(blanc + 1);
        }
        const qsizetype tiret = reste.indexOf(" - ");
        if (n < 5 || tiret < 0)
            continue;
        QByteArrayView type = reste.sliced(tiret + 3);
        if (const qsizetype blanc = type.indexOf(' '); blanc >= 0)
            type = type.first(blanc);
        montages.append({SansEchappements(champs[4].toByteArray()), type.toByteArray()});
    }
    return montages;
}

QByteArray TypeDans(const QList<Montage>& montages, const QByteArray& chemin) {
    QByteArray type;
    qsizetype longueur = -1;
    for (const Montage& montage : montages)
        if (Contient(montage.point, chemin) && montage.point.size() >= longueur) {
            longueur = montage.point.size();
            type = montage.type;
        }
    return type;
}

} // namespace

QByteArray TypeDuMontage(const QByteArray& tableMontages, const QByteArray& chemin) {
    return TypeDans(Montages(tableMontages), chemin);
}

bool TypeLocal(const QByteArray& type) {
    // FUSE mounts (sshfs, and even a local disk's ntfs-3g) are left out:
    // their daemon can stop answering.
    static const char* const kLocaux[] = {
        "ext2",  "ext3",  "ext4",  "btrfs",   "xfs",      "f2fs",    "jfs",      "reiserfs",
        "zfs",   "tmpfs", "ramfs", "overlay", "squashfs", "iso9660", "udf",      "vfat",
        "msdos", "exfat", "ntfs3", "hfs",     "hfsplus",  "nilfs2",  "bcachefs", "erofs"};
    for (const char* local : kLocaux)
        if (type == local)
            return true;
    return false;
}

bool SurDisqueLocal(const QString& chemin) {
    const QByteArray nom = QFile::encodeName(chemin);
    if (!nom.startsWith('/'))
        return false;
    const QList<QByteArray> dossiers = nom.split('/');
    for (const QByteArray& dossier : dossiers)
        if (dossier == "." || dossier == "..")
            return false;
    QFile fichierTable(QStringLiteral("/proc/self/mountinfo"));
    if (!fichierTable.open(QIODevice::ReadOnly))
        return false;
    const QList<Montage> table = Montages(fichierTable.readAll());
    // Folder after folder from the root: each is looked at only once the
    // table has put it on a local disk, and none may be a symbolic link,
    // which could lead onto a share.
    QByteArray debut;
    for (const QByteArray& dossier : dossiers) {
        if (dossier.isEmpty())
            continue;
        debut += '/' + dossier;
        if (!TypeLocal(TypeDans(table, debut)))
            return false;
        struct stat st {};
        if (::lstat(debut.constData(), &st) != 0)
            // Not there (yet): it would be made on the local folder above.
            return errno == ENOENT;
        if (S_ISLNK(st.st_mode))
            return false;
    }
    return TypeLocal(TypeDans(table, "/"));
}

} // namespace platform
