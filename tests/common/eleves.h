#pragma once

// Fixtures for the pupil tests: score files written byte by byte, and a
// pilot that acts on a modal dialog once it is up.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>

class QTimer;
class QWidget;

namespace eleves {

// A 53-byte pupil header: each name as its length byte and its bytes, the
// rest of its area zero.
QByteArray Fiche(const QByteArray& nom, const QByteArray& prenom, const QByteArray& classe);
// A 22-byte score line, integers little-endian.
QByteArray Ligne(const QByteArray& theme, const QByteArray& programme, int16_t essais,
                 int16_t score);

// The pupil subsystem as a command-line code leaves it once the pupil is
// known, so that a main window starts without the code dialog: the folder
// (a temporary one of the test when empty, never the user's), the code and
// the names, with no score file. Call before the window is made.
void EleveConnu(const QString& dossier = QString(), const QByteArray& nom = "DUPONT",
                const QByteArray& prenom = "Pierre", const QByteArray& classe = "CM2",
                const QString& code = "PIERRE");

// Forgets a terminate request. The request is a queued exit of the event
// loop; run while no loop goes, it would end every later modal loop at once
// (until the application's own loop starts again). It is let run here in an
// application loop of its own, which leaves nothing behind.
void OublierTerminaison();

// A scores folder of the test's own, with the pupil subsystem, the command
// line (no argument) and the terminate request as the program starts them.
// Made in a test's init(); dropped in its cleanup(), it forgets the
// arguments and any terminate request, then removes the folder.
class DossierDeTest {
public:
    DossierDeTest();
    ~DossierDeTest();
    DossierDeTest(const DossierDeTest&) = delete;
    DossierDeTest& operator=(const DossierDeTest&) = delete;
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString Chemin(const QString& nom) const { return dir_.path() + QLatin1Char('/') + nom; }

private:
    QTemporaryDir dir_;
};

void Ecrire(const QString& chemin, const QByteArray& octets);
QByteArray Lire(const QString& chemin); // empty when the file is missing

// Runs action once on the first visible modal window that inherits
// className (e.g. "scores::TInscriptionForm"), from inside its loop. Stops
// looking when destroyed.
class PiloteModal {
public:
    PiloteModal(const char* className, std::function<void(QWidget*)> action);
    ~PiloteModal();
    PiloteModal(const PiloteModal&) = delete;
    PiloteModal& operator=(const PiloteModal&) = delete;
    bool Vu() const { return vu_; }

private:
    QTimer* timer_;
    bool vu_ = false;
};

} // namespace eleves
