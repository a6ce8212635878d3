// Find Corners and Execute on views of the printed identity board made
// through known perspective maps (turned, blurred, noisy, unevenly lit), in
// a row and in a 2 x 2 grid. The truth is the maps: the stitched picture must
// show every board corner at a seam in the same place from both sides, and
// the seam figures must tell a camera a square off and cameras in the wrong slots.
#include "BoardViews.h"
#include "CalibrationRun.h"
#include "CornerFinder.h"
#include "IdentityBoard.h"
#include "SeamMeasure.h"
#include "StitchedPlacement.h"

#include <opencv2/imgproc.hpp>

#include <QSettings>
#include <QtTest>

#include <cmath>
#include <random>

namespace {

constexpr int pixelsPerSquare = 40;
const QSize frameSize(1280, 720);

IdentityBoard defaultBoard()
{
    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    return IdentityBoard::fromSettings(none);
}

cv::Mat viewOf(cv::Point2d centre, double scale, double degrees, double keystone)
{
    return boardView(frameSize, centre, scale, degrees, keystone);
}

// What a camera with that view delivers of the printed board.
QImage render(const cv::Mat& picture, const cv::Mat& boardToFrame, double blur, double noise, unsigned seed)
{
    // Board picture pixels (centred) to board lines, then to the frame.
    const cv::Mat pictureToBoard = (cv::Mat_<double>(3, 3) << 1.0 / pixelsPerSquare, 0, 0.5 / pixelsPerSquare, 0,
                                    1.0 / pixelsPerSquare, 0.5 / pixelsPerSquare, 0, 0, 1);
    cv::Mat frame;
    cv::warpPerspective(picture, frame, boardToFrame * pictureToBoard, cv::Size(frameSize.width(), frameSize.height()),
                        cv::INTER_AREA, cv::BORDER_CONSTANT, cv::Scalar(255));
    if (blur > 0)
        cv::GaussianBlur(frame, frame, cv::Size(0, 0), blur);
    cv::Mat level(frame.size(), CV_32F);
    std::mt19937 random(seed);
    std::normal_distribution<float> grain(0, float(noise));
    for (int y = 0; y < frame.rows; ++y)
        for (int x = 0; x < frame.cols; ++x) {
            // Light falls off toward one side and the bottom.
            const float light = 0.55f + 0.4f * float(x) / frame.cols - 0.15f * float(y) / frame.rows;
            level.at<float>(y, x) = 20 + light * frame.at<std::uint8_t>(y, x) + grain(random);
        }
    level.convertTo(frame, CV_8U);
    QImage image(frame.cols, frame.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < frame.rows; ++y)
        std::memcpy(image.scanLine(y), frame.ptr(y), std::size_t(frame.cols));
    return image;
}

struct Station
{
    int layoutMode = 1;
    int count = 4;
    std::array<cv::Mat, 4> truth; // board lines to frame pixels
    std::array<QImage, 4> frames;
};

Station station(int layoutMode, double blur, double noise)
{
    const cv::Mat picture = defaultBoard().picture(pixelsPerSquare);
    Station s;
    s.layoutMode = layoutMode;
    const double turns[4] = {1.5, -2.0, 2.5, -1.0};
    for (int slot = 0; slot < 4; ++slot) {
        const cv::Point2d centre = layoutMode != 0 ? cv::Point2d(4.5 + 5 * slot, 5)
                                                   : cv::Point2d(slot % 2 ? 15 : 7, slot / 2 ? 6.5 : 3.5);
        s.truth[slot] = viewOf(centre, 120, turns[slot], slot % 2 ? 0.03 : -0.02);
        s.frames[slot] = render(picture, s.truth[slot], blur, noise, unsigned(slot + 1));
    }
    return s;
}

CalibrationOutcome execute(const CornerLists& corners, const GridCounts& counts, const Station& s)
{
    return CalibrationRun::compute(corners, counts, s.count,
                                   CameraCells(s.layoutMode, frameSize.width(), frameSize.height()), {}, true);
}

// Where the stitched picture shows board point (column, row) through camera
// `slot`'s true view and its calibration.
QPointF shownThroughTruth(const Station& s, const CalibrationOutcome& outcome, const StitchedPlacement& placement,
                          int slot, double column, double row)
{
    std::vector<cv::Point2d> in{{column, row}}, frame, rectified;
    cv::perspectiveTransform(in, frame, s.truth[slot]);
    // The calibration works in pixels whose square starts at the pixel's index.
    frame[0] += cv::Point2d(0.5, 0.5);
    cv::perspectiveTransform(frame, rectified, outcome.cameras[slot].matrix);
    return placement.scenePoint(slot, QPointF(rectified[0].x, rectified[0].y)) - QPointF(0.5, 0.5);
}

// The worst distance, over the board corners along every seam, between the
// two neighbours' places of the same corner, by the true views.
double worstTrueSeam(const Station& s, const CalibrationOutcome& outcome)
{
    std::array<QList<QPointF>, 4> destination;
    for (int slot = 0; slot < s.count; ++slot)
        destination[slot] = outcome.cameras[slot].destinationCorners;
    const StitchedPlacement placement = StitchedPlacement::of(destination, s.layoutMode, s.count, frameSize);
    const std::vector<std::pair<int, int>> seams = s.layoutMode != 0
                                                       ? std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}
                                                       : std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {0, 2}, {1, 3}};
    double worst = 0;
    for (const auto& [a, b] : seams) {
        const bool vertical = s.layoutMode != 0 || b == a + 1;
        const QRectF after(placement.positions[b], QSizeF(placement.crops[b].size()));
        const QRectF before(placement.positions[a], QSizeF(placement.crops[a].size()));
        int compared = 0;
        for (int row = 1; row < 10; ++row) {
            for (int column = 1; column < 24; ++column) {
                const QPointF pa = shownThroughTruth(s, outcome, placement, a, column, row);
                const QPointF pb = shownThroughTruth(s, outcome, placement, b, column, row);
                const double across = vertical ? pa.x() - after.left() : pa.y() - after.top();
                const bool along = vertical ? pa.y() > std::max(before.top(), after.top()) && pa.y() < std::min(before.bottom(), after.bottom())
                                            : pa.x() > std::max(before.left(), after.left()) && pa.x() < std::min(before.right(), after.right());
                if (std::abs(across) > 2 || !along)
                    continue;
                worst = std::max(worst, std::hypot(pa.x() - pb.x(), pa.y() - pb.y()));
                ++compared;
            }
        }
        if (compared == 0)
            return 1e9; // a seam without a board corner on it proves nothing
    }
    return worst;
}

} // namespace

class IdentityCalibrationTest : public QObject
{
    Q_OBJECT

private slots:
    void stitchesOnTheTruth_data();
    void stitchesOnTheTruth();
    void aCameraASquareOffIsPoor();
    void camerasInTheWrongSlotsAreNamed_data();
    void camerasInTheWrongSlotsAreNamed();
    void plainBoardSeamsAreNeverChecked();
};

void IdentityCalibrationTest::stitchesOnTheTruth_data()
{
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<double>("blur");
    QTest::addColumn<double>("noise");
    QTest::newRow("row, sharp") << 1 << 0.0 << 0.0;
    QTest::newRow("row, blurred and noisy") << 1 << 1.5 << 6.0;
    QTest::newRow("grid, sharp") << 0 << 0.0 << 0.0;
    QTest::newRow("grid, blurred and noisy") << 0 << 1.5 << 6.0;
}

void IdentityCalibrationTest::stitchesOnTheTruth()
{
    QFETCH(int, layoutMode);
    QFETCH(double, blur);
    QFETCH(double, noise);
    const Station s = station(layoutMode, blur, noise);
    const IdentityBoard board = defaultBoard();
    const std::optional<FoundCorners> found = CornerFinder::findIdentity(s.frames, s.count, board, layoutMode);
    QVERIFY(found);
    QVERIFY2(found->problem.isEmpty(), qPrintable(found->problem));
    const CalibrationOutcome outcome = execute(found->cornerLists(s.count), found->gridCounts(s.count), s);
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));

    const double worst = worstTrueSeam(s, outcome);
    QVERIFY2(worst <= 1.0, qPrintable(QString::number(worst)));
    const QList<SeamFigure> seams =
        SeamMeasure::measure(found->grids, true, outcome.cameras, layoutMode, s.count, frameSize);
    QCOMPARE(seams.size(), layoutMode != 0 ? 3 : 4);
    QVERIFY2(SeamMeasure::doubts(seams).isEmpty(), qPrintable(SeamMeasure::text(seams)));
}

void IdentityCalibrationTest::aCameraASquareOffIsPoor()
{
    const Station s = station(1, 0.8, 3.0);
    const std::optional<FoundCorners> found = CornerFinder::findIdentity(s.frames, s.count, defaultBoard(), 1);
    QVERIFY(found && found->problem.isEmpty());
    const GridCounts counts = found->gridCounts(s.count);
    CornerLists corners = found->cornerLists(s.count);
    // Camera 2's rectangle one square to the right, as a misplaced mark would put it.
    const std::optional<ChessboardGrid>& grid = found->grids[2];
    QVERIFY(grid);
    const double square = grid->medianCell();
    for (CornerRecord& corner : corners[2])
        corner.point += QPointF(square, 0);
    const CalibrationOutcome outcome = execute(corners, counts, s);
    QVERIFY(outcome.accepted());
    const QList<SeamFigure> seams = SeamMeasure::measure(found->grids, true, outcome.cameras, 1, s.count, frameSize);
    QVERIFY2(seams[0].good(), qPrintable(SeamMeasure::text(seams)));
    QVERIFY2(seams[1].pixels && *seams[1].pixels > 0.5 * square, qPrintable(SeamMeasure::text(seams)));
    QVERIFY2(seams[2].pixels && *seams[2].pixels > 0.5 * square, qPrintable(SeamMeasure::text(seams)));
    QCOMPARE(SeamMeasure::doubts(seams).size(), 2);
}

void IdentityCalibrationTest::camerasInTheWrongSlotsAreNamed_data()
{
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("row, 1 and 2 swapped") << 1 << 1 << 2;
    QTest::newRow("grid, 0 and 3 swapped") << 0 << 0 << 3;
    QTest::newRow("grid, 0 and 1 swapped") << 0 << 0 << 1;
}

void IdentityCalibrationTest::camerasInTheWrongSlotsAreNamed()
{
    QFETCH(int, layoutMode);
    QFETCH(int, first);
    QFETCH(int, second);
    Station s = station(layoutMode, 0, 0);
    std::swap(s.frames[first], s.frames[second]);
    const std::optional<FoundCorners> found = CornerFinder::findIdentity(s.frames, s.count, defaultBoard(), layoutMode);
    QVERIFY(found);
    QVERIFY2(found->problem.contains(QStringLiteral("wrong slots")), qPrintable(found->problem));
    QVERIFY(found->problem.contains(QString::number(first)) && found->problem.contains(QString::number(second)));
    QVERIFY(found->missing(s.count).size() == s.count);
}

void IdentityCalibrationTest::plainBoardSeamsAreNeverChecked()
{
    // A plain chessboard through the same views: no identity board is seen,
    // and whatever calibration it gives has every seam unchecked.
    cv::Mat plain(10 * pixelsPerSquare, 24 * pixelsPerSquare, CV_8U);
    for (int y = 0; y < plain.rows; ++y)
        for (int x = 0; x < plain.cols; ++x)
            plain.at<std::uint8_t>(y, x) = ((x / pixelsPerSquare + y / pixelsPerSquare) % 2) ? 255 : 0;
    Station s = station(1, 0, 0);
    for (int slot = 0; slot < 4; ++slot)
        s.frames[slot] = render(plain, s.truth[slot], 0.8, 3.0, unsigned(slot + 7));
    QVERIFY(!CornerFinder::findIdentity(s.frames, s.count, defaultBoard(), 1));
    const std::array<SlotCalibration, 4> any;
    for (const SeamFigure& seam : SeamMeasure::measure({}, false, any, 1, 4, frameSize)) {
        QVERIFY(!seam.pixels);
        QCOMPARE(seam.unchecked, SeamMeasure::noIdentityReason());
    }
    QVERIFY(SeamMeasure::text(SeamMeasure::unmeasured(1, 4, SeamMeasure::noIdentityReason())).contains("unchecked"));
    QCOMPARE(SeamMeasure::doubts(SeamMeasure::unmeasured(1, 4, SeamMeasure::noIdentityReason())).size(), 1);
}

QTEST_GUILESS_MAIN(IdentityCalibrationTest)
#include "test_identity_calibration.moc"
