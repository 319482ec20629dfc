// The private X server the end-to-end tests run on (tests/e2e/avec-serveur-x.sh)
// must keep a connection that is being set up when the last client leaves.
// An X server resets by default whenever its last client goes, and a reset
// closes every connection still in its set-up: a program started just as the
// previous one quit, or while an xdotool call ended, was refused now and
// then ("could not connect to display"). The driver here holds no connection
// of its own (it is not a graphical program), as the results test's driver.

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A connection to the display's socket, opened and left in its set-up (no
// byte sent): what a starting program's connection is for a moment.
class ConnexionEnCours {
public:
    explicit ConnexionEnCours(const QByteArray& chemin) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        if (fd_ < 0 || chemin.size() >= qsizetype(sizeof(adresse.sun_path)))
            return;
        memcpy(adresse.sun_path, chemin.constData(), size_t(chemin.size()));
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&adresse), sizeof(adresse)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~ConnexionEnCours() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ConnexionEnCours(const ConnexionEnCours&) = delete;
    ConnexionEnCours& operator=(const ConnexionEnCours&) = delete;
    bool Ouverte() const { return fd_ >= 0; }
    // Whether the server closed it within the delay (it never sends a byte
    // to a connection that has not sent its set-up).
    bool FermeeDans(int delai) const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, delai) <= 0)
            return false;
        char octet = 0;
        return ::recv(fd_, &octet, 1, 0) <= 0;
    }

private:
    int fd_ = -1;
};

} // namespace

class TestServeurX : public QObject {
    Q_OBJECT
private slots:
    void connexionGardeeQuandLeDernierClientPart() {
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(),
                 "xdotool is missing (make test installs it)");
        const QString affichage = qEnvironmentVariable("DISPLAY");
        QVERIFY2(affichage.startsWith(QLatin1Char(':')), qPrintable(affichage));
        const QString numero = affichage.mid(1).section(QLatin1Char('.'), 0, 0);
        const ConnexionEnCours enCours(QByteArray("/tmp/.X11-unix/X") + numero.toLatin1());
        QVERIFY(enCours.Ouverte());
        // The only client, gone: as each xdotool call of a driver.
        QProcess outil;
        outil.start(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")});
        QVERIFY(outil.waitForFinished(30000));
        QCOMPARE(outil.exitCode(), 0);
        // A reset closes it at once; two seconds are plenty to see it (a loaded
        // server slower than that would let the test pass, never fail wrongly).
        QVERIFY2(!enCours.FermeeDans(2000),
                 "the X server dropped a connection being set up when its last client left");
    }
};

QTEST_GUILESS_MAIN(TestServeurX)
#include "e2e_serveur.moc"
