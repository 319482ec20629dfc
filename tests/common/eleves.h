#pragma once

// Fixtures for the pupil tests: score files written byte by byte, and a
// pilot that acts on a modal dialog once it is up.

#include <QByteArray>
#include <QString>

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
