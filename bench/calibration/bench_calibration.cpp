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
void BM_BuildMaps(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const int previous = cv::getNumThreads();
    if (threads > 0)
        cv::setNumThreads(threads);
    const cv::Mat matrix = sampleCalibration(0).matrix;
    for (auto _ : state) {
        cv::Mat map1, map2;
        buildMaps(matrix, frameSize, map1, map2);
        benchmark::DoNotOptimize(map1.data);
    }
    cv::setNumThreads(previous);
    state.SetLabel(threads > 0 ? std::to_string(threads) + " thread(s)" : "all threads");
}
BENCHMARK(BM_BuildMaps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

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
