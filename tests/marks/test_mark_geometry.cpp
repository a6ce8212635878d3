// The marks' geometry: measurements, labels and their boxes, bounding
// rectangles, creation states, nudging and the pen rule.
#include "ArcMark.h"
#include "CircleMark.h"
#include "CoordinatesMark.h"
#include "EllipseMark.h"
#include "HLineMark.h"
#include "InteractiveScene.h"
#include "LineMark.h"
#include "MarkCaption.h"
#include "MarkFile.h"
#include "MarkLine.h"
#include "PolygonMark.h"
#include "RectangleMark.h"
#include "TextMark.h"
#include "VLineMark.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

namespace {

// "line | line @ x,y": a caption's lines and its anchor, for readable comparisons.
QString describe(const MarkLabel& label)
{
    return QStringLiteral("%1 @ %2,%3").arg(label.lines.join(" | ")).arg(label.anchor.x()).arg(label.anchor.y());
}

void place(Mark& mark, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(button);
    press.setButtons(button);
    press.setScenePos(at);
    mark.placePoint(&press);
}

void track(Mark& mark, QPointF at)
{
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(at);
    mark.trackPoint(&move);
}

template<typename MarkType>
std::unique_ptr<MarkType> fromLine(const QString& line, InteractiveScene* scene)
{
    return MarkType::fromLine(MarkLine::parse(line), scene);
}

// Paints the mark into a transparent image; the painter's pen afterwards is the mark's pen.
QImage paintMark(Mark& mark, int* penWidth = nullptr, QSize size = QSize(1000, 1000), bool* cosmetic = nullptr)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    mark.paint(&painter, &option, nullptr);
    if (penWidth)
        *penWidth = painter.pen().width();
    if (cosmetic)
        *cosmetic = painter.pen().isCosmetic();
    return image;
}

bool blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

class TestMarkGeometry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rectangleLabels_data();
    void rectangleLabels();
    void rectangleOrdersCorners();
    void ellipseKeepsCorners();
    void turnedBoxCoversItsCorners();
    void circleThroughThreePoints_data();
    void circleThroughThreePoints();
    void circleLabels();
    void circleCreationStates();
    void arcAngles_data();
    void arcAngles();
    void arcWithoutArmDrawsNoArc();
    void arcCreationStates();
    void polygonAreaAndLabel_data();
    void polygonAreaAndLabel();
    void polygonStopsAtCapacity();
    void polygonClosedByMiddleButton();
    void lineLengthLabelAndBounds();
    void lineLabelBox_data();
    void lineLabelBox();
    void horizontalLine();
    void verticalLine();
    void cornerMarkStrokes_data();
    void cornerMarkStrokes();
    void cornerMarkStandsOutOnLightAndDark();
    void penWidths_data();
    void penWidths();
    void degenerateShapesPaintSafely_data();
    void degenerateShapesPaintSafely();
    void textMarkFont();
    void barcodePlaceholder();
    void textMarkWithoutLabel();
    void dateTimeText();

private:
    std::unique_ptr<InteractiveScene> scene;
};

void TestMarkGeometry::init()
{
    scene = std::make_unique<InteractiveScene>(nullptr, InteractiveScene::DeleteKey::RemovesSelected);
    scene->setSceneRect(0, 0, 1000, 1000);
}

void TestMarkGeometry::cleanup()
{
    scene.reset();
}

void TestMarkGeometry::rectangleLabels_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("unitScale");
    QTest::addColumn<bool>("pixelsToo");
    QTest::addColumn<QString>("caption");
    QTest::newRow("pixels") << 0 << 1.0 << false << "W:100.00 H:50.00[pix] | X:10.00 Y:20.00 @ 10,20";
    QTest::newRow("pixels, nothing else to show") << 0 << 1.0 << true
                                                  << "W:100.00 H:50.00[pix] | X:10.00 Y:20.00 @ 10,20";
    QTest::newRow("millimetres") << 1 << 0.5 << false << "W:50.00 H:25.00[mm] | X:5.00 Y:10.00 @ 10,20";
    QTest::newRow("micrometres") << 2 << 2.0 << false << "W:200.00 H:100.00[um] | X:20.00 Y:40.00 @ 10,20";
    QTest::newRow("millimetres beside pixels")
        << 1 << 0.5 << true
        << "W:50.00 H:25.00[mm] | W:100.00 H:50.00[pix] | X:5.00 Y:10.00[mm] | X:10.00 Y:20.00[pix] @ 10,20";
}

void TestMarkGeometry::rectangleLabels()
{
    QFETCH(int, unit);
    QFETCH(double, unitScale);
    QFETCH(bool, pixelsToo);
    QFETCH(QString, caption);
    scene->setMeasureUnits({unit, unitScale, pixelsToo});

    RectangleMark rectangle(scene.get());
    place(rectangle, QPointF(10, 20));
    place(rectangle, QPointF(110, 70));
    QCOMPARE(describe(rectangle.caption()), caption);
    // The caption item shows what the mark says.
    QVERIFY(rectangle.captionItem());
    QCOMPARE(rectangle.captionItem()->lines(), rectangle.caption().lines);
}

void TestMarkGeometry::rectangleOrdersCorners()
{
    RectangleMark rectangle(scene.get());
    place(rectangle, QPointF(110, 20));
    QCOMPARE(rectangle.state(), 1);
    track(rectangle, QPointF(50, 5));
    QCOMPARE(rectangle.corner2(), QPointF(50, 5));
    place(rectangle, QPointF(10, 70));
    QCOMPARE(rectangle.state(), 2);
    QCOMPARE(rectangle.corner1(), QPointF(10, 20));
    QCOMPARE(rectangle.corner2(), QPointF(110, 70));
    QVERIFY(rectangle.boundingRect().contains(QRectF(10, 20, 100, 50)));

    place(rectangle, QPointF(500, 500));
    track(rectangle, QPointF(600, 600));
    QCOMPARE(rectangle.corner2(), QPointF(110, 70));
}

void TestMarkGeometry::ellipseKeepsCorners()
{
    EllipseMark ellipse(scene.get());
    QVERIFY(!ellipse.showLabel);
    place(ellipse, QPointF(110, 70));
    place(ellipse, QPointF(10, 20));
    QCOMPARE(ellipse.corner1(), QPointF(110, 70));
    QCOMPARE(ellipse.corner2(), QPointF(10, 20));
    QCOMPARE(describe(ellipse.caption()), QString("W:100.00 H:50.00[pix] @ 10,20"));

    ellipse.nudge(-10, 5);
    QCOMPARE(ellipse.corner1(), QPointF(100, 75));
    QCOMPARE(ellipse.corner2(), QPointF(0, 25));
}

void TestMarkGeometry::turnedBoxCoversItsCorners()
{
    const auto rectangle = fromLine<RectangleMark>("Rectangle #0000ff 1 1 90 | 0 40 100 60", scene.get());
    QVERIFY(rectangle);
    const QRectF bounds = rectangle->boundingRect();
    QVERIFY(bounds.contains(QRectF(40, 0, 20, 100).adjusted(0.01, 0.01, -0.01, -0.01)));
}

void TestMarkGeometry::circleThroughThreePoints_data()
{
    QTest::addColumn<QPointF>("p0");
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<bool>("defined");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::newRow("three points") << QPointF(0, 10) << QPointF(10, 0) << QPointF(20, 10) << true << QPointF(10, 10)
                                  << 10.0;
    QTest::newRow("p1 level with p0") << QPointF(0, 10) << QPointF(20, 10) << QPointF(10, 0) << true
                                      << QPointF(10, 10) << 10.0;
    QTest::newRow("p2 level with p0") << QPointF(0, 10) << QPointF(10, 20) << QPointF(20, 10) << true
                                      << QPointF(10, 10) << 10.0;
    QTest::newRow("collinear") << QPointF(0, 0) << QPointF(10, 10) << QPointF(20, 20) << false << QPointF() << 0.0;
    QTest::newRow("all level") << QPointF(0, 5) << QPointF(10, 5) << QPointF(20, 5) << false << QPointF() << 0.0;
    QTest::newRow("coincident") << QPointF(3, 4) << QPointF(3, 4) << QPointF(3, 4) << false << QPointF() << 0.0;
    QTest::newRow("two coincident") << QPointF(3, 4) << QPointF(3, 4) << QPointF(9, 9) << false << QPointF() << 0.0;
    QTest::newRow("nearly collinear") << QPointF(0, 0) << QPointF(5000, 1e-9) << QPointF(10000, 0) << false
                                      << QPointF() << 0.0;
}

void TestMarkGeometry::circleThroughThreePoints()
{
    QFETCH(QPointF, p0);
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(bool, defined);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);

    const CircleMark::Circle circle = CircleMark::circleThrough(p0, p1, p2);
    QCOMPARE(circle.defined, defined);
    if (defined) {
        QCOMPARE(circle.centre, centre);
        QCOMPARE(circle.radius, radius);
    }
}

void TestMarkGeometry::circleLabels()
{
    const auto circle = fromLine<CircleMark>("Circle #ffff00 1 1 | 0 10 10 0 20 10", scene.get());
    QVERIFY(circle);
    QCOMPARE(circle->state(), 3);
    QCOMPARE(describe(circle->caption()), QString("O(10.00,10.00)[pix] | R:10.00[pix] @ 10,10"));

    const auto collinear = fromLine<CircleMark>("Circle #ffff00 1 1 | 0 0 10 10 20 20", scene.get());
    QVERIFY(collinear->caption().isEmpty());
}

void TestMarkGeometry::circleCreationStates()
{
    CircleMark circle(scene.get());
    place(circle, QPointF(0, 10));
    QCOMPARE(circle.state(), 1);
    QCOMPARE(circle.p2(), QPointF(0, 10));
    place(circle, QPointF(10, 0));
    QCOMPARE(circle.state(), 2);
    QCOMPARE(circle.p2(), QPointF(10, 0));
    QVERIFY(!circle.circle().defined);
    place(circle, QPointF(20, 10));
    QCOMPARE(circle.state(), 3);
    QCOMPARE(circle.circle().centre, QPointF(10, 10));
    place(circle, QPointF(500, 500));
    QCOMPARE(circle.p2(), QPointF(20, 10));
    QCOMPARE(circle.boundingRect(), QRectF(0, 0, 1000, 1000));
}

void TestMarkGeometry::arcAngles_data()
{
    QTest::addColumn<QPointF>("arm1");
    QTest::addColumn<QPointF>("arm2");
    QTest::addColumn<double>("direction1");
    QTest::addColumn<double>("direction2");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("span");
    QTest::addColumn<QString>("label");
    // The vertex is (100, 100) throughout.
    // The arc runs from arm 1 to arm 2 the short way round: it spans the angle it names.
    QTest::newRow("left and up, clockwise quarter")
        << QPointF(0, 100) << QPointF(100, 0) << 180.0 << 90.0 << 2880 << -1440 << "90.00°";
    QTest::newRow("level and up, quarter")
        << QPointF(200, 100) << QPointF(100, 0) << 0.0 << 90.0 << 0 << 1440 << "90.00°";
    QTest::newRow("through the zero direction")
        << QPointF(200, 150) << QPointF(200, 50) << 333.43 << 26.57 << 5335 << 850 << "53.13°";
    QTest::newRow("arm 1 above, arm 2 below")
        << QPointF(200, 50) << QPointF(200, 150) << 26.57 << 333.43 << 425 << -850 << "53.13°";
    QTest::newRow("left of the vertex, through 180")
        << QPointF(0, 50) << QPointF(0, 150) << 153.43 << 206.57 << 2455 << 850 << "53.13°";
    QTest::newRow("opposite arms") << QPointF(0, 100) << QPointF(200, 100) << 180.0 << 0.0 << 2880 << 2880
                                   << "180.00°";
    QTest::newRow("both arms the same way")
        << QPointF(0, 100) << QPointF(50, 100) << 180.0 << 180.0 << 2880 << 0 << "0.00°";
}

void TestMarkGeometry::arcAngles()
{
    QFETCH(QPointF, arm1);
    QFETCH(QPointF, arm2);
    QFETCH(double, direction1);
    QFETCH(double, direction2);
    QFETCH(int, start);
    QFETCH(int, span);
    QFETCH(QString, label);

    const QString line = QStringLiteral("Arc #ff0000 1 1 | 100 100 %1 %2 %3 %4")
                             .arg(arm1.x())
                             .arg(arm1.y())
                             .arg(arm2.x())
                             .arg(arm2.y());
    const auto arc = fromLine<ArcMark>(line, scene.get());
    QVERIFY(arc);
    const ArcMark::Angles angles = arc->angles();
    QVERIFY(angles.defined);
    QVERIFY(std::abs(angles.arm1 - direction1) < 0.01);
    QVERIFY(std::abs(angles.arm2 - direction2) < 0.01);
    QCOMPARE(angles.start, start);
    QCOMPARE(angles.span, span);
    QCOMPARE(describe(arc->caption()), label + " @ 100,100");
}

void TestMarkGeometry::arcWithoutArmDrawsNoArc()
{
    const auto arc = fromLine<ArcMark>("Arc #ff0000 1 1 | 100 100 100 100 200 50", scene.get());
    QVERIFY(arc);
    QVERIFY(!arc->angles().defined);
    QVERIFY(arc->caption().isEmpty());
    // Only the remaining arm is drawn: nothing on the arc's circle left of the vertex.
    const QImage image = paintMark(*arc, nullptr, QSize(300, 300));
    QCOMPARE(qAlpha(image.pixel(80, 100)), 0);
    QVERIFY(qAlpha(image.pixel(150, 75)) > 0);
}

void TestMarkGeometry::arcCreationStates()
{
    // Placed as the angle is read: one arm's end, the vertex, the other arm's end.
    ArcMark arc(scene.get());
    place(arc, QPointF(0, 100));
    QCOMPARE(arc.state(), 1);
    track(arc, QPointF(100, 100));
    QCOMPARE(arc.arm1(), QPointF(0, 100));
    QCOMPARE(arc.vertex(), QPointF(100, 100));
    QVERIFY(arc.caption().isEmpty());
    place(arc, QPointF(100, 100));
    QCOMPARE(arc.state(), 2);
    track(arc, QPointF(100, 0));
    QCOMPARE(arc.vertex(), QPointF(100, 100));
    QCOMPARE(arc.arm1(), QPointF(0, 100));
    QCOMPARE(arc.arm2(), QPointF(100, 0));
    QCOMPARE(describe(arc.caption()), QString("90.00° @ 100,100"));
    place(arc, QPointF(100, 0));
    QCOMPARE(arc.state(), 3);
    track(arc, QPointF(7, 7));
    QCOMPARE(arc.arm2(), QPointF(100, 0));
    QCOMPARE(arc.toLine(), QString("Arc #ff0000 1 1 | 100 100 0 100 100 0"));
}

void TestMarkGeometry::polygonAreaAndLabel_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<double>("area");
    QTest::addColumn<QString>("label");
    QTest::newRow("square, label at the first lowest point")
        << "4 | 0 0 100 0 100 100 0 100" << 10000.0 << "S:10000.00[pix²] @ 100,100";
    QTest::newRow("clockwise triangle") << "3 | 0 0 0 10 10 0" << 50.0 << "S:50.00[pix²] @ 0,10";
    QTest::newRow("one point") << "1 | 30 40" << 0.0 << "S:0.00[pix²] @ 30,40";
    QTest::newRow("two points") << "2 | 30 40 60 80" << 0.0 << "S:0.00[pix²] @ 60,80";
}

void TestMarkGeometry::polygonAreaAndLabel()
{
    QFETCH(QString, points);
    QFETCH(double, area);
    QFETCH(QString, label);

    const auto polygon = fromLine<PolygonMark>("Polygon #00ff00 1 1 " + points, scene.get());
    QVERIFY(polygon);
    QCOMPARE(polygon->area(), area);
    QCOMPARE(describe(polygon->caption()), label);
}

void TestMarkGeometry::polygonStopsAtCapacity()
{
    PolygonMark polygon(scene.get());
    for (int i = 0; i < PolygonMark::capacity - 1; ++i)
        place(polygon, QPointF(i, i % 2));
    track(polygon, QPointF(7, 7));
    QVERIFY(polygon.hasPreview());

    place(polygon, QPointF(100, 100));
    QCOMPARE(polygon.count(), PolygonMark::capacity);
    for (int i = 0; i < 5; ++i) {
        track(polygon, QPointF(200, 200));
        QVERIFY(!polygon.hasPreview());
        place(polygon, QPointF(300, 300));
    }
    QCOMPARE(polygon.count(), PolygonMark::capacity);
    QCOMPARE(polygon.point(PolygonMark::capacity - 1), QPointF(100, 100));

    place(polygon, QPointF(400, 400), Qt::MiddleButton);
    QCOMPARE(polygon.state(), 2);
    QCOMPARE(polygon.count(), PolygonMark::capacity);
    paintMark(polygon);
}

void TestMarkGeometry::polygonClosedByMiddleButton()
{
    PolygonMark polygon(scene.get());
    place(polygon, QPointF(5, 5), Qt::MiddleButton);
    QCOMPARE(polygon.state(), 0);
    QCOMPARE(polygon.count(), 0);

    place(polygon, QPointF(0, 0));
    place(polygon, QPointF(100, 0));
    track(polygon, QPointF(50, 50));
    QVERIFY(polygon.hasPreview());
    // The rubber-band point is not part of the polygon yet.
    QVERIFY(polygon.boundingRect().contains(QPointF(0, 0)) && polygon.boundingRect().contains(QPointF(100, 0)));
    QVERIFY(!polygon.boundingRect().contains(QPointF(50, 50)));
    QVERIFY(polygon.caption().isEmpty());
    QCOMPARE(polygon.measurement(), QString("S:2500.00[pix²]"));
    place(polygon, QPointF(100, 100), Qt::MiddleButton);
    QVERIFY(!polygon.hasPreview());
    QCOMPARE(polygon.state(), 2);
    QCOMPARE(polygon.count(), 3);
    QCOMPARE(polygon.area(), 5000.0);

    place(polygon, QPointF(0, 100));
    QCOMPARE(polygon.count(), 3);
    polygon.nudge(1, 2);
    QCOMPARE(polygon.point(2), QPointF(101, 102));
}

void TestMarkGeometry::lineLengthLabelAndBounds()
{
    const auto line = fromLine<LineMark>("Line #ff0000 3 1 | 100 100 400 500", scene.get());
    QVERIFY(line);
    QCOMPARE(line->length(), 500.0);
    QCOMPARE(describe(line->caption()), QString("500.00[pix] @ 400,500"));
    QCOMPARE(line->boundingRect(), QRectF(QPointF(20, 20), QPointF(480, 580)));

    const auto backwards = fromLine<LineMark>("Line #ff0000 3 1 | 400 500 100 100", scene.get());
    QCOMPARE(backwards->boundingRect(), QRectF(QPointF(20, 20), QPointF(480, 580)));
}

void TestMarkGeometry::lineLabelBox_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("rightOfEnd");
    QTest::addColumn<bool>("belowEnd");
    // The start is (500, 500) in a scene of 1000 x 1000.
    QTest::newRow("down right") << QPointF(700, 800) << 1.0 << true << true;
    QTest::newRow("down left") << QPointF(300, 800) << 1.0 << false << true;
    QTest::newRow("up right") << QPointF(700, 200) << 1.0 << true << false;
    QTest::newRow("up left") << QPointF(300, 200) << 1.0 << false << false;
    QTest::newRow("at the right edge, turned inside") << QPointF(990, 800) << 1.0 << false << true;
    QTest::newRow("at the bottom edge, turned inside") << QPointF(700, 995) << 1.0 << true << false;
    QTest::newRow("room at zoom 1") << QPointF(800, 800) << 1.0 << true << true;
    QTest::newRow("no room zoomed out") << QPointF(800, 800) << 0.5 << false << true;
}

void TestMarkGeometry::lineLabelBox()
{
    QFETCH(QPointF, end);
    QFETCH(double, zoom);
    QFETCH(bool, rightOfEnd);
    QFETCH(bool, belowEnd);
    scene->setZoom(zoom);

    LineMark line(scene.get());
    place(line, QPointF(500, 500));
    track(line, end);
    place(line, end);
    QCOMPARE(line.state(), 2);
    const MarkCaption* caption = line.captionItem();
    QVERIFY(caption);
    QCOMPARE(caption->pos(), end);
    // Clear of the end point, on the side away from the line unless the scene ends there.
    const QRectF box = caption->boundingRect();
    QCOMPARE(box.left() > 0, rightOfEnd);
    QCOMPARE(box.right() < 0, !rightOfEnd);
    QCOMPARE(box.top() > 0, belowEnd);
    QCOMPARE(box.bottom() < 0, !belowEnd);
}

void TestMarkGeometry::horizontalLine()
{
    const auto line = fromLine<HLineMark>("HLine #00ff00 1 1 | 0 300", scene.get());
    QVERIFY(line);
    QCOMPARE(describe(line->caption()), QString("300.00[pix] @ 0,300"));
    QCOMPARE(line->boundingRect(), QRectF(0, 290, 1000, 20));

    line->nudge(-1, 0);
    line->nudge(1, 0);
    QCOMPARE(line->point().y(), 300.0);
    line->nudge(0, -1);
    QCOMPARE(line->point().y(), 299.0);
    line->nudge(0, 1);
    line->nudge(0, 1);
    QCOMPARE(line->point().y(), 301.0);
}

void TestMarkGeometry::verticalLine()
{
    const auto line = fromLine<VLineMark>("VLine #00ff00 1 1 | 250 0", scene.get());
    QVERIFY(line);
    QCOMPARE(describe(line->caption()), QString("250.00[pix] @ 250,0"));
    QCOMPARE(line->boundingRect(), QRectF(240, 0, 20, 1000));
    line->nudge(2, 5);
    QCOMPARE(line->point(), QPointF(252, 0));
}

void TestMarkGeometry::cornerMarkStrokes_data()
{
    QTest::addColumn<double>("devicePixels");
    QTest::addColumn<double>("sceneSize"); // scene pixels per screen pixel
    QTest::newRow("full size") << 1.0 << 1.0;
    QTest::newRow("zoomed out to a tenth") << 0.1 << 10.0;
    QTest::newRow("zoomed in four times") << 4.0 << 0.25;
    QTest::newRow("no usable scale") << 0.0 << 1.0;
}

// The same size on the screen at every zoom: a diamond 10 px across each
// way and four arms from 4 to 30 px out, open in the middle.
void TestMarkGeometry::cornerMarkStrokes()
{
    QFETCH(double, devicePixels);
    QFETCH(double, sceneSize);
    CoordinatesMark corner(scene.get());
    place(corner, QPointF(500, 400));
    const double d = 10 * sceneSize, near = 4 * sceneSize, far = 30 * sceneSize;
    const QVector<QLineF> expected = {
        QLineF(500 - d, 400, 500, 400 + d), QLineF(500, 400 + d, 500 + d, 400),
        QLineF(500 + d, 400, 500, 400 - d), QLineF(500, 400 - d, 500 - d, 400),
        QLineF(500, 400 - far, 500, 400 - near), QLineF(500, 400 + near, 500, 400 + far),
        QLineF(500 - far, 400, 500 - near, 400), QLineF(500 + near, 400, 500 + far, 400),
    };
    QCOMPARE(corner.strokes(devicePixels), expected);
    QCOMPARE(corner.boundingRect(), QRectF(0, 0, 1000, 1000));
    corner.nudge(-1, 2);
    QCOMPARE(corner.point(), QPointF(499, 402));
}

// Light on a dark rim: both show on light cells and on dark ones.
void TestMarkGeometry::cornerMarkStandsOutOnLightAndDark()
{
    CoordinatesMark corner(scene.get());
    place(corner, QPointF(50, 50));
    for (const QColor& ground : {QColor(Qt::white), QColor(Qt::black)}) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(ground);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        corner.paint(&painter, &option, nullptr);
        painter.end();
        int differing = 0;
        for (int i = 55; i < 78; ++i)
            differing += image.pixelColor(i, 50) != ground ? 1 : 0;
        QVERIFY2(differing > 20, qPrintable(ground.name()));
        QCOMPARE(image.pixelColor(50, 50), ground);
    }
}

void TestMarkGeometry::penWidths_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("painted");
    QTest::addColumn<bool>("screenPixels");
    QTest::addColumn<int>("stored");
    // Measurement marks draw their width in screen pixels at every zoom and
    // keep it; a corner is drawn at one width on the screen, and its stored
    // width still follows the zoom.
    QTest::newRow("line read with width 3, zoom 1") << "Line #ff0000 3 1 | 100 100 400 500" << 1.0 << false << 3
                                                    << true << 3;
    QTest::newRow("line at zoom 0.3") << "Line #ff0000 1 1 | 100 100 400 500" << 0.3 << false << 1 << true << 1;
    QTest::newRow("line zoomed in") << "Line #ff0000 5 1 | 100 100 400 500" << 4.0 << false << 5 << true << 5;
    QTest::newRow("polygon at zoom 0.25") << "Polygon #00ff00 3 1 3 | 0 0 10 0 0 10 " << 0.25 << false << 3 << true
                                          << 3;
    QTest::newRow("width 0 still draws a pixel") << "HLine #00ff00 0 1 | 0 5" << 1.0 << false << 1 << true << 0;
    QTest::newRow("huge width stays bounded") << "Rectangle #0000ff 99999 1 0 | 1 1 9 9" << 1.0 << false << 20
                                              << true << 99999;
    QTest::newRow("no usable zoom") << "Line #ff0000 3 1 | 100 100 400 500" << 0.0 << false << 3 << true << 3;
    QTest::newRow("corner at zoom 1, selected") << "Coordinates #0000ff 1 1 | 5 5" << 1.0 << true << 3 << true << 1;
    QTest::newRow("corner at zoom 0.3") << "Coordinates #0000ff 1 1 | 5 5" << 0.3 << false << 2 << true << 3;
    QTest::newRow("corner at zoom 0.3, selected") << "Coordinates #0000ff 1 1 | 5 5" << 0.3 << true << 3 << true
                                                  << 3;
    QTest::newRow("corner at a tiny zoom stays bounded") << "Coordinates #0000ff 1 1 | 5 5" << 1e-300 << false << 2
                                                         << true << 1000;
}

void TestMarkGeometry::penWidths()
{
    QFETCH(QString, line);
    QFETCH(double, zoom);
    QFETCH(bool, selected);
    QFETCH(int, painted);
    QFETCH(bool, screenPixels);
    QFETCH(int, stored);
    scene->setZoom(zoom);

    std::unique_ptr<Mark> mark = MarkFile::markFromLine(line, scene.get());
    QVERIFY(mark);
    if (selected) {
        mark->setFlag(QGraphicsItem::ItemIsSelectable);
        mark->setSelected(true);
    }
    int width = 0;
    bool cosmetic = false;
    paintMark(*mark, &width, QSize(64, 64), &cosmetic);
    QCOMPARE(width, painted);
    QCOMPARE(cosmetic, screenPixels);
    QCOMPARE(mark->penWidth, stored);
    QCOMPARE(MarkLine::parse(mark->toLine()).integer(2), stored);
}

void TestMarkGeometry::degenerateShapesPaintSafely_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("drawsNothing");
    QTest::newRow("collinear circle") << "Circle #ffff00 1 1 | 0 0 10 10 20 20" << true;
    QTest::newRow("coincident circle") << "Circle #ffff00 1 1 | 5 5 5 5 5 5" << true;
    QTest::newRow("huge circle") << "Circle #ffff00 1 1 | 0 0 1e200 1 -1e200 2" << true;
    QTest::newRow("arc of zero arms") << "Arc #ff0000 1 1 | 5000 5000 5000 5000 5000 5000" << true;
    QTest::newRow("far-away arc") << "Arc #ff0000 1 1 | 1e300 1e300 -1e300 1e300 1e300 -1e300" << false;
    QTest::newRow("far-away line") << "Line #ff0000 1 1 | -1e300 -1e300 1e300 1e300" << false;
    QTest::newRow("far-away rectangle") << "Rectangle #ff0000 1 1 1e300 | -1e300 -1e300 1e300 1e300" << false;
    QTest::newRow("far-away polygon") << "Polygon #ff0000 1 1 3 | -1e300 0 1e300 0 0 1e300 " << false;
}

void TestMarkGeometry::degenerateShapesPaintSafely()
{
    QFETCH(QString, line);
    QFETCH(bool, drawsNothing);
    std::unique_ptr<Mark> mark = MarkFile::markFromLine(line, scene.get());
    QVERIFY(mark);
    mark->boundingRect();
    const QImage image = paintMark(*mark, nullptr, QSize(100, 100));
    if (drawsNothing)
        QVERIFY(blank(image));
}

void TestMarkGeometry::textMarkFont()
{
    TextMark overlay(scene.get());
    overlay.penWidth = 2;
    QCOMPARE(overlay.font().pointSize(), 100);
    overlay.penWidth = 1;
    QCOMPARE(overlay.font().pointSize(), 50);
    overlay.penWidth = 0;
    QVERIFY(overlay.font().pointSize() > 0);
    overlay.penWidth = std::numeric_limits<int>::max();
    QVERIFY(overlay.font().pointSize() > 0);
}

void TestMarkGeometry::barcodePlaceholder()
{
    TextMark overlay(scene.get());
    overlay.showBarcode = true;
    place(overlay, QPointF(100, 300));
    QCOMPARE(overlay.anchor(), QPointF(100, 300));
    QCOMPARE(overlay.zValue(), 1000.0);
    // Not yet painted, it still has a box around its text, or it would never be painted.
    const QRectF before = overlay.boundingRect();
    QVERIFY(before.contains(QRectF(100, 280, 150, 20)));
    paintMark(overlay);
    QCOMPARE(overlay.composedText(), QStringLiteral("########"));
    QCOMPARE(overlay.barcode, QStringLiteral("########"));
    QVERIFY(overlay.extent().x() > 100);
    QVERIFY(overlay.extent().y() < 300);
    QVERIFY(overlay.boundingRect().contains(QRectF(overlay.anchor(), overlay.extent()).normalized()));
}

void TestMarkGeometry::textMarkWithoutLabel()
{
    TextMark overlay(scene.get());
    overlay.showText = true;
    overlay.text = "a much longer text than the placeholder";
    overlay.showLabel = false;
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        overlay.paint(&painter, &option, nullptr);
    }
    QCOMPARE(overlay.composedText(), overlay.text + ' ');
    const QFontMetrics metrics(overlay.font(), &image);
    QCOMPARE(overlay.extent().x(), double(metrics.horizontalAdvance(overlay.composedText())));
}

void TestMarkGeometry::dateTimeText()
{
    TextMark overlay(scene.get());
    overlay.showDateTime = true;
    overlay.dateTimeFormat = "yyyy-MM-dd HH:mm:ss";
    QCOMPARE(overlay.font().pointSize(), 50);
    paintMark(overlay);
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d $").match(overlay.composedText()).hasMatch(),
             qPrintable(overlay.composedText()));
}

QTEST_MAIN(TestMarkGeometry)
#include "test_mark_geometry.moc"
