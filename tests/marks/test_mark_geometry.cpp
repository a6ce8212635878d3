// The marks' geometry: measurements, labels and their boxes, bounding
// rectangles, creation states, nudging and the pen rule.
#include "ArcMark.h"
#include "CircleMark.h"
#include "CoordinatesMark.h"
#include "EllipseMark.h"
#include "HLineMark.h"
#include "InteractiveScene.h"
#include "LineMark.h"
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

// "text @ left,top widthxheight" for each label, for readable comparisons.
QStringList describe(const QVector<MarkLabel>& labels)
{
    QStringList result;
    for (const MarkLabel& each : labels)
        result << QStringLiteral("%1 @ %2,%3 %4x%5")
                      .arg(each.text)
                      .arg(each.box.left())
                      .arg(each.box.top())
                      .arg(each.box.width())
                      .arg(each.box.height());
    return result;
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
QImage paintMark(Mark& mark, int* penWidth = nullptr, QSize size = QSize(1000, 1000))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    mark.paint(&painter, &option, nullptr);
    if (penWidth)
        *penWidth = painter.pen().width();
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
    scene = std::make_unique<InteractiveScene>(nullptr, 1);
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
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("pixels") << 0 << 1.0 << 1.0
                            << QStringList{"W:100.00 H:50.00[pix] @ -10,-20 170x20", "X:10.00 Y:20.00 @ -10,0 170x20"};
    QTest::newRow("millimetres") << 1 << 0.5 << 1.0
                                 << QStringList{"W:50.00 H:25.00[mm] @ -10,-20 170x20", "X:5.00 Y:10.00 @ -10,0 170x20"};
    QTest::newRow("micrometres") << 2 << 2.0 << 1.0
                                 << QStringList{"W:200.00 H:100.00[um] @ -10,-20 170x20",
                                                "X:20.00 Y:40.00 @ -10,0 170x20"};
    QTest::newRow("boxes follow the zoom")
        << 0 << 1.0 << 0.5 << QStringList{"W:100.00 H:50.00[pix] @ -15,-30 170x20", "X:10.00 Y:20.00 @ -15,-10 170x20"};
}

void TestMarkGeometry::rectangleLabels()
{
    QFETCH(int, unit);
    QFETCH(double, unitScale);
    QFETCH(double, zoom);
    QFETCH(QStringList, labels);
    scene->setUnit(unit);
    scene->setUnitScale(unitScale);
    scene->setZoom(zoom);

    RectangleMark rectangle(scene.get());
    place(rectangle, QPointF(10, 20));
    place(rectangle, QPointF(110, 70));
    QCOMPARE(describe(rectangle.labels()), labels);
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
    QCOMPARE(rectangle.boundingRect(), QRectF(10, 20, 100, 50));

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
    QCOMPARE(describe(ellipse.labels()), QStringList{"W:100.00 H:50.00[pix] @ 90,30 170x20"});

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
    QCOMPARE(describe(circle->labels()),
             (QStringList{" O(10.00,10.00)[pix] @ 10,-22 150x16", " R:10.00[pix] @ 20,10 110x20"}));

    const auto collinear = fromLine<CircleMark>("Circle #ffff00 1 1 | 0 0 10 10 20 20", scene.get());
    QVERIFY(collinear->labels().isEmpty());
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
    QTest::newRow("left and up, clockwise quarter")
        << QPointF(0, 100) << QPointF(100, 0) << 180.0 << 90.0 << 2880 << -1440 << "90.00'";
    QTest::newRow("level and up, full circle")
        << QPointF(200, 100) << QPointF(100, 0) << 0.0 << 90.0 << 0 << 7200 << "90.00'";
    QTest::newRow("through the zero direction")
        << QPointF(200, 150) << QPointF(200, 50) << 333.43 << 26.57 << 5334 << 850 << "53.13'";
    QTest::newRow("arm 1 above, arm 2 below")
        << QPointF(200, 50) << QPointF(200, 150) << 26.57 << 333.43 << 5334 << 850 << "53.13'";
    QTest::newRow("both arms the same way")
        << QPointF(0, 100) << QPointF(50, 100) << 180.0 << 180.0 << 2880 << 0 << "360.00'";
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
    QCOMPARE(describe(arc->labels()), QStringList{label + " @ 120,100 50x20"});
}

void TestMarkGeometry::arcWithoutArmDrawsNoArc()
{
    const auto arc = fromLine<ArcMark>("Arc #ff0000 1 1 | 100 100 100 100 200 50", scene.get());
    QVERIFY(arc);
    QVERIFY(!arc->angles().defined);
    QVERIFY(arc->labels().isEmpty());
    // Only the remaining arm is drawn: nothing on the arc's circle left of the vertex.
    const QImage image = paintMark(*arc, nullptr, QSize(300, 300));
    QCOMPARE(qAlpha(image.pixel(80, 100)), 0);
    QVERIFY(qAlpha(image.pixel(150, 75)) > 0);
}

void TestMarkGeometry::arcCreationStates()
{
    ArcMark arc(scene.get());
    place(arc, QPointF(100, 100));
    track(arc, QPointF(0, 100));
    QCOMPARE(arc.arm1(), QPointF(0, 100));
    QCOMPARE(arc.arm2(), QPointF(0, 100));
    place(arc, QPointF(0, 100));
    QCOMPARE(arc.state(), 2);
    track(arc, QPointF(100, 0));
    QCOMPARE(arc.arm1(), QPointF(0, 100));
    QCOMPARE(arc.arm2(), QPointF(100, 0));
    QCOMPARE(describe(arc.labels()), QStringList{"90.00' @ 120,100 50x20"});
    place(arc, QPointF(100, 0));
    QCOMPARE(arc.state(), 3);
    track(arc, QPointF(7, 7));
    QCOMPARE(arc.arm2(), QPointF(100, 0));
}

void TestMarkGeometry::polygonAreaAndLabel_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<double>("sceneWidth");
    QTest::addColumn<double>("area");
    QTest::addColumn<QString>("label");
    QTest::newRow("square, label at the first rightmost point")
        << "4 | 0 0 100 0 100 100 0 100" << 1000.0 << 10000.0 << "S:10000.00[pix^2] @ 50,0 120x20";
    QTest::newRow("square near the right edge, label at the first leftmost point")
        << "4 | 0 0 100 0 100 100 0 100" << 249.9 << 10000.0 << "S:10000.00[pix^2] @ -50,0 120x20";
    QTest::newRow("room just enough") << "4 | 0 0 100 0 100 100 0 100" << 250.0 << 10000.0
                                      << "S:10000.00[pix^2] @ 50,0 120x20";
    QTest::newRow("clockwise triangle") << "3 | 0 0 0 10 10 0" << 1000.0 << 50.0 << "S:50.00[pix^2] @ -40,0 120x20";
    QTest::newRow("one point") << "1 | 30 40" << 1000.0 << 0.0 << "S:0.00[pix^2] @ -20,40 120x20";
    QTest::newRow("two points") << "2 | 30 40 60 80" << 1000.0 << 0.0 << "S:0.00[pix^2] @ 10,80 120x20";
}

void TestMarkGeometry::polygonAreaAndLabel()
{
    QFETCH(QString, points);
    QFETCH(double, sceneWidth);
    QFETCH(double, area);
    QFETCH(QString, label);
    scene->setSceneRect(0, 0, sceneWidth, 1000);

    const auto polygon = fromLine<PolygonMark>("Polygon #00ff00 1 1 " + points, scene.get());
    QVERIFY(polygon);
    QCOMPARE(polygon->area(), area);
    QCOMPARE(describe(polygon->labels()), QStringList{label});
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
    QCOMPARE(polygon.boundingRect(), QRectF(0, 0, 100, 0));
    QVERIFY(polygon.labels().isEmpty());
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
    QCOMPARE(describe(line->labels()), QStringList{"500.00[pix] @ 320,500 120x40"});
    QCOMPARE(line->boundingRect(), QRectF(QPointF(20, 20), QPointF(480, 580)));

    const auto backwards = fromLine<LineMark>("Line #ff0000 3 1 | 400 500 100 100", scene.get());
    QCOMPARE(backwards->boundingRect(), QRectF(QPointF(20, 20), QPointF(480, 580)));
}

void TestMarkGeometry::lineLabelBox_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("inside") << QPointF(400, 500) << 1.0 << QRectF(320, 500, 120, 40);
    QTest::newRow("inside, zoomed out") << QPointF(400, 500) << 0.5 << QRectF(120, 250, 120, 40);
    QTest::newRow("near the right edge") << QPointF(990, 500) << 1.0 << QRectF(870, 500, 120, 40);
    QTest::newRow("near the bottom edge") << QPointF(500, 990) << 1.0 << QRectF(380, 950, 120, 40);
    QTest::newRow("near right and bottom") << QPointF(990, 990) << 1.0 << QRectF(870, 990, 120, 40);
    QTest::newRow("near the left edge") << QPointF(10, 500) << 1.0 << QRectF(10, 500, 120, 40);
}

void TestMarkGeometry::lineLabelBox()
{
    QFETCH(QPointF, end);
    QFETCH(double, zoom);
    QFETCH(QRectF, box);
    scene->setZoom(zoom);

    LineMark line(scene.get());
    place(line, QPointF(100, 100));
    track(line, end);
    place(line, end);
    QCOMPARE(line.state(), 2);
    QCOMPARE(line.labels().size(), 1);
    QCOMPARE(line.labels().first().box, box);
}

void TestMarkGeometry::horizontalLine()
{
    const auto line = fromLine<HLineMark>("HLine #00ff00 1 1 | 0 300", scene.get());
    QVERIFY(line);
    QCOMPARE(describe(line->labels()), QStringList{"300.00[pix] @ 0,300 70x20"});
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
    QCOMPARE(line->labels().size(), 1);
    QCOMPARE(line->labels().first().flags, int(Qt::AlignLeft));
    QCOMPARE(describe(line->labels()), QStringList{"250.00[pix] @ 260,0 70x20"});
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
    QTest::addColumn<int>("stored");
    QTest::newRow("line read with width 3, zoom 1") << "Line #ff0000 3 1 | 100 100 400 500" << 1.0 << false << 1 << 1;
    QTest::newRow("line at zoom 0.3") << "Line #ff0000 1 1 | 100 100 400 500" << 0.3 << false << 3 << 3;
    QTest::newRow("line zoomed in") << "Line #ff0000 5 1 | 100 100 400 500" << 4.0 << false << 1 << 1;
    // A corner is drawn at one width on the screen; the stored width still follows the zoom.
    QTest::newRow("corner at zoom 1, selected") << "Coordinates #0000ff 1 1 | 5 5" << 1.0 << true << 3 << 1;
    QTest::newRow("corner at zoom 0.3") << "Coordinates #0000ff 1 1 | 5 5" << 0.3 << false << 2 << 3;
    QTest::newRow("corner at zoom 0.3, selected") << "Coordinates #0000ff 1 1 | 5 5" << 0.3 << true << 3 << 3;
    QTest::newRow("no usable zoom") << "Line #ff0000 3 1 | 100 100 400 500" << 0.0 << false << 1 << 1;
    QTest::newRow("tiny zoom stays bounded") << "Line #ff0000 3 1 | 100 100 400 500" << 1e-300 << false << 1000
                                             << 1000;
}

void TestMarkGeometry::penWidths()
{
    QFETCH(QString, line);
    QFETCH(double, zoom);
    QFETCH(bool, selected);
    QFETCH(int, painted);
    QFETCH(int, stored);
    scene->setZoom(zoom);

    std::unique_ptr<Mark> mark = MarkFile::markFromLine(line, scene.get());
    QVERIFY(mark);
    if (selected) {
        mark->setFlag(QGraphicsItem::ItemIsSelectable);
        mark->setSelected(true);
    }
    int width = 0;
    paintMark(*mark, &width, QSize(64, 64));
    QCOMPARE(width, painted);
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
