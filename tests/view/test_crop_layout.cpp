#include "CropLayout.h"

#include <QtTest>

Q_DECLARE_METATYPE(DestinationCorners)

namespace {

QList<QPointF> rectangle(QPointF tl, QPointF tr, QPointF bl, QPointF br)
{
    return {tl, tr, bl, br};
}

QList<QPointF> box(double left, double top, double right, double bottom)
{
    return rectangle({left, top}, {right, top}, {left, bottom}, {right, bottom});
}

const QSize rowFrame(1280, 960);
const QSize gridFrame(1000, 800);

DestinationCorners threeInRow()
{
    // Top edges at 100, 104 and 98, with fractions that must be truncated.
    return {rectangle({0, 100.2}, {400.7, 100.9}, {0, 500}, {400, 500}),
            rectangle({20.9, 104}, {450.5, 104.3}, {20, 500}, {450, 500}),
            rectangle({30.6, 98}, {800, 98.4}, {30, 500}, {800, 500}), QList<QPointF>()};
}

DestinationCorners fourInGrid()
{
    return {box(50, 40, 520, 430), box(30, 60, 500, 410), box(60, 20, 510, 400), box(40, 30, 480, 390)};
}

} // namespace

class TestCropLayout : public QObject
{
    Q_OBJECT

private slots:
    void rowLayout();
    void gridLayout();
    void cropRects_data();
    void cropRects();
    void gridIgnoresSlotsNotInUse();
    void slotWithoutFourCornersIsNotCut();
};

void TestCropLayout::rowLayout()
{
    const CropLayout layout = CropLayout::compute(threeInRow(), 1, 3, rowFrame);
    QCOMPARE(layout.rowCropTop[0], 2);
    QCOMPARE(layout.rowCropTop[1], 6);
    QCOMPARE(layout.rowCropTop[2], 0);
    QCOMPARE(layout.rowCropHeight, rowFrame.height() - 6);
    QCOMPARE(layout.rowCropWidth[0], 400);       // int(TR.x) of slot 0
    QCOMPARE(layout.rowCropWidth[1], 429);       // int(450.5 - 20.9)
    QCOMPARE(layout.rowCropWidth[2], 1249);      // int(1280 - 30.6): the last reaches the right edge
}

void TestCropLayout::gridLayout()
{
    const CropLayout layout = CropLayout::compute(fourInGrid(), 0, 4, gridFrame);
    QCOMPARE(layout.gridLeftWidth, 510);
    QCOMPARE(layout.gridRightWidth, 960);
    QCOMPARE(layout.gridTopHeight, 410);
    QCOMPARE(layout.gridBottomHeight, 770);
}

void TestCropLayout::cropRects_data()
{
    QTest::addColumn<DestinationCorners>("corners");
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<int>("cameraCount");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QList<QRect>>("expected");

    QTest::newRow("row of three") << threeInRow() << 1 << 3 << rowFrame
                                  << QList<QRect>{{0, 2, 400, 954}, {20, 6, 429, 954}, {30, 0, 1249, 954}, {}};

    QTest::newRow("grid of four") << fourInGrid() << 0 << 4 << gridFrame
                                  << QList<QRect>{{10, 20, 510, 410}, {30, 0, 960, 410}, {0, 20, 510, 770},
                                                  {40, 30, 960, 770}};

    // Without its neighbours a slot's side is bounded by the frame alone.
    QTest::newRow("grid of three") << fourInGrid() << 0 << 3 << gridFrame
                                   << QList<QRect>{{10, 20, 510, 410}, {30, 0, 970, 410}, {0, 20, 510, 780}, {}};
    QTest::newRow("grid of two") << fourInGrid() << 0 << 2 << gridFrame
                                 << QList<QRect>{{0, 20, 520, 410}, {30, 0, 970, 410}, {}, {}};
    QTest::newRow("grid of one") << fourInGrid() << 0 << 1 << gridFrame
                                 << QList<QRect>{{0, 0, 520, 430}, {}, {}, {}};

    // A single camera has no neighbour on either side: the whole width.
    QTest::newRow("row of one") << DestinationCorners{box(30, 50, 900, 700), {}, {}, {}} << 1 << 1 << rowFrame
                                << QList<QRect>{{0, 0, 1280, 960}, {}, {}, {}};

    // Corners beyond the frame: the cut-outs are clipped to it.
    QTest::newRow("row clipped")
        << DestinationCorners{box(-40, 100, 1400, 500), box(-25.5, 90, 700, 500), {}, {}} << 1 << 2 << rowFrame
        << QList<QRect>{{0, 10, 1280, 950}, {0, 0, 1280, 950}, {}, {}};

    // Slot 1's rectangle is reversed, nothing of slot 2's lies inside the
    // frame: neither is cut and both are shown unrectified.
    QTest::newRow("row empty after clipping")
        << DestinationCorners{box(0, 100, 600, 500), box(900, 100, 500, 500), box(1300, 100, 1700, 500), {}} << 1
        << 3 << rowFrame << QList<QRect>{{0, 0, 600, 960}, {}, {}, {}};

    QTest::newRow("grid clipped")
        << DestinationCorners{box(50, 40, 520, 430), box(-30, 60, 500, 410), box(60, 20, 510, 400),
                              box(40, -30, 480, 390)}
        << 0 << 4 << gridFrame
        << QList<QRect>{{10, 20, 510, 410}, {0, 0, 930, 410}, {0, 20, 510, 780}, {40, 0, 960, 750}};
}

void TestCropLayout::cropRects()
{
    QFETCH(DestinationCorners, corners);
    QFETCH(int, layoutMode);
    QFETCH(int, cameraCount);
    QFETCH(QSize, frame);
    QFETCH(QList<QRect>, expected);

    const CropLayout layout = CropLayout::compute(corners, layoutMode, cameraCount, frame);
    for (int slot = 0; slot < 4; ++slot) {
        const QRect rect = layout.cropRect(slot, corners, layoutMode, cameraCount, frame);
        QVERIFY2(rect == expected[slot] || (rect.isEmpty() && expected[slot].isEmpty()),
                 qPrintable(QStringLiteral("slot %1: %2,%3 %4x%5").arg(slot).arg(rect.x()).arg(rect.y())
                                .arg(rect.width()).arg(rect.height())));
        QVERIFY(rect.isEmpty() || QRect(QPoint(), frame).contains(rect));
        const QSize shown = layout.shownSize(slot, corners, layoutMode, cameraCount, frame);
        QCOMPARE(shown, rect.isEmpty() ? frame : rect.size());
    }
}

void TestCropLayout::gridIgnoresSlotsNotInUse()
{
    DestinationCorners corners = fourInGrid();
    const CropLayout expected = CropLayout::compute(corners, 0, 3, gridFrame);
    corners[3] = box(900, 790, 901, 799); // stale corners of an unused slot
    const CropLayout layout = CropLayout::compute(corners, 0, 3, gridFrame);
    QCOMPARE(layout.gridRightWidth, expected.gridRightWidth);
    QCOMPARE(layout.gridBottomHeight, expected.gridBottomHeight);
    QCOMPARE(layout.gridRightWidth, 970);
}

void TestCropLayout::slotWithoutFourCornersIsNotCut()
{
    DestinationCorners corners = threeInRow();
    corners[1].removeLast();
    const CropLayout layout = CropLayout::compute(corners, 1, 3, rowFrame);
    QVERIFY(layout.cropRect(1, corners, 1, 3, rowFrame).isEmpty());
    QCOMPARE(layout.rowCropTop[2], 0);
    QCOMPARE(layout.rowCropHeight, rowFrame.height() - 2);
    QVERIFY(layout.cropRect(5, corners, 1, 3, rowFrame).isEmpty());
}

QTEST_APPLESS_MAIN(TestCropLayout)
#include "test_crop_layout.moc"
