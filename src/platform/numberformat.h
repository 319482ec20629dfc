#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The decimal separator of the regional settings (QLocale::system()), a
// full stop when the locale gives none. Tests may set another one;
// ResetDecimalSeparator() goes back to the system's.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);
void ResetDecimalSeparator();

// Writes the value with a number picture: up to two sections separated by
// ";", the first for values of 0 and above, the second for negative values
// (it writes their absolute value; without it a "-" goes in front of the
// first). In a section "0" is a digit always written, "#" a digit written
// only when significant, "." the place of DecimalSeparator(); text in
// quotes and any other character are written as they stand. The integer
// part is always written whole. The value is first reduced to 18
// significant digits, then rounded half away from zero to the places after
// the point.
QString FormatFloatPicture(const QString& picture, long double value);

// The general number format: at most 15 significant digits, no trailing
// zeros, DecimalSeparator() as the point. A value whose first digit stands
// at 10^15 or above, or below 10^-4, is written with an exponent ("1E20",
// "1,5E-7"); 0.0001 is still "0.0001". Infinities and NaN give "INF",
// "-INF" and "NAN".
QString FormatFloat(long double value);

// A typed text as a message quotes it: cut to 40 characters (its last one
// "…") when longer, so that the box fits the screen.
QString QuotedForMessage(const QString& text);
// The conversion error's text, the text quoted as above.
QString NotAFloatMessage(const QString& text);

// Reads a real at extended precision: blanks around it, an optional sign,
// digits with at most one separator (digits on at least one side of it) and
// an optional exponent ("E" or "e", optional sign, digits). Anything else,
// and a value beyond the range of long double, is not a number:
// PlatformError with the platform's text and the text as given (cut as
// NotAFloatMessage cuts it).
long double StrToFloat(const QString& text);
long double StrToFloat(const QString& text, QChar separator);
// The same without the error: false, and value untouched, for text that is
// not a number.
bool TryStrToFloat(const QString& text, long double& value);
bool TryStrToFloat(const QString& text, long double& value, QChar separator);

// A pupil's answer: read with DecimalSeparator(), and when that fails with
// the other of "," and "." (both of them when the system's is neither). An
// answer holds no thousands separator, so either mark means the same
// number. Text that no mark makes a number throws as StrToFloat does.
long double StrToFloatEitherMark(const QString& text);

} // namespace platform
