// Find Corners followed by Execute on four simulated 2560 x 1440 cameras,
// the way the window does them: finding the board in every frame and
// proposing the corners, the run with its remap tables and files, then
// finding the board again and measuring the seams. The operator waits for
// all of it; it should take at most 1 s on two cores (taskset -c 0,1), on
// the identity board and on a plain chessboard alike, and at most 1.5 s when
// the cameras look through a short lens whose bending is estimated and undone.
#include "CalibrationFile.h"
#include "CalibrationRun.h"
#include "CornerFinder.h"
#include "IdentityBoard.h"
#include "SeamMeasure.h"
#include "SimulatedFrames.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr int cameraCount = 4;
constexpr int layoutMode = 1;

enum Board { Plain = 0, Identity = 1, IdentityThroughLens = 2 };

// A frame as a short lens would have shown it: every pixel takes the ideal
// picture's pixel its ideal point falls on (about 3 % barrel at the corners).
QImage throughLens(const QImage& ideal)
{
    const cv::Size size(ideal.width(), ideal.height());
    const LensModel lens =
        LensModel::radial({(size.width - 1) / 2.0, (size.height - 1) / 2.0}, 0.5 * std::hypot(size.width, size.height),
                          -0.03, 0);
    std::vector<cv::Point2d> pixels;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels.emplace_back(x, y);
    const std::vector<cv::Point2d> sources = lens.undistort(pixels);
    cv::Mat mapX(size, CV_32F), mapY(size, CV_32F);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        mapX.at<float>(int(i) / size.width, int(i) % size.width) = float(sources[i].x);
        mapY.at<float>(int(i) / size.width, int(i) % size.width) = float(sources[i].y);
    }
    const cv::Mat grey = CornerFinder::greyOf(ideal);
    cv::Mat bent;
    cv::remap(grey, bent, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
    QImage image(size.width, size.height, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height; ++y)
        std::memcpy(image.scanLine(y), bent.ptr(y), std::size_t(size.width));
    return image;
}

const std::array<QImage, 4>& frames(int board)
{
    static const std::array<QImage, 4> identityFrames =
        simframes::freshFrames(cameraCount, korvid2test::SimulatedLayout::Row, false);
    static const std::array<QImage, 4> plainFrames = simframes::freshFrames(
        cameraCount, korvid2test::SimulatedLayout::Row, false, korvid2test::SimulatedBoard::Plain);
    if (board == IdentityThroughLens) {
        static std::array<QImage, 4> bentFrames;
        if (bentFrames[0].isNull())
            for (int slot = 0; slot < cameraCount; ++slot)
                bentFrames[slot] = throughLens(identityFrames[slot]);
        return bentFrames;
    }
    return board == Identity ? identityFrames : plainFrames;
}

IdentityBoard printedBoard()
{
    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    return IdentityBoard::fromSettings(none);
}

FoundCorners findCorners(int board)
{
    if (board != Plain)
        return *CornerFinder::findIdentity(frames(board), cameraCount, printedBoard(), layoutMode);
    return CornerFinder::find(frames(board), cameraCount, CornerFinder::defaultBoard());
}

CalibrationOutcome execute(const FoundCorners& found, int board)
{
    const QSize frame = frames(board)[0].size();
    return CalibrationRun::compute(found.cornerLists(cameraCount), found.gridCounts(cameraCount), cameraCount,
                                   CameraCells(layoutMode, frame.width(), frame.height()), {}, found.identity,
                                   found.lensModels());
}

QList<SeamFigure> seams(int board, const CalibrationOutcome& outcome)
{
    return CornerFinder::measureSeams(frames(board), printedBoard(), outcome.cameras, layoutMode, cameraCount,
                                      frames(board)[0].size());
}

// The rows: the plain chessboard, the identity board, the identity board
// through a lens.
void boards(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("board")->Arg(Identity)->Arg(Plain)->Arg(IdentityThroughLens);
}

void BM_FindCorners(benchmark::State& state)
{
    const int board = int(state.range(0));
    frames(board); // the simulated cameras render their pictures once, before the clock runs
    for (auto _ : state) {
        const FoundCorners found = findCorners(board);
        benchmark::DoNotOptimize(found.proposals[0]);
    }
    if (board == IdentityThroughLens)
        state.SetLabel(findCorners(board).lensLines(cameraCount).join("; ").toStdString());
}
BENCHMARK(BM_FindCorners)->Apply(boards)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeasureSeams(benchmark::State& state)
{
    const int board = int(state.range(0));
    const CalibrationOutcome outcome = execute(findCorners(board), board);
    for (auto _ : state)
        benchmark::DoNotOptimize(seams(board, outcome));
    state.SetLabel(SeamMeasure::text(seams(board, outcome)).toStdString());
}
BENCHMARK(BM_MeasureSeams)->Apply(boards)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the operator waits for from pressing Find Corners to the seam line,
// but for the dialog in between.
void BM_FindCornersThenExecute(benchmark::State& state)
{
    const int board = int(state.range(0));
    frames(board);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        const CalibrationOutcome outcome = execute(findCorners(board), board);
        CalibrationFile::writeAll(outcome.cameras, cameraCount);
        benchmark::DoNotOptimize(seams(board, outcome));
    }
    state.counters["goal_ms"] = board == IdentityThroughLens ? 1500 : 1000;
}
BENCHMARK(BM_FindCornersThenExecute)->Apply(boards)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
