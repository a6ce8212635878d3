// A snapshot after a trigger, with simulated cameras listening to one line:
// in snap mode it holds the frames of one pulse, and a camera that missed the
// pulse is named while the snapshot is still written.
#include "MainWindow.h"
#include "SnapshotRecord.h"
#include "WindowTestSupport.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace windowtest;

namespace {

const int cameras = 3;
const int statusWaitMs = 10000;

QStringList snapshots() { return QDir().entryList({"snapshot-*"}, QDir::Files); }

} // namespace

class TriggerSnapshotTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void snapshotWaitsForThePulsesFrames_data();
    void snapshotWaitsForThePulsesFrames();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void TriggerSnapshotTest::init() { QVERIFY(startCase(dir, prompts)); }

void TriggerSnapshotTest::cleanup()
{
    Prompt::clearAnswerer();
    korvid2test::useSimulatedCameras(0);
}

void TriggerSnapshotTest::snapshotWaitsForThePulsesFrames_data()
{
    QTest::addColumn<bool>("snapMode");
    QTest::addColumn<int>("missingDevice"); // -1: every camera sees the pulse
    QTest::addColumn<QString>("missedNote");
    QTest::newRow("free run: written at once") << false << -1 << QString();
    QTest::newRow("every camera answers the pulse") << true << -1 << QString();
    QTest::newRow("the middle camera misses it")
        << true << 1 << "The snapshot does not hold the trigger's frame of camera(s) 2: it shows their last frame.";
    QTest::newRow("the last camera misses it")
        << true << 2 << "The snapshot does not hold the trigger's frame of camera(s) 3: it shows their last frame.";
}

void TriggerSnapshotTest::snapshotWaitsForThePulsesFrames()
{
    QFETCH(bool, snapMode);
    QFETCH(int, missingDevice);
    QFETCH(QString, missedNote);
    korvid2test::useSimulatedCameras(cameras);
    writeSettings({{"File/Lang", 1}, {"Control/Timeout", 300}});
    auto window = std::make_unique<MainWindow>();
    window->streamVideo();
    QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), cameras, statusWaitMs);

    if (snapMode) {
        for (int dev = 0; dev < cameras; ++dev) {
            QCOMPARE(CameraSetTriggerSource(dev, "Line0"), int(KORVID2_OK));
            QCOMPARE(CameraSetSnapMode(dev, 2), int(KORVID2_OK));
        }
        if (missingDevice >= 0)
            korvid2test::missLinePulses(missingDevice, 1);
        // The Trigger action pulses the line the simulated cameras share.
        action(*window, "actionTrigger")->trigger();
    }
    window->saveImage(SnapshotTrigger::Serial);

    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), statusWaitMs);
    QCOMPARE(snapshots().size(), 1);
    if (missedNote.isEmpty())
        QVERIFY2(!statusText(*window).contains("camera(s)"), qPrintable(statusText(*window)));
    else
        QVERIFY2(statusText(*window).endsWith(missedNote), qPrintable(statusText(*window)));
}

QTEST_MAIN(TriggerSnapshotTest)
#include "test_trigger_snapshot.moc"
