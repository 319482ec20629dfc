#pragma once

// Code page 850 (DOS Latin-1, the OEM code page of the machines that share
// the score files) to and from Unicode, one byte for one character.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace platform {

// What a character that code page 850 lacks (such as "œ" or "€") becomes.
inline constexpr char kCp850Unmappable = '?';

char32_t Cp850ToUnicode(uint8_t byte);
// The byte of the character, or -1 when code page 850 has none.
int UnicodeToCp850(char32_t character);

// Every byte gives one character (code page 850 defines all 256).
QString FromCp850(QByteArrayView bytes);
// Every character (code point: a surrogate pair counts as one) gives one
// byte; a character that code page 850 lacks gives kCp850Unmappable.
QByteArray ToCp850(QStringView text);

} // namespace platform
