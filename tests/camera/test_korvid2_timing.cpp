// When the simulated cameras deliver: frame pacing, snap mode and its
// trigger, the time-out, fault injection and calls from several threads.
#include "SimFrame.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

qint64 msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

int query(int dev, int format = KORVID2_FORMAT_GREY8)
{
    return SimFrame::grab(dev, format).status;
}

// Runs a query on another thread, so that this one can act while it waits.
std::future<int> queryLater(int dev)
{
    return std::async(std::launch::async, [dev] { return query(dev); });
}

// Waits until `dev`'s pending query has had time to start waiting.
void letQueryStart() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

} // namespace

class Korvid2TimingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void framesComeAtTheFrameRate_data();
    void framesComeAtTheFrameRate();
    void lateConsumerGetsFrameAtOnce();

    void snapModeGivesOneFramePerTrigger();
    void triggerWakesWaitingQuery();
    void triggersBeforeSnapModeAreNotKept();

    void timeOutIsHonoured_data();
    void timeOutIsHonoured();
    void zeroTimeOutDoesNotWait();

    void failedQueriesFailAtOnce();
    void injectedFaultsAreCountedPerCamera();

    void waitingQueryLeavesOtherCallsFree();
    void closingCameraEndsWaitingQuery();
    void resolutionChangeWhileWaitingIsRefused();
    void concurrentCallsFromTwoThreads();
};

void Korvid2TimingTest::init()
{
    korvid2test::useSimulatedCameras(2);
    korvid2test::setSimulatedFrameRate(1000);
    CameraInit(0);
    CameraInit(1);
}

void Korvid2TimingTest::cleanup() { korvid2test::setManualClock(false); }

void Korvid2TimingTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void Korvid2TimingTest::framesComeAtTheFrameRate_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("atLeastMs");
    // One interval less than the frames take, for the time a frame is being made.
    QTest::newRow("25 per second") << 25.0 << 0 << 5 << 4 * 40;
    QTest::newRow("100 per second") << 100.0 << 0 << 10 << 9 * 10;
    QTest::newRow("delay between frames") << 100.0 << 40 << 5 << 4 * 50;
}

void Korvid2TimingTest::framesComeAtTheFrameRate()
{
    QFETCH(double, fps);
    QFETCH(int, delay);
    QFETCH(int, frames);
    QFETCH(int, atLeastMs);
    // Small frames, so that making them takes little of each interval.
    int w = 0, h = 0;
    CameraSetResolution(0, 2, &w, &h);
    korvid2test::setSimulatedFrameRate(fps);
    CameraSetDelay(0, delay);
    // The first frame comes late (its picture is rendered first); the second is on the beat.
    QCOMPARE(query(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_OK));
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
        QCOMPARE(query(0), int(KORVID2_OK));
    const qint64 elapsed = msSince(start);
    // Never faster than the camera's beat.
    QVERIFY2(elapsed >= atLeastMs, qPrintable(QString::number(elapsed)));
    QVERIFY(elapsed < atLeastMs + 5000);
}

void Korvid2TimingTest::lateConsumerGetsFrameAtOnce()
{
    // The camera's time moves only here, however long making a frame takes.
    korvid2test::setManualClock(true);
    korvid2test::setSimulatedFrameRate(1);
    CameraSetTimeout(0, 0);
    QCOMPARE(query(0), int(KORVID2_OK));
    korvid2test::advanceClock(1200);
    // A frame became ready meanwhile; the query does not wait for another beat.
    QCOMPARE(query(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    // The camera keeps its own beat: the next frame is due at 2 s, not 1 s after the late one.
    korvid2test::advanceClock(799);
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    korvid2test::advanceClock(1);
    QCOMPARE(query(0), int(KORVID2_OK));
}

void Korvid2TimingTest::snapModeGivesOneFramePerTrigger()
{
    CameraSetTimeout(0, 150);
    QCOMPARE(CameraSetSnapMode(0, 2), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    QCOMPARE(CameraTriggerShot(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    CameraTriggerShot(0);
    CameraTriggerShot(0);
    QCOMPARE(query(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    // The other camera runs free all along.
    QCOMPARE(query(1), int(KORVID2_OK));
    QCOMPARE(query(1), int(KORVID2_OK));

    QCOMPARE(CameraSetSnapMode(0, 1), int(KORVID2_OK));
    QCOMPARE(query(0), int(KORVID2_OK));
    QCOMPARE(CameraSetSnapMode(0, 0), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraSetSnapMode(0, 3), int(KORVID2_ERR_ARGUMENT));
}

void Korvid2TimingTest::triggerWakesWaitingQuery()
{
    CameraSetTimeout(0, 5000);
    CameraSetSnapMode(0, 2);
    const Clock::time_point start = Clock::now();
    std::future<int> pending = queryLater(0);
    letQueryStart();
    CameraTriggerShot(0);
    QCOMPARE(pending.get(), int(KORVID2_OK));
    QVERIFY(msSince(start) < 4000);
}

void Korvid2TimingTest::triggersBeforeSnapModeAreNotKept()
{
    CameraSetTimeout(0, 100);
    QCOMPARE(CameraTriggerShot(0), int(KORVID2_OK));
    CameraSetSnapMode(0, 2);
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    CameraTriggerShot(0);
    CameraSetSnapMode(0, 1);
    CameraSetSnapMode(0, 2);
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
}

void Korvid2TimingTest::timeOutIsHonoured_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("timeout");
    QTest::newRow("snap mode without trigger") << "snap" << 300;
    QTest::newRow("frame rate slower than the time-out") << "slow" << 300;
    QTest::newRow("injected time-out") << "injected" << 300;
    QTest::newRow("injected, long time-out") << "injected" << 1200;
}

void Korvid2TimingTest::timeOutIsHonoured()
{
    QFETCH(QString, cause);
    QFETCH(int, timeout);
    CameraSetTimeout(0, timeout);
    if (cause == "snap")
        CameraSetSnapMode(0, 2);
    if (cause == "slow") {
        // The next frame is due long after the time-out, however slow the machine.
        korvid2test::setSimulatedFrameRate(0.05);
        QCOMPARE(query(0), int(KORVID2_OK)); // the frame that was ready at opening
    }
    if (cause == "injected")
        korvid2test::timeOutQueries(0, 1);
    const Clock::time_point start = Clock::now();
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    const qint64 elapsed = msSince(start);
    QVERIFY2(elapsed >= timeout - 5 && elapsed < timeout + 2000, qPrintable(QString::number(elapsed)));
    if (cause == "injected")
        QCOMPARE(query(0), int(KORVID2_OK));
}

void Korvid2TimingTest::zeroTimeOutDoesNotWait()
{
    CameraSetTimeout(0, 0);
    CameraSetSnapMode(0, 2);
    const Clock::time_point start = Clock::now();
    QCOMPARE(query(0), int(KORVID2_ERR_TIMEOUT));
    QVERIFY(msSince(start) < 1000);
    CameraTriggerShot(0);
    QCOMPARE(query(0), int(KORVID2_OK));
}

void Korvid2TimingTest::failedQueriesFailAtOnce()
{
    CameraSetTimeout(0, 3000);
    CameraSetSnapMode(0, 2); // a query that did wait would time out after 3 s
    korvid2test::failQueries(0, 2);
    const Clock::time_point start = Clock::now();
    QCOMPARE(query(0), int(KORVID2_ERR_DEVICE));
    QCOMPARE(query(0), int(KORVID2_ERR_DEVICE));
    QVERIFY(msSince(start) < 2000);
    CameraTriggerShot(0);
    QCOMPARE(query(0), int(KORVID2_OK));
}

void Korvid2TimingTest::injectedFaultsAreCountedPerCamera()
{
    CameraSetTimeout(1, 100);
    korvid2test::failQueries(0, 1);
    korvid2test::timeOutQueries(1, 2);
    QCOMPARE(query(1), int(KORVID2_ERR_TIMEOUT));
    QCOMPARE(query(0), int(KORVID2_ERR_DEVICE));
    QCOMPARE(query(0), int(KORVID2_OK));
    QCOMPARE(query(1), int(KORVID2_ERR_TIMEOUT));
    QCOMPARE(query(1), int(KORVID2_OK));
    // A new count replaces the old one.
    korvid2test::failQueries(0, 5);
    korvid2test::failQueries(0, 0);
    QCOMPARE(query(0), int(KORVID2_OK));
}

void Korvid2TimingTest::waitingQueryLeavesOtherCallsFree()
{
    CameraSetTimeout(0, 3000);
    CameraSetSnapMode(0, 2);
    // Camera 1's picture is rendered before the clock starts: under a
    // sanitizer on a busy machine the first render alone can take a second.
    QCOMPARE(query(1), int(KORVID2_OK));
    std::future<int> pending = queryLater(0);
    letQueryStart();
    const Clock::time_point start = Clock::now();
    for (int gain = 0; gain < 20; ++gain) {
        QCOMPARE(CameraSetGain(0, gain), int(KORVID2_OK));
        double gamma = 0;
        QCOMPARE(CameraGetGamma(0, &gamma), int(KORVID2_OK));
    }
    QCOMPARE(query(1), int(KORVID2_OK));
    // Had the waiting query held the camera, these calls would have waited out its 3 s.
    QVERIFY(msSince(start) < 1500);
    QVERIFY(pending.wait_for(std::chrono::seconds(0)) == std::future_status::timeout);
    CameraTriggerShot(0);
    QCOMPARE(pending.get(), int(KORVID2_OK));
}

void Korvid2TimingTest::closingCameraEndsWaitingQuery()
{
    CameraSetTimeout(0, 5000);
    CameraSetSnapMode(0, 2);
    const Clock::time_point start = Clock::now();
    std::future<int> pending = queryLater(0);
    letQueryStart();
    QCOMPARE(CameraFree(0), int(KORVID2_OK));
    QCOMPARE(pending.get(), int(KORVID2_ERR_NOT_OPEN));
    QVERIFY(msSince(start) < 4000);
    // Reopened, the camera delivers again.
    CameraInit(0);
    QCOMPARE(query(0), int(KORVID2_OK));
}

void Korvid2TimingTest::resolutionChangeWhileWaitingIsRefused()
{
    int w = 0, h = 0, size = 0;
    CameraSetResolution(0, 2, &w, &h);
    CameraGetImageBufferSize(0, &size, KORVID2_FORMAT_GREY8);
    CameraSetTimeout(0, 5000);
    CameraSetSnapMode(0, 2);
    std::vector<unsigned char> buffer(size_t(size) + 64, 0xA5);
    std::future<int> pending = std::async(std::launch::async, [&] {
        int filled = size;
        return CameraQueryImage(0, buffer.data(), &filled, KORVID2_FORMAT_GREY8);
    });
    letQueryStart();
    CameraSetResolution(0, 0, &w, &h);
    CameraTriggerShot(0);
    QCOMPARE(pending.get(), int(KORVID2_ERR_BUFFER));
    QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0xA5; }));
}

void Korvid2TimingTest::concurrentCallsFromTwoThreads()
{
    korvid2test::setSimulatedFrameRate(200);
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0}, wrongSize{0}, failures{0};
    // Sized for the largest resolution, so that a change of resolution never makes it too small.
    const int largest = 2560 * 3 * 1440;
    std::thread capture([&] {
        std::vector<unsigned char> buffer(static_cast<size_t>(largest));
        while (!stop) {
            int filled = largest;
            const int status = CameraQueryImage(0, buffer.data(), &filled, KORVID2_FORMAT_RGB24);
            if (status != KORVID2_OK) {
                ++failures;
                continue;
            }
            ++frames;
            if (filled != 2560 * 3 * 1440 && filled != 1920 * 3 * 1080 && filled != 1280 * 3 * 720)
                ++wrongSize;
        }
    });
    const Clock::time_point start = Clock::now();
    // At least 1.5 s of calls, and until a few frames came through them: each
    // change of resolution renders the picture anew, slowly under a sanitizer.
    for (int i = 0; (msSince(start) < 1500 || frames <= 2) && msSince(start) < 20000; ++i) {
        int w = 0, h = 0;
        CameraSetGain(0, i % 256);
        CameraSetExposure(0, 500 + i % 1000);
        CameraSetGamma(0, 0.5 + (i % 10) / 10.0);
        CameraSetAEC(0, i % 3 == 0);
        // Both of these make the camera render its picture anew.
        if (i % 10 == 0)
            CameraSetResolution(0, (i / 10) % 3, &w, &h);
        if (i % 10 == 5)
            CameraSetMirrorX(0, (i / 10) % 2);
        CameraGetImageSize(0, &w, &h);
        QCOMPARE(query(1), int(KORVID2_OK));
    }
    stop = true;
    capture.join();
    QVERIFY(frames > 2);
    QCOMPARE(wrongSize.load(), 0);
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(Korvid2TimingTest)
#include "test_korvid2_timing.moc"
