// The main window's per-frame work, `process`, on one 2560 x 1440 frame, grey
// and colour, with calibration off and on, each against a memcpy of the same
// frame ("x_memcpy"); once on one thread (OpenCV and Qt's thread pool) and
// once with the default threads. Four simulated cameras, calibrated from
// their true grid regions; frames are fed to the four slots in turn, and a
// memcpy of the same frame is timed next to each call.
#include "BenchStart.h"
#include "MainWindow.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int cameraTotal = 4;

struct Frame
{
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    int stride = 0;
    QImage::Format format = QImage::Format_Grayscale8;
};

// One real frame of every simulated camera in one format.
std::array<Frame, cameraTotal> cameraFrames(int libraryFormat)
{
    std::array<Frame, cameraTotal> frames;
    for (int dev = 0; dev < cameraTotal; ++dev) {
        Frame& frame = frames[dev];
        const int channels = libraryFormat == KORVID2_FORMAT_RGB24 ? 3 : 1;
        int size = 0;
        CameraGetImageSize(dev, &frame.width, &frame.height);
        CameraGetImageBufferSize(dev, &size, libraryFormat);
        frame.pixels.resize(size_t(size));
        CameraQueryImage(dev, frame.pixels.data(), &size, libraryFormat);
        frame.stride = frame.width * channels;
        frame.format = channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8;
    }
    return frames;
}

struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    std::map<int, std::array<Frame, cameraTotal>> frames; // by channel count
};

Fixture* fixture = nullptr;

bool setUp(Fixture& fix)
{
    if (!fix.folder.isValid() || !QDir::setCurrent(fix.folder.path()))
        return false;
    korvid2test::useSimulatedCameras(cameraTotal);
    korvid2test::setSimulatedFrameRate(std::numeric_limits<double>::infinity());
    QString error;
    if (!BenchStart::writeCalibrations(cameraTotal, &error)) {
        std::fprintf(stderr, "calibration: %s\n", qPrintable(error));
        return false;
    }
    fix.frames[1] = cameraFrames(KORVID2_FORMAT_GREY8);
    fix.frames[3] = cameraFrames(KORVID2_FORMAT_RGB24);
    const Frame& first = fix.frames[1][0];
    BenchStart::writeSettings(cameraTotal, QSize(first.width, first.height), true, false);
    fix.window = std::make_unique<MainWindow>();
    if (!fix.window->isCalibrationEnabled()) {
        std::fprintf(stderr, "the window did not start calibrated\n");
        return false;
    }
    return true;
}

void setCalibration(MainWindow& window, bool on)
{
    if (window.isCalibrationEnabled() != on)
        window.findChild<QAction*>("actionEnable")->trigger();
}

void setThreads(benchmark::State& state)
{
    const bool one = state.range(1) == 1;
    cv::setNumThreads(one ? 1 : -1);
    QThreadPool::globalInstance()->setMaxThreadCount(one ? 1 : QThread::idealThreadCount());
    state.SetLabel(one ? "one thread" : "default threads");
}

// A memcpy of the frame into a buffer of the same size, timed.
double memcpySeconds(const Frame& frame, std::vector<unsigned char>& dst)
{
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(dst.data(), frame.pixels.data(), frame.pixels.size());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Feeds a fresh copy of the slot's frame as it leaves the camera; the window
// then also makes the display image, which a capture thread does in the
// running program.
void feed(MainWindow& window, int slot, const Frame& frame, double* seconds)
{
    CapturedFrame captured;
    captured.slot = slot;
    captured.raw = QImage(frame.width, frame.height, frame.format);
    std::memcpy(captured.raw.bits(), frame.pixels.data(), std::min<std::size_t>(frame.pixels.size(), captured.raw.sizeInBytes()));
    captured.timestamp = quint64(QDateTime::currentMSecsSinceEpoch());
    const auto start = std::chrono::steady_clock::now();
    window.process(captured);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Memcpy(benchmark::State& state)
{
    setThreads(state);
    const Frame& frame = fixture->frames[int(state.range(0))][0];
    std::vector<unsigned char> dst(frame.pixels.size());
    for (auto _ : state)
        state.SetIterationTime(memcpySeconds(frame, dst));
}

void BM_Process(benchmark::State& state)
{
    setThreads(state);
    const bool calibrated = state.range(2) == 1;
    MainWindow& window = *fixture->window;
    setCalibration(window, calibrated);
    const auto& frames = fixture->frames[int(state.range(0))];
    double seconds = 0;
    for (int slot = 0; slot < cameraTotal; ++slot)
        feed(window, slot, frames[slot], &seconds);
    // The copy is timed next to every call, so that the ratio holds under a
    // changing load of the machine.
    std::vector<unsigned char> dst(frames[0].pixels.size());
    double total = 0;
    double copies = 0;
    int slot = 0;
    for (auto _ : state) {
        copies += memcpySeconds(frames[slot], dst);
        feed(window, slot, frames[slot], &seconds);
        state.SetIterationTime(seconds);
        total += seconds;
        slot = (slot + 1) % cameraTotal;
    }
    state.counters["x_memcpy"] = total / copies;
    state.SetLabel(std::string(state.range(1) == 1 ? "one thread" : "default threads")
                   + (calibrated ? ", calibration on" : ", calibration off"));
}

// Arguments: channels (1 grey, 3 colour), threads (1 one, 0 default)[, calibration (0 off, 1 on)].
void memcpyArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"channels", "threads"});
    for (int channels : {1, 3})
        for (int threads : {1, 0})
            bench->Args({channels, threads});
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

void processArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"channels", "threads", "calibration"});
    for (int channels : {1, 3})
        for (int threads : {1, 0})
            for (int calibration : {0, 1})
                bench->Args({channels, threads, calibration});
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Memcpy)->Apply(memcpyArguments);
BENCHMARK(BM_Process)->Apply(processArguments);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    benchmark::Initialize(&argc, argv);
    Fixture fix;
    if (!setUp(fix))
        return 1;
    fixture = &fix;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
