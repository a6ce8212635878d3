// How well the stitched pictures join, measured on the board's lines: a
// calibration on the simulated cameras' true corners joins within half a
// pixel, one with a corner misplaced by 5 px shows at that camera's seams.
#include "CalibrationRun.h"
#include "CornerFinder.h"
#include "SeamMeasure.h"
#include "SimulatedFrames.h"

#include <QtTest>

#include <algorithm>

using korvid2test::SimulatedLayout;

Q_DECLARE_METATYPE(SimulatedLayout)

namespace {

constexpr int cameraTotal = 4;
const QSize leastBoard(5, 3);

int layoutModeOf(SimulatedLayout layout) { return layout == SimulatedLayout::Row ? 1 : 0; }

struct Measured
{
    QList<SeamFigure> seams;
    QString refusal;
};

// Calibrates the simulated cameras on their true corners, one of them moved
// by `shift` (camera -1: none), and measures the seams on fresh frames.
Measured calibrateAndMeasure(SimulatedLayout layout, int camera, int corner, QPointF shift)
{
    const std::array<QImage, 4> frames = simframes::freshFrames(cameraTotal, layout);
    const auto grids = CornerFinder::detectAll(frames, cameraTotal, leastBoard);
    CornerLists corners;
    GridCounts counts;
    for (int slot = 0; slot < cameraTotal; ++slot) {
        const korvid2test::CalibrationRegion truth = korvid2test::calibrationRegion(slot);
        counts.x[slot] = truth.xCount;
        counts.y[slot] = truth.yCount;
        for (int k = 0; k < 4; ++k) {
            const bool moved = slot == camera && (corner < 0 || corner == k);
            corners[slot].append(CornerRecord{QPointF(truth.x[k], truth.y[k]) + (moved ? shift : QPointF()), noCorner});
        }
    }
    const int mode = layoutModeOf(layout);
    const QSize frame = frames[0].size();
    const CalibrationOutcome outcome =
        CalibrationRun::compute(corners, counts, cameraTotal, CameraCells(mode, frame.width(), frame.height()));
    Measured measured;
    measured.refusal = outcome.refusal;
    if (outcome.accepted())
        measured.seams = SeamMeasure::measure(grids, outcome.cameras, mode, cameraTotal, frame);
    return measured;
}

} // namespace

class SeamMeasureTest : public QObject
{
    Q_OBJECT

private slots:
    void trueCornersJoin_data();
    void trueCornersJoin();
    void misplacedCornerShows_data();
    void misplacedCornerShows();
    void textNamesEverySeam();
};

void SeamMeasureTest::trueCornersJoin_data()
{
    QTest::addColumn<SimulatedLayout>("layout");
    QTest::addColumn<QList<QPoint>>("seams");
    QTest::newRow("row") << SimulatedLayout::Row << QList<QPoint>{{0, 1}, {1, 2}, {2, 3}};
    QTest::newRow("2 x 2") << SimulatedLayout::Grid << QList<QPoint>{{0, 1}, {2, 3}, {0, 2}, {1, 3}};
}

void SeamMeasureTest::trueCornersJoin()
{
    QFETCH(SimulatedLayout, layout);
    QFETCH(QList<QPoint>, seams);
    const Measured measured = calibrateAndMeasure(layout, -1, -1, QPointF());
    QVERIFY2(measured.refusal.isEmpty(), qPrintable(measured.refusal));
    QCOMPARE(measured.seams.size(), seams.size());
    for (int i = 0; i < seams.size(); ++i) {
        const SeamFigure& seam = measured.seams[i];
        QCOMPARE(QPoint(seam.first, seam.second), seams[i]);
        QVERIFY(seam.pixels);
        QVERIFY2(*seam.pixels <= 0.5, qPrintable(SeamMeasure::text(measured.seams)));
    }
}

void SeamMeasureTest::misplacedCornerShows_data()
{
    QTest::addColumn<SimulatedLayout>("layout");
    QTest::addColumn<int>("camera");
    QTest::addColumn<int>("corner"); // -1: all four
    QTest::addColumn<QPointF>("shift");
    QTest::newRow("row, camera 1's top-left to the right") << SimulatedLayout::Row << 1 << 0 << QPointF(5, 0);
    QTest::newRow("row, camera 2's bottom-right down") << SimulatedLayout::Row << 2 << 3 << QPointF(0, 5);
    QTest::newRow("row, camera 0's top-right to the left") << SimulatedLayout::Row << 0 << 1 << QPointF(-5, 0);
    QTest::newRow("row, all of camera 3's up") << SimulatedLayout::Row << 3 << -1 << QPointF(0, -5);
    QTest::newRow("2 x 2, camera 3's top-left") << SimulatedLayout::Grid << 3 << 0 << QPointF(3, 4);
    QTest::newRow("2 x 2, camera 0's bottom-left") << SimulatedLayout::Grid << 0 << 2 << QPointF(-4, 3);
    QTest::newRow("2 x 2, all of camera 1's to the left") << SimulatedLayout::Grid << 1 << -1 << QPointF(-5, 0);
}

void SeamMeasureTest::misplacedCornerShows()
{
    QFETCH(SimulatedLayout, layout);
    QFETCH(int, camera);
    QFETCH(int, corner);
    QFETCH(QPointF, shift);
    const Measured measured = calibrateAndMeasure(layout, camera, corner, shift);
    QVERIFY2(measured.refusal.isEmpty(), qPrintable(measured.refusal));
    double worst = 0;
    for (const SeamFigure& seam : measured.seams) {
        if ((seam.first == camera || seam.second == camera) && seam.pixels)
            worst = std::max(worst, *seam.pixels);
    }
    QVERIFY2(worst >= 3.0, qPrintable(SeamMeasure::text(measured.seams)));
}

void SeamMeasureTest::textNamesEverySeam()
{
    const QList<SeamFigure> seams{{0, 1, 0.44}, {1, 2, 0.6}, {2, 3, std::nullopt}};
    QCOMPARE(SeamMeasure::text(seams), QString::fromUtf8("Seams: 0–1 0.4 px, 1–2 0.6 px, 2–3 not measured"));
    QCOMPARE(SeamMeasure::text({}), QString("Seams: none"));
}

QTEST_MAIN(SeamMeasureTest)
#include "test_seam_measure.moc"
