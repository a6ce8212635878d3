// The Aravis backend over Aravis's in-process fake cameras, through the C
// functions and through capture threads.
#include "CaptureThread.h"
#include "korvid2.h"
#include "korvid2_test.h"
#include "korvid2/Backend.h"

#include <QRegularExpression>
#include <QtTest>

#include <cstring>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

qint64 msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

QStringList enumeratedSerials()
{
    int count = 0;
    CameraGetCount(&count);
    QStringList serials;
    for (int dev = 0; dev < count; ++dev) {
        char serial[13] = {};
        CameraReadSerialNumber(dev, serial, 12);
        serials << QString::fromLatin1(serial);
    }
    return serials;
}

int frameBytes(int dev, int format)
{
    int size = 0;
    return CameraGetImageBufferSize(dev, &size, format) == KORVID2_OK ? size : -1;
}

} // namespace

class TestAravisFake : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void enumeratesAravisFakeOnlyOnRequest();
    void serialNumbersAreCutToTwelve_data();
    void serialNumbersAreCutToTwelve();
    void callsNeedAnOpenCamera();
    void queryFillsOneFrame_data();
    void queryFillsOneFrame();
    void tooSmallBufferFailsWithoutOverrun();
    void parametersReadBack_data();
    void parametersReadBack();
    void missingFeaturesReadNeutral();
    void resolutionListIsBinnedSensor();
    void snapModeReadsBack();
    void triggerSourceIsOneTheCameraLists();
    void queryWaitsNoLongerThanTheTimeout();
    void freeWhileQueryPendingIsSafe();
    void captureThreadsServeSeveralCameras();
    void linkAndStreamBuffers();
    void featureTreeAndItsChecks();
};

void TestAravisFake::init()
{
    korvid2test::useAravisFakeCameras({"FAKE-A"});
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
}

void TestAravisFake::cleanup() { CameraFree(0); }

void TestAravisFake::cleanupTestCase() { korvid2::installBackend(nullptr); }

void TestAravisFake::enumeratesAravisFakeOnlyOnRequest()
{
    qputenv("KORVID2_ARAVIS_FAKE", "1");
    korvid2test::useAravisCameras();
    const QStringList withFake = enumeratedSerials();
    const int fakeIndex = withFake.indexOf("1");
    QVERIFY2(fakeIndex >= 0, qPrintable(withFake.join(',')));
    QCOMPARE(CameraInit(fakeIndex), int(KORVID2_OK));
    int width = 0, height = 0;
    QCOMPARE(CameraGetImageSize(fakeIndex, &width, &height), int(KORVID2_OK));
    QVERIFY(width > 0 && height > 0);
    QCOMPARE(CameraFree(fakeIndex), int(KORVID2_OK));

    qunsetenv("KORVID2_ARAVIS_FAKE");
    korvid2test::useAravisCameras();
    QVERIFY(!enumeratedSerials().contains("1"));
}

void TestAravisFake::serialNumbersAreCutToTwelve_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("read");

    QTest::newRow("short") << "CAM-A" << "CAM-A";
    QTest::newRow("exactly twelve") << "ABCDEFGHIJKL" << "ABCDEFGHIJKL";
    QTest::newRow("longer") << "LONGSERIAL-123456" << "LONGSERIAL-1";
}

void TestAravisFake::serialNumbersAreCutToTwelve()
{
    QFETCH(QString, serial);
    QFETCH(QString, read);
    korvid2test::useAravisFakeCameras({"OTHER", serial.toStdString()});
    QCOMPARE(enumeratedSerials(), QStringList({"OTHER", read}));
}

void TestAravisFake::callsNeedAnOpenCamera()
{
    korvid2test::useAravisFakeCameras({"FAKE-A"});
    int width = 0, height = 0, gain = 0;
    unsigned char buffer[64];
    int size = sizeof buffer;
    QCOMPARE(CameraGetImageSize(0, &width, &height), int(KORVID2_ERR_NOT_OPEN));
    QCOMPARE(CameraQueryImage(0, buffer, &size, KORVID2_FORMAT_GREY8), int(KORVID2_ERR_NOT_OPEN));
    QCOMPARE(CameraGetGain(0, &gain), int(KORVID2_ERR_NOT_OPEN));
    QCOMPARE(CameraTriggerShot(0), int(KORVID2_ERR_NOT_OPEN));
    int link = 0, count = 0;
    QCOMPARE(CameraGetLinkType(0, &link), int(KORVID2_ERR_NOT_OPEN));
    QCOMPARE(CameraGetStreamBuffers(0, &size, &count, KORVID2_FORMAT_GREY8), int(KORVID2_ERR_NOT_OPEN));
    QCOMPARE(CameraInit(1), int(KORVID2_ERR_INDEX));
    QCOMPARE(CameraGetGain(-1, &gain), int(KORVID2_ERR_INDEX));
}

void TestAravisFake::queryFillsOneFrame_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");

    QTest::newRow("grey") << int(KORVID2_FORMAT_GREY8) << 1;
    QTest::newRow("colour") << int(KORVID2_FORMAT_RGB24) << 3;
}

void TestAravisFake::queryFillsOneFrame()
{
    QFETCH(int, format);
    QFETCH(int, channels);
    int width = 0, height = 0;
    QCOMPARE(CameraGetImageSize(0, &width, &height), int(KORVID2_OK));
    QCOMPARE(width, 512);
    QCOMPARE(height, 512);
    const int bytes = frameBytes(0, format);
    QCOMPARE(bytes, width * channels * height);

    std::vector<unsigned char> buffer(bytes, 0);
    int size = bytes;
    QCOMPARE(CameraQueryImage(0, buffer.data(), &size, format), int(KORVID2_OK));
    QCOMPARE(size, bytes);
    // The fake camera draws a gradient: a frame is never one flat value.
    QVERIFY(std::count(buffer.begin(), buffer.end(), buffer.front()) < bytes);
}

void TestAravisFake::tooSmallBufferFailsWithoutOverrun()
{
    const int bytes = frameBytes(0, KORVID2_FORMAT_GREY8);
    constexpr unsigned char guard = 0x5A;
    std::vector<unsigned char> buffer(bytes, guard);
    int size = bytes - 1;
    QCOMPARE(CameraQueryImage(0, buffer.data(), &size, KORVID2_FORMAT_GREY8), int(KORVID2_ERR_BUFFER));
    QCOMPARE(size, bytes - 1);
    QCOMPARE(buffer.back(), guard);
}

void TestAravisFake::parametersReadBack_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");

    // Exposure in microseconds within the camera's 10 to 10 000 000.
    QTest::newRow("exposure 100") << "exposure" << 100 << 100;
    QTest::newRow("exposure 80000") << "exposure" << 80000 << 80000;
    QTest::newRow("exposure below the camera's least") << "exposure" << 1 << 10;
    // Gain 0 to 255 spans the camera's range (raw 0 to 10 here).
    QTest::newRow("gain 0") << "gain" << 0 << 0;
    QTest::newRow("gain 51") << "gain" << 51 << 51;
    QTest::newRow("gain 255") << "gain" << 255 << 255;
    QTest::newRow("gain above the range") << "gain" << 400 << 255;
    QTest::newRow("timeout") << "timeout" << 750 << 750;
}

void TestAravisFake::parametersReadBack()
{
    QFETCH(QString, parameter);
    QFETCH(int, written);
    QFETCH(int, read);
    int value = -1;
    if (parameter == "exposure") {
        QCOMPARE(CameraSetExposure(0, written), int(KORVID2_OK));
        QCOMPARE(CameraGetExposure(0, &value), int(KORVID2_OK));
    } else if (parameter == "gain") {
        QCOMPARE(CameraSetGain(0, written), int(KORVID2_OK));
        QCOMPARE(CameraGetGain(0, &value), int(KORVID2_OK));
    } else {
        QCOMPARE(CameraSetTimeout(0, written), int(KORVID2_OK));
        QCOMPARE(CameraGetTimeout(0, &value), int(KORVID2_OK));
    }
    QCOMPARE(value, read);
}

void TestAravisFake::missingFeaturesReadNeutral()
{
    // The fake camera has none of these features: writes succeed, reads stay neutral.
    double real = 0;
    QCOMPARE(CameraSetGamma(0, 2.0), int(KORVID2_OK));
    QCOMPARE(CameraGetGamma(0, &real), int(KORVID2_OK));
    QCOMPARE(real, 1.0);
    QCOMPARE(CameraSetContrast(0, 0.5), int(KORVID2_OK));
    QCOMPARE(CameraGetContrast(0, &real), int(KORVID2_OK));
    QCOMPARE(real, 1.0);
    QCOMPARE(CameraSetSaturation(0, 0.5), int(KORVID2_OK));
    QCOMPARE(CameraGetSaturation(0, &real), int(KORVID2_OK));
    QCOMPARE(real, 1.0);

    const std::pair<int (*)(int, int), int (*)(int, int*)> ints[] = {
        {CameraSetBlackLevel, CameraGetBlackLevel}, {CameraSetAdvancedGain, CameraGetAdvancedGain},
        {CameraSetAETarget, CameraGetAETarget}, {CameraSetDelay, CameraGetDelay}, {CameraSetAntiFlicker, CameraGetAntiFlicker}};
    const int neutral[] = {0, 0, 128, 0, 0};
    for (size_t i = 0; i < std::size(ints); ++i) {
        int value = -1;
        QCOMPARE(ints[i].first(0, 2), int(KORVID2_OK));
        QCOMPARE(ints[i].second(0, &value), int(KORVID2_OK));
        QCOMPARE(value, neutral[i]);
    }

    const std::pair<int (*)(int, bool), int (*)(int, bool*)> flags[] = {
        {CameraSetAEC, CameraGetAEC}, {CameraSetMirrorX, CameraGetMirrorX}, {CameraSetMirrorY, CameraGetMirrorY},
        {CameraSetHighspeed, CameraGetHighspeed}};
    for (const auto& [set, get] : flags) {
        bool on = true;
        QCOMPARE(set(0, true), int(KORVID2_OK));
        QCOMPARE(get(0, &on), int(KORVID2_OK));
        QCOMPARE(on, false);
    }
    QCOMPARE(CameraLoadParameter(0, 0), int(KORVID2_OK));
    QCOMPARE(CameraSaveParameter(0, 0), int(KORVID2_OK));

    // It does have automatic gain.
    bool on = false;
    QCOMPARE(CameraSetAGC(0, true), int(KORVID2_OK));
    QCOMPARE(CameraGetAGC(0, &on), int(KORVID2_OK));
    QCOMPARE(on, true);
    QCOMPARE(CameraSetAGC(0, false), int(KORVID2_OK));
    QCOMPARE(CameraGetAGC(0, &on), int(KORVID2_OK));
    QCOMPARE(on, false);

    QCOMPARE(CameraSetAntiFlicker(0, 3), int(KORVID2_ERR_ARGUMENT));
}

void TestAravisFake::resolutionListIsBinnedSensor()
{
    int count = 0;
    QCOMPARE(CameraGetResolutionCount(0, &count), int(KORVID2_OK));
    QCOMPARE(count, 3);
    const int expected[] = {2048, 1024, 512};
    for (int index = 0; index < count; ++index) {
        int width = 0, height = 0;
        QCOMPARE(CameraGetResolution(0, index, &width, &height), int(KORVID2_OK));
        QCOMPARE(width, expected[index]);
        QCOMPARE(height, expected[index]);
    }

    // Streaming first, so that the switch has to restart the stream.
    std::vector<unsigned char> buffer(frameBytes(0, KORVID2_FORMAT_GREY8));
    int size = int(buffer.size());
    QCOMPARE(CameraQueryImage(0, buffer.data(), &size, KORVID2_FORMAT_GREY8), int(KORVID2_OK));

    int width = 0, height = 0;
    QCOMPARE(CameraSetResolution(0, 1, &width, &height), int(KORVID2_OK));
    QCOMPARE(width, 1024);
    QCOMPARE(height, 1024);
    QCOMPARE(CameraGetImageSize(0, &width, &height), int(KORVID2_OK));
    QCOMPARE(width, 1024);
    buffer.assign(frameBytes(0, KORVID2_FORMAT_GREY8), 0);
    QCOMPARE(int(buffer.size()), 1024 * 1024);
    size = int(buffer.size());
    QCOMPARE(CameraQueryImage(0, buffer.data(), &size, KORVID2_FORMAT_GREY8), int(KORVID2_OK));
    QCOMPARE(size, 1024 * 1024);

    QCOMPARE(CameraSetResolution(0, 3, &width, &height), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraGetResolution(0, -1, &width, &height), int(KORVID2_ERR_ARGUMENT));
}

void TestAravisFake::snapModeReadsBack()
{
    int mode = 0;
    QCOMPARE(CameraGetSnapMode(0, &mode), int(KORVID2_OK));
    QCOMPARE(mode, 1);
    QCOMPARE(CameraSetSnapMode(0, 2), int(KORVID2_OK));
    QCOMPARE(CameraGetSnapMode(0, &mode), int(KORVID2_OK));
    QCOMPARE(mode, 2);
    QCOMPARE(CameraTriggerShot(0), int(KORVID2_OK));
    QCOMPARE(CameraSetSnapMode(0, 1), int(KORVID2_OK));
    QCOMPARE(CameraGetSnapMode(0, &mode), int(KORVID2_OK));
    QCOMPARE(mode, 1);
    QCOMPARE(CameraSetSnapMode(0, 0), int(KORVID2_ERR_ARGUMENT));
}

void TestAravisFake::triggerSourceIsOneTheCameraLists()
{
    int count = 0;
    QCOMPARE(CameraGetTriggerSourceCount(0, &count), int(KORVID2_OK));
    QStringList sources;
    for (int i = 0; i < count; ++i) {
        char name[64] = {};
        QCOMPARE(CameraGetTriggerSourceName(0, i, name, int(sizeof name)), int(KORVID2_OK));
        sources << name;
    }
    QVERIFY(sources.contains("Software"));
    QCOMPARE(CameraSetTriggerSource(0, "NoSuchLine"), int(KORVID2_ERR_ARGUMENT));

    const QStringList lines = sources.filter(QRegularExpression("^Line"));
    QVERIFY(!lines.isEmpty());
    const QByteArray line = lines.first().toUtf8();
    // Snap mode reads as on only while the camera triggers from the chosen source.
    QCOMPARE(CameraSetSnapMode(0, 2), int(KORVID2_OK));
    QCOMPARE(CameraSetTriggerSource(0, line.constData()), int(KORVID2_OK));
    int mode = 0;
    QCOMPARE(CameraGetSnapMode(0, &mode), int(KORVID2_OK));
    QCOMPARE(mode, 2);
    char chosen[64] = {};
    QCOMPARE(CameraGetTriggerSource(0, chosen, int(sizeof chosen)), int(KORVID2_OK));
    QCOMPARE(QByteArray(chosen), line);

    QCOMPARE(CameraSetTriggerActivation(0, KORVID2_TRIGGER_FALLING), int(KORVID2_OK));
    QCOMPARE(CameraSetTriggerActivation(0, 2), int(KORVID2_ERR_ARGUMENT));
    // The fake camera has no falling edge: like any feature a camera lacks, the write has no effect.
    int activation = -1;
    QCOMPARE(CameraGetTriggerActivation(0, &activation), int(KORVID2_OK));
    QCOMPARE(activation, int(KORVID2_TRIGGER_RISING));
}

void TestAravisFake::queryWaitsNoLongerThanTheTimeout()
{
    constexpr int timeoutMs = 300;
    constexpr int marginMs = 150;
    QCOMPARE(korvid2test::setAravisFeature(0, "AcquisitionFrameRate", 0.2), int(KORVID2_OK));
    QCOMPARE(CameraSetTimeout(0, timeoutMs), int(KORVID2_OK));
    std::vector<unsigned char> buffer(frameBytes(0, KORVID2_FORMAT_GREY8));
    int timeOuts = 0;
    for (int i = 0; i < 3; ++i) {
        int size = int(buffer.size());
        const auto start = Clock::now();
        const int status = CameraQueryImage(0, buffer.data(), &size, KORVID2_FORMAT_GREY8);
        QVERIFY2(msSince(start) <= timeoutMs + marginMs, qPrintable(QString::number(msSince(start))));
        if (status == KORVID2_ERR_TIMEOUT) {
            QVERIFY(msSince(start) >= timeoutMs - 10);
            ++timeOuts;
        }
    }
    // One frame each five seconds: at most the first query catches one.
    QVERIFY(timeOuts >= 2);
}

void TestAravisFake::freeWhileQueryPendingIsSafe()
{
    CameraSetTimeout(0, 200);
    std::atomic<bool> sawNotOpen{false};
    std::thread capture([&] {
        std::vector<unsigned char> buffer(frameBytes(0, KORVID2_FORMAT_GREY8));
        const auto start = Clock::now();
        while (!sawNotOpen && msSince(start) < 3000) {
            int size = int(buffer.size());
            if (CameraQueryImage(0, buffer.data(), &size, KORVID2_FORMAT_GREY8) == KORVID2_ERR_NOT_OPEN)
                sawNotOpen = true;
        }
    });
    QTest::qWait(150);
    QCOMPARE(CameraFree(0), int(KORVID2_OK));
    capture.join();
    QVERIFY(sawNotOpen);
}

void TestAravisFake::captureThreadsServeSeveralCameras()
{
    CameraFree(0);
    const std::vector<std::string> serials{"CAM-A", "CAM-B", "CAM-C"};
    korvid2test::useAravisFakeCameras(serials);
    QCOMPARE(enumeratedSerials(), QStringList({"CAM-A", "CAM-B", "CAM-C"}));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString settingsFile = dir.filePath("setting.ini");
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("File/Color", 1);
    }

    std::map<int, int> frames;
    QObject receiver;
    std::vector<CaptureThread*> threads;
    for (int dev = 0; dev < int(serials.size()); ++dev) {
        QCOMPARE(CameraInit(dev), int(KORVID2_OK));
        auto* thread = new CaptureThread(&receiver);
        thread->setDeviceIndex(dev);
        thread->setSlotIndex(dev);
        thread->setSettingsFile(settingsFile);
        connect(thread, &CaptureThread::captured, &receiver, [&frames](const CapturedFrame& frame) {
            const QImage& img = frame.raw;
            if (img.width() == 512 && img.height() == 512 && img.format() == QImage::Format_RGB888)
                ++frames[frame.slot];
        });
        thread->startCapture();
        thread->start();
        threads.push_back(thread);
    }
    QTRY_VERIFY_WITH_TIMEOUT(frames[0] >= 5 && frames[1] >= 5 && frames[2] >= 5, 10000);

    // The settings dialog's calls reach a camera while its capture thread queries it.
    const int before = frames[0];
    for (int exposure = 1000; exposure <= 20000; exposure += 1000) {
        int read = 0;
        QCOMPARE(CameraSetExposure(0, exposure), int(KORVID2_OK));
        QCOMPARE(CameraGetExposure(0, &read), int(KORVID2_OK));
        QCOMPARE(read, exposure);
        QCOMPARE(CameraSetGain(0, 255), int(KORVID2_OK));
        QCOMPARE(CameraGetGain(0, &read), int(KORVID2_OK));
        QCOMPARE(read, 255);
    }
    QTRY_VERIFY_WITH_TIMEOUT(frames[0] >= before + 3, 5000);

    // Closing while streaming: stop, join, release, and free the frames still queued.
    for (CaptureThread* thread : threads)
        thread->stopCapture();
    for (CaptureThread* thread : threads)
        QVERIFY(thread->wait(5000));
    for (int dev = 0; dev < int(serials.size()); ++dev)
        QCOMPARE(CameraFree(dev), int(KORVID2_OK));
    QCoreApplication::sendPostedEvents(&receiver);
}

// The fake camera is neither USB3 nor GigE; its grey payload is one byte a pixel.
void TestAravisFake::linkAndStreamBuffers()
{
    int link = -1;
    QCOMPARE(CameraGetLinkType(0, &link), int(KORVID2_OK));
    QCOMPARE(link, int(KORVID2_LINK_OTHER));
    int width = 0, height = 0, size = 0, count = 0;
    QCOMPARE(CameraGetImageSize(0, &width, &height), int(KORVID2_OK));
    QCOMPARE(CameraGetStreamBuffers(0, &size, &count, KORVID2_FORMAT_GREY8), int(KORVID2_OK));
    QCOMPARE(size, width * height);
    QVERIFY2(count >= 2, qPrintable(QString::number(count)));
    QCOMPARE(CameraGetStreamBuffers(0, &size, &count, 7), int(KORVID2_ERR_ARGUMENT));

    // Neither link's bandwidth control applies: accepted, without effect.
    int share = -1;
    QCOMPARE(CameraSetLinkShare(0, 50), int(KORVID2_OK));
    QCOMPARE(CameraGetLinkShare(0, &share), int(KORVID2_OK));
    QCOMPARE(share, 0);
}

QTEST_GUILESS_MAIN(TestAravisFake)
#include "test_aravis_fake.moc"

namespace {

// The index of feature `name` in the camera's tree, -1 when it has none.
int featureIndex(int dev, const char* name, Korvid2Feature& feature)
{
    int count = 0;
    if (CameraGetFeatureCount(dev, &count) != KORVID2_OK)
        return -1;
    for (int index = 0; index < count; ++index) {
        if (CameraGetFeature(dev, index, &feature) == KORVID2_OK && std::strcmp(feature.name, name) == 0)
            return index;
    }
    return -1;
}

QString featureText(int dev, const char* name)
{
    char buffer[256] = {};
    return CameraGetFeatureValue(dev, name, buffer, sizeof buffer) == KORVID2_OK ? QString(buffer) : QString();
}

} // namespace

// Aravis's fake camera describes itself in GenICam: the tree walked from its
// root and the camera's own range check on a write.
void TestAravisFake::featureTreeAndItsChecks()
{
    Korvid2Feature width{};
    const int widthAt = featureIndex(0, "Width", width);
    QVERIFY(widthAt >= 0);
    QCOMPARE(width.type, int(KORVID2_FEATURE_INTEGER));
    QCOMPARE(width.access, int(KORVID2_ACCESS_READ_WRITE));
    QVERIFY(width.hasRange && width.minimum >= 1 && width.maximum >= width.minimum);
    QVERIFY(width.depth >= 1);
    // Its category comes before it, one level up.
    Korvid2Feature holder{};
    int at = widthAt - 1;
    for (; at >= 0; --at) {
        QCOMPARE(CameraGetFeature(0, at, &holder), int(KORVID2_OK));
        if (holder.depth < width.depth)
            break;
    }
    QVERIFY(at >= 0);
    QCOMPARE(holder.type, int(KORVID2_FEATURE_CATEGORY));
    QCOMPARE(holder.depth, width.depth - 1);

    Korvid2Feature pixelFormat{};
    QVERIFY(featureIndex(0, "PixelFormat", pixelFormat) >= 0);
    QCOMPARE(pixelFormat.type, int(KORVID2_FEATURE_ENUMERATION));

    const QString narrower = QString::number(int(width.minimum));
    QCOMPARE(CameraSetFeatureValue(0, "Width", narrower.toUtf8().constData(), nullptr, 0), int(KORVID2_OK));
    QCOMPARE(featureText(0, "Width"), narrower);
    int imageWidth = 0, imageHeight = 0;
    QCOMPARE(CameraGetImageSize(0, &imageWidth, &imageHeight), int(KORVID2_OK));
    QCOMPARE(QString::number(imageWidth), narrower);
    char reason[256] = {};
    const QByteArray tooWide = QByteArray::number(qint64(width.maximum) + 1);
    QCOMPARE(CameraSetFeatureValue(0, "Width", tooWide.constData(), reason, sizeof reason), int(KORVID2_ERR_ARGUMENT));
    QVERIFY(std::strlen(reason) > 0);
    QCOMPARE(featureText(0, "Width"), narrower);
    QCOMPARE(CameraSetFeatureValue(0, "NoSuchFeature", "1", reason, sizeof reason), int(KORVID2_ERR_ARGUMENT));
}
