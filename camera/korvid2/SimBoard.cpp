#include "korvid2/SimBoard.h"

#include <opencv2/aruco/charuco.hpp>

#include <cmath>

namespace korvid2 {
namespace {

// Every frame pixel sees the board within a few hundred cells of its origin,
// so shifting by this many cells makes truncation a floor.
constexpr double cellShift = 1 << 20;

// The board printed at this many samples per square keeps every square's
// edge on a sample boundary, so a square edge lies exactly on its board line.
constexpr int printedSamples = 120;

} // namespace

korvid2test::IdentityBoard SimBoard::identity()
{
    korvid2test::IdentityBoard board;
    board.squaresAcross = 24;
    board.squaresDown = 10;
    board.squareMm = 15;
    board.markerMm = 11;
    board.dictionary = cv::aruco::DICT_5X5_250;
    // The views' grid intersection (0, 0) is the board's line (3, 3), so
    // both layouts' views see the board around their calibration regions.
    board.firstColumn = 3;
    board.firstRow = 3;
    return board;
}

std::shared_ptr<const SimBoard> SimBoard::shared(korvid2test::SimulatedBoard kind)
{
    static const std::shared_ptr<const SimBoard> identityBoard =
        std::make_shared<const SimBoard>(korvid2test::SimulatedBoard::Identity);
    static const std::shared_ptr<const SimBoard> plainBoard =
        std::make_shared<const SimBoard>(korvid2test::SimulatedBoard::Plain);
    return kind == korvid2test::SimulatedBoard::Plain ? plainBoard : identityBoard;
}

SimBoard::SimBoard(korvid2test::SimulatedBoard kind) : boardKind(kind)
{
    if (kind != korvid2test::SimulatedBoard::Identity)
        return;
    const korvid2test::IdentityBoard geometry = identity();
    const cv::Ptr<cv::aruco::Dictionary> dictionary = cv::aruco::getPredefinedDictionary(geometry.dictionary);
    const cv::Ptr<cv::aruco::CharucoBoard> board = cv::aruco::CharucoBoard::create(
        geometry.squaresAcross, geometry.squaresDown, float(geometry.squareMm), float(geometry.markerMm), dictionary);
    samplesPerSquare = printedSamples;
    firstColumn = geometry.firstColumn;
    firstRow = geometry.firstRow;
    width = geometry.squaresAcross * samplesPerSquare;
    height = geometry.squaresDown * samplesPerSquare;
    cv::Mat drawn;
    board->draw(cv::Size(width, height), drawn, 0, 1);
    printed.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            printed[std::size_t(y) * width + x] = drawn.at<std::uint8_t>(y, x) > 127 ? 1 : 0;
}

int SimBoard::light(double column, double row) const
{
    if (boardKind == korvid2test::SimulatedBoard::Plain)
        return 1 - ((int(column + cellShift) + int(row + cellShift)) & 1);
    const double x = (column + firstColumn) * samplesPerSquare;
    const double y = (row + firstRow) * samplesPerSquare;
    // Beyond the board the paper is white.
    if (!(x >= 0 && y >= 0 && x < width && y < height))
        return 1;
    return printed[std::size_t(y) * width + std::size_t(x)];
}

} // namespace korvid2
