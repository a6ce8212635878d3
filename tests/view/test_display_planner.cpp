// Display plans follow the view: what a view shows of a picture, plans built
// only when that changes, and the picture's current frame made anew with them.
#include "CameraPicture.h"
#include "DisplayPlanner.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QSize frameSize(640, 480);

QImage greyFrame(int value)
{
    QImage frame(frameSize, QImage::Format_Grayscale8);
    frame.fill(value);
    return frame;
}

DisplayPlanner::Source direct()
{
    DisplayPlanner::Source source;
    source.frame = frameSize;
    return source;
}

} // namespace

class DisplayPlannerTest : public QObject
{
    Q_OBJECT

private slots:
    void buildsOnlyWhenTheRequestChanges();
    void remakesTheCurrentFrame();
    void pictureOutOfSightIsPreparedAsNothing();
    void visiblePartFollowsTheView_data();
    void visiblePartFollowsTheView();
};

void DisplayPlannerTest::buildsOnlyWhenTheRequestChanges()
{
    DisplayPlanner planner;
    const DisplayRequest half{QRect(0, 0, 640, 480), 0.5};
    planner.request(0, direct(), half, QImage());
    QVERIFY(planner.waitForDone(5000));
    const auto first = planner.display(0).plan();
    QVERIFY(first);
    QCOMPARE(first->outputSize(), QSize(320, 240));

    planner.request(0, direct(), half, QImage());
    QVERIFY(planner.waitForDone(5000));
    QCOMPARE(planner.display(0).plan(), first);

    planner.request(0, direct(), {QRect(100, 100, 200, 100), 2.0}, QImage());
    QVERIFY(planner.waitForDone(5000));
    QCOMPARE(planner.display(0).plan()->outputSize(), QSize(200, 100));
    QVERIFY(!planner.display(1).plan());
}

void DisplayPlannerTest::remakesTheCurrentFrame()
{
    DisplayPlanner planner;
    QSignalSpy remade(&planner, &DisplayPlanner::remade);
    const QImage frame = greyFrame(90);
    planner.request(2, direct(), {QRect(0, 0, 640, 480), 0.25}, frame);
    QVERIFY(planner.waitForDone(5000));
    QTRY_COMPARE(remade.count(), 1);
    const QList<QVariant> arguments = remade.takeFirst();
    QCOMPARE(arguments[0].toInt(), 2);
    QCOMPARE(arguments[1].value<QImage>().cacheKey(), frame.cacheKey());
    const QImage shown = arguments[2].value<QImage>();
    QCOMPARE(shown.size(), QSize(160, 120));
    QCOMPARE(shown.pixel(80, 60), qRgb(90, 90, 90));
    QCOMPARE(arguments[3].toRect(), QRect(0, 0, 640, 480));
    QCOMPARE(arguments[4].toSize(), frameSize);
}

// A picture out of sight has a plan that shows none of it: its frames are
// made into nothing, and say so, so that nobody waits for a plan to show them.
void DisplayPlannerTest::pictureOutOfSightIsPreparedAsNothing()
{
    DisplayPlanner planner;
    planner.request(1, direct(), {QRect(), 1.0}, QImage());
    QVERIFY(planner.waitForDone(5000));
    CapturedFrame frame{1, greyFrame(40), 0, {}, {}, {}};
    planner.display(1).prepare(frame);
    QVERIFY(frame.shown.isNull());
    QVERIFY(frame.shownRegion.isEmpty());
    QCOMPARE(frame.shownPicture, frameSize);

    // A frame the plan was not made for is not prepared at all.
    CapturedFrame other{1, QImage(QSize(320, 240), QImage::Format_Grayscale8), 0, {}, {}, {}};
    planner.display(1).prepare(other);
    QVERIFY(other.shownPicture.isEmpty());
}

void DisplayPlannerTest::visiblePartFollowsTheView_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("centre"); // scene point in the middle of the view
    QTest::addColumn<QRect>("expected"); // in picture pixels
    // The picture stands at (1000, 0); the viewport is 400 x 300.
    QTest::newRow("all of it, small") << 0.25 << QPointF(1320, 240) << QRect(0, 0, 640, 480);
    QTest::newRow("its middle, 1:1") << 1.0 << QPointF(1320, 240) << QRect(120, 90, 400, 300);
    QTest::newRow("its left edge, zoomed in") << 4.0 << QPointF(1000, 100) << QRect(0, 63, 50, 75);
    QTest::newRow("out of sight") << 1.0 << QPointF(300, 240) << QRect();
}

void DisplayPlannerTest::visiblePartFollowsTheView()
{
    QFETCH(double, zoom);
    QFETCH(QPointF, centre);
    QFETCH(QRect, expected);
    QGraphicsScene scene(0, 0, 3000, 3000);
    auto* picture = new CameraPicture(0, frameSize);
    picture->setPos(1000, 0);
    scene.addItem(picture);
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(400, 300);

    view.scale(zoom, zoom);
    QCOMPARE(DisplayPlanner::visiblePart(view, *picture).region, QRect(QPoint(0, 0), frameSize)); // not on screen yet
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.centerOn(centre);
    const DisplayRequest wanted = DisplayPlanner::visiblePart(view, *picture);
    QCOMPARE(wanted.scale, zoom);
    // Whole pixels around what is seen, a pixel either way at most.
    if (expected.isEmpty()) {
        QVERIFY(wanted.region.isEmpty());
    } else {
        QVERIFY2(wanted.region.contains(expected.adjusted(1, 1, -1, -1)), qPrintable(QString("%1,%2 %3x%4")
                     .arg(wanted.region.x()).arg(wanted.region.y()).arg(wanted.region.width()).arg(wanted.region.height())));
        QVERIFY(expected.adjusted(-1, -1, 1, 1).contains(wanted.region));
    }
}

QTEST_MAIN(DisplayPlannerTest)
#include "test_display_planner.moc"
