// Several programs saving into one pupil's file at once, as the machines of
// a class do into a shared folder: every attempt of every program must be
// counted, and the file must stay whole. The test starts copies of itself
// that each save a number of times.

#include "scores/scorefile.h"
#include "scores/tavoscore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace scores;

namespace {

const char* const kSaver = "--saves";
const char* const kRegistrar = "--registers";
constexpr int kCodes = 60;
constexpr int kProcesses = 4;
constexpr int kSaves = 200;

// A file system that carries no record locks, as a share mounted through
// sshfs seen from two stations: the lock call is refused outright, and only
// the lock file beside the score file keeps the saves apart.
class SansVerrouDEnregistrement : public FileCalls {
public:
    int Lock(int, short) override {
        errno = ENOLCK;
        return -1;
    }
};

// A copy of the test: `--saves folder code themes count locks` saves count
// times through the score component, going round the themes
// (comma-separated); locks "0" takes the record locks away.
int Saver(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 2;
    SansVerrouDEnregistrement sansVerrou;
    if (args.at(6) == QLatin1String("0"))
        SetFileCalls(&sansVerrou);
    SetDossierScores(args.at(2));
    SetCodeEleve(args.at(3));
    const QStringList themes = args.at(4).split(',');
    const int count = args.at(5).toInt();
    TTavoScore score;
    score.SetProgramme(QStringLiteral("TAVODPR"));
    for (int i = 0; i < count; ++i) {
        score.SetTheme(themes.at(i % themes.size()));
        score.SetNote(int16_t(i % 101));
        try {
            if (!score.Enregistrer())
                return 3;
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            return 4;
        }
    }
    return 0;
}

// A copy of the test: `--registers folder name` registers the codes R0 to
// R59 under the given surname, and prints those it got.
int Registrar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    SetDossierScores(args.at(2));
    TFicheEleve fiche;
    fiche.Nom.Assign(args.at(3).toLatin1());
    fiche.Prenom.Assign("Jean");
    fiche.Classe.Assign("CM2");
    for (int i = 0; i < kCodes; ++i) {
        try {
            if (ScoreInit("R" + QString::number(i), fiche))
                printf("R%d\n", i);
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            return 4;
        }
    }
    return 0;
}

int16_t Int16At(const QByteArray& bytes, qsizetype at) {
    return int16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
}

} // namespace

class TestScoreFileProcesses : public QObject {
    Q_OBJECT
private slots:
    void everyAttemptCounted_data();
    void everyAttemptCounted();
    void oneRegistrationWins();
};

// themes: what each process goes round; every process saves kSaves times.
// recordLocks false: the file system refuses every record lock.
void TestScoreFileProcesses::everyAttemptCounted_data() {
    QTest::addColumn<QString>("themes");
    QTest::addColumn<bool>("recordLocks");
    QTest::newRow("two themes") << "Lire1,Placer1" << true;
    QTest::newRow("the same theme") << "Lire1" << true;
    QTest::newRow("the same theme, no record locks") << "Lire1" << false;
    QTest::newRow("two themes, no record locks") << "Lire1,Placer1" << false;
}

void TestScoreFileProcesses::everyAttemptCounted() {
    QFETCH(QString, themes);
    QFETCH(bool, recordLocks);
    // Each save flushes the file to the disk: in memory, where that costs
    // nothing, the run stays short. The locks are the same there.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir dir(QFileInfo(shm).isWritable() ? shm + "/tavodpr-XXXXXX" : QString());
    QVERIFY(dir.isValid());
    SetDossierScores(dir.path());
    TFicheEleve fiche;
    fiche.Nom.Assign("DUPONT");
    fiche.Prenom.Assign("Jean");
    fiche.Classe.Assign("CM2");
    QVERIFY(ScoreInit("PIERRE", fiche));

    std::vector<std::unique_ptr<QProcess>> savers;
    for (int k = 0; k < kProcesses; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {kSaver, dir.path(), "PIERRE", themes, QString::number(kSaves),
                  recordLocks ? "1" : "0"});
        savers.push_back(std::move(p));
    }
    for (auto& p : savers) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    QFile file(dir.path() + "/PIERRE.sco");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QStringList names = themes.split(',');
    QCOMPARE(bytes.size(), TFicheEleve::kSize + TLigneScore::kSize * names.size());
    QCOMPARE(bytes.left(TFicheEleve::kSize), fiche.ToBytes());
    int total = 0;
    for (int i = 0; i < names.size(); ++i) {
        const qsizetype at = TFicheEleve::kSize + TLigneScore::kSize * i;
        const TLigneScore ligne = TLigneScore::FromBytes(bytes.mid(at, TLigneScore::kSize));
        QCOMPARE(ligne.Theme.Latin1(), names.at(i));
        QCOMPARE(ligne.Programme.Latin1(), QString("TAVODPR"));
        QCOMPARE(int(ligne.NbEssais), kProcesses * kSaves / names.size());
        total += Int16At(bytes, at + 18);
    }
    QCOMPARE(total, kProcesses * kSaves);
    // Every lock file went with its save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"PIERRE.sco"});
}

// Machines of a class registering the same codes at the same instant: each
// code is won by exactly one of them, and its file holds that one's pupil.
void TestScoreFileProcesses::oneRegistrationWins() {
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir dir(QFileInfo(shm).isWritable() ? shm + "/tavodpr-XXXXXX" : QString());
    QVERIFY(dir.isValid());
    SetDossierScores(dir.path());
    std::vector<std::unique_ptr<QProcess>> registrars;
    for (int k = 0; k < kProcesses; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {kRegistrar, dir.path(), "ELEVE" + QString::number(k)});
        registrars.push_back(std::move(p));
    }
    QHash<QString, QStringList> winners;
    for (int k = 0; k < kProcesses; ++k) {
        QProcess& p = *registrars[size_t(k)];
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        for (const QByteArray& code : p.readAllStandardOutput().split('\n'))
            if (!code.isEmpty())
                winners[QString::fromLatin1(code)] << "ELEVE" + QString::number(k);
    }
    QCOMPARE(int(winners.size()), kCodes);
    for (auto it = winners.cbegin(); it != winners.cend(); ++it) {
        QCOMPARE(it.value().size(), 1);
        TFicheEleve fiche;
        LireFiche(it.key(), fiche);
        QCOMPARE(fiche.Nom.Latin1(), it.value().front());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), kCodes);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kSaver) == 0)
        return Saver(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kRegistrar) == 0)
        return Registrar(argc, argv);
    QCoreApplication app(argc, argv);
    TestScoreFileProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scorefile_processes.moc"
