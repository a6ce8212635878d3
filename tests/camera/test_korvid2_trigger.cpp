// The trigger of snap mode on the simulated cameras: the sources they offer,
// the line that one pulse fires on every camera at once, the activation, and
// the trigger moment each frame carries.
#include "SimFrame.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QtTest>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int cameras = 3;

std::string triggerSource(int dev)
{
    char name[32] = {};
    if (CameraGetTriggerSource(dev, name, int(sizeof name)) != KORVID2_OK)
        return "(failed)";
    return name;
}

unsigned long long frameTrigger(int dev)
{
    unsigned long long moment = ~0ULL;
    CameraGetFrameTrigger(dev, &moment);
    return moment;
}

// A frame the camera has at once, or the status that says why not.
int takeFrame(int dev) { return SimFrame::grab(dev).status; }

void listenToLine(int dev)
{
    QCOMPARE(CameraSetTriggerSource(dev, "Line0"), int(KORVID2_OK));
    QCOMPARE(CameraSetSnapMode(dev, 2), int(KORVID2_OK));
}

} // namespace

class Korvid2TriggerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void camerasStartWithTheSoftwareTrigger();
    void sourcesAreListedAndOnlyThoseAccepted();
    void textsAreCutToTheirBuffers_data();
    void textsAreCutToTheirBuffers();
    void activation_data();
    void activation();
    void onePulseGivesEveryListeningCameraAFrameOfThatMoment();
    void aCameraThatMissesThePulseTimesOutAndSeesTheNext();
    void eachSourceStartsOnlyItsOwnFrames();
    void theLibraryPulsesTheSimulatedLineOnceForAll();
};

void Korvid2TriggerTest::init()
{
    korvid2test::useSimulatedCameras(cameras);
    korvid2test::setSimulatedFrameRate(1000);
    for (int dev = 0; dev < cameras; ++dev) {
        CameraInit(dev);
        // Frames either are due at once or not at all: nothing here waits.
        CameraSetTimeout(dev, 0);
    }
}

void Korvid2TriggerTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void Korvid2TriggerTest::camerasStartWithTheSoftwareTrigger()
{
    CameraSetTriggerSource(0, "Line0");
    CameraSetTriggerActivation(0, KORVID2_TRIGGER_FALLING);
    CameraFree(0);
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    QCOMPARE(triggerSource(0), std::string("Software"));
    int activation = -1;
    QCOMPARE(CameraGetTriggerActivation(0, &activation), int(KORVID2_OK));
    QCOMPARE(activation, int(KORVID2_TRIGGER_RISING));

    CameraSetTimeout(0, 0);
    CameraSetSnapMode(0, 2);
    CameraTriggerShot(0);
    QCOMPARE(takeFrame(0), int(KORVID2_OK));
    QVERIFY(frameTrigger(0) != 0);
}

void Korvid2TriggerTest::sourcesAreListedAndOnlyThoseAccepted()
{
    int count = 0;
    QCOMPARE(CameraGetTriggerSourceCount(0, &count), int(KORVID2_OK));
    QStringList names;
    for (int i = 0; i < count; ++i) {
        char name[32] = {};
        QCOMPARE(CameraGetTriggerSourceName(0, i, name, int(sizeof name)), int(KORVID2_OK));
        names << name;
    }
    QCOMPARE(names, QStringList({"Software", "Line0"}));

    char name[32] = {};
    QCOMPARE(CameraGetTriggerSourceName(0, count, name, int(sizeof name)), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraGetTriggerSourceName(0, -1, name, int(sizeof name)), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraGetTriggerSourceName(0, 0, nullptr, 8), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraGetTriggerSourceCount(0, nullptr), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraGetTriggerSourceCount(cameras, &count), int(KORVID2_ERR_INDEX));

    QCOMPARE(CameraSetTriggerSource(0, "Line7"), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraSetTriggerSource(0, nullptr), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(triggerSource(0), std::string("Software"));
    QCOMPARE(CameraSetTriggerSource(0, "Line0"), int(KORVID2_OK));
    QCOMPARE(triggerSource(0), std::string("Line0"));

    CameraFree(1);
    QCOMPARE(CameraSetTriggerSource(1, "Line0"), int(KORVID2_ERR_NOT_OPEN));
}

void Korvid2TriggerTest::activation_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("reads");
    QTest::newRow("rising") << int(KORVID2_TRIGGER_RISING) << int(KORVID2_OK) << int(KORVID2_TRIGGER_RISING);
    QTest::newRow("falling") << int(KORVID2_TRIGGER_FALLING) << int(KORVID2_OK) << int(KORVID2_TRIGGER_FALLING);
    QTest::newRow("below") << -1 << int(KORVID2_ERR_ARGUMENT) << int(KORVID2_TRIGGER_RISING);
    QTest::newRow("above") << 2 << int(KORVID2_ERR_ARGUMENT) << int(KORVID2_TRIGGER_RISING);
}

void Korvid2TriggerTest::activation()
{
    QFETCH(int, value);
    QFETCH(int, status);
    QFETCH(int, reads);
    QCOMPARE(CameraSetTriggerActivation(0, value), status);
    int read = -1;
    QCOMPARE(CameraGetTriggerActivation(0, &read), int(KORVID2_OK));
    QCOMPARE(read, reads);
    QCOMPARE(CameraGetTriggerActivation(0, nullptr), int(KORVID2_ERR_ARGUMENT));
}

void Korvid2TriggerTest::onePulseGivesEveryListeningCameraAFrameOfThatMoment()
{
    for (int dev = 0; dev < cameras; ++dev)
        listenToLine(dev);
    const unsigned long long first = korvid2test::fireSimulatedLine();
    const unsigned long long second = korvid2test::fireSimulatedLine();
    QVERIFY(second > first);
    for (int dev = 0; dev < cameras; ++dev) {
        QCOMPARE(takeFrame(dev), int(KORVID2_OK));
        QCOMPARE(frameTrigger(dev), first);
        QCOMPARE(takeFrame(dev), int(KORVID2_OK));
        QCOMPARE(frameTrigger(dev), second);
        QCOMPARE(takeFrame(dev), int(KORVID2_ERR_TIMEOUT));
    }
}

void Korvid2TriggerTest::aCameraThatMissesThePulseTimesOutAndSeesTheNext()
{
    for (int dev = 0; dev < cameras; ++dev)
        listenToLine(dev);
    korvid2test::missLinePulses(1, 1);
    const unsigned long long missed = korvid2test::fireSimulatedLine();
    QCOMPARE(takeFrame(0), int(KORVID2_OK));
    QCOMPARE(frameTrigger(0), missed);
    QCOMPARE(takeFrame(1), int(KORVID2_ERR_TIMEOUT));

    const unsigned long long seen = korvid2test::fireSimulatedLine();
    QCOMPARE(takeFrame(1), int(KORVID2_OK));
    QCOMPARE(frameTrigger(1), seen);
}

void Korvid2TriggerTest::eachSourceStartsOnlyItsOwnFrames()
{
    listenToLine(0);
    CameraSetSnapMode(1, 2); // software trigger
    // Camera 2 runs free: its frames answer no trigger.
    QCOMPARE(takeFrame(2), int(KORVID2_OK));
    QCOMPARE(frameTrigger(2), 0ULL);

    CameraTriggerShot(0);
    korvid2test::fireSimulatedLine();
    QCOMPARE(takeFrame(0), int(KORVID2_OK));
    QCOMPARE(takeFrame(0), int(KORVID2_ERR_TIMEOUT));
    QCOMPARE(takeFrame(1), int(KORVID2_ERR_TIMEOUT));

    // A pulse waiting for its frame does not start one after the source changed.
    korvid2test::fireSimulatedLine();
    CameraSetTriggerSource(0, "Software");
    QCOMPARE(takeFrame(0), int(KORVID2_ERR_TIMEOUT));
}

// What the Trigger action and the serial TRIGGER use: one moment for every
// camera listening, nothing for a camera on its software trigger.
void Korvid2TriggerTest::theLibraryPulsesTheSimulatedLineOnceForAll()
{
    listenToLine(0);
    listenToLine(1);
    CameraSetSnapMode(2, 2); // software trigger
    QCOMPARE(CameraPulseLine(), int(KORVID2_OK));
    QCOMPARE(takeFrame(0), int(KORVID2_OK));
    QCOMPARE(takeFrame(1), int(KORVID2_OK));
    QVERIFY(frameTrigger(0) != 0);
    QCOMPARE(frameTrigger(1), frameTrigger(0));
    QCOMPARE(takeFrame(2), int(KORVID2_ERR_TIMEOUT));
    QCOMPARE(takeFrame(0), int(KORVID2_ERR_TIMEOUT));
}

void Korvid2TriggerTest::textsAreCutToTheirBuffers_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("room to spare") << 16 << QByteArray("Software");
    QTest::newRow("exactly the text") << 8 << QByteArray("Softwar");
    QTest::newRow("one byte") << 1 << QByteArray();
}

// A name never runs past its buffer and always ends, whatever room the caller gave.
void Korvid2TriggerTest::textsAreCutToTheirBuffers()
{
    QFETCH(int, length);
    QFETCH(QByteArray, expected);
    char byName[24];
    char current[24];
    std::fill(std::begin(byName), std::end(byName), 'x');
    std::fill(std::begin(current), std::end(current), 'x');
    QCOMPARE(CameraSetTriggerSource(0, "Software"), int(KORVID2_OK));
    QCOMPARE(CameraGetTriggerSourceName(0, 0, byName, length), int(KORVID2_OK));
    QCOMPARE(CameraGetTriggerSource(0, current, length), int(KORVID2_OK));
    QCOMPARE(QByteArray(byName), expected);
    QCOMPARE(QByteArray(current), expected);
    QCOMPARE(byName[length], 'x');
    QCOMPARE(current[length], 'x');
}

QTEST_GUILESS_MAIN(Korvid2TriggerTest)
#include "test_korvid2_trigger.moc"
