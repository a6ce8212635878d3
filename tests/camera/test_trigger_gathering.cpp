// Snapshots waiting for the frames of their own trigger from every camera in
// use: which trigger each one gets, who missed it, in which order they are
// finished, and the whole path from the simulated cameras' shared line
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
const QVector<int> inUse{2, 0, 1};

// One thing that happens to the gathering, in a case's order.
struct Step
{
    enum Kind { Ask, Frame, WaitOver, Forget } kind;
    int slotOrId;
    quint64 trigger; // of a frame
    qint64 atMs;     // when a frame is taken in; since when an asked snapshot's frames count;
                     // before when frames are let go of
};

Step ask(int id, qint64 sinceMs = 0) { return {Step::Ask, id, 0, sinceMs}; }
Step frame(int slot, quint64 trigger, qint64 atMs = 10) { return {Step::Frame, slot, trigger, atMs}; }
Step over(int id) { return {Step::WaitOver, id, 0, 0}; }
Step forget(qint64 beforeMs) { return {Step::Forget, 0, 0, beforeMs}; }

// What a finished snapshot holds; its frames are told apart by the name each
// was made with, so a frame of the wrong trigger or camera shows.
struct Outcome
{
    int id;
    quint64 moment;
    QVector<int> missing;
    QMap<int, quint64> triggers;
};

QString madeBy(int slot, quint64 trigger) { return QStringLiteral("%1@%2").arg(slot).arg(trigger); }

QImage frameImage(int slot, quint64 trigger)
{
    QImage image(1, 1, QImage::Format_Grayscale8);
    image.setText(QStringLiteral("made"), madeBy(slot, trigger));
    return image;
}

QMap<int, quint64> all(quint64 trigger) { return {{0, trigger}, {1, trigger}, {2, trigger}}; }

} // namespace

Q_DECLARE_METATYPE(QVector<Step>)
Q_DECLARE_METATYPE(QVector<Outcome>)

class TriggerGatheringTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void snapshots_data();
    void snapshots();
    void queueIsBounded();
    void waitHasAFloor();
    void toleranceFollowsTheCamerasExposures();
    void eachSnapshotItsPulseFromSimulatedCamerasWhenOneMissesOne();
};

void TriggerGatheringTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void TriggerGatheringTest::snapshots_data()
{
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<QVector<Outcome>>("finished");

    const quint64 t = 5'000'000;
    const quint64 u = t + 40'000;
    QTest::newRow("asked before the frames")
        << QVector<Step>{ask(0), frame(0, t), frame(2, t), frame(1, t)} << QVector<Outcome>{{0, t, {}, all(t)}};
    QTest::newRow("the frames came before it was asked")
        << QVector<Step>{frame(0, t, 10), frame(1, t, 10), frame(2, t, 11), ask(0, 5)}
        << QVector<Outcome>{{0, t, {}, all(t)}};
    QTest::newRow("frames that came before its trigger could have are another trigger's")
        << QVector<Step>{frame(0, t, 10), frame(1, t, 10), frame(2, t, 10), ask(0, 20), frame(0, u, 30),
                         frame(1, u, 30), frame(2, u, 30)}
        << QVector<Outcome>{{0, u, {}, all(u)}};
    QTest::newRow("two triggers close together, asked for before their frames")
        << QVector<Step>{ask(0), ask(1), frame(0, t), frame(1, t), frame(2, t), frame(0, u), frame(1, u), frame(2, u)}
        << QVector<Outcome>{{0, t, {}, all(t)}, {1, u, {}, all(u)}};
    QTest::newRow("two triggers' frames interleaved")
        << QVector<Step>{ask(0), ask(1), frame(0, t), frame(0, u), frame(1, t), frame(2, t), frame(1, u), frame(2, u)}
        << QVector<Outcome>{{0, t, {}, all(t)}, {1, u, {}, all(u)}};
    QTest::newRow("two triggers, both asked for after their frames came")
        << QVector<Step>{frame(0, t, 10), frame(1, t, 10), frame(2, t, 10), frame(0, u, 12), frame(1, u, 12),
                         frame(2, u, 12), ask(0, 5), ask(1, 5)}
        << QVector<Outcome>{{0, t, {}, all(t)}, {1, u, {}, all(u)}};
    QTest::newRow("arrival stamps within the tolerance are one trigger, of the earliest")
        << QVector<Step>{ask(0), frame(0, t + toleranceUs / 2), frame(1, t + toleranceUs), frame(2, t)}
        << QVector<Outcome>{{0, t, {}, {{0, t + toleranceUs / 2}, {1, t + toleranceUs}, {2, t}}}};
    QTest::newRow("stamps further apart than the tolerance are two triggers")
        << QVector<Step>{ask(0), ask(1), frame(0, t), frame(1, t + toleranceUs + 1), frame(2, t), over(1)}
        << QVector<Outcome>{{0, t, {1}, {{0, t}, {2, t}}}, {1, t + toleranceUs + 1, {0, 2}, {{1, t + toleranceUs + 1}}}};
    QTest::newRow("a camera that missed a trigger and answered the next is named at once")
        << QVector<Step>{ask(0), ask(1), frame(0, t), frame(2, t), frame(0, u), frame(1, u), frame(2, u)}
        << QVector<Outcome>{{0, t, {1}, {{0, t}, {2, t}}}, {1, u, {}, all(u)}};
    QTest::newRow("the wait ends with what came")
        << QVector<Step>{ask(0), frame(0, t), frame(1, t), over(0)} << QVector<Outcome>{{0, t, {2}, {{0, t}, {1, t}}}};
    QTest::newRow("nothing came when the wait ended")
        << QVector<Step>{ask(0), over(0)} << QVector<Outcome>{{0, 0, {0, 1, 2}, {}}};
    QTest::newRow("a later snapshot whose wait ended waits for the earlier one")
        << QVector<Step>{ask(0), ask(1), frame(0, t), over(1), frame(1, t), over(0)}
        << QVector<Outcome>{{0, t, {2}, {{0, t}, {1, t}}}, {1, 0, {0, 1, 2}, {}}};
    QTest::newRow("a late frame of a finished trigger goes to no later snapshot")
        << QVector<Step>{ask(0), frame(0, t), frame(1, t), over(0), ask(1), frame(2, t), frame(0, u), frame(1, u),
                         frame(2, u)}
        << QVector<Outcome>{{0, t, {2}, {{0, t}, {1, t}}}, {1, u, {}, all(u)}};
    QTest::newRow("frames let go of answer no later snapshot")
        << QVector<Step>{frame(0, t, 10), frame(1, t, 10), frame(2, t, 10), forget(20), ask(0, 5), over(0)}
        << QVector<Outcome>{{0, 0, {0, 1, 2}, {}}};
    QTest::newRow("frames a waiting snapshot can have are kept")
        << QVector<Step>{ask(0, 5), frame(0, t, 10), forget(20), frame(1, t, 30), frame(2, t, 30)}
        << QVector<Outcome>{{0, t, {}, all(t)}};
    QTest::newRow("free-run frames and slots not in use are passed over")
        << QVector<Step>{ask(0), frame(0, 0), frame(3, t), frame(1, t), frame(2, t), over(0)}
        << QVector<Outcome>{{0, t, {0}, {{1, t}, {2, t}}}};
}

void TriggerGatheringTest::snapshots()
{
    QFETCH(QVector<Step>, steps);
    QFETCH(QVector<Outcome>, finished);
    TriggerGathering gathering;
    QVector<TriggerGathering::Finished> taken;
    for (const Step& step : steps) {
        if (step.kind == Step::Ask)
            QVERIFY(gathering.ask(step.slotOrId, inUse, toleranceUs, step.atMs));
        else if (step.kind == Step::Frame)
            gathering.add(step.slotOrId, step.trigger, frameImage(step.slotOrId, step.trigger), step.atMs);
        else if (step.kind == Step::WaitOver)
            gathering.endWait(step.slotOrId);
        else
            gathering.forgetTakenBefore(step.atMs);
        while (auto done = gathering.takeFinished())
            taken << *done;
    }
    QCOMPARE(taken.size(), finished.size());
    for (int i = 0; i < taken.size(); ++i) {
        QCOMPARE(taken[i].id, finished[i].id);
        QCOMPARE(taken[i].moment, finished[i].moment);
        QCOMPARE(taken[i].missing, finished[i].missing);
        QCOMPARE(taken[i].triggers, finished[i].triggers);
        QCOMPARE(taken[i].frames.keys(), finished[i].triggers.keys());
        for (auto it = finished[i].triggers.cbegin(); it != finished[i].triggers.cend(); ++it)
            QCOMPARE(taken[i].frames.value(it.key()).text(QStringLiteral("made")), madeBy(it.key(), it.value()));
    }
    QCOMPARE(gathering.waiting(), 0);
}

void TriggerGatheringTest::queueIsBounded()
{
    TriggerGathering gathering;
    for (int id = 0; id < TriggerGathering::longestQueue; ++id)
        QVERIFY(gathering.ask(id, inUse, toleranceUs, 0));
    QVERIFY(!gathering.ask(TriggerGathering::longestQueue, inUse, toleranceUs, 0));
    QCOMPARE(gathering.waiting(), TriggerGathering::longestQueue);
    gathering.endWait(0);
    QCOMPARE(gathering.takeFinished()->id, 0);
    QVERIFY(!gathering.takeFinished());
    QVERIFY(gathering.ask(TriggerGathering::longestQueue + 1, inUse, toleranceUs, 0));
}

void TriggerGatheringTest::waitHasAFloor()
{
    QCOMPARE(TriggerGathering::waitMs(1500), 1500);
    QVERIFY(TriggerGathering::waitMs(0) > 0);
}

void TriggerGatheringTest::toleranceFollowsTheCamerasExposures()
{
    // Cameras alike stamp one trigger's frames alike; a camera whose exposure
    // ends 40 ms later stamps its frame that much later.
    const quint64 alike = TriggerGathering::toleranceUs({3000, 3000, 3000});
    QVERIFY(alike > 0);
    QCOMPARE(TriggerGathering::toleranceUs({3000, 43000, 10000}), alike + 40000);
    QCOMPARE(TriggerGathering::toleranceUs({}), alike);
}

void TriggerGatheringTest::eachSnapshotItsPulseFromSimulatedCamerasWhenOneMissesOne()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    constexpr int cameras = 3;
    korvid2test::useSimulatedCameras(cameras);
    std::vector<std::unique_ptr<CaptureThread>> threads;
    TriggerGathering gathering;
    QVector<TriggerGathering::Finished> finished;
    QElapsedTimer clock;
    clock.start();
    for (int dev = 0; dev < cameras; ++dev) {
        QCOMPARE(CameraInit(dev), int(KORVID2_OK));
        QCOMPARE(CameraSetTriggerSource(dev, "Line0"), int(KORVID2_OK));
        QCOMPARE(CameraSetSnapMode(dev, 2), int(KORVID2_OK));
        auto thread = std::make_unique<CaptureThread>(nullptr);
        thread->setDeviceIndex(dev);
        thread->setSlotIndex(dev);
        thread->setSettingsFile(dir.filePath("setting.ini"));
        connect(thread.get(), &CaptureThread::captured, this, [&](const CapturedFrame& frame) {
            gathering.add(frame.slot, frame.trigger, frame.raw, clock.elapsed());
            while (auto done = gathering.takeFinished())
                finished << *done;
        });
        thread->start();
        thread->startCapture();
        threads.push_back(std::move(thread));
    }

    QVERIFY(gathering.ask(0, {0, 1, 2}, 0, clock.elapsed()));
    QVERIFY(gathering.ask(1, {0, 1, 2}, 0, clock.elapsed()));
    korvid2test::missLinePulses(1, 1);
    const quint64 missed = korvid2test::fireSimulatedLine();
    const quint64 next = korvid2test::fireSimulatedLine();
    // Three simulated cameras' first frames take seconds under the sanitizers on two busy cores.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 60000);
    QCOMPARE(finished[0].moment, missed);
    QCOMPARE(finished[0].missing, QVector<int>{1});
    QCOMPARE(finished[0].triggers, (QMap<int, quint64>{{0, missed}, {2, missed}}));
    QCOMPARE(finished[1].moment, next);
    QCOMPARE(finished[1].missing, QVector<int>{});
    QCOMPARE(finished[1].triggers, (QMap<int, quint64>{{0, next}, {1, next}, {2, next}}));
    for (int slot : {0, 2})
        QVERIFY(finished[0].frames.value(slot).cacheKey() != finished[1].frames.value(slot).cacheKey());

    for (auto& thread : threads)
        thread->stopCapture();
    for (auto& thread : threads)
        QVERIFY(thread->wait(5000));
}

QTEST_GUILESS_MAIN(TriggerGatheringTest)
#include "test_trigger_gathering.moc"
