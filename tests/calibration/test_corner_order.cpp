#include "CameraCells.h"
#include "CornerOrder.h"
#include "CornerRecordLists.h"

#include <QtTest>

#include <limits>

using namespace cornertest;

class TestCornerOrder : public QObject
{
    Q_OBJECT

private slots:
    void locatesTheCameraOfAPoint_data();
    void locatesTheCameraOfAPoint();
    void offsetsOfTheCells();

    void sortsIntoCornerOrder_data();
    void sortsIntoCornerOrder();
    void takesTheCornersCurrentPlace();
    void keepsThePointOfARecordWithoutPlace();
    void ordersOnlyCamerasInUse();
    void detachesDeletedCorners();

    void checksTheCornersOfTheRun_data();
    void checksTheCornersOfTheRun();
};

void TestCornerOrder::locatesTheCameraOfAPoint_data()
{
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<QPointF>("scenePoint");
    QTest::addColumn<int>("camera"); // -1: no camera
    QTest::addColumn<QPointF>("relative");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("row, camera 1") << 1 << QPointF(1400.5, 300) << 1 << QPointF(120.5, 300);
    QTest::newRow("row, first pixel of camera 2") << 1 << QPointF(2560, 0) << 2 << QPointF(0, 0);
    QTest::newRow("row, last pixel of camera 3") << 1 << QPointF(5119.9, 959) << 3 << QPointF(5119.9 - 3840, 959);
    QTest::newRow("row, beyond four cells") << 1 << QPointF(5120, 300) << -1 << QPointF();
    QTest::newRow("row, left of the first cell") << 1 << QPointF(-30, -5) << 0 << QPointF(-30, -5);
    QTest::newRow("row, below the cells") << 1 << QPointF(100, 5000) << 0 << QPointF(100, 5000);
    QTest::newRow("row mode 2 counts as row") << 2 << QPointF(1300, 10) << 1 << QPointF(20, 10);
    QTest::newRow("grid, camera 3") << 0 << QPointF(1300, 1000) << 3 << QPointF(20, 40);
    QTest::newRow("grid, camera 1 bottom edge") << 0 << QPointF(1280, 959) << 1 << QPointF(0, 959);
    QTest::newRow("grid, camera 2") << 0 << QPointF(10, 960) << 2 << QPointF(10, 0);
    QTest::newRow("grid, far beyond") << 0 << QPointF(9000, 9000) << 3 << QPointF(7720, 8040);
    QTest::newRow("grid, above camera 1") << 0 << QPointF(2000, -50) << 1 << QPointF(720, -50);
    QTest::newRow("not a number") << 0 << QPointF(nan, 3) << -1 << QPointF();
    QTest::newRow("infinite") << 1 << QPointF(3, std::numeric_limits<double>::infinity()) << -1 << QPointF();
}

void TestCornerOrder::locatesTheCameraOfAPoint()
{
    QFETCH(int, layoutMode);
    QFETCH(QPointF, scenePoint);
    QFETCH(int, camera);
    QFETCH(QPointF, relative);

    const std::optional<CameraCells::Hit> hit = CameraCells(layoutMode, 1280, 960).locate(scenePoint);
    if (camera < 0) {
        QVERIFY(!hit);
        return;
    }
    QVERIFY(hit);
    QCOMPARE(hit->camera, camera);
    QCOMPARE(hit->point, relative);
}

void TestCornerOrder::offsetsOfTheCells()
{
    const CameraCells row(1, 2560, 1440);
    QCOMPARE(row.offset(0), QPointF(0, 0));
    QCOMPARE(row.offset(3), QPointF(7680, 0));
    const CameraCells grid(0, 2560, 1440);
    QCOMPARE(grid.offset(1), QPointF(2560, 0));
    QCOMPARE(grid.offset(2), QPointF(0, 1440));
    QCOMPARE(grid.offset(3), QPointF(2560, 1440));
    QCOMPARE(grid.frameSize(), QSize(2560, 1440));
}

void TestCornerOrder::sortsIntoCornerOrder_data()
{
    QTest::addColumn<QList<QPointF>>("marked");

    const QPointF tl(100, 50), tr(600, 60), bl(90, 400), br(610, 410);
    QTest::newRow("already ordered") << QList<QPointF>{tl, tr, bl, br};
    QTest::newRow("bottom-right first") << QList<QPointF>{br, bl, tr, tl};
    QTest::newRow("clockwise from top-left") << QList<QPointF>{tl, tr, br, bl};
    QTest::newRow("bottom edge first") << QList<QPointF>{bl, br, tl, tr};
    QTest::newRow("interleaved") << QList<QPointF>{tr, bl, tl, br};
}

void TestCornerOrder::sortsIntoCornerOrder()
{
    QFETCH(QList<QPointF>, marked);

    QList<CornerRecord> list = records(marked);
    CornerOrder::sortCorners(list);
    QCOMPARE(pointsOf(list), (QList<QPointF>{{100, 50}, {600, 60}, {90, 400}, {610, 410}}));
}

void TestCornerOrder::takesTheCornersCurrentPlace()
{
    // One row of three 1280 x 960 cameras; corners of camera 1, placed as 1 to 4.
    Places places{{{1, {1400, 100}}, {2, {2400, 90}}, {3, {1390, 800}}, {4, {2410, 810}}}};
    CornerLists corners;
    corners[1] = {{{2410 - 1280, 810}, 4}, {{120, 100}, 1}, {{1390 - 1280, 800}, 3}, {{2400 - 1280, 90}, 2}};
    // Dragged after it was placed: its place now wins over the one recorded.
    places.at[1] = {1405, 95};

    CornerOrder::orderCorners(corners, 3, CameraCells(1, 1280, 960), places.lookup());

    QCOMPARE(pointsOf(corners[1]), (QList<QPointF>{{125, 95}, {1120, 90}, {110, 800}, {1130, 810}}));
    // Records move whole: each keeps its own placed corner.
    QCOMPARE(corners[1][0].id, CornerId(1));
    QCOMPARE(corners[1][1].id, CornerId(2));
    QCOMPARE(corners[1][2].id, CornerId(3));
    QCOMPARE(corners[1][3].id, CornerId(4));
}

void TestCornerOrder::keepsThePointOfARecordWithoutPlace()
{
    // Grid layout: camera 3's cell starts at (1280, 960). Corner 5 was
    // dragged, corner 6 has been deleted, corner 7 lies nowhere defined.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Places places{{{5, {1320, 990}}, {7, {nan, 990}}}};
    CornerLists corners;
    corners[3] = {{{500, 500}, noCorner}, {{10, 20}, 5}, {{400, 30}, 6}, {{20, 480}, 7}};

    CornerOrder::orderCorners(corners, 4, CameraCells(0, 1280, 960), places.lookup());

    QCOMPARE(pointsOf(corners[3]), (QList<QPointF>{{40, 30}, {400, 30}, {20, 480}, {500, 500}}));
    QCOMPARE(corners[3][0].id, CornerId(5));
    QCOMPARE(corners[3][3].id, noCorner);

    // Without any places every record keeps its point.
    CornerLists unplaced;
    unplaced[0] = {{{600, 60}, 1}, {{100, 50}, 2}, {{610, 410}, 3}, {{90, 400}, 4}};
    CornerOrder::orderCorners(unplaced, 1, CameraCells(1, 1280, 960));
    QCOMPARE(pointsOf(unplaced[0]), (QList<QPointF>{{100, 50}, {600, 60}, {90, 400}, {610, 410}}));
}

void TestCornerOrder::ordersOnlyCamerasInUse()
{
    Places places{{{1, {5, 5}}}};
    CornerLists corners;
    corners[0] = records({{600, 60}, {100, 50}, {610, 410}, {90, 400}});
    corners[2] = {{{600, 60}, 1}, {{100, 50}, noCorner}, {{610, 410}, noCorner}, {{90, 400}, noCorner}};

    CornerOrder::orderCorners(corners, 2, CameraCells(1, 1280, 960), places.lookup());

    QCOMPARE(pointsOf(corners[0]), (QList<QPointF>{{100, 50}, {600, 60}, {90, 400}, {610, 410}}));
    QCOMPARE(pointsOf(corners[2]), (QList<QPointF>{{600, 60}, {100, 50}, {610, 410}, {90, 400}}));
}

void TestCornerOrder::detachesDeletedCorners()
{
    const CornerId kept = 1;
    const CornerId gone = 2;
    CornerLists corners;
    corners[0] = {{{1, 2}, kept}, {{3, 4}, gone}};
    corners[1] = {{{3, 4}, gone}};

    CornerOrder::detachCorner(corners, gone);
    QCOMPARE(corners[0][0].id, kept);
    QCOMPARE(corners[0][1].id, noCorner);
    QCOMPARE(corners[1][0].id, noCorner);
    QCOMPARE(corners[0][1].point, QPointF(3, 4));

    CornerOrder::detachAllCorners(corners);
    QCOMPARE(corners[0][0].id, noCorner);
    QCOMPARE(corners[0][0].point, QPointF(1, 2));
}

void TestCornerOrder::checksTheCornersOfTheRun_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<int>("marks");
    QTest::addColumn<QList<int>>("recordCounts");
    QTest::addColumn<bool>("complete");

    QTest::newRow("two cameras, eight marks") << 2 << 8 << QList<int>{4, 4, 0, 0} << true;
    QTest::newRow("two cameras and a ninth corner mark") << 2 << 9 << QList<int>{4, 4, 0, 0} << false;
    QTest::newRow("a camera short of a corner") << 2 << 8 << QList<int>{4, 3, 0, 0} << false;
    // Corners filed under a camera that is not in use still count as marks.
    QTest::newRow("corners on an unused camera") << 2 << 8 << QList<int>{4, 0, 4, 0} << false;
    QTest::newRow("four cameras") << 4 << 16 << QList<int>{4, 4, 4, 4} << true;
    QTest::newRow("no camera, no corners on camera 0") << 0 << 0 << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("five cameras") << 5 << 20 << QList<int>{4, 4, 4, 4} << false;
}

void TestCornerOrder::checksTheCornersOfTheRun()
{
    QFETCH(int, cameras);
    QFETCH(int, marks);
    QFETCH(QList<int>, recordCounts);
    QFETCH(bool, complete);

    CornerLists corners;
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < recordCounts[s]; ++k)
            corners[s].append(CornerRecord{QPointF(k, k), noCorner});
    QCOMPARE(CornerOrder::cornersComplete(marks, corners, cameras), complete);
    QCOMPARE(CornerOrder::incompleteMessage(), QString("Please mark 4 corners for each camera first."));
}

QTEST_MAIN(TestCornerOrder)
#include "test_corner_order.moc"
