// The capture thread over the simulated camera library and in demo mode.
#include "CaptureThread.h"
#include "FramePool.h"
#include "SizedBackend.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// A standard mutex rather than QMutex: ThreadSanitizer sees its locking.
std::mutex logLock;
QStringList debugLines;

void recordDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    const std::lock_guard<std::mutex> lock(logLock);
    debugLines << message;
}

QStringList capturedDebug()
{
    const std::lock_guard<std::mutex> lock(logLock);
    return debugLines;
}

int countCalls(const std::string& prefix)
{
    const auto log = korvid2test::callLog();
    return int(std::count_if(log.begin(), log.end(),
                             [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; }));
}

int queryCalls() { return countCalls("CameraQueryImage"); }

void writeFile(const QString& name, const QByteArray& text)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

struct Frame
{
    int id;
    QImage image;
    quint64 timestamp;
};

} // namespace

// Keeps what arrives.
class FrameSink : public QObject
{
    Q_OBJECT

public:
    QList<Frame> frames;
    QStringList signalChanges; // "lost 0", "restored 0"
    QStringList refusals;

public slots:
    // A copy, so that what is kept holds none of the thread's frame memory.
    void take(const CapturedFrame& frame) { frames << Frame{frame.slot, frame.raw.copy(), frame.timestamp}; }
    void refused(int id, const QString& reason) { refusals << QString("%1: %2").arg(id).arg(reason); }
};

class CaptureThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pausedThreadMakesNoCameraCall();
    void stopWhilePausedEndsAtOnce();
    void stopDuringFailedQueryLogsTermThread();
    void frameObtainedAfterStopIsNotDelivered();
    void deliveredFrames_data();
    void deliveredFrames();
    void failedQueriesDeliverNothing();
    void framesArePreparedHereAndTheirMemoryUsedAgain();
    void aReceiverThatHoldsFramesGetsNoMoreUntilItLetsGo_data();
    void aReceiverThatHoldsFramesGetsNoMoreUntilItLetsGo();
    void lostCameraIsToldAndReopened();
    void lostCameraWithoutSerialIsLeftAlone();
    void shortFailuresAreNoLoss();
    void timeOutsAreNoLoss();
    void demoFramesComeFromSlotFile();
    void unreadableDemoFileIsToldOnceAndDeliversNothing_data();
    void unreadableDemoFileIsToldOnceAndDeliversNothing();
    void oversizedCameraFramesAreRefusedOnce_data();
    void oversizedCameraFramesAreRefusedOnce();
    void oversizedDemoFileIsRefused();

private:
    std::unique_ptr<CaptureThread> makeThread(int device, bool demo = false);
    void stopAndJoin(CaptureThread& thread);

    std::unique_ptr<QTemporaryDir> dir;
    FrameSink sink;
    QtMessageHandler previousHandler = nullptr;
};

void CaptureThreadTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(dir->path()));
    sink.frames.clear();
    sink.refusals.clear();
    sink.signalChanges.clear();
    qputenv("KORVID2_SIMULATED_UNPLUGGED", dir->filePath("unplugged").toLocal8Bit());
    korvid2test::useSimulatedCameras(2);
    korvid2test::setSimulatedFrameRate(100);
    CameraInit(0);
    CameraInit(1);
    korvid2test::clearCallLog();
    korvid2test::setCallLogging(true);
    {
        const std::lock_guard<std::mutex> lock(logLock);
        debugLines.clear();
    }
    previousHandler = qInstallMessageHandler(recordDebug);
}

void CaptureThreadTest::cleanup()
{
    qunsetenv("KORVID2_SIMULATED_UNPLUGGED");
    qInstallMessageHandler(previousHandler);
    korvid2test::setCallLogging(false);
}

std::unique_ptr<CaptureThread> CaptureThreadTest::makeThread(int device, bool demo)
{
    auto thread = std::make_unique<CaptureThread>(nullptr);
    thread->setDeviceIndex(device);
    thread->setSlotIndex(device);
    thread->setDemoMode(demo);
    thread->setSettingsFile(QDir::current().filePath("setting.ini"));
    connect(thread.get(), &CaptureThread::captured, &sink, &FrameSink::take);
    connect(thread.get(), &CaptureThread::signalLost, &sink, [this](int id) { sink.signalChanges << QString("lost %1").arg(id); });
    connect(thread.get(), &CaptureThread::signalRestored, &sink,
            [this](int id) { sink.signalChanges << QString("restored %1").arg(id); });
    connect(thread.get(), &CaptureThread::frameRefused, &sink, &FrameSink::refused);
    return thread;
}

void CaptureThreadTest::stopAndJoin(CaptureThread& thread)
{
    thread.stopCapture();
    QVERIFY(thread.wait(5000));
    QCoreApplication::sendPostedEvents(&sink, QEvent::MetaCall);
}

void CaptureThreadTest::pausedThreadMakesNoCameraCall()
{
    auto thread = makeThread(0);
    thread->start();
    QTest::qWait(100);
    QCOMPARE(queryCalls(), 0);
    thread->startCapture();
    QTRY_VERIFY(queryCalls() > 0);
    thread->pauseCapture();
    QTest::qWait(50);
    const int afterPause = queryCalls();
    QTest::qWait(100);
    QCOMPARE(queryCalls(), afterPause);
    stopAndJoin(*thread);
}

void CaptureThreadTest::stopWhilePausedEndsAtOnce()
{
    auto thread = makeThread(1);
    thread->start();
    QTest::qWait(20);
    thread->stopCapture();
    QVERIFY(thread->wait(1000));
    const QStringList lines = capturedDebug();
    QCOMPARE(lines, (QStringList{"thread run 1", "term thread 1", "exit capture"}));
}

void CaptureThreadTest::stopDuringFailedQueryLogsTermThread()
{
    CameraSetTimeout(0, 300);
    CameraSetSnapMode(0, 2); // no trigger: the query waits out its time-out
    auto thread = makeThread(0);
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(queryCalls() > 0);
    thread->stopCapture();
    QVERIFY(thread->wait(5000));
    const QStringList lines = capturedDebug();
    QVERIFY(lines.contains("term thread 0"));
    QCOMPARE(lines.last(), QString("exit capture"));
    QCoreApplication::sendPostedEvents(&sink, QEvent::MetaCall);
    QVERIFY(sink.frames.isEmpty());
}

void CaptureThreadTest::frameObtainedAfterStopIsNotDelivered()
{
    CameraSetTimeout(0, 3000);
    CameraSetSnapMode(0, 2);
    auto thread = makeThread(0);
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(queryCalls() > 0);
    QTest::qWait(50);
    thread->stopCapture();
    CameraTriggerShot(0);
    QVERIFY(thread->wait(5000));
    QCoreApplication::sendPostedEvents(&sink, QEvent::MetaCall);
    QVERIFY(sink.frames.isEmpty());
    const QStringList lines = capturedDebug();
    QVERIFY(!lines.contains("term thread 0"));
    QCOMPARE(lines.last(), QString("exit capture"));
}

void CaptureThreadTest::deliveredFrames_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("expectedFormat");
    QTest::newRow("grey") << 0 << int(QImage::Format_Grayscale8);
    QTest::newRow("colour") << 1 << int(QImage::Format_RGB888);
}

void CaptureThreadTest::deliveredFrames()
{
    QFETCH(int, colour);
    QFETCH(int, expectedFormat);
    QSettings("setting.ini", QSettings::IniFormat).setValue("File/Color", colour);
    int width = 0, height = 0;
    CameraGetImageSize(1, &width, &height);

    auto thread = makeThread(1);
    const quint64 before = quint64(QDateTime::currentMSecsSinceEpoch());
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(sink.frames.size() >= 2);
    const quint64 after = quint64(QDateTime::currentMSecsSinceEpoch());
    stopAndJoin(*thread);

    for (const Frame& frame : sink.frames) {
        QCOMPARE(frame.id, 1);
        QCOMPARE(int(frame.image.format()), expectedFormat);
        QCOMPARE(frame.image.size(), QSize(width, height));
        QVERIFY(frame.timestamp >= before);
        QVERIFY(frame.timestamp <= after + 1000);
    }
    QVERIFY(sink.frames[0].timestamp <= sink.frames[1].timestamp);
}

void CaptureThreadTest::failedQueriesDeliverNothing()
{
    korvid2test::failQueries(0, 1000000);
    auto thread = makeThread(0);
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(queryCalls() > 3);
    stopAndJoin(*thread);
    QVERIFY(sink.frames.isEmpty());
}

// The processor runs on the capture thread for every frame; a receiver that
// lets go of its frames gives their memory back for the next ones.
void CaptureThreadTest::framesArePreparedHereAndTheirMemoryUsedAgain()
{
    struct Marker : FrameProcessor
    {
        std::atomic<int> onOtherThread{0};
        QThread* gui = QThread::currentThread();
        void prepare(CapturedFrame& frame) override
        {
            if (QThread::currentThread() != gui)
                ++onOtherThread;
            frame.shown = QImage(4, 4, QImage::Format_RGB32);
        }
    } marker;
    auto thread = std::make_unique<CaptureThread>(nullptr);
    thread->setDeviceIndex(0);
    thread->setSettingsFile(QDir::current().filePath("setting.ini"));
    thread->setFrameProcessor(&marker);
    int received = 0;
    int prepared = 0;
    connect(thread.get(), &CaptureThread::captured, this, [&](const CapturedFrame& frame) {
        ++received;
        prepared += frame.shown.isNull() ? 0 : 1;
    });
    thread->start();
    thread->startCapture();
    QTRY_VERIFY_WITH_TIMEOUT(received >= 40, 10000);
    stopAndJoin(*thread);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    QCOMPARE(prepared, received);
    QVERIFY(marker.onOtherThread >= received);
    QVERIFY2(thread->framePool().allocated() <= 3, qPrintable(QString::number(thread->framePool().allocated())));
    QCOMPARE(thread->framePool().outstanding(), 0);
}

void CaptureThreadTest::lostCameraIsToldAndReopened()
{
    QSettings("setting.ini", QSettings::IniFormat).setValue("Control/Timeout", 400);
    CameraSetGain(0, 40);
    CameraSaveParameter(0, 0);
    CameraSetGain(0, 90);
    auto thread = makeThread(0);
    thread->setSerialNumber("KS2560A0001");
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(!sink.frames.isEmpty());

    writeFile("unplugged", "KS2560A0001");
    QTRY_COMPARE(sink.signalChanges, QStringList{"lost 0"});
    // Unplugged, it cannot be opened: the thread keeps trying.
    QTRY_VERIFY(countCalls("CameraInit 0") >= 2);
    sink.frames.clear();
    korvid2test::clearCallLog();

    QVERIFY(QFile::remove("unplugged"));
    QTRY_COMPARE_WITH_TIMEOUT(sink.signalChanges, (QStringList{"lost 0", "restored 0"}), 5000);
    QTRY_VERIFY(!sink.frames.isEmpty());
    stopAndJoin(*thread);
    // Reopened with its time-out and its stored parameters.
    const auto log = korvid2test::callLog();
    const auto reopened = std::find(log.begin(), log.end(), "CameraFree 0");
    QVERIFY(reopened != log.end());
    const std::vector<std::string> expected{"CameraFree 0", "CameraInit 0", "CameraSetTimeout 0 400",
                                            "CameraReadSerialNumber 0 12", "CameraLoadParameter 0 0"};
    QVERIFY(std::search(log.begin(), log.end(), expected.begin(), expected.end()) != log.end());
    int gain = 0;
    CameraGetGain(0, &gain);
    QCOMPARE(gain, 40);
}

void CaptureThreadTest::lostCameraWithoutSerialIsLeftAlone()
{
    korvid2test::failQueries(0, 1000000);
    auto thread = makeThread(0);
    thread->start();
    thread->startCapture();
    QTRY_COMPARE(sink.signalChanges, QStringList{"lost 0"});
    QTest::qWait(1200);
    stopAndJoin(*thread);
    QCOMPARE(countCalls("CameraFree"), 0);
    QCOMPARE(countCalls("CameraInit"), 0);
}

void CaptureThreadTest::shortFailuresAreNoLoss()
{
    auto thread = makeThread(0);
    thread->setSerialNumber("KS2560A0001");
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(!sink.frames.isEmpty());
    korvid2test::failQueries(0, 5);
    const int before = int(sink.frames.size());
    QTRY_VERIFY(sink.frames.size() > before + 5);
    stopAndJoin(*thread);
    QVERIFY(sink.signalChanges.isEmpty());
    QCOMPARE(countCalls("CameraInit"), 0);
}

void CaptureThreadTest::timeOutsAreNoLoss()
{
    // A camera waiting for its trigger times out again and again, and is not lost.
    CameraSetTimeout(0, 100);
    CameraSetSnapMode(0, 2);
    auto thread = makeThread(0);
    thread->setSerialNumber("KS2560A0001");
    thread->start();
    thread->startCapture();
    QTest::qWait(1000);
    CameraTriggerShot(0);
    QTRY_VERIFY(!sink.frames.isEmpty());
    stopAndJoin(*thread);
    QVERIFY(sink.signalChanges.isEmpty());
    QCOMPARE(countCalls("CameraInit"), 0);
}

void CaptureThreadTest::aReceiverThatHoldsFramesGetsNoMoreUntilItLetsGo_data()
{
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("held");
    // The shown frame, one on its way and the one being filled: three whole frames.
    QTest::newRow("live") << 0 << 3;
    // Frozen pictures keep the newest frame besides the one they show.
    QTest::newRow("frozen") << 1 << 4;
}

void CaptureThreadTest::aReceiverThatHoldsFramesGetsNoMoreUntilItLetsGo()
{
    QFETCH(int, kept);
    QFETCH(int, held);
    struct Keeper : FrameProcessor
    {
        int count = 0;
        void prepare(CapturedFrame&) override {}
        int framesKept() const override { return count; }
    } keeper;
    keeper.count = kept;
    auto thread = std::make_unique<CaptureThread>(nullptr);
    thread->setDeviceIndex(0);
    thread->setSettingsFile(QDir::current().filePath("setting.ini"));
    thread->setFrameProcessor(&keeper);
    QList<QImage> frames;
    // Frames still queued when the case ends go with the receiver, not to a later case.
    QObject receiver;
    connect(thread.get(), &CaptureThread::captured, &receiver,
            [&frames](const CapturedFrame& frame) { frames << frame.raw; });
    thread->start();
    thread->startCapture();
    QTRY_COMPARE(frames.size(), held);
    QTest::qWait(200); // ten more frames' time at 100 fps
    QCOMPARE(frames.size(), held);
    frames.clear();
    QTRY_VERIFY(frames.size() >= 2);
    stopAndJoin(*thread);
}

void CaptureThreadTest::demoFramesComeFromSlotFile()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save("1.jpg"));
    auto thread = makeThread(1, true);
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(!sink.frames.isEmpty());
    stopAndJoin(*thread);
    QCOMPARE(sink.frames[0].image.size(), QSize(64, 48));
    QCOMPARE(sink.frames[0].image.format(), QImage::Format_Grayscale8);
    QCOMPARE(queryCalls(), 0);
}

void CaptureThreadTest::unreadableDemoFileIsToldOnceAndDeliversNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not an image") << QByteArray("this is no JPEG");
}

void CaptureThreadTest::unreadableDemoFileIsToldOnceAndDeliversNothing()
{
    QFETCH(QByteArray, content);
    if (!content.isEmpty()) {
        QFile file("0.jpg");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    auto thread = makeThread(0, true);
    QList<QVariantList> told;
    connect(thread.get(), &CaptureThread::demoImageUnreadable, &sink,
            [&told](int id, const QString& path, bool exists) { told << QVariantList{id, path, exists}; });
    thread->start();
    thread->startCapture();
    QTRY_COMPARE(told.size(), 1);
    QTest::qWait(500); // two more tries
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0], (QVariantList{0, QDir::current().absoluteFilePath("0.jpg"), !content.isEmpty()}));
    QVERIFY(sink.frames.isEmpty());

    // Readable again: frames come, and the slot is told it is back.
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save("0.jpg", "JPG"));
    QTRY_VERIFY(!sink.frames.isEmpty());
    QTRY_COMPARE(sink.signalChanges, QStringList{"restored 0"});
    stopAndJoin(*thread);
    QCOMPARE(told.size(), 1);
}

void CaptureThreadTest::oversizedCameraFramesAreRefusedOnce_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::newRow("100000 square") << QSize(100000, 100000);
    QTest::newRow("wider than 65535") << QSize(65536, 480);
    QTest::newRow("taller than 65535") << QSize(480, 65536);
    QTest::newRow("more pixels than a frame may have") << QSize(30000, 30000);
}

// No buffer is sized from what the camera claims, and the refusal is told
// once, not for every attempt.
void CaptureThreadTest::oversizedCameraFramesAreRefusedOnce()
{
    QFETCH(QSize, frame);
    korvid2::installBackend(std::make_unique<SizedBackend>(frame.width(), frame.height()));
    auto thread = makeThread(0);
    QCOMPARE(thread->frameSize(), frame);
    thread->start();
    thread->startCapture();
    QTRY_COMPARE(sink.refusals.size(), 1);
    QTest::qWait(350);
    stopAndJoin(*thread);
    QCOMPARE(sink.refusals.size(), 1);
    QVERIFY2(sink.refusals[0].startsWith(QString("0: Camera 0: Frames of %1 x %2 pixels").arg(frame.width()).arg(frame.height())),
             qPrintable(sink.refusals[0]));
    QCOMPARE(queryCalls(), 0);
    QVERIFY(sink.frames.isEmpty());
}

void CaptureThreadTest::oversizedDemoFileIsRefused()
{
    QImage wide(65536, 1, QImage::Format_Grayscale8);
    wide.fill(128);
    QVERIFY(wide.save("0.jpg", "PNG"));
    auto thread = makeThread(0, true);
    QCOMPARE(thread->frameSize(), QSize(65536, 1));
    thread->start();
    thread->startCapture();
    QTRY_COMPARE(sink.refusals.size(), 1);
    stopAndJoin(*thread);
    QVERIFY2(sink.refusals[0].contains("65536 x 1"), qPrintable(sink.refusals[0]));
    QVERIFY(sink.frames.isEmpty());
}

QTEST_MAIN(CaptureThreadTest)
#include "test_capture_thread.moc"
