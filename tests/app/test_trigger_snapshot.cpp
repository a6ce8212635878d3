// Snapshots after triggers, with simulated cameras listening to one line: in
// snap mode each holds the frames of its own pulse, a camera that missed the
// pulse is named while the snapshot is still written, two pulses close
// together make two snapshots, and a snapshot with no room to wait is
// dropped and said so.
#include "MainWindow.h"
#include "SnapshotDesk.h"
#include "SnapshotRecord.h"
#include "SnapshotRenderer.h"
#include "TriggerGathering.h"
#include "WindowTestSupport.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace windowtest;

namespace {

const int cameras = 3;
// Generous: three simulated cameras' first frames take seconds under the
// sanitizers on two busy cores, and every wait ends as soon as its condition holds.
const int statusWaitMs = 60000;

QStringList snapshots() { return QDir().entryList({"snapshot-*"}, QDir::Files); }

// The lines of the snapshot folder's log after its header.
QStringList logLines()
{
    QStringList lines = QString::fromUtf8(fileContent("snapshots.csv")).split("\r\n", Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

// By slot, the trigger of every camera but `missing`.
QMap<int, quint64> answered(quint64 trigger, int missing = -1)
{
    QMap<int, quint64> triggers;
    for (int slot = 0; slot < cameras; ++slot) {
        if (slot != missing)
            triggers.insert(slot, trigger);
    }
    return triggers;
}

QString missedNote(int device)
{
    return QString("The snapshot does not hold the trigger's frame of camera(s) %1: it shows their last frame.")
        .arg(device + 1);
}

// A frame of one grey value answering the trigger at `trigger`, as a capture
// thread hands it on, of the size and format the picture shows now.
void feedTriggered(MainWindow& window, const CameraPicture& picture, int value, quint64 trigger)
{
    QImage image(picture.source().size(), picture.source().format());
    image.fill(0);
    for (int row = 0; row < image.height(); ++row)
        std::memset(image.scanLine(row), value, size_t(image.bytesPerLine()));
    CapturedFrame frame;
    frame.slot = picture.slot();
    frame.raw = image;
    frame.timestamp = nowMs();
    frame.trigger = trigger;
    window.process(frame);
}

// The simulated cameras' time stands still while it lives, so that pulses are
// as far apart as the case moves it; running again before the window closes.
struct ManualClock
{
    ManualClock() { korvid2test::setManualClock(true); }
    ~ManualClock() { korvid2test::setManualClock(false); }
};

} // namespace

class TriggerSnapshotTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void snapshotWaitsForThePulsesFrames_data();
    void snapshotWaitsForThePulsesFrames();
    void twoPulsesCloseTogetherMakeTwoSnapshots_data();
    void twoPulsesCloseTogetherMakeTwoSnapshots();
    void aSnapshotWithoutRoomToWaitIsDropped();
    void theSnapshotShowsItsTriggersFramesWhenThePicturesMovedOn();

private:
    // A window streaming the simulated cameras, in snap mode on the shared
    // line when asked, with `settings` beside the usual ones; what its
    // snapshots of triggers hold goes to `gathered`.
    std::unique_ptr<MainWindow> startWindow(bool snapMode, const QMap<QString, QVariant>& settings = {});

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
    QVector<QMap<int, quint64>> gathered;
};

void TriggerSnapshotTest::init()
{
    QVERIFY(startCase(dir, prompts));
    gathered.clear();
}

void TriggerSnapshotTest::cleanup()
{
    Prompt::clearAnswerer();
    korvid2test::setManualClock(false);
    korvid2test::useSimulatedCameras(0);
}

std::unique_ptr<MainWindow> TriggerSnapshotTest::startWindow(bool snapMode, const QMap<QString, QVariant>& settings)
{
    korvid2test::useSimulatedCameras(cameras);
    writeSettings({{"File/Lang", 1}, {"Control/Timeout", 300}}, settings);
    auto window = std::make_unique<MainWindow>();
    window->streamVideo();
    if (!QTest::qWaitFor([&] { return pictures(*window).size() == cameras; }, statusWaitMs))
        return nullptr;
    if (auto* desk = window->findChild<SnapshotDesk*>())
        connect(desk, &SnapshotDesk::gathered, this, [this](const QMap<int, quint64>& triggers) { gathered << triggers; });
    for (int dev = 0; snapMode && dev < cameras; ++dev) {
        if (CameraSetTriggerSource(dev, "Line0") != KORVID2_OK || CameraSetSnapMode(dev, 2) != KORVID2_OK)
            return nullptr;
    }
    return window;
}

void TriggerSnapshotTest::snapshotWaitsForThePulsesFrames_data()
{
    QTest::addColumn<bool>("snapMode");
    QTest::addColumn<int>("missingDevice"); // -1: every camera sees the pulse
    QTest::newRow("free run: written at once") << false << -1;
    QTest::newRow("every camera answers the pulse") << true << -1;
    QTest::newRow("the middle camera misses it") << true << 1;
    QTest::newRow("the last camera misses it") << true << 2;
}

void TriggerSnapshotTest::snapshotWaitsForThePulsesFrames()
{
    QFETCH(bool, snapMode);
    QFETCH(int, missingDevice);
    auto window = startWindow(snapMode);
    QVERIFY(window);

    window->saveImage(SnapshotTrigger::Serial);
    if (snapMode) {
        // Asked for before the pulse: it waits for the pulse's frames.
        QCoreApplication::processEvents();
        QVERIFY(gathered.isEmpty());
        if (missingDevice >= 0)
            korvid2test::missLinePulses(missingDevice, 1);
        const quint64 pulse = korvid2test::fireSimulatedLine();
        QTRY_COMPARE_WITH_TIMEOUT(gathered.size(), 1, statusWaitMs);
        QCOMPARE(gathered[0], answered(pulse, missingDevice));
    }

    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), statusWaitMs);
    QCOMPARE(snapshots().size(), 1);
    if (missingDevice < 0)
        QVERIFY2(!statusText(*window).contains("camera(s)"), qPrintable(statusText(*window)));
    else
        QVERIFY2(statusText(*window).endsWith(missedNote(missingDevice)), qPrintable(statusText(*window)));
    QCOMPARE(gathered.size(), snapMode ? 1 : 0);
}

void TriggerSnapshotTest::twoPulsesCloseTogetherMakeTwoSnapshots_data()
{
    QTest::addColumn<int>("missingDevice"); // of the first pulse; -1: none
    QTest::newRow("every camera answers both") << -1;
    QTest::newRow("the middle camera misses the first") << 1;
}

void TriggerSnapshotTest::twoPulsesCloseTogetherMakeTwoSnapshots()
{
    QFETCH(int, missingDevice);
    auto window = startWindow(true);
    QVERIFY(window);
    const ManualClock clock;

    // The first asked for before its pulse, the second after its pulse, as
    // the serial TRIGGER does; the pulses far closer together than a
    // snapshot's wait.
    if (missingDevice >= 0)
        korvid2test::missLinePulses(missingDevice, 1);
    window->saveImage(SnapshotTrigger::Serial);
    const quint64 first = korvid2test::fireSimulatedLine();
    korvid2test::advanceClock(100);
    const quint64 second = korvid2test::fireSimulatedLine();
    window->saveImage(SnapshotTrigger::Serial);

    QTRY_COMPARE_WITH_TIMEOUT(gathered.size(), 2, statusWaitMs);
    QCOMPARE(gathered[0], answered(first, missingDevice));
    QCOMPARE(gathered[1], answered(second));
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, statusWaitMs);
    QCOMPARE(snapshots().size(), 2);
    for (const QString& line : logLines())
        QVERIFY2(line.contains(",serial,") && line.contains(",written,"), qPrintable(line));
    // The last written is the second, which every camera answered.
    QTRY_VERIFY_WITH_TIMEOUT(
        statusText(*window).startsWith("Saved image ") && !statusText(*window).contains("camera(s)"), statusWaitMs);
}

void TriggerSnapshotTest::aSnapshotWithoutRoomToWaitIsDropped()
{
    auto window = startWindow(true);
    QVERIFY(window);

    for (int asked = 0; asked < TriggerGathering::longestQueue; ++asked)
        window->saveImage(SnapshotTrigger::Serial);
    window->saveImage(SnapshotTrigger::Serial);
    const QString dropped = QString("Snapshot dropped: %1 snapshots are waiting for their trigger's frames")
                                .arg(TriggerGathering::longestQueue);
    QCOMPARE(statusText(*window), dropped);
    QCOMPARE(logLines().size(), 1);
    QVERIFY2(logLines()[0].contains(",serial,,dropped," + dropped + ","), qPrintable(logLines()[0]));

    // No pulse comes: those waiting are written with the cameras' last frames when their waits end.
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1 + TriggerGathering::longestQueue, statusWaitMs);
    QCOMPARE(snapshots().size(), TriggerGathering::longestQueue);
    QCOMPARE(logLines().filter(",written,").size(), TriggerGathering::longestQueue);
    QCOMPARE(gathered.size(), TriggerGathering::longestQueue);
    for (const QMap<int, quint64>& triggers : gathered)
        QVERIFY(triggers.isEmpty());
}

void TriggerSnapshotTest::theSnapshotShowsItsTriggersFramesWhenThePicturesMovedOn()
{
    auto window = startWindow(true, {{"File/Type", 2}});
    QVERIFY(window);
    QList<CameraPicture*> shown = pictures(*window);
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->slot() < b->slot(); });
    const quint64 trigger = 7'000'000;
    const quint64 later = trigger + 100'000;
    const int ofTrigger = 40;
    const int ofLater = 200;

    window->saveImage(SnapshotTrigger::Serial);
    // The first camera's frame of a later trigger is on screen before the
    // last camera's frame of the trigger the snapshot waits for comes in.
    feedTriggered(*window, *shown[0], ofTrigger, trigger);
    feedTriggered(*window, *shown[1], ofTrigger, trigger);
    feedTriggered(*window, *shown[0], ofLater, later);
    feedTriggered(*window, *shown[2], ofTrigger, trigger);
    QTRY_COMPARE_WITH_TIMEOUT(gathered.size(), 1, statusWaitMs);
    QCOMPARE(gathered[0], answered(trigger));
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), statusWaitMs);

    QCOMPARE(snapshots().size(), 1);
    const QImage snapshot(snapshots().first());
    QVERIFY(!snapshot.isNull());
    const QRectF area = SnapshotRenderer::area(*scene(*window));
    const qreal scale = snapshot.width() / area.width();
    for (CameraPicture* picture : shown) {
        const QPointF centre = (picture->sceneBoundingRect().center() - area.topLeft()) * scale;
        QCOMPARE(qGray(snapshot.pixel(centre.toPoint())), ofTrigger);
    }
}

QTEST_MAIN(TriggerSnapshotTest)
#include "test_trigger_snapshot.moc"
