// Finding the board in a camera's frame and proposing the corners to
// calibrate on: on the simulated cameras' identity board every proposed
// corner must be a true board intersection and neighbours must share their
// edge's board line; a frame without a board proposes nothing.
#include "ChessboardDetector.h"
#include "CornerFinder.h"
#include "CornerProposal.h"
#include "SimulatedFrames.h"

#include <QSettings>

#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <cmath>

using korvid2test::SimulatedLayout;

Q_DECLARE_METATYPE(SimulatedLayout)

namespace {

constexpr double tolerancePx = 0.5;
const QSize leastBoard(5, 3);

// A 700 x 500 frame's grid of 6 x 4 corners, 100 px apart, none of them targets.
ChessboardGrid wholeGrid()
{
    ChessboardGrid grid(6, 4);
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c)
            grid.set(c, r, cv::Point2d(100 * c + 50, 100 * r + 50));
    }
    return grid;
}

// Light and dark cells of `cell` pixels, the corner between the first four
// at `origin`, filling the frame.
cv::Mat drawnBoard(cv::Size frame, cv::Point origin, int cell)
{
    cv::Mat board(frame, CV_8UC1);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const int column = int(std::floor(double(x - origin.x) / cell));
            const int row = int(std::floor(double(y - origin.y) / cell));
            board.at<uchar>(y, x) = ((column + row) & 1) ? 40 : 210;
        }
    }
    return board;
}

QImage imageOf(const cv::Mat& grey)
{
    QImage image(grey.cols, grey.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.rows; ++y)
        std::memcpy(image.scanLine(y), grey.ptr(y), std::size_t(grey.cols));
    return image;
}

} // namespace

class CornerFindingTest : public QObject
{
    Q_OBJECT

private slots:
    void simulatedBoardIsThePrintedDefault();
    void proposalLiesOnSharedBoardLines_data();
    void proposalLiesOnSharedBoardLines();
    void frameWithoutBoardProposesNothing_data();
    void frameWithoutBoardProposesNothing();
    void boardWithoutTargetsGivesLargestWholeRectangle();
    void proposalChoosesItsRectangle_data();
    void proposalChoosesItsRectangle();
};

void CornerFindingTest::simulatedBoardIsThePrintedDefault()
{
    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    const IdentityBoard printed = IdentityBoard::fromSettings(none);
    const korvid2test::IdentityBoard simulated = korvid2test::simulatedIdentityBoard();
    QCOMPARE(simulated.squaresAcross, printed.squaresAcross);
    QCOMPARE(simulated.squaresDown, printed.squaresDown);
    QCOMPARE(simulated.squareMm, printed.squareMm);
    QCOMPARE(simulated.markerMm, printed.markerMm);
    QCOMPARE(simulated.dictionary, IdentityBoard::dictionaryNumber(printed.dictionary));
}

void CornerFindingTest::proposalLiesOnSharedBoardLines_data()
{
    QTest::addColumn<SimulatedLayout>("layout");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("colour");
    QTest::newRow("row, grey") << SimulatedLayout::Row << 0 << false;
    QTest::newRow("row, colour") << SimulatedLayout::Row << 0 << true;
    QTest::newRow("row, 1280 x 720") << SimulatedLayout::Row << 2 << false;
    QTest::newRow("2 x 2, grey") << SimulatedLayout::Grid << 0 << false;
    QTest::newRow("2 x 2, colour, 1920 x 1080") << SimulatedLayout::Grid << 1 << true;
}

void CornerFindingTest::proposalLiesOnSharedBoardLines()
{
    QFETCH(SimulatedLayout, layout);
    QFETCH(int, resolution);
    QFETCH(bool, colour);
    simframes::freshFrames(4, layout);
    std::array<QImage, 4> frames;
    for (int dev = 0; dev < 4; ++dev) {
        int width = 0, height = 0;
        QCOMPARE(CameraSetResolution(dev, resolution, &width, &height), int(KORVID2_OK));
        frames[dev] = simframes::grab(dev, colour);
        QVERIFY(!frames[dev].isNull());
    }

    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    const int layoutMode = layout == SimulatedLayout::Row ? 1 : 0;
    const std::optional<FoundCorners> found =
        CornerFinder::findIdentity(frames, 4, IdentityBoard::fromSettings(none), layoutMode);
    QVERIFY(found);
    QVERIFY2(found->problem.isEmpty(), qPrintable(found->problem));
    // Each proposed corner on a board intersection, by the simulation's truth.
    std::array<std::array<QPoint, 4>, 4> places;
    for (int dev = 0; dev < 4; ++dev) {
        const ProposedCorners& proposal = *found->proposals[dev];
        for (int k = 0; k < 4; ++k) {
            const auto [place, off] = simframes::nearestIntersection(dev, proposal.corners[k]);
            QVERIFY2(off <= tolerancePx, qPrintable(QString("camera %1 corner %2: (%3, %4) is %5 px from (%6, %7)")
                                                         .arg(dev).arg(k)
                                                         .arg(proposal.corners[k].x()).arg(proposal.corners[k].y())
                                                         .arg(off).arg(place.x()).arg(place.y())));
            places[dev][k] = place;
        }
        QCOMPARE(proposal.xCount, places[dev][1].x() - places[dev][0].x());
        QCOMPARE(proposal.yCount, places[dev][2].y() - places[dev][0].y());
    }
    // Neighbours meet on the same board line: the right edge of one is the
    // left edge of the next, the bottom of the upper the top of the lower.
    const std::vector<std::pair<int, int>> sideBySide =
        layoutMode != 0 ? std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}} : std::vector<std::pair<int, int>>{{0, 1}, {2, 3}};
    for (const auto& [left, right] : sideBySide) {
        QCOMPARE(places[right][0], places[left][1]);
        QCOMPARE(places[right][2], places[left][3]);
    }
    if (layoutMode == 0) {
        for (const auto& [upper, lower] : {std::pair{0, 2}, std::pair{1, 3}}) {
            QCOMPARE(places[lower][0], places[upper][2]);
            QCOMPARE(places[lower][1], places[upper][3]);
        }
    }
}

void CornerFindingTest::frameWithoutBoardProposesNothing_data()
{
    QTest::addColumn<QImage>("frame");
    QImage flat(640, 480, QImage::Format_Grayscale8);
    flat.fill(128);
    QTest::newRow("flat grey") << flat;
    cv::Mat noise(480, 640, CV_8UC1);
    cv::randu(noise, 0, 256);
    QTest::newRow("noise") << imageOf(noise);
    // Two cells by two: fewer inner corners than the board must show.
    cv::Mat small(480, 640, CV_8UC1, cv::Scalar(128));
    drawnBoard(cv::Size(160, 160), cv::Point(80, 80), 80).copyTo(small(cv::Rect(240, 160, 160, 160)));
    QTest::newRow("too small a board") << imageOf(small);
    QTest::newRow("no frame") << QImage();
    // Far wider than high: a copy shrunk by the width alone would have no rows.
    for (const cv::Size strip : {cv::Size(12000, 16), cv::Size(20000, 40)}) {
        cv::Mat wide(strip, CV_8UC1);
        cv::randu(wide, 0, 256);
        QTest::newRow(qPrintable(QString("strip %1 x %2").arg(strip.width).arg(strip.height))) << imageOf(wide);
    }
}

void CornerFindingTest::frameWithoutBoardProposesNothing()
{
    QFETCH(QImage, frame);
    const FoundCorners found = CornerFinder::find({frame, frame}, 2, leastBoard);
    QCOMPARE(found.missing(2), (QList<int>{0, 1}));
    QVERIFY(!found.grids[0]);
    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    QVERIFY(!CornerFinder::findIdentity({frame, frame}, 2, IdentityBoard::fromSettings(none), 1));
}

// A board of 9 x 7 cells on a grey ground, one of its inner corners hidden
// under a blot: the proposal is the largest rectangle of cells around which
// every corner was found.
void CornerFindingTest::boardWithoutTargetsGivesLargestWholeRectangle()
{
    constexpr int cell = 50;
    const cv::Point first(95, 65); // inner corner (0, 0); they go on to (7, 5)
    cv::Mat frame(480, 640, CV_8UC1, cv::Scalar(128));
    const cv::Rect board(first.x - cell, first.y - cell, 9 * cell, 7 * cell);
    drawnBoard(board.size(), cv::Point(cell, cell), cell).copyTo(frame(board));
    cv::circle(frame, first + cv::Point(5 * cell, 3 * cell), 2 * cell / 5, cv::Scalar(128), cv::FILLED);

    const std::optional<ChessboardGrid> grid = ChessboardDetector::detect(frame, cv::Size(5, 3));
    QVERIFY(grid);
    const std::optional<ProposedCorners> proposal = CornerProposal::propose(*grid, QSize(640, 480));
    QVERIFY(proposal);
    QVERIFY(!proposal->onTargets);
    // Left of the hidden corner 4 x 5 cells are whole; right, above or below it fewer.
    QCOMPARE(proposal->xCount, 4);
    QCOMPARE(proposal->yCount, 5);
    const QPointF expected[4] = {{95, 65}, {295, 65}, {95, 315}, {295, 315}};
    for (int k = 0; k < 4; ++k) {
        // The crossing lies between pixels: the drawn cells begin at whole pixels.
        const QPointF off = proposal->corners[k] - expected[k];
        QVERIFY2(std::hypot(off.x(), off.y()) < tolerancePx,
                 qPrintable(QString("corner %1: (%2, %3)").arg(k).arg(proposal->corners[k].x()).arg(proposal->corners[k].y())));
    }
}

void CornerFindingTest::proposalChoosesItsRectangle_data()
{
    QTest::addColumn<QList<QPoint>>("targets");
    QTest::addColumn<QList<QPoint>>("hidden");
    QTest::addColumn<QRect>("expected"); // corner places: left, top, right, bottom
    QTest::addColumn<bool>("onTargets");
    QTest::newRow("four targets") << QList<QPoint>{{1, 1}, {4, 1}, {1, 3}, {4, 3}} << QList<QPoint>{}
                                  << QRect(QPoint(1, 1), QPoint(4, 3)) << true;
    QTest::newRow("a neighbour's targets too: the rectangle nearest the middle")
        << QList<QPoint>{{0, 0}, {2, 0}, {5, 0}, {0, 3}, {2, 3}, {5, 3}} << QList<QPoint>{}
        << QRect(QPoint(2, 0), QPoint(5, 3)) << true;
    QTest::newRow("three targets: no rectangle of them") << QList<QPoint>{{1, 1}, {4, 1}, {1, 3}}
                                                         << QList<QPoint>{} << QRect(QPoint(0, 0), QPoint(5, 3))
                                                         << false;
    QTest::newRow("no targets, a corner missing")
        << QList<QPoint>{} << QList<QPoint>{{0, 3}} << QRect(QPoint(1, 0), QPoint(5, 3)) << false;
    QTest::newRow("no targets, two rows short on one side")
        << QList<QPoint>{} << QList<QPoint>{{5, 0}, {5, 1}} << QRect(QPoint(0, 0), QPoint(5, 3)).adjusted(0, 0, -1, 0)
        << false;
}

void CornerFindingTest::proposalChoosesItsRectangle()
{
    QFETCH(QList<QPoint>, targets);
    QFETCH(QList<QPoint>, hidden);
    QFETCH(QRect, expected);
    QFETCH(bool, onTargets);
    ChessboardGrid grid = wholeGrid();
    for (const QPoint& place : hidden)
        grid.remove(place.x(), place.y());
    for (const QPoint& place : targets)
        grid.setTarget(place.x(), place.y(), true);

    const std::optional<ProposedCorners> proposal = CornerProposal::propose(grid, QSize(700, 500));
    QVERIFY(proposal);
    QCOMPARE(proposal->onTargets, onTargets);
    QCOMPARE(proposal->xCount, expected.width() - 1);
    QCOMPARE(proposal->yCount, expected.height() - 1);
    const QPoint places[4] = {expected.topLeft(), expected.topRight(), expected.bottomLeft(), expected.bottomRight()};
    for (int k = 0; k < 4; ++k) {
        const cv::Point2d at = grid.at(places[k].x(), places[k].y());
        QCOMPARE(proposal->corners[k], QPointF(at.x + 0.5, at.y + 0.5));
    }
}

QTEST_MAIN(CornerFindingTest)
#include "test_corner_finding.moc"
