// Rectification and display conversion of one 2560 x 1440 frame, grey and
// colour, each against a memcpy of the same frame ("x_memcpy"): OpenCV's
// remap (once with one thread and once with its default thread count), our
// runs into screen pixels and the whole frame in the screen's format.
//
// The display plans make what the view paints: at fit zoom (four cameras in
// a row fitted into 1920 pixels) against a memcpy of the whole frame, and at
// zoom 1 the visible 1920 x 1080 part against a memcpy of that part
// ("x_memcpy_part"); always on the calling thread alone.
//
// The operator's instruments over those screen images, against making the
// image itself ("x_render"): the clipping highlight, and the histogram as if
// counted at every frame (the displays count at most ten frames a second).
#include "ClippingHighlight.h"
#include "CropLayout.h"
#include "DisplayPlan.h"
#include "Histogram.h"
#include "ImageConversion.h"
#include "RemapRuns.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QGuiApplication>

#include <chrono>
#include <cstring>
#include <map>
#include <tuple>

namespace {

const cv::Size frameSize(2560, 1440);

struct Tables
{
    cv::Mat x;
    cv::Mat y;
};

// A camera looking slightly askew at the grid, calibrated the way the
// program does it: the marked quadrilateral onto a rectangle at its top-left corner.
const Tables& tables()
{
    static const Tables built = [] {
        const std::vector<cv::Point2f> marked{{120, 60}, {2380, 95}, {100, 1370}, {2420, 1340}};
        const std::vector<cv::Point2f> rectangle{{120, 60}, {2300, 60}, {120, 1340}, {2300, 1340}};
        cv::Mat inverse;
        cv::Mat(cv::getPerspectiveTransform(marked, rectangle).inv(cv::DECOMP_LU)).convertTo(inverse, CV_32F);
        cv::Mat grid(frameSize, CV_32FC2);
        for (int y = 0; y < frameSize.height; ++y)
            for (int x = 0; x < frameSize.width; ++x)
                grid.at<cv::Vec2f>(y, x) = cv::Vec2f(static_cast<float>(x), static_cast<float>(y));
        cv::perspectiveTransform(grid, grid, inverse);
        std::vector<cv::Mat> planes;
        cv::split(grid, planes);
        return Tables{planes[0], planes[1]};
    }();
    return built;
}

// The cut-out of a middle camera in a row: most of the rectified frame.
const cv::Rect cutOut(120, 60, 2180, 1280);

cv::Mat frame(int type)
{
    cv::Mat pixels(frameSize, type);
    cv::randu(pixels, 0, 256);
    return pixels;
}

double memcpySeconds(int type, cv::Size size = frameSize)
{
    static std::map<std::tuple<int, int, int>, double> measured;
    const auto key = std::make_tuple(type, size.width, size.height);
    auto known = measured.find(key);
    if (known != measured.end())
        return known->second;
    cv::Mat src(size, type);
    cv::randu(src, 0, 256);
    cv::Mat dst(size, type);
    double best = 1e9;
    for (int i = 0; i < 200; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(dst.data, src.data, src.total() * src.elemSize());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return measured[key] = best;
}

void setThreads(benchmark::State& state)
{
    cv::setNumThreads(state.range(1) == 1 ? 1 : -1);
    state.SetLabel(state.range(1) == 1 ? "one thread" : "default threads");
}

// Times each iteration itself so the ratio to memcpy can be reported.
template <typename Work>
void timed(benchmark::State& state, int type, Work&& work)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / memcpySeconds(type);
}

int typeOf(const benchmark::State& state)
{
    return state.range(0) == 1 ? CV_8UC1 : CV_8UC3;
}

void BM_Memcpy(benchmark::State& state)
{
    setThreads(state);
    const int type = typeOf(state);
    const cv::Mat src = frame(type);
    cv::Mat dst(frameSize, type);
    timed(state, type, [&] { std::memcpy(dst.data, src.data, src.total() * src.elemSize()); });
}

void BM_RectifyRuns(benchmark::State& state)
{
    setThreads(state);
    const int type = typeOf(state);
    const cv::Mat src = frame(type);
    const RemapRuns runs(tables().x, tables().y, frameSize, cutOut);
    cv::Mat dst(cutOut.size(), CV_8UC4);
    timed(state, type, [&] { runs.applyToScreen(src, dst.data, dst.step[0]); });
    state.counters["runs"] = static_cast<double>(runs.runCount());
}

void BM_RectifyCvRemapWholeFrame(benchmark::State& state)
{
    setThreads(state);
    const int type = typeOf(state);
    const cv::Mat src = frame(type);
    cv::Mat dst;
    timed(state, type, [&] {
        cv::remap(src, dst, tables().x, tables().y, cv::INTER_NEAREST, cv::BORDER_REPLICATE, cv::Scalar());
    });
}

void BM_RectifyCvRemapCutOut(benchmark::State& state)
{
    setThreads(state);
    const int type = typeOf(state);
    const cv::Mat src = frame(type);
    const cv::Mat x = tables().x(cutOut);
    const cv::Mat y = tables().y(cutOut);
    cv::Mat dst;
    timed(state, type, [&] { cv::remap(src, dst, x, y, cv::INTER_NEAREST, cv::BORDER_REPLICATE, cv::Scalar()); });
}

// The whole frame in the screen's format, as the full-resolution path makes it.
void BM_ToScreen(benchmark::State& state)
{
    setThreads(state);
    const int type = typeOf(state);
    const cv::Mat src = frame(type);
    const QImage image(src.data, src.cols, src.rows, int(src.step[0]),
                       type == CV_8UC1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    timed(state, type, [&] { benchmark::DoNotOptimize(ImageConversion::converted(image, ImageConversion::screenFormat)); });
}

const double fittedScale = 1918.0 / (4 * frameSize.width);
const QRect visiblePart(300, 180, 1920, 1080);

std::shared_ptr<const DisplayPlan> plan(bool rectified, const DisplayRequest& request)
{
    return rectified ? DisplayPlan::rectifying(tables().x, tables().y,
                                               QRect(cutOut.x, cutOut.y, cutOut.width, cutOut.height), request)
                     : DisplayPlan::direct(QSize(frameSize.width, frameSize.height), request);
}

QImage frameImage(int type)
{
    QImage image(frameSize.width, frameSize.height, type == CV_8UC1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    cv::Mat pixels(image.height(), image.width(), type, image.bits(), image.bytesPerLine());
    cv::randu(pixels, 0, 256);
    return image;
}

// Arguments: channels, rectified (1) or shown as it is (0).
void BM_DisplayFitted(benchmark::State& state)
{
    const int type = typeOf(state);
    const auto fitted = plan(state.range(1) == 1, {QRect(0, 0, frameSize.width, frameSize.height), fittedScale});
    const QImage src = frameImage(type);
    QImage out;
    fitted->render(src, out);
    timed(state, type, [&] { fitted->render(src, out); });
    state.SetLabel(state.range(1) == 1 ? "rectified" : "direct");
}

void BM_DisplayOneToOne(benchmark::State& state)
{
    const int type = typeOf(state);
    const auto part = plan(state.range(1) == 1, {visiblePart, 1.0});
    const QImage src = frameImage(type);
    QImage out;
    part->render(src, out);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        part->render(src, out);
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const cv::Size shown(part->outputSize().width(), part->outputSize().height());
    state.counters["x_memcpy_part"] = total / double(state.iterations()) / memcpySeconds(type, shown);
    state.SetLabel(state.range(1) == 1 ? "rectified" : "direct");
}

// Arguments: channels, zoom (0 fitted, 1 one to one), instrument (0 clipping, 1 histogram).
void BM_Instruments(benchmark::State& state)
{
    const int type = typeOf(state);
    const bool oneToOne = state.range(1) == 1;
    const bool clipping = state.range(2) == 0;
    const auto shown = plan(true, oneToOne ? DisplayRequest{visiblePart, 1.0}
                                           : DisplayRequest{QRect(0, 0, frameSize.width, frameSize.height), fittedScale});
    const QImage src = frameImage(type);
    QImage screen;
    const auto renderStart = std::chrono::steady_clock::now();
    constexpr int renders = 20;
    for (int k = 0; k < renders; ++k)
        shown->render(src, screen);
    const double renderSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - renderStart).count() / renders;
    const QImage made = screen.copy();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(screen.bits(), made.constBits(), std::size_t(made.sizeInBytes()));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (clipping)
            ClippingHighlight::paint(screen);
        else
            benchmark::DoNotOptimize(Histogram::of(screen, type != CV_8UC1));
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["x_render"] = total / double(state.iterations()) / renderSeconds;
    state.SetLabel(QString("%1, %2").arg(oneToOne ? "one to one" : "fitted", clipping ? "clipping" : "histogram")
                       .toStdString());
}

void displayArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"channels", "rectified"});
    for (int channels : {1, 3})
        for (int rectified : {0, 1})
            bench->Args({channels, rectified});
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Arguments: channels (1 grey, 3 colour), threads (1 one, 0 default).
void frameArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"channels", "threads"});
    for (int channels : {1, 3})
        for (int threads : {1, 0})
            bench->Args({channels, threads});
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Memcpy)->Apply(frameArguments);
BENCHMARK(BM_RectifyRuns)->Apply(frameArguments);
BENCHMARK(BM_RectifyCvRemapWholeFrame)->Apply(frameArguments);
BENCHMARK(BM_RectifyCvRemapCutOut)->Apply(frameArguments);
BENCHMARK(BM_ToScreen)->Apply(frameArguments);
BENCHMARK(BM_DisplayFitted)->Apply(displayArguments);
BENCHMARK(BM_DisplayOneToOne)->Apply(displayArguments);
BENCHMARK(BM_Instruments)
    ->ArgNames({"channels", "zoom", "instrument"})
    ->ArgsProduct({{1, 3}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
