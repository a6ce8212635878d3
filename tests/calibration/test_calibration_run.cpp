#include "AddressSpaceLimit.h"
#include "CalibrationRun.h"
#include "CornerOrder.h"
#include "CornerRecordLists.h"
#include "FrameBounds.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

Q_DECLARE_METATYPE(GridCounts)

using namespace cornertest;

namespace {

GridCounts counts(std::array<int, 4> x, std::array<int, 4> y)
{
    GridCounts c;
    c.x = x;
    c.y = y;
    return c;
}

// Camera 0 as marked, bottom-right first; camera 1 a plain rectangle.
CornerLists twoCameras()
{
    CornerLists corners;
    corners[0] = records({{610, 410}, {90, 400}, {600, 60}, {100, 50}});
    corners[1] = records({{20, 30}, {330, 35}, {15, 380}, {325, 400}});
    return corners;
}

QPointF carried(const cv::Mat& matrix, const QPointF& p)
{
    std::vector<cv::Point2d> in{{p.x(), p.y()}}, out;
    cv::perspectiveTransform(in, out, matrix);
    return QPointF(out[0].x, out[0].y);
}

} // namespace

class TestCalibrationRun : public QObject
{
    Q_OBJECT

private slots:
    void measuresTheCellOnCameraZero();
    void mapsEveryCameraOntoItsRectangle();
    void usesTheCornersPlaceAtTheTimeOfTheRun();
    void keepsCornersInSinglePrecision();
    void refusesCountsBelowOne_data();
    void refusesCountsBelowOne();
    void refusesIncompleteInput();
    void refusesFramesTooLargeForTables();
    void refusesCornersThatEncloseNoArea_data();
    void refusesCornersThatEncloseNoArea();
    void joinsTheCountsOfTheCamerasInUse_data();
    void joinsTheCountsOfTheCamerasInUse();
};

void TestCalibrationRun::measuresTheCellOnCameraZero()
{
    const QList<CornerRecord> ordered = records({{100, 50}, {600, 60}, {90, 400}, {610, 410}});
    const CellSize cell = CalibrationRun::cellSize(ordered, 5, 2);
    QCOMPARE(cell.width, 100.0f);
    QCOMPARE(cell.height, 180.0f);

    using Corners = std::array<cv::Point2f, 4>;
    QVERIFY(CalibrationRun::destinationCorners({100, 50}, 5, 2, cell)
            == (Corners{{{100, 50}, {600, 50}, {100, 410}, {600, 410}}}));
    QVERIFY(CalibrationRun::destinationCorners({20, 30}, 3, 2, cell)
            == (Corners{{{20, 30}, {320, 30}, {20, 390}, {320, 390}}}));

    // Measured in double, then rounded once to single precision.
    const CellSize third = CalibrationRun::cellSize(records({{0, 0}, {100, 0}, {0, 100}, {100, 100}}), 3, 3);
    QCOMPARE(third.width, float(100.0 / 3.0));
    QVERIFY(double(third.width) != 100.0 / 3.0);
}

void TestCalibrationRun::mapsEveryCameraOntoItsRectangle()
{
    const CalibrationOutcome outcome =
        CalibrationRun::compute(twoCameras(), counts({5, 3, 0, 0}, {2, 2, 0, 0}), 2, CameraCells(1, 2560, 1440));
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));

    QCOMPARE(pointsOf(outcome.orderedCorners[0]), (QList<QPointF>{{100, 50}, {600, 60}, {90, 400}, {610, 410}}));
    QCOMPARE(outcome.cameras[0].sourceCorners, pointsOf(outcome.orderedCorners[0]));
    QCOMPARE(outcome.cameras[0].destinationCorners, (QList<QPointF>{{100, 50}, {600, 50}, {100, 410}, {600, 410}}));
    QCOMPARE(outcome.cameras[1].destinationCorners, (QList<QPointF>{{20, 30}, {320, 30}, {20, 390}, {320, 390}}));

    for (int slot = 0; slot < 2; ++slot) {
        const SlotCalibration& s = outcome.cameras[slot];
        QCOMPARE(s.matrix.type(), CV_64FC1);
        QCOMPARE(s.matrix.size(), cv::Size(3, 3));
        for (int k = 0; k < 4; ++k) {
            const QPointF there = carried(s.matrix, s.sourceCorners[k]);
            QVERIFY(std::abs(there.x() - s.destinationCorners[k].x()) < 1e-6);
            QVERIFY(std::abs(there.y() - s.destinationCorners[k].y()) < 1e-6);
        }
        QCOMPARE(s.map1.rows, 1440);
        QCOMPARE(s.map1.cols, 2560);
        QCOMPARE(s.map2.size(), s.map1.size());
        QCOMPARE(s.map1.type(), CV_32FC1);
        // The rectangle's corner comes from the marked corner.
        QVERIFY(std::abs(s.map1.at<float>(int(s.destinationCorners[3].y()), int(s.destinationCorners[3].x()))
                         - s.sourceCorners[3].x()) < 1e-3);
    }
    QVERIFY(outcome.cameras[2].matrix.empty());
    QVERIFY(outcome.cameras[2].map1.empty());
}

void TestCalibrationRun::usesTheCornersPlaceAtTheTimeOfTheRun()
{
    // One row of three 1280 x 960 cameras: placed corners are in scene coordinates.
    Places places;
    CornerLists corners;
    const QList<QPointF> scenePoints{{100, 100}, {1000, 100}, {100, 800}, {1000, 800},
                                     {1400, 100}, {2300, 100}, {1400, 800}, {2300, 800},
                                     {2660, 100}, {3500, 100}, {2660, 800}, {3500, 800}};
    for (int i = 0; i < scenePoints.size(); ++i) {
        const CornerId id = CornerId(i + 1);
        places.at[id] = scenePoints[i];
        const int camera = i / 4;
        corners[camera].append(CornerRecord{scenePoints[i] - QPointF(camera * 1280, 0), id});
    }
    // Camera 1's top-left corner (id 5) dragged by (5, -4) after it was placed.
    places.at[5] = {1405, 96};

    const CalibrationOutcome outcome = CalibrationRun::compute(corners, counts({9, 9, 8, 0}, {7, 7, 7, 0}), 3,
                                                               CameraCells(1, 1280, 960), places.lookup());
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));
    QCOMPARE(outcome.cameras[1].sourceCorners[0], QPointF(125, 96));
    QCOMPARE(outcome.cameras[1].destinationCorners[0], QPointF(125, 96));
    QCOMPARE(outcome.orderedCorners[1][0].id, CornerId(5));
    QCOMPARE(outcome.cameras[2].sourceCorners[0], QPointF(100, 100));
    // The input lists are the caller's; only the outcome carries the refresh.
    QCOMPARE(corners[1][0].point, QPointF(120, 100));
}

void TestCalibrationRun::keepsCornersInSinglePrecision()
{
    // What the run keeps must be what a restart reads back from the file.
    CornerLists corners;
    corners[0] = records({{100.123456789, 50.987654321}, {600.1, 60.3}, {90.7, 400.01}, {610.5, 410.9}});
    const CalibrationOutcome outcome =
        CalibrationRun::compute(corners, counts({7, 0, 0, 0}, {3, 0, 0, 0}), 1, CameraCells(1, 64, 48));
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));
    const SlotCalibration& s = outcome.cameras[0];
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(s.sourceCorners[k].x(), double(float(corners[0][k].point.x())));
        QCOMPARE(s.sourceCorners[k].y(), double(float(corners[0][k].point.y())));
        QCOMPARE(s.destinationCorners[k].x(), double(float(s.destinationCorners[k].x())));
        QCOMPARE(s.destinationCorners[k].y(), double(float(s.destinationCorners[k].y())));
    }
    QVERIFY(s.sourceCorners[0].x() != 100.123456789);
}

void TestCalibrationRun::refusesCountsBelowOne_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<GridCounts>("gridCounts");
    QTest::addColumn<QString>("message");

    QTest::newRow("X count 0 on camera 0") << 2 << counts({0, 3, 0, 0}, {2, 2, 0, 0})
                                           << "Camera 0: the X grid count is 0; it must be 1 or more.";
    QTest::newRow("negative Y count on camera 1") << 2 << counts({5, 3, 0, 0}, {2, -2, 0, 0})
                                                  << "Camera 1: the Y grid count is -2; it must be 1 or more.";
    QTest::newRow("empty field of the fourth camera") << 4 << counts({5, 3, 5, 0}, {2, 2, 2, 2})
                                                      << "Camera 3: the X grid count is 0; it must be 1 or more.";
}

void TestCalibrationRun::refusesCountsBelowOne()
{
    QFETCH(int, cameras);
    QFETCH(GridCounts, gridCounts);
    QFETCH(QString, message);

    CornerLists corners = twoCameras();
    corners[2] = corners[1];
    corners[3] = corners[1];
    QCOMPARE(CalibrationRun::countProblem(gridCounts, cameras), message);
    const CalibrationOutcome outcome = CalibrationRun::compute(corners, gridCounts, cameras, CameraCells(1, 640, 480));
    QCOMPARE(outcome.refusal, message);
    QVERIFY(outcome.cameras[0].matrix.empty());
    QVERIFY(outcome.orderedCorners[0].isEmpty());
}

void TestCalibrationRun::refusesIncompleteInput()
{
    CornerLists corners = twoCameras();
    corners[1].removeLast();
    const GridCounts fine = counts({5, 3, 0, 0}, {2, 2, 0, 0});
    const CameraCells cells(1, 640, 480);
    QCOMPARE(CalibrationRun::compute(corners, fine, 2, cells).refusal, CornerOrder::incompleteMessage());
    QCOMPARE(CalibrationRun::compute(twoCameras(), fine, 0, cells).refusal, CornerOrder::incompleteMessage());
    QCOMPARE(CalibrationRun::compute(twoCameras(), fine, 5, cells).refusal, CornerOrder::incompleteMessage());
    QVERIFY(CalibrationRun::compute(twoCameras(), fine, 1, cells).accepted());
    // A frame size edited down to nothing leaves no tables to build.
    QCOMPARE(CalibrationRun::compute(twoCameras(), fine, 2, CameraCells(1, 0, 480)).refusal,
             QString("The frame size 0 x 480 leaves nothing to calibrate."));
}

// The frame size is a setting or a camera's word: a run never builds tables
// it cannot hold.
void TestCalibrationRun::refusesFramesTooLargeForTables()
{
    const GridCounts fine = counts({5, 3, 0, 0}, {2, 2, 0, 0});
    const CalibrationOutcome huge = CalibrationRun::compute(twoCameras(), fine, 2, CameraCells(1, 100000, 100000));
    QCOMPARE(huge.refusal, FrameBounds::refusal(100000, 100000));
    QVERIFY(huge.cameras[0].map1.empty());

    if (!AddressSpaceLimit::available())
        QSKIP("the sanitizers need the whole address space");
    CalibrationOutcome outcome;
    {
        const AddressSpaceLimit limit(256 << 20);
        QVERIFY(limit.isActive());
        outcome = CalibrationRun::compute(twoCameras(), fine, 2, CameraCells(1, 65535, 4096));
    }
    QCOMPARE(outcome.refusal, CalibrationRun::tablesOutOfMemoryMessage(QSize(65535, 4096)));
    for (const SlotCalibration& slot : outcome.cameras)
        QVERIFY(slot.map1.empty() && slot.map2.empty());
}

void TestCalibrationRun::refusesCornersThatEncloseNoArea_data()
{
    QTest::addColumn<int>("camera");
    QTest::addColumn<QList<QPointF>>("points");

    QTest::newRow("camera 0, all on one spot") << 0 << QList<QPointF>{{50, 50}, {50, 50}, {50, 50}, {50, 50}};
    QTest::newRow("camera 0, top edge of no width") << 0 << QList<QPointF>{{50, 50}, {50, 50}, {40, 300}, {90, 310}};
    QTest::newRow("camera 1, on one line") << 1 << QList<QPointF>{{0, 0}, {100, 100}, {200, 200}, {300, 300}};
    QTest::newRow("camera 1, two corners on one spot")
        << 1 << QList<QPointF>{{20, 30}, {320, 30}, {20, 30}, {320, 390}};
}

void TestCalibrationRun::refusesCornersThatEncloseNoArea()
{
    QFETCH(int, camera);
    QFETCH(QList<QPointF>, points);

    CornerLists corners = twoCameras();
    corners[camera] = records(points);
    const CalibrationOutcome outcome =
        CalibrationRun::compute(corners, counts({5, 3, 0, 0}, {2, 2, 0, 0}), 2, CameraCells(1, 640, 480));
    QVERIFY(!outcome.accepted());
    QVERIFY2(outcome.refusal.startsWith(QString("Camera %1:").arg(camera)), qPrintable(outcome.refusal));
    QVERIFY(outcome.cameras[0].map1.empty());
}

void TestCalibrationRun::joinsTheCountsOfTheCamerasInUse_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QString>("joined");
    QTest::newRow("none") << 0 << "";
    QTest::newRow("one") << 1 << "5";
    QTest::newRow("three") << 3 << "5,-3,12";
    QTest::newRow("four") << 4 << "5,-3,12,0";
}

void TestCalibrationRun::joinsTheCountsOfTheCamerasInUse()
{
    QFETCH(int, cameras);
    QFETCH(QString, joined);
    QCOMPARE(CalibrationRun::joinCounts({5, -3, 12, 0}, cameras), joined);
}

QTEST_MAIN(TestCalibrationRun)
#include "test_calibration_run.moc"
