/*
 * Checks the random draws and the scripts that replace them with chosen values. Random(n) gives a
 * number from 0 to n-1, either from the generator, which SetRandSeed makes repeatable, or from the
 * innermost RandomScript alive. A script works through its lifetime: its constructor takes over
 * and its destructor gives way to what was there before.
 */
#include "platform/random.h"

#include <QtTest>

#include <set>
#include <stdexcept>

using namespace platform;

class TestRandom : public QObject {
    Q_OBJECT
private slots:
    void drawsStayInRangeAndCoverIt_data();
    void drawsStayInRangeAndCoverIt();
    void nothingToDrawGivesZero();
    void sameSeedGivesSameDraws();
    void scriptGivesItsDrawsInTurn();
    void scriptRefusesADrawOutOfRange();
    void scriptsNestAndRestore();
};

void TestRandom::drawsStayInRangeAndCoverIt_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("1") << 1;
    QTest::newRow("16") << 16;
    QTest::newRow("21") << 21;
}

void TestRandom::drawsStayInRangeAndCoverIt() {
    QFETCH(int, n);
    Randomize();
    std::vector<int> seen(static_cast<size_t>(n), 0);
    // With n = 21 this makes 4200 draws. A count then has a standard deviation of about 14 around
    // 200, so the limit of 100 is about seven deviations away and chance will not fail the test.
    for (int i = 0; i < 200 * n; ++i) {
        const int m = Random(n);
        // Must come before the count: on failure it returns, and m is never used as an index
        // outside seen.
        QVERIFY(m >= 0 && m < n);
        ++seen[static_cast<size_t>(m)];
    }
    // Each value is expected 200 times; far fewer would mean an uneven draw.
    for (int count : seen)
        QVERIFY(count > 100);
}

void TestRandom::nothingToDrawGivesZero() {
    QCOMPARE(Random(0), 0);
    // A negative bound is treated like zero, with no error.
    QCOMPARE(Random(-3), 0);
}

void TestRandom::sameSeedGivesSameDraws() {
    QCOMPARE(Random(1), 0);
    SetRandSeed(42);
    const int a = Random(1000), b = Random(1000);
    SetRandSeed(42);
    QCOMPARE(Random(1000), a);
    QCOMPARE(Random(1000), b);
}

void TestRandom::scriptGivesItsDrawsInTurn() {
    RandomScript script({4, 0, 20});
    QCOMPARE(Random(21), 4);
    QCOMPARE(Random(16), 0);
    QCOMPARE(Random(21), 20);
    QCOMPARE(Random(21), 4); // starts again
    // The script records the bounds asked for, not the values given, including the draw made after
    // it starts again.
    QCOMPARE(script.Asked(), (std::vector<int>{21, 16, 21, 21}));
}

void TestRandom::scriptRefusesADrawOutOfRange() {
    RandomScript script({16});
    // Random(16) may give 0 to 15, so a scripted 16 is an error in the test's own script and is
    // reported rather than cut down.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, Random(16));
    // An empty script has nothing to give and is refused when built.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, RandomScript({}));
}

void TestRandom::scriptsNestAndRestore() {
    {
        RandomScript outer({1});
        {
            RandomScript inner({2});
            QCOMPARE(Random(5), 2);
        }
        // The outer script takes over again as soon as the inner one is destroyed.
        QCOMPARE(Random(5), 1);
    }
    // Back to the generator: over many draws of 0..9, not always the same.
    std::set<int> seen;
    // A hundred even draws among ten values all agree with a chance of about 1 in 10^99.
    for (int i = 0; i < 100; ++i)
        seen.insert(Random(10));
    QVERIFY(seen.size() > 1);
}

QTEST_MAIN(TestRandom)
#include "tst_random.moc"
