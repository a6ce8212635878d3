#include "ArcMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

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

} // namespace

ArcMark::ArcMark(MarkHost* scene)
    : ThreePointMark(scene)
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

    const bool rightOfVertex = arm1.x() >= vertex.x() && arm2.x() >= vertex.x();
    if (rightOfVertex && arm1.y() >= vertex.y() && vertex.y() >= arm2.y())
        return {true, *a1, *a2, int(*a1 * 16), int(5760 - (*a1 - *a2) * 16), *included};
    if (rightOfVertex && vertex.y() >= arm1.y() && arm2.y() >= vertex.y())
        return {true, *a1, *a2, int(*a2 * 16), int(5760 - (*a2 - *a1) * 16), *included};
    const float difference = std::abs(*a1 - *a2);
    return {true, *a1, *a2, int(*a1 * 16), int((*a2 - *a1) * 16), difference == 0 ? 360.0f : difference};
}

ArcMark::Angles ArcMark::angles() const
{
    return anglesFor(points[0], points[1], points[2]);
}

void ArcMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    painter->drawLine(QLineF(points[0], points[1]));
    if (creationState < 2)
        return;
    painter->drawLine(QLineF(points[0], points[2]));
    const Angles a = angles();
    if (!a.defined)
        return;
    painter->drawArc(QRect(painterCoordinate(points[0].x() - 20), painterCoordinate(points[0].y() - 20), 40, 40),
                     a.start, a.span);
    drawLabels(painter, labels());
}

QVector<MarkLabel> ArcMark::labels() const
{
    const Angles a = angles();
    if (creationState < 2 || !a.defined)
        return {};
    const double z = zoom();
    const double x = points[0].x() * z;
    const double y = points[0].y() * z;
    return {label(QStringLiteral("%1'").arg(labelNumber(a.value)), QPointF(x + 20, y), QPointF(x + 70, y + 20))};
}

void ArcMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    prepareGeometryChange();
    if (creationState == 1)
        points[1] = points[2] = event->scenePos();
    else if (creationState == 2)
        points[2] = event->scenePos();
}

QString ArcMark::toLine() const
{
    return composeLine(QStringLiteral("Arc"));
}
