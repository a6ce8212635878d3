// Building the remap tables: the fast builder against the plain recipe, for
// one 2560 x 1440 camera and for the start-up of four cameras from their files.
#include "CalibrationFile.h"
#include "CalibrationLoader.h"
#include "RemapTables.h"

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QTemporaryDir>

namespace {

const cv::Size frameSize(2560, 1440);

// A keystoned camera, as a calibration run produces it.
SlotCalibration sampleCalibration(float shift)
{
    const std::array<cv::Point2f, 4> from{{{100 + shift, 50}, {2400, 60 + shift}, {90, 1300}, {2450 - shift, 1390}}};
    const std::array<cv::Point2f, 4> to{{{100 + shift, 50}, {2400, 50}, {100 + shift, 1390}, {2400, 1390}}};
    SlotCalibration c;
    c.matrix = cv::getPerspectiveTransform(from.data(), to.data(), cv::DECOMP_LU);
    for (int k = 0; k < 4; ++k) {
        c.sourceCorners.append(QPointF(from[k].x, from[k].y));
        c.destinationCorners.append(QPointF(to[k].x, to[k].y));
    }
    return c;
}

// The tables of all four slots are rebuilt in every iteration, as at start-up.
class FourFiles
{
public:
    FourFiles()
    {
        QDir::setCurrent(dir.path());
        for (int slot = 0; slot < 4; ++slot)
            CalibrationFile::write(CalibrationFile::fileName(slot), sampleCalibration(10.0f * slot), nullptr);
    }

private:
    QTemporaryDir dir;
};

void BM_BuildMapsReference(benchmark::State& state)
{
    const cv::Mat matrix = sampleCalibration(0).matrix;
    for (auto _ : state) {
        cv::Mat map1, map2;
        buildMapsReference(matrix, frameSize, map1, map2);
        benchmark::DoNotOptimize(map1.data);
    }
}
BENCHMARK(BM_BuildMapsReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fresh tables each time, as a calibration run builds them.
// With a lens the tables also bend every entry through it (about 3 % at the
// corners, as a short lens does); without, only the perspective.
void BM_BuildMaps(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const bool bent = state.range(1) != 0;
    const int previous = cv::getNumThreads();
    if (threads > 0)
        cv::setNumThreads(threads);
    const cv::Mat matrix = sampleCalibration(0).matrix;
    const LensModel lens =
        bent ? LensModel::radial({(frameSize.width - 1) / 2.0, (frameSize.height - 1) / 2.0}, 1468.6, -0.06, 0.01)
             : LensModel();
    for (auto _ : state) {
        cv::Mat map1, map2;
        buildMaps(matrix, frameSize, map1, map2, lens);
        benchmark::DoNotOptimize(map1.data);
    }
    cv::setNumThreads(previous);
    state.SetLabel((threads > 0 ? std::to_string(threads) + " thread(s)" : "all threads")
                   + (bent ? ", lens" : ", ideal lens"));
}
BENCHMARK(BM_BuildMaps)
    ->ArgNames({"threads", "lens"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StartupFourCamerasReference(benchmark::State& state)
{
    FourFiles files;
    for (auto _ : state) {
        for (int slot = 0; slot < 4; ++slot) {
            const std::optional<SlotCalibration> stored =
                CalibrationFile::read(CalibrationFile::fileName(slot), nullptr);
            cv::Mat map1, map2;
            buildMapsReference(stored->matrix, frameSize, map1, map2);
            benchmark::DoNotOptimize(map1.data);
        }
    }
}
BENCHMARK(BM_StartupFourCamerasReference)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupFourCameras(benchmark::State& state)
{
    FourFiles files;
    for (auto _ : state) {
        const LoadedCalibrations loaded = CalibrationLoader::load(4, frameSize);
        benchmark::DoNotOptimize(loaded.cameras[3].map1.data);
    }
}
BENCHMARK(BM_StartupFourCameras)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
