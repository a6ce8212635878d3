// End to end without a window: one frame from each of four simulated cameras,
// calibrated with the simulation's true corners and counts, rectified and cut
// like the live view does, and joined like Rearrange does. The chessboard in
// the joined picture must form one straight, continuous grid.
#include "CalibrationRun.h"
#include "Stitching.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>

namespace {

constexpr int cameraCount = 4;
// How far a grid line of the joined picture may stray from the common grid.
constexpr double tolerancePx = 2.0;

struct Camera
{
    cv::Mat frame;
    korvid2test::CalibrationRegion region;
};

struct Placement
{
    QRect crop;   // in the rectified frame
    QPoint where; // top-left in the joined picture
};

cv::Mat queryGreyFrame(int dev)
{
    int size = 0;
    if (CameraGetImageBufferSize(dev, &size, KORVID2_FORMAT_GREY8) != KORVID2_OK)
        return cv::Mat();
    int width = 0, height = 0;
    CameraGetImageSize(dev, &width, &height);
    cv::Mat frame(height, width, CV_8UC1);
    if (size < int(frame.total()) || CameraQueryImage(dev, frame.data, &size, KORVID2_FORMAT_GREY8) != KORVID2_OK)
        return cv::Mat();
    return frame;
}

// Where Rearrange puts each slot's cut-out when calibration is on.
std::array<QPoint, 4> joinedPositions(const std::array<QRect, 4>& crops, int layoutMode)
{
    std::array<QPoint, 4> where{};
    if (layoutMode != 0) {
        for (int s = 1; s < cameraCount; ++s)
            where[s] = where[s - 1] + QPoint(crops[s - 1].width(), 0);
    } else {
        const int w = crops[0].width(), h = crops[0].height();
        where = {QPoint(0, 0), QPoint(w, h - crops[1].height()), QPoint(w - crops[2].width(), h), QPoint(w, h)};
    }
    return where;
}

QPointF carried(const cv::Mat& matrix, double x, double y)
{
    std::vector<cv::Point2d> in{{x, y}}, out;
    cv::perspectiveTransform(in, out, matrix);
    return QPointF(out[0].x, out[0].y);
}

// Position of the strongest brightness step along `profile` within
// [from, to): the edge between a dark and a bright cell.
double strongestStep(const std::vector<double>& profile, int from, int to)
{
    int best = -1;
    double bestStep = 0;
    for (int i = std::max(from, 0); i + 1 < std::min(to, int(profile.size())); ++i) {
        const double step = std::abs(profile[i + 1] - profile[i]);
        if (step > bestStep) {
            bestStep = step;
            best = i;
        }
    }
    return best < 0 ? -1e9 : best + 0.5;
}

} // namespace

class TestStitching : public QObject
{
    Q_OBJECT

private slots:
    void gridRunsOnAcrossCameraBorders_data();
    void gridRunsOnAcrossCameraBorders();
};

void TestStitching::gridRunsOnAcrossCameraBorders_data()
{
    QTest::addColumn<int>("layoutMode");
    QTest::newRow("one row") << 1;
    QTest::newRow("2 x 2 grid") << 0;
}

void TestStitching::gridRunsOnAcrossCameraBorders()
{
    QFETCH(int, layoutMode);

    korvid2test::useSimulatedCameras(cameraCount,
                                     layoutMode != 0 ? korvid2test::SimulatedLayout::Row : korvid2test::SimulatedLayout::Grid,
                                     korvid2test::SimulatedBoard::Plain);
    std::array<Camera, cameraCount> cameras;
    for (int dev = 0; dev < cameraCount; ++dev) {
        QCOMPARE(CameraInit(dev), int(KORVID2_OK));
        CameraSetTimeout(dev, 2000);
    }
    int width = 0, height = 0;
    QCOMPARE(CameraGetImageSize(0, &width, &height), int(KORVID2_OK));
    const QSize frameSize(width, height);

    // The corners as an operator marks them, in an arbitrary order.
    CornerLists corners;
    GridCounts counts;
    for (int dev = 0; dev < cameraCount; ++dev) {
        cameras[dev].frame = queryGreyFrame(dev);
        QVERIFY(!cameras[dev].frame.empty());
        QCOMPARE(cameras[dev].frame.size(), cv::Size(width, height));
        cameras[dev].region = korvid2test::calibrationRegion(dev);
        for (int k : {3, 0, 2, 1})
            corners[dev].append(CornerRecord{QPointF(cameras[dev].region.x[k], cameras[dev].region.y[k]), noCorner});
        counts.x[dev] = cameras[dev].region.xCount;
        counts.y[dev] = cameras[dev].region.yCount;
    }
    for (int dev = 0; dev < cameraCount; ++dev)
        CameraFree(dev);

    const CalibrationOutcome outcome =
        CalibrationRun::compute(corners, counts, cameraCount, CameraCells(layoutMode, width, height));
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));

    Stitching stitching;
    stitching.configure(layoutMode, cameraCount, frameSize);
    for (int s = 0; s < cameraCount; ++s)
        stitching.setSlot(s, outcome.cameras[s].map1, outcome.cameras[s].map2, outcome.cameras[s].destinationCorners);
    std::array<QRect, 4> crops;
    for (int s = 0; s < cameraCount; ++s) {
        crops[s] = stitching.cropRect(s);
        QVERIFY(!crops[s].isEmpty());
    }
    const std::array<QPoint, 4> where = joinedPositions(crops, layoutMode);

    QRect joinedArea;
    for (int s = 0; s < cameraCount; ++s)
        joinedArea |= QRect(where[s], crops[s].size());
    cv::Mat joined(joinedArea.height(), joinedArea.width(), CV_8UC1, cv::Scalar(0));
    cv::Mat owner(joined.size(), CV_8SC1, cv::Scalar(-1));
    for (int s = 0; s < cameraCount; ++s) {
        const cv::Mat& frame = cameras[s].frame;
        const QImage picture = stitching.fullPicture(
            s, QImage(frame.data, frame.cols, frame.rows, int(frame.step[0]), QImage::Format_Grayscale8));
        QCOMPARE(picture.size(), crops[s].size());
        // Screen pixels of a grey frame carry the grey level in every byte but alpha.
        cv::Mat cut;
        cv::extractChannel(cv::Mat(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                                   std::size_t(picture.bytesPerLine())),
                           cut, 0);
        const cv::Rect target(where[s].x() - joinedArea.x(), where[s].y() - joinedArea.y(), cut.cols, cut.rows);
        cut.copyTo(joined(target));
        owner(target).setTo(s);
    }

    // Every grid intersection a camera shows, carried into the joined picture.
    // Intersections of one board column must share one x, those of one board
    // row one y, and the columns and rows must be evenly spaced, right across
    // every border: one common grid.
    const CellSize cell = CalibrationRun::cellSize(outcome.orderedCorners[0], counts.x[0], counts.y[0]);
    struct Seen
    {
        int column, row, camera;
        QPointF at;
    };
    std::vector<Seen> seen;
    for (int s = 0; s < cameraCount; ++s) {
        for (int column = -40; column <= 80; ++column) {
            for (int row = -40; row <= 80; ++row) {
                double x = 0, y = 0;
                if (!korvid2test::gridPoint(s, column, row, x, y))
                    continue;
                const QPointF rectified = carried(outcome.cameras[s].matrix, x, y);
                if (!QRectF(crops[s]).contains(rectified))
                    continue;
                const QPointF at = rectified - crops[s].topLeft() + where[s] - joinedArea.topLeft();
                seen.push_back({column, row, s, at});
            }
        }
    }
    QVERIFY(seen.size() > 40);
    const Seen& origin = seen.front();
    std::array<int, 4> perCamera{};
    for (const Seen& p : seen) {
        const QPointF expected = origin.at + QPointF((p.column - origin.column) * double(cell.width),
                                                     (p.row - origin.row) * double(cell.height));
        QVERIFY2(std::abs(p.at.x() - expected.x()) <= tolerancePx && std::abs(p.at.y() - expected.y()) <= tolerancePx,
                 qPrintable(QString("camera %1, intersection (%2, %3) at (%4, %5), grid says (%6, %7)")
                                .arg(p.camera)
                                .arg(p.column)
                                .arg(p.row)
                                .arg(p.at.x())
                                .arg(p.at.y())
                                .arg(expected.x())
                                .arg(expected.y())));
        ++perCamera[p.camera];
    }
    for (int s = 0; s < cameraCount; ++s)
        QVERIFY2(perCamera[s] >= 4, qPrintable(QString("camera %1 shows %2 intersections").arg(s).arg(perCamera[s])));

    // The pixels agree: across each vertical grid line, in the middle of
    // every cell row, the brightness steps where the grid says, whichever
    // camera the pixels came from; the same down each horizontal line.
    const double originX = origin.at.x() - origin.column * double(cell.width);
    const double originY = origin.at.y() - origin.row * double(cell.height);
    const int halfCell = int(std::min(cell.width, cell.height) / 3);
    int checked = 0;
    int acrossBorders = 0;
    auto visible = [&](int s, int column, int row) {
        double x, y;
        return korvid2test::gridPoint(s, column, row, x, y);
    };
    for (const Seen& p : seen) {
        // The vertical line through p, half a cell below it; the horizontal
        // line through p, half a cell right of it.
        for (bool vertical : {true, false}) {
            const int nextColumn = p.column + (vertical ? 0 : 1);
            const int nextRow = p.row + (vertical ? 1 : 0);
            if (!visible(p.camera, nextColumn, nextRow))
                continue;
            const double lineAt = vertical ? originX + p.column * double(cell.width)
                                           : originY + p.row * double(cell.height);
            const double along = vertical ? originY + (p.row + 0.5) * double(cell.height)
                                          : originX + (p.column + 0.5) * double(cell.width);
            const int a = int(std::lround(along));
            std::vector<double> profile;
            std::vector<int> owners;
            const int first = int(std::floor(lineAt)) - halfCell;
            for (int i = first; i <= first + 2 * halfCell; ++i) {
                const int x = vertical ? i : a;
                const int y = vertical ? a : i;
                if (x < 0 || y < 0 || x >= joined.cols || y >= joined.rows || owner.at<schar>(y, x) < 0) {
                    profile.clear();
                    break;
                }
                profile.push_back(joined.at<uchar>(y, x));
                owners.push_back(owner.at<schar>(y, x));
            }
            if (profile.empty())
                continue;
            const double step = first + strongestStep(profile, 0, int(profile.size()));
            QVERIFY2(std::abs(step - lineAt) <= tolerancePx,
                     qPrintable(QString("%1 line of column %2 row %3 (camera %4): edge at %5, grid says %6")
                                    .arg(vertical ? "vertical" : "horizontal")
                                    .arg(p.column)
                                    .arg(p.row)
                                    .arg(p.camera)
                                    .arg(step)
                                    .arg(lineAt)));
            ++checked;
            if (std::adjacent_find(owners.begin(), owners.end(), std::not_equal_to<int>()) != owners.end())
                ++acrossBorders;
        }
    }
    QVERIFY2(checked > 40, qPrintable(QString::number(checked)));
    QVERIFY2(acrossBorders >= 3, qPrintable(QString::number(acrossBorders)));
}

QTEST_GUILESS_MAIN(TestStitching)
#include "test_stitching.moc"
