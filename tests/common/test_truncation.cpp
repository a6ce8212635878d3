#include "Truncation.h"

#include <QtTest>

#include <limits>

class TestTruncation : public QObject
{
    Q_OBJECT

private slots:
    void truncation_data();
    void truncation();
};

void TestTruncation::truncation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("positive fraction") << 2.9 << 2;
    QTest::newRow("negative fraction") << -2.9 << -2;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("too large") << 1e300 << std::numeric_limits<int>::max();
    QTest::newRow("too small") << -std::numeric_limits<double>::infinity() << std::numeric_limits<int>::min();
}

void TestTruncation::truncation()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(truncateToInt(value), expected);
}

QTEST_APPLESS_MAIN(TestTruncation)
#include "test_truncation.moc"
