// The Aravis backend over the stand-alone GigE Vision fake camera. GigE
// discovery broadcasts, so the whole test runs in a network namespace of its
// own that holds only loopback, and does nothing where it cannot make one.
#include "CaptureThread.h"
#include "korvid2.h"
#include "korvid2_test.h"
#include "korvid2/Backend.h"

#include <QtTest>

#include <chrono>
#include <cstring>
#include <vector>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char cameraSerial[] = "GV-TEST";
constexpr int timeoutMs = 500;
constexpr int marginMs = 200;

qint64 msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool bringLoopbackUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return up;
}

// Must run before any thread exists: a namespace change holds for the calling thread only.
bool enterLoopbackOnlyNamespace() { return unshare(CLONE_NEWNET) == 0 && bringLoopbackUp(); }

int deviceWithSerial(const char* wanted)
{
    int count = 0;
    CameraGetCount(&count);
    for (int dev = 0; dev < count; ++dev) {
        char serial[13] = {};
        CameraReadSerialNumber(dev, serial, 12);
        if (qstrcmp(serial, wanted) == 0)
            return dev;
    }
    return -1;
}

} // namespace

class TestAravisGige : public QObject
{
    Q_OBJECT

public:
    explicit TestAravisGige(bool isolated) : isolated(isolated) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void linkIsGigE();
    void featureWritesTravelToTheCamera();
    void linkShareSetsPacketDelay_data();
    void linkShareSetsPacketDelay();
    void snapModeDeliversOneFramePerTrigger();
    void stoppedCameraFailsQueriesAndCloses();

private:
    int query(int& size);
    void startStream();
    void startCamera();
    CaptureThread* startCaptureThread(QObject& receiver, int& frames);

    const bool isolated;
    QProcess camera;
    int dev = -1;
    std::vector<unsigned char> buffer;
};

void TestAravisGige::initTestCase()
{
    if (!isolated)
        QSKIP("needs a network namespace of its own (run as root)");
    const QString program = QStandardPaths::findExecutable("arv-fake-gv-camera-0.8");
    if (program.isEmpty())
        QSKIP("arv-fake-gv-camera-0.8 (aravis-tools) is not installed");
    camera.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    camera.setProgram(program);
    camera.setArguments({"-i", "127.0.0.1", "-s", cameraSerial});
    startCamera();

    qputenv("KORVID2_ARAVIS_GIGE", "1");
    const auto start = Clock::now();
    while (dev < 0 && msSince(start) < 10000) {
        korvid2test::useAravisCameras();
        dev = deviceWithSerial(cameraSerial);
    }
    QVERIFY2(dev >= 0, "the GigE Vision fake camera was not found on loopback");
}

void TestAravisGige::init()
{
    // A camera the previous case left unanswering may still be released in the background.
    QTRY_COMPARE_WITH_TIMEOUT(CameraInit(dev), int(KORVID2_OK), 10000);
    QCOMPARE(CameraSetTimeout(dev, timeoutMs), int(KORVID2_OK));
    int bytes = 0;
    QCOMPARE(CameraGetImageBufferSize(dev, &bytes, KORVID2_FORMAT_GREY8), int(KORVID2_OK));
    buffer.assign(bytes, 0);
}

void TestAravisGige::cleanup() { CameraFree(dev); }

void TestAravisGige::cleanupTestCase()
{
    korvid2::installBackend(nullptr);
    if (camera.state() != QProcess::NotRunning) {
        camera.kill();
        camera.waitForFinished();
    }
}

void TestAravisGige::startCamera()
{
    camera.start();
    QVERIFY(camera.waitForStarted());
}

CaptureThread* TestAravisGige::startCaptureThread(QObject& receiver, int& frames)
{
    auto* thread = new CaptureThread(&receiver);
    thread->setDeviceIndex(dev);
    thread->setSettingsFile(QDir::current().filePath("setting.ini"));
    connect(thread, &CaptureThread::captured, &receiver, [&frames](const CapturedFrame&) { ++frames; });
    thread->startCapture();
    thread->start();
    return thread;
}

// One frame query, which must end within the time-out and a small margin.
int TestAravisGige::query(int& size)
{
    size = int(buffer.size());
    const auto start = Clock::now();
    const int status = CameraQueryImage(dev, buffer.data(), &size, KORVID2_FORMAT_GREY8);
    const qint64 took = msSince(start);
    if (took > timeoutMs + marginMs)
        qWarning() << "query took" << took << "ms";
    return took > timeoutMs + marginMs ? KORVID2_ERR_ARGUMENT : status;
}

// The first query sets the stream up, which can take most of the time-out
// (on a camera just started, or a loaded machine, its register accesses are
// slow), so it may time out; from then on the camera delivers.
void TestAravisGige::startStream()
{
    int size = 0;
    const int status = query(size);
    QVERIFY2(status == KORVID2_OK || status == KORVID2_ERR_TIMEOUT, qPrintable(QString::number(status)));
}

void TestAravisGige::linkIsGigE()
{
    int link = -1;
    QCOMPARE(CameraGetLinkType(dev, &link), int(KORVID2_OK));
    QCOMPARE(link, int(KORVID2_LINK_GIGE));
}

// Over GVCP the feature tree comes from the camera's own description, and a
// write is checked against the range the camera states.
void TestAravisGige::featureWritesTravelToTheCamera()
{
    int count = 0;
    QCOMPARE(CameraGetFeatureCount(dev, &count), int(KORVID2_OK));
    Korvid2Feature height{};
    int at = 0;
    for (; at < count; ++at) {
        QCOMPARE(CameraGetFeature(dev, at, &height), int(KORVID2_OK));
        if (std::strcmp(height.name, "Height") == 0)
            break;
    }
    QVERIFY(at < count);
    QCOMPARE(height.type, int(KORVID2_FEATURE_INTEGER));
    QVERIFY(height.hasRange);
    char before[64] = {};
    QCOMPARE(CameraGetFeatureValue(dev, "Height", before, sizeof before), int(KORVID2_OK));

    const QByteArray lower = QByteArray::number(qint64(height.minimum));
    QCOMPARE(CameraSetFeatureValue(dev, "Height", lower.constData(), nullptr, 0), int(KORVID2_OK));
    char value[64] = {};
    QCOMPARE(CameraGetFeatureValue(dev, "Height", value, sizeof value), int(KORVID2_OK));
    QCOMPARE(QByteArray(value), lower);
    int width = 0, imageHeight = 0;
    QCOMPARE(CameraGetImageSize(dev, &width, &imageHeight), int(KORVID2_OK));
    QCOMPARE(QByteArray::number(imageHeight), lower);

    char reason[256] = {};
    const QByteArray beyond = QByteArray::number(qint64(height.maximum) + 1);
    QCOMPARE(CameraSetFeatureValue(dev, "Height", beyond.constData(), reason, sizeof reason), int(KORVID2_ERR_ARGUMENT));
    QVERIFY(std::strlen(reason) > 0);
    QCOMPARE(CameraSetFeatureValue(dev, "Height", before, nullptr, 0), int(KORVID2_OK));
}

void TestAravisGige::linkShareSetsPacketDelay_data()
{
    QTest::addColumn<int>("share");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("readBack");
    QTest::newRow("a quarter") << 25 << int(KORVID2_OK) << 25;
    QTest::newRow("a third") << 33 << int(KORVID2_OK) << 33;
    QTest::newRow("all of it") << 100 << int(KORVID2_OK) << 0; // no pause between packets
    QTest::newRow("no limit") << 0 << int(KORVID2_OK) << 0;
    QTest::newRow("beyond the link") << 101 << int(KORVID2_ERR_ARGUMENT) << 0;
}

// Read back through the camera's own packet delay register.
void TestAravisGige::linkShareSetsPacketDelay()
{
    QFETCH(int, share);
    QFETCH(int, status);
    QFETCH(int, readBack);
    QCOMPARE(CameraSetLinkShare(dev, 0), int(KORVID2_OK));
    QCOMPARE(CameraSetLinkShare(dev, share), status);
    int percent = -1;
    QCOMPARE(CameraGetLinkShare(dev, &percent), int(KORVID2_OK));
    QCOMPARE(percent, readBack);
    QCOMPARE(CameraSetLinkShare(dev, 0), int(KORVID2_OK));
}

void TestAravisGige::snapModeDeliversOneFramePerTrigger()
{
    QCOMPARE(CameraSetSnapMode(dev, 2), int(KORVID2_OK));
    int mode = 0;
    QCOMPARE(CameraGetSnapMode(dev, &mode), int(KORVID2_OK));
    QCOMPARE(mode, 2);

    int size = 0;
    QCOMPARE(query(size), int(KORVID2_ERR_TIMEOUT));
    for (int shot = 0; shot < 3; ++shot) {
        QCOMPARE(CameraTriggerShot(dev), int(KORVID2_OK));
        QCOMPARE(query(size), int(KORVID2_OK));
        QCOMPARE(size, int(buffer.size()));
        QCOMPARE(query(size), int(KORVID2_ERR_TIMEOUT));
    }

    QCOMPARE(CameraSetSnapMode(dev, 1), int(KORVID2_OK));
    QCOMPARE(query(size), int(KORVID2_OK));
}

// Runs last: it ends the camera's process, as an unplugged cable would, and starts it again.
void TestAravisGige::stoppedCameraFailsQueriesAndCloses()
{
    startStream();
    int size = 0;
    QCOMPARE(query(size), int(KORVID2_OK));

    // A capture thread streams from it too, and must survive the loss.
    int frames = 0;
    QObject receiver;
    CaptureThread* thread = startCaptureThread(receiver, frames);
    QTRY_VERIFY_WITH_TIMEOUT(frames >= 3, 5000);

    camera.kill();
    QVERIFY(camera.waitForFinished());

    int status = KORVID2_OK;
    auto start = Clock::now();
    while (status != KORVID2_ERR_DEVICE && msSince(start) < 20000) {
        status = query(size);
        QVERIFY2(status == KORVID2_ERR_TIMEOUT || status == KORVID2_ERR_DEVICE || status == KORVID2_OK,
                 qPrintable(QString::number(status)));
    }
    QCOMPARE(status, int(KORVID2_ERR_DEVICE));

    // A lost camera answers at once, and still closes cleanly and at once,
    // although Aravis spends seconds letting go of a camera that does not answer.
    int gain = 0;
    const auto asked = Clock::now();
    QCOMPARE(CameraGetGain(dev, &gain), int(KORVID2_ERR_DEVICE));
    QCOMPARE(CameraTriggerShot(dev), int(KORVID2_ERR_DEVICE));
    QVERIFY(msSince(asked) < 50);

    thread->stopCapture();
    QVERIFY(thread->wait(timeoutMs + marginMs));
    QCoreApplication::sendPostedEvents(&receiver);
    const auto freed = Clock::now();
    QCOMPARE(CameraFree(dev), int(KORVID2_OK));
    QVERIFY2(msSince(freed) < 100, qPrintable(QString::number(msSince(freed))));
    // Still being let go of in the background, it cannot be opened yet, nor
    // closed a second time.
    QCOMPARE(CameraInit(dev), int(KORVID2_ERR_DEVICE));
    QCOMPARE(CameraFree(dev), int(KORVID2_ERR_NOT_OPEN));

    // The camera comes back and is opened again under its old device index.
    startCamera();
    status = KORVID2_ERR_DEVICE;
    start = Clock::now();
    while (status != KORVID2_OK && msSince(start) < 30000) {
        status = CameraInit(dev);
        if (status != KORVID2_OK)
            QTest::qWait(200);
    }
    QCOMPARE(status, int(KORVID2_OK));
    CameraSetTimeout(dev, timeoutMs);
    startStream();
    QCOMPARE(query(size), int(KORVID2_OK));

    // Closed while a capture thread waits on it, just after it stopped answering
    // and before Aravis noticed: neither the thread nor the closing waits it out.
    frames = 0;
    thread = startCaptureThread(receiver, frames);
    QTRY_VERIFY_WITH_TIMEOUT(frames >= 3, 5000);
    camera.kill();
    QVERIFY(camera.waitForFinished());
    QTest::qWait(100);
    const auto closing = Clock::now();
    thread->stopCapture();
    QCOMPARE(CameraFree(dev), int(KORVID2_OK));
    QVERIFY(thread->wait(marginMs));
    QVERIFY2(msSince(closing) < 500, qPrintable(QString::number(msSince(closing))));
    QCoreApplication::sendPostedEvents(&receiver);
}

int main(int argc, char** argv)
{
    const bool isolated = enterLoopbackOnlyNamespace();
    QCoreApplication app(argc, argv);
    TestAravisGige test(isolated);
    return QTest::qExec(&test, argc, argv);
}

#include "test_aravis_gige.moc"
