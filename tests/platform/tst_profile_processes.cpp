// Several programs rewriting one rodazuve.ini at once, as the machines of a
// class do when one pupil account with one network home is logged in on
// all of them: every line of the family and every key each program wrote
// must be there at the end. The test starts copies of itself.

#include "platform/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace platform;

namespace {

const char* const kWriter = "--writes";
constexpr int kProcesses = 4;
constexpr int kWrites = 150;

// `--writes file key count`: sets key of [TAVODPR] to 1, 2, ... count.
int Writer(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const int count = args.at(4).toInt();
    for (int i = 1; i <= count; ++i) {
        try {
            WriteProfileString(args.at(2), "TAVODPR", args.at(3), QString::number(i));
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            return 4;
        }
    }
    return 0;
}

const QByteArray kFamily = "; Fichier de la famille RodaZuve\r\n"
                           "[Installation]\r\n"
                           "Scores=/srv/ecole/notes\r\n"
                           "Dossier=/srv/ecole/rodazuve\r\n"
                           "\r\n"
                           "[TAVODPR]\r\n"
                           "; réglages de la maîtresse\r\n"
                           "Explications=0\r\n";

} // namespace

class TestProfileProcesses : public QObject {
    Q_OBJECT
private slots:
    void everyLineKept_data();
    void everyLineKept();
};

void TestProfileProcesses::everyLineKept_data() {
    QTest::addColumn<bool>("withFile");
    QTest::newRow("the family's file") << true;
    // The first writers all find no file: one makes it, the others must
    // see it and add to it.
    QTest::newRow("no file at first") << false;
}

void TestProfileProcesses::everyLineKept() {
    QFETCH(bool, withFile);
    // Each rewrite flushes the file to the disk: in memory, where that
    // costs nothing, the run stays short. The locks are the same there.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir dir(QFileInfo(shm).isWritable() ? shm + "/tavodpr-XXXXXX" : QString());
    QVERIFY(dir.isValid());
    const QString ini = dir.path() + "/rodazuve.ini";
    if (withFile) {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kFamily);
    }
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int k = 0; k < kProcesses; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {kWriter, ini, "Poste" + QString::number(k), QString::number(kWrites)});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    if (withFile)
        QVERIFY2(content.startsWith(kFamily), content.constData());
    for (int k = 0; k < kProcesses; ++k)
        QCOMPARE(ProfileValue(content, "TAVODPR", "Poste" + QString::number(k)),
                 QString::number(kWrites));
    QCOMPARE(content.count("Poste"), kProcesses);
    QCOMPARE(content.count("[TAVODPR]"), 1);
    // Nothing left behind but the lock of the settings files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{".rodazuve.ini.lock", "rodazuve.ini"}));
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kWriter) == 0)
        return Writer(argc, argv);
    QCoreApplication app(argc, argv);
    TestProfileProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_profile_processes.moc"
