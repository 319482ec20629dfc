/*
 * Checks conversion between code page 850 bytes and QString: a round trip over the 256 byte
 * values, a comparison of the upper half with the C library's iconv, and tables of French text.
 * Each data function fills the rows that the test of the same name fetches by column. Characters
 * the code page lacks are checked towards bytes alone, since the '?' put in their place cannot be
 * turned back.
 */
#include "platform/codepage850.h"

#include <QtTest>

#include <iconv.h>

using namespace platform;

class TestCodePage850 : public QObject {
    Q_OBJECT
private slots:
    void everyByteComesBack();
    void agreesWithTheSystemConverter();
    void frenchText_data();
    void frenchText();
    void unmappableCharacters_data();
    void unmappableCharacters();
};

// The table is one to one: 256 bytes, 256 different characters.
void TestCodePage850::everyByteComesBack() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = FromCp850(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(ToCp850(text), all);
    // Two bytes sharing a character would leave the set smaller than 256.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
}

// glibc carries its own code page 850; when it is there, both must agree on
// every byte above ASCII.
void TestCodePage850::agreesWithTheSystemConverter() {
    // Naming the byte order keeps iconv from writing a byte order mark first, so the four bytes it
    // gives fill out exactly on a little-endian machine.
    iconv_t cd = iconv_open("UTF-32LE", "CP850");
    if (cd == iconv_t(-1))
        QSKIP("the C library has no CP850 converter");
    for (int b = 0x80; b < 0x100; ++b) {
        // iconv moves the pointers and lowers the counts it is given, so they are set anew for
        // each byte.
        char in = char(b);
        char32_t out = 0;
        char* inp = &in;
        size_t inLeft = 1;
        char* outp = reinterpret_cast<char*>(&out);
        size_t outLeft = sizeof out;
        QVERIFY(iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1));
        QVERIFY2(Cp850ToUnicode(uint8_t(b)) == out, qPrintable(QString::number(b, 16)));
    }
    iconv_close(cd);
}

void TestCodePage850::frenchText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // A \x escape takes in every hex digit that follows it. The letters after these are not hex
    // digits; a letter from a to f there would need the literal split in two.
    QTest::newRow("Élève") << QString("Élève") << QByteArray("\x90l\x8Ave");
    QTest::newRow("François") << QString("François") << QByteArray("Fran\x87ois");
    QTest::newRow("Noël") << QString("Noël") << QByteArray("No\x89l");
    QTest::newRow("lowercase accents")
        << QString("àâçéèêëîïôùûüÿ")
        << QByteArray("\x85\x83\x87\x82\x8A\x88\x89\x8C\x8B\x93\x97\x96\x81\x98");
    QTest::newRow("uppercase accents")
        << QString("ÀÂÇÉÈÊËÎÏÔÙÛÜ")
        << QByteArray("\xB7\xB6\x80\x90\xD4\xD2\xD3\xD7\xD8\xE2\xEB\xEA\x9A");
    QTest::newRow("ascii") << QString("CM2 b") << QByteArray("CM2 b");
}

void TestCodePage850::frenchText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToCp850(text), bytes);
    QCOMPARE(FromCp850(bytes), text);
}

void TestCodePage850::unmappableCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("œ") << QString("cœur") << QByteArray("c?ur");
    QTest::newRow("Ÿ and €") << QString("Ÿ€") << QByteArray("??");
    QTest::newRow("typographic apostrophe") << QString("l’été") << QByteArray("l?\x82t\x82");
    // One character outside the basic plane is one byte, not two.
    QTest::newRow("surrogate pair") << QString::fromUcs4(U"a\U0001F600b") << QByteArray("a?b");
}

void TestCodePage850::unmappableCharacters() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToCp850(text), bytes);
}

QTEST_MAIN(TestCodePage850)
#include "tst_codepage850.moc"
