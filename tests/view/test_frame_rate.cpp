#include "FrameRate.h"

#include <QtTest>

class TestFrameRate : public QObject
{
    Q_OBJECT

private slots:
    void smoothing_data();
    void smoothing();
    void text_data();
    void text();
    void logLine_data();
    void logLine();
    void notedRates_data();
    void notedRates();
    void threeCamerasAfterTheFirstTick();
};

void TestFrameRate::smoothing_data()
{
    QTest::addColumn<float>("previous");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("delivering");
    QTest::addColumn<float>("expected");
    QTest::newRow("first tick takes the count") << 0.0f << 25 << true << 25.0f;
    QTest::newRow("steady") << 25.0f << 25 << true << 25.0f;
    QTest::newRow("slowing") << 25.0f << 20 << true << 23.0f;
    QTest::newRow("stalled") << 25.0f << 0 << true << 15.0f;
    QTest::newRow("after a zero rate, unsmoothed") << 0.0f << 12 << true << 12.0f;
    QTest::newRow("still nothing") << 0.0f << 0 << true << 0.0f;
    // Paused or lost: 0 at once, not decaying.
    QTest::newRow("stopped, nothing more") << 25.0f << 0 << false << 0.0f;
    QTest::newRow("stopped, its last frames still counted") << 25.0f << 5 << false << 17.0f;
    QTest::newRow("stopped, never started") << 0.0f << 0 << false << 0.0f;
}

void TestFrameRate::smoothing()
{
    QFETCH(float, previous);
    QFETCH(int, frames);
    QFETCH(bool, delivering);
    QFETCH(float, expected);
    QCOMPARE(FrameRate::smoothed(previous, frames, delivering), expected);
}

void TestFrameRate::text_data()
{
    QTest::addColumn<QVector<float>>("rates");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two cameras") << QVector<float>{25.0f, 24.8f} << QString::fromUtf8("Camera fps: Cam0 25.0 · Cam1 24.8");
    QTest::newRow("rounding") << QVector<float>{9.96f} << QStringLiteral("Camera fps: Cam0 10.0");
    QTest::newRow("no slot") << QVector<float>{} << QStringLiteral("Camera fps: no device");
}

void TestFrameRate::text()
{
    QFETCH(QVector<float>, rates);
    QFETCH(QString, expected);
    QCOMPARE(FrameRate::text(rates), expected);
}

void TestFrameRate::logLine_data()
{
    QTest::addColumn<QVector<float>>("rates");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four cameras") << QVector<float>{60.0f, 59.96f, 0.0f, 24.8f} << QStringLiteral("fps: 60.0 60.0 0.0 24.8");
    QTest::newRow("no slot") << QVector<float>{} << QStringLiteral("fps:");
}

void TestFrameRate::logLine()
{
    QFETCH(QVector<float>, rates);
    QFETCH(QString, expected);
    QCOMPARE(FrameRate::logLine(rates), expected);
}

void TestFrameRate::notedRates_data()
{
    QTest::addColumn<QVector<float>>("rates");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the lost one marked")
        << QVector<float>{25.0f, 9.0f, 25.0f} << QStringList{"", "No signal", ""}
        << QString::fromUtf8("Camera fps: Cam0 25.0 · Cam1 No signal · Cam2 25.0");
    QTest::newRow("fewer notes than rates") << QVector<float>{0.0f, 25.0f} << QStringList{"No signal"}
                                            << QString::fromUtf8("Camera fps: Cam0 No signal · Cam1 25.0");
    QTest::newRow("no note") << QVector<float>{25.0f} << QStringList() << QStringLiteral("Camera fps: Cam0 25.0");
    QTest::newRow("no slot") << QVector<float>{} << QStringList{"No signal"} << QStringLiteral("Camera fps: no device");
}

void TestFrameRate::notedRates()
{
    QFETCH(QVector<float>, rates);
    QFETCH(QStringList, notes);
    QFETCH(QString, expected);
    QCOMPARE(FrameRate::text(rates, notes), expected);
}

void TestFrameRate::threeCamerasAfterTheFirstTick()
{
    const int counts[3] = {25, 25, 0};
    QVector<float> rates(3, 0.0f);
    for (int s = 0; s < 3; ++s)
        rates[s] = FrameRate::smoothed(rates[s], counts[s]);
    QCOMPARE(FrameRate::text(rates), QString::fromUtf8("Camera fps: Cam0 25.0 · Cam1 25.0 · Cam2 0.0"));
    // The idle camera's first frames are taken as they come.
    QCOMPARE(FrameRate::smoothed(rates[2], 25), 25.0f);
}

QTEST_APPLESS_MAIN(TestFrameRate)
#include "test_frame_rate.moc"
