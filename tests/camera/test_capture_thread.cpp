// The capture thread over the simulated camera library and in demo mode.
#include "CaptureThread.h"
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

int queryCalls()
{
    const auto log = korvid2test::callLog();
    return int(std::count_if(log.begin(), log.end(),
                             [](const std::string& entry) { return entry.rfind("CameraQueryImage", 0) == 0; }));
}

struct Frame
{
    int id;
    QImage image;
    quint64 timestamp;
};

} // namespace

// Keeps what arrives and frees every buffer, as the main window does.
class FrameSink : public QObject
{
    Q_OBJECT

public:
    QList<Frame> frames;
    QStringList refusals;

public slots:
    void refused(int id, const QString& reason) { refusals << QString("%1: %2").arg(id).arg(reason); }

    void take(int id, QImage img, unsigned char* buffer, quint64 timestamp)
    {
        frames << Frame{id, img.copy(), timestamp};
        delete[] buffer;
    }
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
    void demoFramesComeFromSlotFile();
    void missingDemoFileDeliversEmptyFrame();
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

void CaptureThreadTest::missingDemoFileDeliversEmptyFrame()
{
    auto thread = makeThread(0, true);
    thread->start();
    thread->startCapture();
    QTRY_VERIFY(!sink.frames.isEmpty());
    stopAndJoin(*thread);
    QVERIFY(sink.frames[0].image.isNull());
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
