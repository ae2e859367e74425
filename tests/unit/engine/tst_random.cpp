// The app's one random source: uniform integers in a half-open range, repeatable by seed.

#include "engine/Random.h"

#include <QList>
#include <QSet>
#include <QTest>

using namespace engine;

class TestRandom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seededRandomIsRepeatableAndInRange_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("maxExclusive");
        QTest::newRow("quote index") << 0 << 347;
        QTest::newRow("two values") << 0 << 2;
        QTest::newRow("negative") << -5 << 3;
        // Here the minimum and the last reachable value are the same number, 7, so all draws must
        // give it and both reachability checks below look for it.
        QTest::newRow("single value") << 7 << 8;
    }

    void seededRandomIsRepeatableAndInRange()
    {
        QFETCH(int, min);
        QFETCH(int, maxExclusive);
        Random first(2024);
        Random second(2024);
        QList<int> firstDraws;
        QList<int> secondDraws;
        QSet<int> seen;
        // A value of the widest range, 347 wide, is missed by 5000 uniform draws with a chance of
        // about one in two million. As the seed is fixed, the outcome doesn't vary between runs.
        for (int i = 0; i < 5000; ++i) {
            const int value = first.Range(min, maxExclusive);
            QVERIFY2(value >= min && value < maxExclusive, qPrintable(QString::number(value)));
            firstDraws << value;
            secondDraws << second.Range(min, maxExclusive);
            seen.insert(value);
        }
        QCOMPARE(secondDraws, firstDraws);
        // Both ends are reachable, the exclusive one is not.
        QVERIFY(seen.contains(min));
        QVERIFY(seen.contains(maxExclusive - 1));

        // This generator has already made 5000 draws, so seeding must reset its whole state for
        // the sequence to start over from the first draw.
        second.Seed(2024);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(second.Range(min, maxExclusive), firstDraws.at(i));
    }

    void emptyRandomRangeGivesMin_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("maxExclusive");
        QTest::newRow("equal") << 5 << 5;
        // With 5 and 2 the result is 5, the first argument, not the smaller number.
        QTest::newRow("reversed") << 5 << 2;
        QTest::newRow("zero") << 0 << 0;
    }

    void emptyRandomRangeGivesMin()
    {
        QFETCH(int, min);
        QFETCH(int, maxExclusive);
        Random random(1);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(random.Range(min, maxExclusive), min);
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "tst_random.moc"
