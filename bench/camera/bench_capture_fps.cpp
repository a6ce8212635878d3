// Frames per second that four simulated 2560 x 1440 cameras deliver through
// four capture threads into a receiver that only counts and frees them, at
// the cameras' own pace and with pacing off.
#include "CaptureThread.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int cameraCount = 4;
constexpr int warmUpMs = 500;
constexpr int measureMs = 3000;

} // namespace

class FrameCounter : public QObject
{
    Q_OBJECT

public:
    std::array<int, cameraCount> counts{};

public slots:
    void take(const CapturedFrame& frame)
    {
        if (frame.slot >= 0 && frame.slot < cameraCount)
            ++counts[frame.slot];
    }
};

namespace {

void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void measure(const char* title, double fps, bool colour, const QString& settingsFile)
{
    QSettings(settingsFile, QSettings::IniFormat).setValue("File/Color", colour ? 1 : 0);
    korvid2test::useSimulatedCameras(cameraCount);
    korvid2test::setSimulatedFrameRate(fps);
    FrameCounter counter;
    std::vector<std::unique_ptr<CaptureThread>> threads;
    for (int dev = 0; dev < cameraCount; ++dev) {
        CameraInit(dev);
        auto thread = std::make_unique<CaptureThread>(nullptr);
        thread->setDeviceIndex(dev);
        thread->setSlotIndex(dev);
        thread->setSettingsFile(settingsFile);
        QObject::connect(thread.get(), &CaptureThread::captured, &counter, &FrameCounter::take);
        thread->start(QThread::TimeCriticalPriority);
        thread->startCapture();
        threads.push_back(std::move(thread));
    }

    waitFor(warmUpMs);
    counter.counts.fill(0);
    QElapsedTimer clock;
    clock.start();
    waitFor(measureMs);
    const std::array<int, cameraCount> counts = counter.counts;
    const double seconds = clock.elapsed() / 1000.0;

    for (auto& thread : threads)
        thread->stopCapture();
    for (auto& thread : threads)
        thread->wait();
    QCoreApplication::sendPostedEvents(&counter, QEvent::MetaCall);
    for (int dev = 0; dev < cameraCount; ++dev)
        CameraFree(dev);

    std::printf("%-34s", title);
    int total = 0;
    for (int dev = 0; dev < cameraCount; ++dev) {
        std::printf("  cam%d %7.2f", dev, counts[dev] / seconds);
        total += counts[dev];
    }
    std::printf("  total %8.2f frames/s\n", total / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The threads' start and stop lines would come between the figures.
    QLoggingCategory::setFilterRules("default.debug=false");
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath("setting.ini");
    const double unpaced = std::numeric_limits<double>::infinity();
    measure("grey, 25 frames/s per camera", 25, false, settingsFile);
    measure("colour, 25 frames/s per camera", 25, true, settingsFile);
    measure("grey, pacing off", unpaced, false, settingsFile);
    measure("colour, pacing off", unpaced, true, settingsFile);
    return 0;
}

#include "bench_capture_fps.moc"
