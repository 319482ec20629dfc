/*
 * Prepares the pupil state and score files that tests start from, and answers modal dialogs for
 * them. Records are built as raw bytes from two primitives, a fixed-width text and a 16-bit
 * integer, so a test can compare or write files without the program's own writer. The state
 * helpers reset the pupil subsystem before filling it in, and the pilot polls from a timer that
 * keeps firing inside a dialog's own event loop.
 */
#include "common/eleves.h"

#include "platform/application.h"
#include "scores/scorefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace eleves {

namespace {

void Chaine(QByteArray& out, const QByteArray& texte, int capacite) {
    // With capacity 10, "CM2" gives the byte 3, the three letters and seven zeros: always capacity
    // + 1 bytes, hence 21 + 21 + 11 = 53 for a pupil header.
    out.append(char(texte.size()));
    QByteArray zone = texte.left(capacite);
    zone.append(QByteArray(capacite - zone.size(), '\0'));
    out.append(zone);
}

void Entier(QByteArray& out, int16_t v) {
    // Through the unsigned type the shift brings in zeros, so -1 gives FF FF and 300 gives 2C 01.
    const auto u = static_cast<uint16_t>(v);
    out.append(char(u & 0xFF));
    out.append(char(u >> 8));
}

} // namespace

QByteArray Fiche(const QByteArray& nom, const QByteArray& prenom, const QByteArray& classe) {
    QByteArray out;
    Chaine(out, nom, 20);
    Chaine(out, prenom, 20);
    Chaine(out, classe, 10);
    return out;
}

QByteArray Ligne(const QByteArray& theme, const QByteArray& programme, int16_t essais,
                 int16_t score) {
    QByteArray out;
    Chaine(out, theme, 8);
    Chaine(out, programme, 8);
    Entier(out, essais);
    Entier(out, score);
    return out;
}

void EleveConnu(const QString& dossier, const QByteArray& nom, const QByteArray& prenom,
                const QByteArray& classe, const QString& code) {
    scores::ResetScoresState();
    QString d = dossier;
    if (d.isEmpty()) {
        d = QDir::temp().filePath(QStringLiteral("eleves-sans-fichier"));
        QDir().mkpath(d);
    }
    scores::SetDossierScores(d);
    scores::SetCodeEleve(code);
    scores::FicheEleve().Nom.Assign(nom);
    scores::FicheEleve().Prenom.Assign(prenom);
    scores::FicheEleve().Classe.Assign(classe);
}

void OublierTerminaison() {
    // This exit of our own makes the loop below return even when no terminate request is queued.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    platform::ResetTerminate();
}

DossierDeTest::DossierDeTest() {
    scores::ResetScoresState();
    platform::ResetTerminate();
    platform::SetParams({});
    if (dir_.isValid())
        scores::SetDossierScores(dir_.path());
}

DossierDeTest::~DossierDeTest() {
    platform::ResetParams();
    OublierTerminaison();
}

void Ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
        qFatal("cannot write the fixture %s", qPrintable(chemin));
}

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

PiloteModal::PiloteModal(const char* className, std::function<void(QWidget*)> action)
    : timer_(new QTimer) {
    timer_->setInterval(5);
    QObject::connect(timer_, &QTimer::timeout, [this, className, action] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !w->inherits(className))
            return;
        // Stopped before the action runs: the action may open an event loop of its own, where
        // another tick would run it a second time.
        timer_->stop();
        vu_ = true;
        action(w);
    });
    timer_->start();
}

PiloteModal::~PiloteModal() {
    delete timer_;
}

} // namespace eleves
