#pragma once

// The save of a score, as the window asks for it: the file work runs on a
// thread of its own, so that a scores folder on a stalled server never
// freezes the window, and a save whose outcome was never told (a write that
// reached the file although an error was raised, or a save given up after
// the bound) is never counted twice by the next.

#include "platform/errors.h"
#include "scores/scorefile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QAbstractButton;
class QWidget;

namespace scores {

// What the last save of this run that did not end well meant to write: the
// pair, the count and the score. A save that finds that very count on the
// pair's line knows the earlier write landed and counts no attempt again.
struct EssaiEnregistre {
    bool connu = false;
    TLigneScore ligne;
};

// The file work of one save, on the calling thread: under VerrouScore, the
// pair's line is read, one attempt counted (unless essai shows it already
// is) and the score note written. ligne: the pair in; the line written out;
// fiche: the pupil's header as read. Gives false when the pupil's file
// could not be opened (nothing written); throws the file errors. essai is
// cleared once the outcome is known, and holds the line about to be written
// when the write throws.
bool EcrireEssai(const QString& code, TLigneScore& ligne, TFicheEleve& fiche, int16_t note,
                 EssaiEnregistre& essai);

// How long the window waits for a save before telling the pupil the folder
// does not answer; the note "Enregistrement…" shows after the delay.
inline constexpr int kBorneEnregistrementMs = 15000;
inline constexpr int kDelaiNoteEnregistrementMs = 1000;
inline constexpr const char* kTexteEnregistrement = "Enregistrement…";
// For tests: another bound, for saves and reads alike (0 puts back
// kBorneEnregistrementMs and kBorneLectureMs).
void SetBorneEnregistrementMs(int ms);

// The reads of the scores folder that the window waits for (the pupil's
// header at identification, the list of codes, a registration, the line
// the « Scores » button shows) have the save's bound; their note shows
// after the same delay. Work that ends within kAttenteSilencieuseMs shows
// no sign of waiting at all.
inline constexpr int kBorneLectureMs = kBorneEnregistrementMs;
inline constexpr const char* kTexteLecture = "Lecture…";
inline constexpr int kAttenteSilencieuseMs = 50;

// Runs lecture, file work on the scores folder, on a thread of its own
// while the window (may be null) paints and runs its timers, with a busy
// cursor and, after a second, the note "Lecture…"; what the pupil types
// or clicks meanwhile waits for the end, but for the way out (a button
// marked by MarquerSortie, or the window's close): that ends the wait at
// once, throws platform::Abandon, and then does what it always does.
// Rethrows lecture's errors (a lost connection, a busy file); throws
// TexteDossierMuet after the bound. A read given up still runs, and the
// next one waits for it first within its own bound, so that a stalled
// server keeps one thread however often the pupil tries again. lecture
// must touch nothing of the window's thread: it takes copies and gives
// its result. siLongue runs once the read has taken longer than
// kAttenteSilencieuseMs (a window to show while it waits).
void AttendreHorsFenetre(QWidget* fenetre, std::function<void()> lecture,
                         const std::function<void()>& siLongue = {});

// The same for a read that gives a result.
template <typename Lecture>
std::invoke_result_t<Lecture> LireHorsFenetre(QWidget* fenetre, Lecture lecture,
                                              const std::function<void()>& siLongue = {}) {
    using Resultat = std::invoke_result_t<Lecture>;
    // Shared: a read given up writes its result after the window stopped
    // waiting for it.
    auto resultat = std::make_shared<std::optional<Resultat>>();
    AttendreHorsFenetre(
        fenetre, [resultat, lecture = std::move(lecture)]() mutable { resultat->emplace(lecture()); },
        siLongue);
    return std::move(**resultat);
}

// A window's way out (« Quitter », « Annuler »): while a read of the
// scores folder waits, the pupil who takes it leaves at once, and the read
// is given up. While a save waits, it ends the wait as its bound does.
inline constexpr const char* kProprieteSortie = "sortieSansAttendre";
void MarquerSortie(QAbstractButton* bouton);

// The error of a save given up after the bound, naming the scores folder.
QString TexteDossierMuet();

// The same error, when the pupil took the way out while the save waited:
// he means to leave, and may be asked whether to leave without his score.
class EnregistrementQuitte : public platform::PlatformError {
public:
    EnregistrementQuitte() : PlatformError(TexteDossierMuet()) {}
};

// The save of the current pupil's score for (theme, programme), with the
// window (may be null) showing that it waits: a busy cursor, and after a
// second a small note. Gives false when the pupil's file could not be
// opened; throws the save's errors, TexteDossierMuet after the bound, and
// EnregistrementQuitte when the pupil takes the way out meanwhile.
// A save given up goes on on its thread, under its locks, and its write
// is as right as any: the next save waits for it first and takes its
// outcome into account, so that nothing is counted twice.
// Sets LigneScore() and FicheEleve() as the save read and wrote them.
bool EnregistrerHorsFenetre(QWidget* fenetre, const QString& theme, const QString& programme,
                            int16_t note);

// A save or a read given up still runs: the program's end must not wait
// for it, nor tear down what it uses under it.
bool EnregistrementEnCours();

} // namespace scores
