// Which frame sizes the program takes in, at the edges of what it allows.
#include "FrameBounds.h"

#include <QtTest>

#include <climits>

class FrameBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void bounds_data();
    void bounds();
};

void FrameBoundsTest::bounds_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one pixel") << 1 << 1 << true;
    QTest::newRow("longest row") << 65535 << 1 << true;
    QTest::newRow("longest column") << 1 << 65535 << true;
    QTest::newRow("row one too long") << 65536 << 1 << false;
    QTest::newRow("column one too long") << 1 << 65536 << false;
    QTest::newRow("most pixels") << 65535 << 8192 << true;
    QTest::newRow("one row more than the most pixels") << 65535 << 8193 << false;
    QTest::newRow("65535 square") << 65535 << 65535 << false;
    QTest::newRow("no width") << 0 << 480 << false;
    QTest::newRow("negative height") << 640 << -480 << false;
    QTest::newRow("both negative") << INT_MIN << INT_MIN << false;
    QTest::newRow("largest ints") << INT_MAX << INT_MAX << false;
}

void FrameBoundsTest::bounds()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, accepted);
    QCOMPARE(FrameBounds::accepts(width, height), accepted);
    const QString refusal = FrameBounds::refusal(width, height);
    QCOMPARE(refusal.isEmpty(), accepted);
    if (!accepted)
        QVERIFY2(refusal.contains(QString("%1 x %2").arg(width).arg(height)), qPrintable(refusal));
}

QTEST_GUILESS_MAIN(FrameBoundsTest)
#include "test_frame_bounds.moc"
