// Find Corners followed by Execute on four simulated 2560 x 1440 cameras,
// the way the window does them: finding the board in every frame and
// proposing the corners, the run with its remap tables and files, then
// finding the board again and measuring the seams. The operator waits for
// all of it; it should take at most 2 s on two cores (taskset -c 0,1).
#include "CalibrationFile.h"
#include "CalibrationRun.h"
#include "CornerFinder.h"
#include "SeamMeasure.h"
#include "SimulatedFrames.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int cameraCount = 4;
constexpr int layoutMode = 1;

const std::array<QImage, 4>& frames()
{
    static const std::array<QImage, 4> grabbed =
        simframes::freshFrames(cameraCount, korvid2test::SimulatedLayout::Row);
    return grabbed;
}

const QSize board = CornerFinder::defaultBoard();

CalibrationOutcome execute(const FoundCorners& found)
{
    CornerLists corners;
    GridCounts counts;
    for (int slot = 0; slot < cameraCount; ++slot) {
        for (const QPointF& corner : found.proposals[slot]->corners)
            corners[slot].append(CornerRecord{corner, noCorner});
        counts.x[slot] = found.proposals[slot]->xCount;
        counts.y[slot] = found.proposals[slot]->yCount;
    }
    const QSize frame = frames()[0].size();
    return CalibrationRun::compute(corners, counts, cameraCount, CameraCells(layoutMode, frame.width(), frame.height()));
}

void BM_FindCorners(benchmark::State& state)
{
    for (auto _ : state) {
        const FoundCorners found = CornerFinder::find(frames(), cameraCount, board);
        benchmark::DoNotOptimize(found.proposals[0]);
    }
}
BENCHMARK(BM_FindCorners)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExecuteOnFoundCorners(benchmark::State& state)
{
    const FoundCorners found = CornerFinder::find(frames(), cameraCount, board);
    for (auto _ : state) {
        const CalibrationOutcome outcome = execute(found);
        benchmark::DoNotOptimize(outcome.cameras[0].map1.data);
    }
}
BENCHMARK(BM_ExecuteOnFoundCorners)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeasureSeams(benchmark::State& state)
{
    const FoundCorners found = CornerFinder::find(frames(), cameraCount, board);
    const CalibrationOutcome outcome = execute(found);
    for (auto _ : state) {
        const auto grids = CornerFinder::detectAll(frames(), cameraCount, board);
        benchmark::DoNotOptimize(SeamMeasure::measure(grids, outcome.cameras, layoutMode, cameraCount, frames()[0].size()));
    }
}
BENCHMARK(BM_MeasureSeams)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the operator waits for from pressing Find Corners to the seam line,
// but for the dialog in between.
void BM_FindCornersThenExecute(benchmark::State& state)
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        const FoundCorners found = CornerFinder::find(frames(), cameraCount, board);
        const CalibrationOutcome outcome = execute(found);
        CalibrationFile::writeAll(outcome.cameras, cameraCount);
        const auto grids = CornerFinder::detectAll(frames(), cameraCount, board);
        benchmark::DoNotOptimize(SeamMeasure::measure(grids, outcome.cameras, layoutMode, cameraCount, frames()[0].size()));
    }
    state.counters["goal_ms"] = 2000;
}
BENCHMARK(BM_FindCornersThenExecute)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
