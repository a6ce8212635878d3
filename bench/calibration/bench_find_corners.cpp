// Find Corners followed by Execute on four simulated 2560 x 1440 cameras,
// the way the window does them: finding the board in every frame and
// proposing the corners, the run with its remap tables and files, then
// finding the board again and measuring the seams. The operator waits for
// all of it; it should take at most 1 s on two cores (taskset -c 0,1), on
// the identity board and on a plain chessboard alike.
#include "CalibrationFile.h"
#include "CalibrationRun.h"
#include "CornerFinder.h"
#include "IdentityBoard.h"
#include "SeamMeasure.h"
#include "SimulatedFrames.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr int cameraCount = 4;
constexpr int layoutMode = 1;

const std::array<QImage, 4>& frames(bool identity)
{
    static const std::array<QImage, 4> identityFrames =
        simframes::freshFrames(cameraCount, korvid2test::SimulatedLayout::Row, false);
    static const std::array<QImage, 4> plainFrames = simframes::freshFrames(
        cameraCount, korvid2test::SimulatedLayout::Row, false, korvid2test::SimulatedBoard::Plain);
    return identity ? identityFrames : plainFrames;
}

IdentityBoard printedBoard()
{
    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    return IdentityBoard::fromSettings(none);
}

FoundCorners findCorners(bool identity)
{
    if (identity)
        return *CornerFinder::findIdentity(frames(true), cameraCount, printedBoard(), layoutMode);
    return CornerFinder::find(frames(false), cameraCount, CornerFinder::defaultBoard());
}

CalibrationOutcome execute(const FoundCorners& found)
{
    const QSize frame = frames(found.identity)[0].size();
    return CalibrationRun::compute(found.cornerLists(cameraCount), found.gridCounts(cameraCount), cameraCount,
                                   CameraCells(layoutMode, frame.width(), frame.height()), {}, found.identity);
}

QList<SeamFigure> seams(bool identity, const CalibrationOutcome& outcome)
{
    return CornerFinder::measureSeams(frames(identity), printedBoard(), outcome.cameras, layoutMode, cameraCount,
                                      frames(identity)[0].size());
}

void BM_FindCorners(benchmark::State& state)
{
    const bool identity = state.range(0) != 0;
    frames(identity); // the simulated cameras render their pictures once, before the clock runs
    for (auto _ : state) {
        const FoundCorners found = findCorners(identity);
        benchmark::DoNotOptimize(found.proposals[0]);
    }
}
BENCHMARK(BM_FindCorners)->ArgName("identity")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeasureSeams(benchmark::State& state)
{
    const bool identity = state.range(0) != 0;
    const CalibrationOutcome outcome = execute(findCorners(identity));
    for (auto _ : state)
        benchmark::DoNotOptimize(seams(identity, outcome));
}
BENCHMARK(BM_MeasureSeams)->ArgName("identity")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the operator waits for from pressing Find Corners to the seam line,
// but for the dialog in between.
void BM_FindCornersThenExecute(benchmark::State& state)
{
    const bool identity = state.range(0) != 0;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        const CalibrationOutcome outcome = execute(findCorners(identity));
        CalibrationFile::writeAll(outcome.cameras, cameraCount);
        benchmark::DoNotOptimize(seams(identity, outcome));
    }
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_FindCornersThenExecute)->ArgName("identity")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
