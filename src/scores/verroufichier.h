#pragma once

// The lock file beside a score file: `CODE.lck`, made with an exclusive
// create, so that two stations whose shared folder carries no record locks
// (sshfs, some NAS exports) still save one at a time. The family's older
// programs never open it; ours take it before the record lock and drop it
// after the score file is closed.
//
// Its text, two lines:
//     tavodpr-verrou 1 hote pid debut jeton
//     <host name>\t<process id>\t<UTC time, ISO 8601>\t<random token>
// The token tells our own lock file from one that a later holder made under
// the same name, so that a holder removes only its own.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>

namespace scores {

// The lock file of a score file (or of the one about to be made): the same
// name with ".lck" in place of its ".sco".
QString CheminVerrou(const QString& cheminScore);

// A lock file whose holder died is taken over only when its text proves it
// beyond doubt: the same host as ours and a process that no longer runs.
// Otherwise it must be older than this by the time it holds, well above the
// longest save (a save is abandoned after about 15 s; a stalled network
// call gives up within a minute or two). The time is the one written in the
// file, never the file's own times as a cached view of the share may show
// them.
inline constexpr int kVerrouPerimeS = 10 * 60;

class VerrouFichier {
public:
    // Waits for the lock file until `limite`, then throws the busy error
    // naming cheminScore; a lost connection throws at once. A folder where
    // no lock file can be made (read-only, full) holds nothing: the record
    // lock is then all there is, as before.
    VerrouFichier(const QString& cheminScore, QDeadlineTimer limite);
    ~VerrouFichier();
    VerrouFichier(const VerrouFichier&) = delete;
    VerrouFichier& operator=(const VerrouFichier&) = delete;

    bool Tenu() const { return tenu_; }

private:
    void Liberer();

    QString chemin_;
    QByteArray texte_;
    bool tenu_ = false;
    QElapsedTimer tenuDepuis_;
};

// The text a lock file of ours holds, for `when` in seconds since the epoch.
QByteArray TexteVerrou(const QByteArray& hote, long long pid, long long when,
                       const QByteArray& jeton);

} // namespace scores
