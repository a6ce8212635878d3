#include "CircleMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// A circle this large through points of a picture is a straight line for
// every practical purpose, and would not fit the painter's integers.
constexpr double maxRadius = 1e8;

} // namespace

CircleMark::CircleMark(MarkHost* scene)
    : ThreePointMark(scene, 1)
{
    setToolTip(QStringLiteral("Circle Mark"));
    itemType = ItemType::Circle;
    color = Qt::yellow;
    penWidth = 1;
}

std::unique_ptr<CircleMark> CircleMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < lineFieldCount)
        return nullptr;
    auto mark = std::make_unique<CircleMark>(scene);
    mark->readLine(line);
    return mark;
}

CircleMark::Circle CircleMark::circleThrough(QPointF p0, QPointF p1, QPointF p2)
{
    // The circumcentre in its general form: unlike the crossing of two
    // bisector slopes it also holds when a chord is horizontal.
    const double ax = p0.x(), ay = p0.y();
    const double bx = p1.x(), by = p1.y();
    const double cx = p2.x(), cy = p2.y();
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (d == 0.0)
        return {false, {}, 0.0};
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const QPointF centre((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                         (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d);
    const double radius = std::hypot(centre.x() - ax, centre.y() - ay);
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !(radius <= maxRadius))
        return {false, {}, 0.0};
    return {true, centre, radius};
}

CircleMark::Circle CircleMark::circle() const
{
    return circleThrough(points[0], points[1], points[2]);
}

void CircleMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    applyScreenPen(painter);
    const Circle c = circle();
    if (c.defined) {
        painter->drawEllipse(c.centre, c.radius, c.radius);
        if (showLabel)
            painter->drawLine(QLineF(c.centre, c.centre + QPointF(c.radius, 0)));
    }
    if (creationState != 3)
        paintPlacedPoints(painter, creationState);
    paintHandles(painter, widget);
}

// Beside the centre, above the radius drawn to the right.
MarkLabel CircleMark::caption() const
{
    const Circle c = circle();
    if (!c.defined)
        return {};
    const QStringList centre = unitLines([&c](const Units& units) {
        return QStringLiteral("O(%1,%2)[%3]")
            .arg(labelNumber(c.centre.x() * units.scale), labelNumber(c.centre.y() * units.scale), units.length);
    });
    const QStringList radius = unitLines([&c](const Units& units) {
        return QStringLiteral("R:%1[%2]").arg(labelNumber(c.radius * units.scale), units.length);
    });
    return {c.centre, QPointF(6, -4), Qt::AlignLeft | Qt::AlignBottom, centre + radius};
}

QPainterPath CircleMark::outline() const
{
    QPainterPath path;
    const Circle c = circle();
    if (c.defined) {
        path.addEllipse(c.centre, c.radius, c.radius);
        return path;
    }
    // Points in a row draw no circle; the mark is still picked by them.
    path.moveTo(points[0]);
    path.lineTo(points[1]);
    path.lineTo(points[2]);
    return path;
}

QString CircleMark::toLine() const
{
    return composeLine(QStringLiteral("Circle"));
}
