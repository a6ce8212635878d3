#include "ArcMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

float distance(QPointF a, QPointF b)
{
    return static_cast<float>(std::min(std::hypot(a.x() - b.x(), a.y() - b.y()),
                                       double(std::numeric_limits<float>::max())));
}

// The angle at v between the rays to p and to q, in degrees, by the law of
// cosines; none when a ray has no length.
std::optional<float> angleAt(QPointF v, QPointF p, QPointF q)
{
    const float vp = distance(v, p);
    const float vq = distance(v, q);
    if (!(vp > 0) || !(vq > 0))
        return std::nullopt;
    const float pq = distance(p, q);
    const float cosine = (vp * vp + vq * vq - pq * pq) / (2 * vp * vq);
    if (!std::isfinite(cosine))
        return std::nullopt;
    const float radians = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    return static_cast<float>(radians * 180 / 3.1415926535898);
}

// The direction of an arm, counter-clockwise from the +x axis (y grows downwards).
std::optional<float> direction(QPointF vertex, QPointF arm)
{
    const std::optional<float> angle = angleAt(vertex, QPointF(vertex.x() + 40, vertex.y()), arm);
    if (angle && arm.y() > vertex.y())
        return 360 - *angle;
    return angle;
}

// The vertex is points[0] but is placed second: the angle is placed as it is
// read, the end of one arm, the vertex, the end of the other arm.
constexpr int vertexPoint = 0;

} // namespace

ArcMark::ArcMark(MarkHost* scene)
    : ThreePointMark(scene, vertexPoint)
{
    setToolTip(QStringLiteral("Arc Mark"));
    itemType = ItemType::Arc;
    color = Qt::red;
    penWidth = 1;
    setAcceptHoverEvents(true);
}

std::unique_ptr<ArcMark> ArcMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < lineFieldCount)
        return nullptr;
    auto mark = std::make_unique<ArcMark>(scene);
    mark->readLine(line);
    return mark;
}

ArcMark::Angles ArcMark::anglesFor(QPointF vertex, QPointF arm1, QPointF arm2)
{
    const std::optional<float> a1 = direction(vertex, arm1);
    const std::optional<float> a2 = direction(vertex, arm2);
    const std::optional<float> included = angleAt(vertex, arm1, arm2);
    if (!a1 || !a2 || !included)
        return {false, 0, 0, 0, 0, 0};
    float span = *a2 - *a1;
    if (span > 180)
        span -= 360;
    else if (span <= -180)
        span += 360;
    return {true, *a1, *a2, int(std::lround(*a1 * 16)), int(std::lround(span * 16)), *included};
}

ArcMark::Angles ArcMark::angles() const
{
    return anglesFor(points[0], points[1], points[2]);
}

void ArcMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    applyScreenPen(painter);
    painter->drawLine(QLineF(points[0], points[1]));
    if (creationState >= 2) {
        painter->drawLine(QLineF(points[0], points[2]));
        const Angles a = angles();
        if (a.defined) {
            // The same size on the screen at every zoom.
            const QPointF at = painter->worldTransform().map(points[0]);
            painter->save();
            painter->resetTransform();
            const QPointF corner(indicatorRadius, indicatorRadius);
            painter->drawArc(QRectF(at - corner, at + corner), a.start, a.span);
            painter->restore();
        }
    }
    paintHandles(painter, widget);
}

MarkLabel ArcMark::caption() const
{
    const Angles a = angles();
    if (creationState < 2 || !a.defined)
        return {};
    const double bisector = qDegreesToRadians(a.arm1 + a.span / 32.0);
    // Screen directions: y grows downwards.
    const QPointF along(std::cos(bisector), -std::sin(bisector));
    constexpr double side = 0.38;
    const Qt::Alignment across = along.x() > side ? Qt::AlignLeft : along.x() < -side ? Qt::AlignRight : Qt::AlignHCenter;
    const Qt::Alignment down = along.y() > side ? Qt::AlignTop : along.y() < -side ? Qt::AlignBottom : Qt::AlignVCenter;
    return {points[0], along * (indicatorRadius + 6), across | down,
            {QStringLiteral("%1°").arg(labelNumber(a.value))}};
}

QPainterPath ArcMark::outline() const
{
    QPainterPath path(points[1]);
    path.lineTo(points[0]);
    path.lineTo(points[2]);
    return path;
}

QString ArcMark::toLine() const
{
    return composeLine(QStringLiteral("Arc"));
}
