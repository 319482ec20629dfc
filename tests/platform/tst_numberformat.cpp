/*
 * Checks how long double values are turned into text, by a picture or in general form, and how
 * text is read back as a number or refused. The table-driven tests come in pairs: a slot ending in
 * _data fills rows, and the slot of the same name runs once for each row, fetching the columns by
 * name. The decimal separator is state kept outside the test object, so it is put in a known
 * condition around every run. Reads either name their separator or leave it out and depend on that
 * shared one.
 */
#include "platform/errors.h"
#include "platform/numberformat.h"

#include <QLocale>
#include <QtTest>

#include <cmath>

using namespace platform;

// Table cells pass through Qt's meta-type system, where long double is not a built-in type; this
// declares it for addColumn and QFETCH.
Q_DECLARE_METATYPE(long double)

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again for each data row. Without it, rows
    // such as "+2.5" would depend on the locale of the machine.
    void init() { SetDecimalSeparator(u'.'); }
    // Runs even when a failed QCOMPARE has left the test early, so a comma set by one test can't
    // leak into the next.
    void cleanup() { ResetDecimalSeparator(); }

    void systemSeparator();
    void picture_data();
    void picture();
    void pictureWithComma();
    void general_data();
    void general();
    void generalWithComma();
    void read_data();
    void read();
    void readWithComma_data();
    void readWithComma();
    void readsAtExtendedPrecision();
    void notANumber_data();
    void notANumber();
    void notANumberQuotesAtMost40_data();
    void notANumberQuotesAtMost40();
    void readsWhatItWrites_data();
    void readsWhatItWrites();
};

void TestNumberFormat::systemSeparator() {
    // init() has already forced a full stop, so the system's separator only shows after a reset.
    ResetDecimalSeparator();
    const QString point = QLocale::system().decimalPoint();
    // decimalPoint() is handled as a string here: its first character counts, with a full stop
    // expected if it is empty.
    QCOMPARE(DecimalSeparator(), point.isEmpty() ? QChar(u'.') : point.front());
    SetDecimalSeparator(u',');
    QCOMPARE(DecimalSeparator(), QChar(u','));
    ResetDecimalSeparator();
    QCOMPARE(DecimalSeparator(), point.isEmpty() ? QChar(u'.') : point.front());
}

void TestNumberFormat::picture_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("expected");
    // A # place writes a digit only where one is needed, a 0 place always writes one: 2 gives "+2"
    // with this picture but "+2.0" with the tenths one. The part after the semicolon serves
    // negative values.
    const QString whole = "+#.##;-#.##";
    const QString tenths = "+0.0;-0.0";
    const QString hundredths = "+0.00;-0.00";
    const QString thousandths = "+0.000;-0.000";
    QTest::newRow("3") << whole << 3.0L << "+3";
    QTest::newRow("-3") << whole << -3.0L << "-3";
    QTest::newRow("12") << whole << 12.0L << "+12";
    QTest::newRow("2.5") << whole << 2.5L << "+2.5";
    QTest::newRow("1.333 cut to 2 places") << whole << 1.333L << "+1.33";
    QTest::newRow("1.999 rounds to a whole") << whole << 1.999L << "+2";
    QTest::newRow("-0.5 has no integer digit") << whole << -0.5L << "-.5";
    // Zero takes the first section. No # place has a digit to show and the point goes with them,
    // which leaves the sign alone.
    QTest::newRow("0 writes only the sign") << whole << 0.0L << "+";
    // The cast keeps the double's value, slightly under 1.005, so two places give 1.00 and the #
    // places drop both zeros.
    QTest::newRow("1.005 is below half in binary") << whole << (long double)1.005 << "+1";
    // 0.125 is exact in binary, hence a true tie; rounding half to even would give .12 instead.
    QTest::newRow("0.125 half goes up") << whole << 0.125L << "+.13";
    QTest::newRow("-0.125 half goes away from 0") << whole << -0.125L << "-.13";
    QTest::newRow("integer part whole") << whole << 123456789.0L << "+123456789";
    QTest::newRow("1e20 whole") << whole << 1e20L << "+100000000000000000000";
    // Only 18 significant digits are kept: 123456789012345678|9012 rounds up to
    // 123456789012345679, then four zeros fill the remaining integer places.
    QTest::newRow("beyond 18 digits")
        << whole << 1234567890123456789012.0L << "+1234567890123456790000";
    QTest::newRow("0.5") << tenths << 0.5L << "+0.5";
    QTest::newRow("2 gets its zero") << tenths << 2.0L << "+2.0";
    QTest::newRow("-1.5") << tenths << -1.5L << "-1.5";
    QTest::newRow("0.25 rounds up") << tenths << 0.25L << "+0.3";
    QTest::newRow("-0.25 rounds away from 0") << tenths << -0.25L << "-0.3";
    // Rounding to one place carries through the 9s, so the integer part grows from one digit to
    // two.
    QTest::newRow("9.96 carries into the integer") << tenths << 9.96L << "+10.0";
    QTest::newRow("0.1") << hundredths << 0.1L << "+0.10";
    QTest::newRow("-0.3") << hundredths << -0.3L << "-0.30";
    QTest::newRow("0.1 as a double") << hundredths << (long double)0.1 << "+0.10";
    // Walking 0.1 three times by double additions gives 0.30000000000000004.
    QTest::newRow("walked 0.3") << hundredths << (long double)(0.1 + 0.1 + 0.1) << "+0.30";
    QTest::newRow("0.01") << thousandths << 0.01L << "+0.010";
    // The section is chosen by the sign of the value before rounding, so the minus stays although
    // the digits round to zero.
    QTest::newRow("-0.001 stays negative") << tenths << -0.001L << "-0.0";
    QTest::newRow("one section puts - in front") << "0.0" << -1.25L << "-1.3";
    QTest::newRow("empty second section") << "0.0;" << -1.25L << "-1.3";
    // A negative section of its own replaces the whole text, literals included, and no minus is
    // added: -2 gives "(2.0)".
    QTest::newRow("literals and quotes") << "x=0.0' cm';(0.0)" << -2.0L << "(2.0)";
    QTest::newRow("quoted text keeps its ;") << "'a;b'0" << 7.0L << "a;b7";
    QTest::newRow("leading zeros pad") << "000" << 7.0L << "007";
    // Integer digits are never dropped for want of places; the extra ones are written in front.
    QTest::newRow("digits beyond the places") << "#0" << 12345.0L << "12345";
    QTest::newRow("no integer place") << ".00" << 12.5L << "12.50";
    QTest::newRow("no place at all") << "abc" << 12.0L << "abc12";
    QTest::newRow("infinity") << whole << (long double)INFINITY << "INF";
}

void TestNumberFormat::picture() {
    QFETCH(QString, picture);
    QFETCH(long double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloatPicture(picture, value), expected);
}

void TestNumberFormat::pictureWithComma() {
    SetDecimalSeparator(u',');
    QCOMPARE(FormatFloatPicture("+#.##;-#.##", 2.5L), QString("+2,5"));
    QCOMPARE(FormatFloatPicture("+#.##;-#.##", 2.0L), QString("+2"));
    QCOMPARE(FormatFloatPicture("+0.00;-0.00", -0.3L), QString("-0,30"));
}

// The general form keeps up to 15 significant digits without trailing zeros. The rows on either
// side of 1E15 and of 0.0001 pin down where the exponent starts.
void TestNumberFormat::general_data() {
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1.45") << (long double)1.45 << "1.45";
    QTest::newRow("-100") << -100.0L << "-100";
    QTest::newRow("0.5") << 0.5L << "0.5";
    QTest::newRow("1.755 double") << (long double)1.755 << "1.755";
    QTest::newRow("1.755 extended") << 1.755L << "1.755";
    QTest::newRow("0") << 0.0L << "0";
    // Negative zero loses its sign here, unlike a small negative value in a picture.
    QTest::newRow("-0") << -0.0L << "0";
    QTest::newRow("walked 0.3") << (long double)(0.1 + 0.1 + 0.1) << "0.3";
    QTest::newRow("1/3 to 15 digits") << 1.0L / 3 << "0.333333333333333";
    QTest::newRow("2/3 rounds the 15th") << 2.0L / 3 << "0.666666666666667";
    QTest::newRow("15 nines stay") << 999999999999999.0L << "999999999999999";
    // Rounding sixteen nines to 15 digits carries all the way to 1 followed by 16 zeros, which is
    // large enough to need the exponent.
    QTest::newRow("16 nines carry into 1E16") << 9999999999999999.0L << "1E16";
    QTest::newRow("1E15 has an exponent") << 1e15L << "1E15";
    QTest::newRow("1E20") << 1e20L << "1E20";
    QTest::newRow("-1.5E20") << -1.5e20L << "-1.5E20";
    QTest::newRow("0.0001 without exponent") << 0.0001L << "0.0001";
    QTest::newRow("0.00012") << 0.00012L << "0.00012";
    QTest::newRow("1E-5") << 1e-5L << "1E-5";
    QTest::newRow("1.25E-7") << 1.25e-7L << "1.25E-7";
    QTest::newRow("-10.95") << (long double)-10.95 << "-10.95";
    QTest::newRow("123456.789") << 123456.789L << "123456.789";
    QTest::newRow("NaN") << (long double)NAN << "NAN";
    QTest::newRow("-INF") << -(long double)INFINITY << "-INF";
}

void TestNumberFormat::general() {
    QFETCH(long double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(value), expected);
}

void TestNumberFormat::generalWithComma() {
    SetDecimalSeparator(u',');
    QCOMPARE(FormatFloat((long double)1.755), QString("1,755"));
    QCOMPARE(FormatFloat(-0.5L), QString("-0,5"));
    QCOMPARE(FormatFloat(1.5e-7L), QString("1,5E-7"));
    QCOMPARE(FormatFloat(100.0L), QString("100"));
}

void TestNumberFormat::read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<long double>("expected");
    QTest::newRow("integer") << "50" << 50.0L;
    QTest::newRow("decimal") << "1.55" << 1.55L;
    QTest::newRow("negative") << "-100" << -100.0L;
    QTest::newRow("plus sign") << "+2.5" << 2.5L;
    QTest::newRow("no integer digit") << ".5" << 0.5L;
    QTest::newRow("no fraction digit") << "5." << 5.0L;
    QTest::newRow("negative without integer digit") << "-.5" << -0.5L;
    QTest::newRow("blanks around") << "  1.4  " << 1.4L;
    QTest::newRow("exponent") << "1E3" << 1000.0L;
    QTest::newRow("small exponent") << "2.5e-2" << 0.025L;
    QTest::newRow("signed exponent") << "1E+2" << 100.0L;
    QTest::newRow("leading zeros") << "007" << 7.0L;
    // Too small a number is accepted as 0, while too large a one, 1E5000, is refused in
    // notANumber.
    QTest::newRow("tiny underflows to 0") << "1E-5000" << 0.0L;
    QTest::newRow("many digits") << "0.333333333333333333333333" << 1.0L / 3;
}

void TestNumberFormat::read() {
    QFETCH(QString, text);
    QFETCH(long double, expected);
    QCOMPARE(StrToFloat(text, u'.'), expected);
    // No row expects -1, so a call that returned true without storing its result would be noticed.
    long double value = -1;
    QVERIFY(TryStrToFloat(text, value, u'.'));
    QCOMPARE(value, expected);
}

void TestNumberFormat::readWithComma_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<long double>("expected");
    QTest::newRow("comma") << "1,55" << true << 1.55L;
    // The full stop is not a second choice when the separator is a comma. The 0.0 only fills the
    // column, as refused rows never compare it.
    QTest::newRow("full stop refused") << "1.55" << false << 0.0L;
    QTest::newRow("integer") << "-3" << true << -3.0L;
}

void TestNumberFormat::readWithComma() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(long double, expected);
    // Replaces the full stop from init(); the calls below pass no separator and so use this one.
    SetDecimalSeparator(u',');
    long double value = 0;
    QCOMPARE(TryStrToFloat(text, value), isNumber);
    if (isNumber)
        QCOMPARE(StrToFloat(text), expected);
    else
        QVERIFY_THROWS_EXCEPTION(PlatformError, StrToFloat(text));
}

void TestNumberFormat::readsAtExtendedPrecision() {
    // 1.55 as an extended real is not 1.55 as a double: the judging of an
    // answer rests on this difference.
    const long double read = StrToFloat("1.55", u'.');
    // This holds only where long double is wider than double.
    QVERIFY(read != (long double)1.55);
    QCOMPARE(read, 1.55L);
    // Subtracting 1 leaves just the rounding error. Had the text passed through a double, about
    // 5.55e-17 would remain, far more than extended precision leaves.
    QCOMPARE(StrToFloat("0.1", u'.') * 10 - 1, 0.1L * 10 - 1);
}

void TestNumberFormat::notANumber_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("letter") << "a";
    QTest::newRow("letter after digits") << "12a";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("lone point") << ".";
    QTest::newRow("comma with a full stop separator") << "1,5";
    QTest::newRow("lone sign") << "-";
    QTest::newRow("two signs") << "--1";
    QTest::newRow("blank after sign") << "- 1";
    QTest::newRow("blank inside") << "1 000";
    QTest::newRow("exponent without digits") << "1E";
    QTest::newRow("exponent alone") << "E5";
    QTest::newRow("overflow") << "1E5000";
    // C's strtold accepts this form and the two words below, so a reader built on it has to refuse
    // them itself.
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("infinity word") << "inf";
    QTest::newRow("nan word") << "nan";
}

void TestNumberFormat::notANumber() {
    QFETCH(QString, text);
    // A refused text must leave the caller's variable as it was, so 42 has to survive the call.
    long double value = 42;
    QVERIFY(!TryStrToFloat(text, value, u'.'));
    QCOMPARE(value, 42.0L);
    try {
        StrToFloat(text, u'.');
        QFAIL("no error raised");
    } catch (const PlatformError& error) {
        // The text is quoted exactly as given, blanks included: three blanks appear as three
        // blanks between the quotes.
        QCOMPARE(error.Message(), "'" + text + "' n'est pas une valeur flottante correcte");
    }
}

// The error box must fit the screen whatever was pasted: the text quoted is
// cut to 40 characters, the last of them "…".
void TestNumberFormat::notANumberQuotesAtMost40_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    // 39 digits and a letter make exactly 40 characters, the longest text quoted whole. One more
    // and the quote becomes 39 characters plus the ellipsis.
    const QString forty = QString(39, u'1') + "a";
    QTest::newRow("40 characters") << forty << forty;
    QTest::newRow("41 characters") << forty + "b" << QString(39, u'1') + QChar(0x2026);
    QTest::newRow("400 digits and a letter")
        << QString(400, u'7') + "a" << QString(39, u'7') + QChar(0x2026);
    // A character outside the basic plane is never split in two.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // The clef takes two UTF-16 units, the 39th and 40th of 42. Keeping 39 units would leave half
    // of it, so the cut falls back to 38 and the quote is 39 long with the ellipsis.
    QTest::newRow("split pair") << QString(38, u'x') + clef + "yy"
                                << QString(38, u'x') + QChar(0x2026);
}

void TestNumberFormat::notANumberQuotesAtMost40() {
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    try {
        StrToFloat(text, u'.');
        QFAIL("no error raised");
    } catch (const PlatformError& error) {
        QCOMPARE(error.Message(), "'" + quoted + "' n'est pas une valeur flottante correcte");
    }
}

void TestNumberFormat::readsWhatItWrites_data() {
    QTest::addColumn<QChar>("separator");
    QTest::newRow("full stop") << QChar(u'.');
    QTest::newRow("comma") << QChar(u',');
}

void TestNumberFormat::readsWhatItWrites() {
    QFETCH(QChar, separator);
    SetDecimalSeparator(separator);
    for (const long double v : {1.45L, -100.0L, 0.5L, 1.755L, 1e20L, 1.25e-7L, -0.00012L}) {
        const QString text = FormatFloat(v);
        // The texts are compared, not the values: FormatFloat keeps 15 digits, so the number read
        // back may differ from v beyond them.
        QCOMPARE(FormatFloat(StrToFloat(text)), text);
    }
}

// Supplies main(). The .moc file is included afterwards because a Q_OBJECT class declared in a
// source file needs its generated code compiled with it.
QTEST_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
