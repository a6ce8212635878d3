// The simulated cameras through a lens of known radial distortion: the board
// corners OpenCV finds in their frames lie where OpenCV's own lens model puts
// the ideal lens's corners, so straight board lines bow as that model says.
#include "SimFrame.h"
#include "korvid2.h"
#include "korvid2/SimLens.h"
#include "korvid2_test.h"

#include <QtTest>

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

using korvid2test::SimulatedLayout;
using GridCorner = std::pair<int, int>; // column, row of the views' grid

struct Found
{
    std::map<GridCorner, cv::Point2d> corners; // OpenCV's pixel convention
    int width = 0;
    int height = 0;
};

int resolutionIndex(int dev, int width)
{
    int count = 0;
    CameraGetResolutionCount(dev, &count);
    for (int i = 0; i < count; ++i) {
        int w = 0, h = 0;
        CameraGetResolution(dev, i, &w, &h);
        if (w == width)
            return i;
    }
    return -1;
}

// The board's chessboard corners OpenCV finds in one frame of `dev`, by the
// markers that name them, refined to a fraction of a pixel.
Found findCorners(int dev)
{
    const korvid2test::IdentityBoard printed = korvid2test::simulatedIdentityBoard();
    const cv::Ptr<cv::aruco::Dictionary> dictionary = cv::aruco::getPredefinedDictionary(printed.dictionary);
    const cv::Ptr<cv::aruco::CharucoBoard> board = cv::aruco::CharucoBoard::create(
        printed.squaresAcross, printed.squaresDown, float(printed.squareMm), float(printed.markerMm), dictionary);
    const SimFrame frame = SimFrame::grab(dev);
    Found found;
    if (!frame.valid())
        return found;
    found.width = frame.width;
    found.height = frame.height;
    const cv::Mat image(frame.height, frame.width, CV_8UC1, const_cast<unsigned char*>(frame.bytes.data()),
                        frame.stride);
    std::vector<std::vector<cv::Point2f>> markers;
    std::vector<int> ids;
    cv::aruco::detectMarkers(image, dictionary, markers, ids);
    std::vector<cv::Point2f> corners;
    std::vector<int> cornerIds;
    if (!ids.empty())
        cv::aruco::interpolateCornersCharuco(markers, ids, image, board, corners, cornerIds);
    if (corners.empty())
        return found;
    // A few pixels, scaled with the frame, short of the markers inside the squares.
    const int window = frame.width / 320;
    cv::cornerSubPix(image, corners, cv::Size(window, window), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 50, 0.001));
    // Corner k lies between squares k % (across - 1) and the next, k / (across - 1) and the next.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const int line = printed.squaresAcross - 1;
        const int column = cornerIds[i] % line + 1 - printed.firstColumn;
        const int row = cornerIds[i] / line + 1 - printed.firstRow;
        found.corners[{column, row}] = corners[i];
    }
    return found;
}

// The ideal lens's view of the grid corners, in OpenCV's pixel convention.
std::map<GridCorner, cv::Point2d> idealCorners(int dev)
{
    std::map<GridCorner, cv::Point2d> ideal;
    for (int row = -4; row <= 8; ++row)
        for (int column = -4; column <= 22; ++column) {
            double x = 0, y = 0;
            if (korvid2test::gridPoint(dev, column, row, x, y))
                ideal[{column, row}] = cv::Point2d(x - 0.5, y - 0.5);
        }
    return ideal;
}

// OpenCV's lens model applied to ideal pixel positions: each is taken back
// to its ray through the camera matrix and projected through the lens.
std::vector<cv::Point2d> throughLens(const std::vector<cv::Point2d>& ideal, const cv::Matx33d& camera,
                                     const cv::Vec<double, 5>& coefficients)
{
    std::vector<cv::Point3d> rays;
    const cv::Matx33d inverse = camera.inv();
    for (const cv::Point2d& p : ideal) {
        const cv::Vec3d ray = inverse * cv::Vec3d(p.x, p.y, 1);
        rays.emplace_back(ray[0] / ray[2], ray[1] / ray[2], 1);
    }
    std::vector<cv::Point2d> projected;
    cv::projectPoints(rays, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), camera, coefficients, projected);
    return projected;
}

// How far the middle of a row of points lies off the line through its ends.
double bow(const std::vector<cv::Point2d>& row)
{
    if (row.size() < 3)
        return 0;
    const cv::Point2d a = row.front(), b = row.back();
    const cv::Point2d along = (b - a) / cv::norm(b - a);
    double worst = 0;
    for (const cv::Point2d& p : row) {
        const cv::Point2d d = p - a;
        worst = std::max(worst, std::abs(d.x * along.y - d.y * along.x));
    }
    return worst;
}

// The rows' points of `corners` in column order, each row that has at least five.
std::vector<std::vector<cv::Point2d>> rowsOf(const std::map<GridCorner, cv::Point2d>& corners)
{
    std::map<int, std::vector<cv::Point2d>> rows;
    for (const auto& [corner, point] : corners)
        rows[corner.second].push_back(point);
    std::vector<std::vector<cv::Point2d>> result;
    for (auto& [row, points] : rows)
        if (points.size() >= 5)
            result.push_back(points);
    return result;
}

} // namespace

class TestKorvid2Lens : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        korvid2test::setSimulatedLens(0, 0);
        korvid2test::setSimulatedFrameRate(std::numeric_limits<double>::infinity());
    }

    void cleanup()
    {
        for (int dev = 0; dev < 4; ++dev)
            CameraFree(dev);
        korvid2test::setSimulatedLens(0, 0);
    }

    void cornersFollowTheLensModel_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("dev");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("k1");
        QTest::addColumn<double>("k2");
        // The least bow of a board row through the lens, in pixels: a
        // lens too weak to bend the rows would prove nothing.
        QTest::addColumn<double>("leastBow");

        const int row = int(SimulatedLayout::Row), grid = int(SimulatedLayout::Grid);
        QTest::newRow("ideal lens") << row << 0 << 2560 << 0.0 << 0.0 << 0.0;
        QTest::newRow("barrel") << row << 0 << 2560 << -0.08 << 0.0 << 3.0;
        QTest::newRow("barrel, narrow view") << row << 1 << 2560 << -0.08 << 0.0 << 1.0;
        QTest::newRow("barrel with k2, 1280") << grid << 3 << 1280 << -0.1 << 0.03 << 1.0;
        QTest::newRow("pincushion, 1920") << grid << 0 << 1920 << 0.06 << 0.0 << 1.5;
    }

    void cornersFollowTheLensModel()
    {
        QFETCH(int, layout);
        QFETCH(int, dev);
        QFETCH(int, width);
        QFETCH(double, k1);
        QFETCH(double, k2);
        QFETCH(double, leastBow);

        korvid2test::useSimulatedCameras(4, SimulatedLayout(layout));
        QCOMPARE(CameraInit(dev), KORVID2_OK);
        int w = 0, h = 0;
        QCOMPARE(CameraSetResolution(dev, resolutionIndex(dev, width), &w, &h), KORVID2_OK);
        const std::map<GridCorner, cv::Point2d> ideal = idealCorners(dev);
        QVERIFY(korvid2test::setSimulatedLens(k1, k2));

        std::array<double, 9> matrix{};
        std::array<double, 5> coefficients{};
        QVERIFY(korvid2test::simulatedLens(dev, matrix, coefficients));
        const cv::Matx33d camera(matrix.data());
        const cv::Vec<double, 5> distortion(coefficients.data());

        const Found found = findCorners(dev);
        QCOMPARE(found.width, width);
        std::vector<GridCorner> names;
        std::vector<cv::Point2d> idealPoints;
        for (const auto& [corner, point] : found.corners)
            if (ideal.count(corner)) {
                names.push_back(corner);
                idealPoints.push_back(ideal.at(corner));
            }
        QVERIFY2(names.size() >= 20, qPrintable(QString("%1 corners found").arg(names.size())));

        const std::vector<cv::Point2d> expected = throughLens(idealPoints, camera, distortion);
        double worst = 0, worstHook = 0, squares = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            worst = std::max(worst, cv::norm(found.corners.at(names[i]) - expected[i]));
            squares += std::pow(cv::norm(found.corners.at(names[i]) - expected[i]), 2);
            double x = 0, y = 0;
            if (korvid2test::gridPoint(dev, names[i].first, names[i].second, x, y))
                worstHook = std::max(worstHook, cv::norm(cv::Point2d(x - 0.5, y - 0.5) - expected[i]));
        }
        // Two by two samples a pixel put an edge on half-pixel steps, so
        // a single corner may lie up to a quarter pixel off either way, ideal lens or not.
        const double rms = std::sqrt(squares / double(names.size()));
        QVERIFY2(rms < 0.3, qPrintable(QString("the found corners lie %1 px (rms) from the model's").arg(rms)));
        QVERIFY2(worst < 0.6, qPrintable(QString("a found corner lies %1 px from the model's").arg(worst)));
        QVERIFY2(worstHook < 0.01, qPrintable(QString("a grid point lies %1 px from the model's").arg(worstHook)));

        double mostBow = 0;
        for (const std::vector<cv::Point2d>& points : rowsOf(found.corners))
            mostBow = std::max(mostBow, bow(points));
        if (leastBow > 0)
            QVERIFY2(mostBow > leastBow, qPrintable(QString("the rows bow only %1 px").arg(mostBow)));
        else
            QVERIFY2(mostBow < 0.6, qPrintable(QString("straight rows bow %1 px").arg(mostBow)));
    }

    // A camera already showing frames takes a new lens at its next frame,
    // and the ideal lens again gives the very picture it showed before:
    // pictures shared between cameras and openings never mix up lenses.
    void lensChangeReachesAnOpenCamera()
    {
        korvid2test::useSimulatedCameras(1);
        QCOMPARE(CameraInit(0), KORVID2_OK);
        const SimFrame before = SimFrame::grab(0);
        QVERIFY(korvid2test::setSimulatedLens(-0.08));
        const SimFrame bent = SimFrame::grab(0);
        QVERIFY(korvid2test::setSimulatedLens(0));
        CameraFree(0);
        QCOMPARE(CameraInit(0), KORVID2_OK);
        const SimFrame after = SimFrame::grab(0);
        QVERIFY(before.valid() && bent.valid() && after.valid());

        // Rows clear of the caption at the top and the moving ball at the bottom.
        int bentRows = 0;
        for (int y = before.height / 10; y < before.height * 3 / 4; ++y) {
            const auto row = [&](const SimFrame& f) { return f.bytes.begin() + std::ptrdiff_t(y) * f.stride; };
            QVERIFY2(std::equal(row(before), row(before) + before.width, row(after)),
                     qPrintable(QString("row %1 differs after the lens went").arg(y)));
            bentRows += std::equal(row(before), row(before) + before.width, row(bent)) ? 0 : 1;
        }
        QVERIFY(bentRows > before.height / 2);
    }

    void lensText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("k1");
        QTest::addColumn<double>("k2");

        QTest::newRow("k1") << QByteArray("-0.08") << true << -0.08 << 0.0;
        QTest::newRow("k1 and k2") << QByteArray("-0.1,0.02") << true << -0.1 << 0.02;
        QTest::newRow("pincushion") << QByteArray("0.05") << true << 0.05 << 0.0;
        QTest::newRow("ideal") << QByteArray("0") << true << 0.0 << 0.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0 << 0.0;
        QTest::newRow("word") << QByteArray("barrel") << false << 0.0 << 0.0;
        QTest::newRow("trailing comma") << QByteArray("-0.08,") << false << 0.0 << 0.0;
        QTest::newRow("trailing text") << QByteArray("-0.08x") << false << 0.0 << 0.0;
        QTest::newRow("three terms") << QByteArray("-0.08,0.01,0.01") << false << 0.0 << 0.0;
        QTest::newRow("not a number") << QByteArray("nan") << false << 0.0 << 0.0;
        // Distortion that turns back before the corners would fold the picture over.
        QTest::newRow("folds over") << QByteArray("-1") << false << 0.0 << 0.0;
        QTest::newRow("folds over by k2") << QByteArray("0,-0.8") << false << 0.0 << 0.0;
    }

    void lensText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(double, k1);
        QFETCH(double, k2);

        korvid2::SimLens lens;
        lens.k1 = 0.25;
        QCOMPARE(korvid2::SimLens::parse(text.constData(), lens), accepted);
        if (!accepted) {
            QCOMPARE(lens.k1, 0.25);
            return;
        }
        QCOMPARE(lens.k1, k1);
        QCOMPARE(lens.k2, k2);
    }

    void unusableLensChangesNothing()
    {
        korvid2test::useSimulatedCameras(1);
        QCOMPARE(CameraInit(0), KORVID2_OK);
        QVERIFY(korvid2test::setSimulatedLens(-0.05));
        QVERIFY(!korvid2test::setSimulatedLens(-1));
        std::array<double, 9> matrix{};
        std::array<double, 5> coefficients{};
        QVERIFY(korvid2test::simulatedLens(0, matrix, coefficients));
        QCOMPARE(coefficients[0], -0.05);
    }
};

QTEST_GUILESS_MAIN(TestKorvid2Lens)
#include "test_korvid2_lens.moc"
