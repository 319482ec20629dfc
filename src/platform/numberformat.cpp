/*
 * Converts real numbers to text and typed text to real numbers, both ways sharing one decimal
 * separator. For writing, a finite value becomes decimal digits and a point position, is rounded
 * in that form, and is then laid out by a parsed picture or in the general form. For reading, the
 * grammar is checked and the separator turned into a full stop before the C library converts the
 * text. The readers that throw are built on those that return false.
 */
#include "platform/numberformat.h"

#include "platform/errors.h"

#include <QLocale>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// Empty means that DecimalSeparator() asks the system locale at each call; a value set here serves
// writing and reading alike until it is reset.
std::optional<QChar> separatorOverride;

// A value reduced to decimal digits: 0.d1 d2 d3 ... x 10^pointPos, so that
// pointPos digits stand before the decimal point.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// The magnitude's first 18 significant digits, correctly rounded from the
// binary value; the old platform's conversions all start from these.
Decimal ReduceTo18Digits(long double magnitude) {
    Decimal d;
    if (magnitude == 0) {
        d.digits = "0";
        d.pointPos = 1;
        return d;
    }
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17);
    const std::string s(text, result.ptr);
    const auto e = s.find('e');
    // 1234.5 arrives as 1.23450000000000000e+03: leaving out the character at index 1 gives 18
    // digits, and exponent 3 makes pointPos 4. A minus sign would shift these positions, so
    // callers pass the magnitude.
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.pointPos = std::stoi(s.substr(e + 1)) + 1;
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the first
// dropped one.
void RoundToDigits(Decimal& d, int keep) {
    if (keep >= int(d.digits.size()))
        return;
    // The value is then under a tenth of the last place written, too little to round up: 0.09
    // without decimals has pointPos -1 and becomes 0.
    if (keep < 0) {
        d.digits = "0";
        d.pointPos = 1;
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            // Every kept digit was a 9, or none was kept, so the carry adds a leading digit and
            // moves the point: 9.96 to one place goes from "99" to "100" with pointPos 2, that is
            // 10.0.
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    if (d.digits.empty()) {
        d.digits = "0";
        d.pointPos = 1;
    }
}

// The value does not change, since pointPos stays: "1200" with pointPos 4 becomes "12" with
// pointPos 4. One digit is left even for zero.
void StripTrailingZeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
}

QString NonFinite(long double value) {
    // NaN compares false with everything, so without this test first it would come out as "INF".
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// One section of a picture, split into what it writes.
struct Section {
    enum class Kind { Literal, IntegerDigit, Point, FractionDigit };
    struct Item {
        Kind kind;
        QString text;
    };
    std::vector<Item> items;
    int integerPlaces = 0;
    int integerMinimum = 0; // digits from the first "0" before the point
    int fractionPlaces = 0;
    int fractionMinimum = 0; // digits up to the last "0" after the point
};

// Counts the places while listing the items: "#0#.0#0#" gives 3 integer places with a minimum of
// 2, and 4 fraction places with a minimum of 3.
Section ParseSection(const QString& text) {
    Section s;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            // A quote left open runs to the end of the section.
            const qsizetype stop = end < 0 ? text.size() : end;
            s.items.push_back({Section::Kind::Literal, text.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                s.items.push_back({Section::Kind::FractionDigit, {}});
                ++s.fractionPlaces;
                if (c == u'0')
                    s.fractionMinimum = s.fractionPlaces;
            } else {
                s.items.push_back({Section::Kind::IntegerDigit, {}});
                if (c == u'0' && firstIntegerZero < 0)
                    firstIntegerZero = s.integerPlaces;
                ++s.integerPlaces;
            }
        } else if (c == u'.' && !afterPoint) {
            s.items.push_back({Section::Kind::Point, {}});
            afterPoint = true;
        } else {
            s.items.push_back({Section::Kind::Literal, QString(c)});
        }
    }
    if (firstIntegerZero >= 0)
        s.integerMinimum = s.integerPlaces - firstIntegerZero;
    return s;
}

// The picture's sections, split at the ";" outside quotes.
std::vector<QString> SplitSections(const QString& picture) {
    std::vector<QString> sections;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        // A null quote means outside quotes. The quote characters themselves are kept in the
        // section, because ParseSection needs them to recognise literal text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.push_back(current);
    return sections;
}

QString WriteSection(const Section& s, long double magnitude) {
    Decimal d = ReduceTo18Digits(magnitude);
    // Rounding works on the 18 digits, not on the binary value: 0.145 may be held slightly below
    // its decimal value, yet its digits are 145 and zeros, so two places give 0.15.
    RoundToDigits(d, d.pointPos + s.fractionPlaces);

    QString integer;
    for (int i = 0; i < d.pointPos; ++i)
        integer += QChar(i < int(d.digits.size()) ? d.digits[size_t(i)] : '0');
    // Leading zeros go first so that integerMinimum alone decides how many are written: 0.5 leaves
    // the integer empty for "#.0", while "0.0" puts one zero back.
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    while (integer.size() < s.integerMinimum)
        integer.prepend(u'0');

    QString fraction;
    for (int j = 0; j < s.fractionPlaces; ++j) {
        // The index is negative for zeros between the point and the first digit: 0.005 has
        // pointPos -2, so places 0 and 1 give zeros and place 2 gives the 5.
        const int at = d.pointPos + j;
        fraction += QChar(at >= 0 && at < int(d.digits.size()) ? d.digits[size_t(at)] : '0');
    }
    while (fraction.size() > s.fractionMinimum && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString out;
    // The integer part is written whole: the digits beyond the places of
    // the picture go with its first place, or before the point, or at the
    // end when the section has neither.
    bool integerWritten = false;
    int integerPlace = 0;
    int fractionPlace = 0;
    const auto writeWholeInteger = [&] {
        if (!integerWritten)
            out += integer;
        integerWritten = true;
    };
    for (const Section::Item& item : s.items) {
        switch (item.kind) {
        case Section::Kind::Literal:
            out += item.text;
            break;
        case Section::Kind::IntegerDigit: {
            // Places are filled from the right: place k of n takes the digit
            // n - k from the end.
            const qsizetype fromEnd = s.integerPlaces - integerPlace;
            // The first place also takes the digits that have no place of their own: 12345 in "#
            // ##0" has four places, so this one writes "12" and the others 3, 4 and 5. When the
            // number is shorter than the places, the leading ones write nothing.
            if (integerPlace == 0) {
                if (integer.size() >= fromEnd)
                    out += integer.left(integer.size() - fromEnd + 1);
            } else if (integer.size() >= fromEnd) {
                out += integer[integer.size() - fromEnd];
            }
            ++integerPlace;
            integerWritten = true;
            break;
        }
        case Section::Kind::Point:
            // With ".00" no integer place came before, so 12.5 gets its 12 here. The separator is
            // dropped when no fraction digit is left: 3 in "0.##" is "3".
            writeWholeInteger();
            if (!fraction.isEmpty())
                out += DecimalSeparator();
            break;
        case Section::Kind::FractionDigit:
            if (fractionPlace < fraction.size())
                out += fraction[fractionPlace];
            ++fractionPlace;
            break;
        }
    }
    writeWholeInteger();
    return out;
}

// The space alone counts: a tab or a no-break space around a number makes CanonicalNumber refuse
// it.
bool IsBlank(QChar c) {
    return c == u' ';
}

// Checks the grammar and gives the text in the C locale's form.
std::optional<std::string> CanonicalNumber(const QString& text, QChar separator) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;

    std::string out;
    qsizetype i = begin;
    const auto isDigit = [&](qsizetype at) {
        return at < end && text[at] >= u'0' && text[at] <= u'9';
    };
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        out += char(text[i++].unicode());
    int mantissaDigits = 0;
    while (isDigit(i)) {
        out += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < end && text[i] == separator) {
        out += '.';
        ++i;
        while (isDigit(i)) {
            out += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    // A lone sign or separator ends here, while "5," and ",5" pass when the comma is the
    // separator.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        out += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            out += char(text[i++].unicode());
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            out += char(text[i++].unicode());
    }
    // Refuses a second separator, a space between digits, and the x of "0x1F", which strtold would
    // otherwise read as hexadecimal.
    if (i != end)
        return std::nullopt;
    return out;
}

locale_t CLocale() {
    // Made once, at the first call, and kept for the life of the process. It makes the full stop
    // valid for strtold_l whatever locale the program has set.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

QChar DecimalSeparator() {
    if (separatorOverride)
        return *separatorOverride;
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

void SetDecimalSeparator(QChar separator) {
    separatorOverride = separator;
}

void ResetDecimalSeparator() {
    separatorOverride.reset();
}

QString FormatFloatPicture(const QString& picture, long double value) {
    if (!std::isfinite(value))
        return NonFinite(value);
    const std::vector<QString> sections = SplitSections(picture);
    if (value < 0) {
        // An empty second section, as in "0.00;", counts as absent, so the minus sign is written.
        // Sections after the second are ignored.
        if (sections.size() > 1 && !sections[1].isEmpty())
            return WriteSection(ParseSection(sections[1]), -value);
        return QStringLiteral("-") + WriteSection(ParseSection(sections[0]), -value);
    }
    return WriteSection(ParseSection(sections[0]), value);
}

QString FormatFloat(long double value) {
    if (!std::isfinite(value))
        return NonFinite(value);
    if (value == 0)
        return QStringLiteral("0");
    Decimal d = ReduceTo18Digits(std::fabs(value));
    // Rounding comes before the choice of form because it can move the point: 999999999999999.9
    // becomes 1 followed by zeros with pointPos 16, and so is written "1E15" rather than with 16
    // digits.
    RoundToDigits(d, 15);
    StripTrailingZeros(d);

    const QChar point = DecimalSeparator();
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const int exponent = d.pointPos - 1;
    const QString digits = QString::fromLatin1(d.digits.c_str());
    if (exponent >= 15 || exponent < -4) {
        out += digits.front();
        if (digits.size() > 1)
            out += point + digits.mid(1);
        out += QStringLiteral("E") + QString::number(exponent);
    } else if (d.pointPos > 0) {
        out += digits.left(d.pointPos).leftJustified(d.pointPos, u'0');
        if (digits.size() > d.pointPos)
            out += point + digits.mid(d.pointPos);
    } else {
        out += QStringLiteral("0") + point + QString(-d.pointPos, u'0') + digits;
    }
    return out;
}

bool TryStrToFloat(const QString& text, long double& value, QChar separator) {
    const std::optional<std::string> canonical = CanonicalNumber(text, separator);
    if (!canonical)
        return false;
    // The C library sets errno on failure but does not clear it on success, so an older ERANGE
    // must not remain.
    errno = 0;
    const long double parsed = strtold_l(canonical->c_str(), nullptr, CLocale());
    // Too small to hold is 0 or a denormal, as the hardware gives it; too
    // large cannot be held at all.
    if (errno == ERANGE && std::isinf(parsed))
        return false;
    value = parsed;
    return true;
}

bool TryStrToFloat(const QString& text, long double& value) {
    return TryStrToFloat(text, value, DecimalSeparator());
}

QString QuotedForMessage(const QString& text) {
    // A pasted text of any length would make a box wider than the screen;
    // 40 characters still show what was typed.
    constexpr qsizetype shown = 40;
    QString quoted = text;
    if (quoted.size() > shown) {
        // One place is reserved for the ellipsis, so 50 characters become 39 and the ellipsis. If
        // the cut would split a surrogate pair, its first half goes too.
        qsizetype keep = shown - 1;
        if (quoted.at(keep - 1).isHighSurrogate())
            --keep;
        quoted = quoted.left(keep) + QChar(0x2026);
    }
    return quoted;
}

QString NotAFloatMessage(const QString& text) {
    return FormatMessage(texts::NotAFloat, QuotedForMessage(text));
}

long double StrToFloat(const QString& text, QChar separator) {
    long double value = 0;
    if (!TryStrToFloat(text, value, separator))
        throw PlatformError(NotAFloatMessage(text));
    return value;
}

long double StrToFloat(const QString& text) {
    return StrToFloat(text, DecimalSeparator());
}

long double StrToFloatEitherMark(const QString& text) {
    const QChar systeme = DecimalSeparator();
    long double value = 0;
    if (TryStrToFloat(text, value, systeme))
        return value;
    // A mark equal to the system's has already failed and is skipped. The order hardly matters:
    // text holding one mark can be read with that mark alone.
    for (const QChar autre : {QLatin1Char(','), QLatin1Char('.')})
        if (autre != systeme && TryStrToFloat(text, value, autre))
            return value;
    throw PlatformError(NotAFloatMessage(text));
}

} // namespace platform
