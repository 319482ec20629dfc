#pragma once

// The mixed series (digit "8"): each question is asked in a case of its
// own, so that a pupil meets whole numbers, tenths, hundredths and
// fractions in one session instead of one kind per session.

#include <QChar>

#include <array>

// The cases a mixed series draws from. The custom case needs the dialog's
// start value and unit, which the mixed series does not ask for.
inline constexpr std::array<char16_t, 6> CasDeLaSerieMelangee = {u'1', u'2', u'3',
                                                                 u'4', u'5', u'7'};

// The case of the next question, uniformly among those of the list other
// than the previous question's (among all six for the first question, whose
// previous is the null character): one draw of the random generator.
QChar TirerCasMelange(QChar precedent);
