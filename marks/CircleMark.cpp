#include "CircleMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QPainter>

#include <cmath>

namespace {

// A circle this large through points of a picture is a straight line for
// every practical purpose, and would not fit the painter's integers.
constexpr double maxRadius = 1e8;

} // namespace

CircleMark::CircleMark(MarkHost* scene)
    : ThreePointMark(scene)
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

void CircleMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    const Circle c = circle();
    const double cx = c.centre.x();
    const double cy = c.centre.y();
    if (c.defined)
        painter->drawEllipse(painterCoordinate(cx - c.radius), painterCoordinate(cy - c.radius),
                             painterCoordinate(2 * c.radius), painterCoordinate(2 * c.radius));
    if (creationState != 3) {
        painter->drawEllipse(painterCoordinate(points[0].x()), painterCoordinate(points[0].y()), 1, 1);
        painter->drawEllipse(painterCoordinate(points[1].x()), painterCoordinate(points[1].y()), 1, 1);
    }
    if (showLabel && c.defined) {
        painter->drawLine(painterCoordinate(cx), painterCoordinate(cy), painterCoordinate(cx + c.radius),
                          painterCoordinate(cy));
        drawLabels(painter, labels());
    }
}

QVector<MarkLabel> CircleMark::labels() const
{
    const Circle c = circle();
    if (!c.defined)
        return {};
    const double s = unitScale();
    const double z = zoom();
    const double x = c.centre.x() * z;
    const double y = c.centre.y() * z;
    const QString unit = lengthUnit();
    return {label(QStringLiteral(" O(%1,%2)[%3]")
                      .arg(labelNumber(c.centre.x() * s), labelNumber(c.centre.y() * s), unit),
                  QPointF(x, y - 16), QPointF(x + 150, y - 32)),
            label(QStringLiteral(" R:%1[%2]").arg(labelNumber(c.radius * s), unit),
                  QPointF(x + 10, y), QPointF(x + 120, y + 20))};
}

QString CircleMark::toLine() const
{
    return composeLine(QStringLiteral("Circle"));
}
