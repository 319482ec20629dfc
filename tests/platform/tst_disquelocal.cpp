#include "platform/disquelocal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using platform::SurDisqueLocal;
using platform::TypeDuMontage;
using platform::TypeLocal;

// Which reads may do without a thread: a path on the machine's own disks,
// as the mount table says, against a share, a FUSE mount, a symbolic link
// on the way.
class TestDisqueLocal : public QObject {
    Q_OBJECT
private slots:
    void montage_data();
    void montage();
    void types_data();
    void types();
    void chemins();
};

namespace {

// A mount table as /proc/self/mountinfo writes it; a folder of the
// school's share at /mnt/ecole, an sshfs mount over a home's folder, a
// point whose name holds a blank, a mount over another on the same point.
const QByteArray kTable =
    "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "22 21 0:20 / /proc rw,nosuid shared:2 - proc proc rw\n"
    "23 21 0:21 / /tmp rw shared:3 - tmpfs tmpfs rw\n"
    "30 21 0:40 / /mnt/ecole rw,relatime shared:9 - cifs //serveur/ecole rw,vers=3.0\n"
    "31 21 0:41 / /home/prof/distant rw master:4 - fuse.sshfs prof@serveur: rw\n"
    "32 21 8:17 / /media/cle\\040USB rw - vfat /dev/sdb1 rw\n"
    "33 21 0:42 / /srv/classe rw - nfs4 serveur:/classe rw\n"
    "34 33 0:43 / /srv/classe rw - tmpfs tmpfs rw\n";

} // namespace

void TestDisqueLocal::montage_data() {
    QTest::addColumn<QByteArray>("chemin");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("root") << QByteArray("/") << QByteArray("ext4");
    QTest::newRow("home on the root disk")
        << QByteArray("/home/eleve/scores") << QByteArray("ext4");
    QTest::newRow("the share") << QByteArray("/mnt/ecole/scores/CODE.sco") << QByteArray("cifs");
    QTest::newRow("the share's mount point") << QByteArray("/mnt/ecole") << QByteArray("cifs");
    QTest::newRow("beside the share, same beginning")
        << QByteArray("/mnt/ecole2/scores") << QByteArray("ext4");
    QTest::newRow("sshfs") << QByteArray("/home/prof/distant/x") << QByteArray("fuse.sshfs");
    QTest::newRow("a blank in the mount point")
        << QByteArray("/media/cle USB/scores") << QByteArray("vfat");
    QTest::newRow("the later of two on one point")
        << QByteArray("/srv/classe/scores") << QByteArray("tmpfs");
    QTest::newRow("tmp") << QByteArray("/tmp/x") << QByteArray("tmpfs");
}

void TestDisqueLocal::montage() {
    QFETCH(QByteArray, chemin);
    QFETCH(QByteArray, type);
    QCOMPARE(TypeDuMontage(kTable, chemin), type);
}

void TestDisqueLocal::types_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("local");
    for (const char* local : {"ext4", "btrfs", "xfs", "tmpfs", "vfat", "overlay"})
        QTest::newRow(local) << QByteArray(local) << true;
    for (const char* distant :
         {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "fuseblk", "9p", "ceph", "", "proc"})
        QTest::newRow(*distant ? distant : "none") << QByteArray(distant) << false;
}

void TestDisqueLocal::types() {
    QFETCH(QByteArray, type);
    QFETCH(bool, local);
    QCOMPARE(TypeLocal(type), local);
}

// On this machine: a temporary folder is on a local disk here (the tests run
// on one); a link on the way, a relative path or ".." are not taken as local.
void TestDisqueLocal::chemins() {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
    QVERIFY(mountinfo.open(QIODevice::ReadOnly));
    const QByteArray table = mountinfo.readAll();
    const QString vrai = QDir(dossier.path()).canonicalPath();
    if (!TypeLocal(TypeDuMontage(table, QFile::encodeName(vrai))))
        QSKIP("the temporary folder is not on a local disk here");
    QVERIFY(SurDisqueLocal(vrai));
    QVERIFY(SurDisqueLocal(vrai + QStringLiteral("/pas-encore/CODE.sco")));
    const QString lien = vrai + QStringLiteral("/lien");
    QVERIFY(::symlink(vrai.toLocal8Bit().constData(), lien.toLocal8Bit().constData()) == 0);
    QVERIFY(!SurDisqueLocal(lien));
    QVERIFY(!SurDisqueLocal(lien + QStringLiteral("/CODE.sco")));
    QVERIFY(!SurDisqueLocal(QStringLiteral("scores/CODE.sco")));
    QVERIFY(!SurDisqueLocal(vrai + QStringLiteral("/../CODE.sco")));
    QVERIFY(!SurDisqueLocal(QStringLiteral("/proc/self/mountinfo")));
}

QTEST_GUILESS_MAIN(TestDisqueLocal)
#include "tst_disquelocal.moc"
