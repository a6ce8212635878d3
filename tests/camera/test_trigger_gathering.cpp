// The frames of one trigger from every camera in use: which trigger counts,
// who missed it, and the whole path from the simulated cameras' shared line
// through the capture threads.
#include "CaptureThread.h"
#include "TriggerGathering.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr quint64 toleranceUs = 1000;

struct Arrival
{
    int slot;
    quint64 trigger;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Arrival>)

class TriggerGatheringTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void arrivals_data();
    void arrivals();
    void waitHasAFloor();
    void oneMomentFromSimulatedCamerasWhenOneMissesThePulse();
};

void TriggerGatheringTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void TriggerGatheringTest::arrivals_data()
{
    QTest::addColumn<QVector<Arrival>>("frames");
    QTest::addColumn<QVector<int>>("missing");
    QTest::addColumn<quint64>("moment");

    const quint64 t = 5'000'000;
    QTest::newRow("nothing came") << QVector<Arrival>{} << QVector<int>{0, 1, 2} << quint64(0);
    QTest::newRow("all of one trigger") << QVector<Arrival>{{2, t}, {0, t}, {1, t}} << QVector<int>{} << t;
    QTest::newRow("one missed it") << QVector<Arrival>{{0, t}, {2, t}} << QVector<int>{1} << t;
    QTest::newRow("arrival stamps within the tolerance")
        << QVector<Arrival>{{0, t}, {1, t + toleranceUs}, {2, t - toleranceUs / 2}} << QVector<int>{} << t;
    QTest::newRow("a newer trigger starts again")
        << QVector<Arrival>{{0, t}, {1, t}, {2, t + 40'000}} << QVector<int>{0, 1} << t + 40'000;
    QTest::newRow("a late frame of an older trigger is passed over")
        << QVector<Arrival>{{0, t}, {1, t}, {2, t - 40'000}} << QVector<int>{2} << t;
    QTest::newRow("free-run frames and slots not in use are passed over")
        << QVector<Arrival>{{0, 0}, {3, t}, {1, t}} << QVector<int>{0, 2} << t;
}

void TriggerGatheringTest::arrivals()
{
    QFETCH(QVector<Arrival>, frames);
    QFETCH(QVector<int>, missing);
    QFETCH(quint64, moment);
    TriggerGathering gathering({2, 0, 1}, toleranceUs);
    for (const Arrival& frame : frames)
        gathering.add(frame.slot, frame.trigger);
    QCOMPARE(gathering.missing(), missing);
    QCOMPARE(gathering.complete(), missing.isEmpty());
    QCOMPARE(gathering.moment(), moment);
}

void TriggerGatheringTest::waitHasAFloor()
{
    QCOMPARE(TriggerGathering::waitMs(1500), 1500);
    QVERIFY(TriggerGathering::waitMs(0) > 0);
    QVERIFY(!TriggerGathering({}, toleranceUs).complete());
}

void TriggerGatheringTest::oneMomentFromSimulatedCamerasWhenOneMissesThePulse()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    constexpr int cameras = 3;
    korvid2test::useSimulatedCameras(cameras);
    std::vector<std::unique_ptr<CaptureThread>> threads;
    std::unique_ptr<TriggerGathering> gathering;
    QVector<quint64> lastTrigger(cameras, 0);
    for (int dev = 0; dev < cameras; ++dev) {
        QCOMPARE(CameraInit(dev), int(KORVID2_OK));
        QCOMPARE(CameraSetTriggerSource(dev, "Line0"), int(KORVID2_OK));
        QCOMPARE(CameraSetSnapMode(dev, 2), int(KORVID2_OK));
        auto thread = std::make_unique<CaptureThread>(nullptr);
        thread->setDeviceIndex(dev);
        thread->setSlotIndex(dev);
        thread->setSettingsFile(dir.filePath("setting.ini"));
        connect(thread.get(), &CaptureThread::captured, this, [&](const CapturedFrame& frame) {
            lastTrigger[frame.slot] = frame.trigger;
            gathering->add(frame.slot, frame.trigger);
        });
        thread->start();
        thread->startCapture();
        threads.push_back(std::move(thread));
    }

    gathering = std::make_unique<TriggerGathering>(QVector<int>{0, 1, 2}, 0);
    korvid2test::missLinePulses(1, 1);
    const quint64 missed = korvid2test::fireSimulatedLine();
    QTRY_COMPARE(gathering->missing(), QVector<int>{1});
    QCOMPARE(gathering->moment(), missed);
    QCOMPARE(lastTrigger, (QVector<quint64>{missed, 0, missed}));

    const quint64 next = korvid2test::fireSimulatedLine();
    QTRY_VERIFY(gathering->complete());
    QCOMPARE(gathering->moment(), next);
    QCOMPARE(lastTrigger, (QVector<quint64>{next, next, next}));

    for (auto& thread : threads)
        thread->stopCapture();
    for (auto& thread : threads)
        QVERIFY(thread->wait(5000));
}

QTEST_GUILESS_MAIN(TriggerGatheringTest)
#include "test_trigger_gathering.moc"
