#include "PolygonMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

PolygonMark::PolygonMark(MarkHost* scene)
    : Mark(scene)
{
    setToolTip(QStringLiteral("Polygon Mark"));
    itemType = ItemType::Polygon;
    color = Qt::green;
    penWidth = 3;
    setAcceptHoverEvents(true);
}

std::unique_ptr<PolygonMark> PolygonMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < 4)
        return nullptr;
    const int n = line.integer(4);
    if (n < 1 || n > capacity || line.fieldCount() < 2 * n + 5)
        return nullptr;
    auto mark = std::make_unique<PolygonMark>(scene);
    mark->readHeader(line);
    mark->setZValue(5);
    for (int i = 0; i < n; ++i)
        mark->append(line.point(6 + 2 * i));
    mark->creationState = 2;
    return mark;
}

QRectF PolygonMark::boundingRect() const
{
    return QPolygonF(QVector<QPointF>(points.begin(), points.begin() + used)).boundingRect();
}

void PolygonMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    if (used > 0) {
        painter->drawPolyline(points.data(), used);
        if (preview && used < capacity)
            painter->drawLine(QLineF(points[used - 1], points[used]));
    }
    if (creationState != 2 || used == 0)
        return;
    painter->drawLine(QLineF(points[0], points[used - 1]));
    drawLabels(painter, labels());
}

double PolygonMark::area() const
{
    double twice = 0.0;
    for (int i = 1; i + 1 < used; ++i) {
        const QPointF a = points[i] - points[0];
        const QPointF b = points[i + 1] - points[0];
        twice += a.x() * b.y() - a.y() * b.x();
    }
    return std::abs(twice) / 2;
}

QPointF PolygonMark::labelPoint() const
{
    int leftmost = 0;
    int rightmost = 0;
    for (int i = 1; i < used; ++i) {
        if (points[i].x() < points[leftmost].x())
            leftmost = i;
        if (points[i].x() > points[rightmost].x())
            rightmost = i;
    }
    // Keep the label inside the scene when the right side has no room for it.
    const double room = std::trunc(sceneWidth()) - 150;
    return points[rightmost].x() > room ? points[leftmost] : points[rightmost];
}

QVector<MarkLabel> PolygonMark::labels() const
{
    if (creationState != 2 || used == 0)
        return {};
    const double s = unitScale();
    const double z = zoom();
    const QPointF at = labelPoint() * z;
    return {label(QStringLiteral("S:%1[%2]").arg(labelNumber(area() * s * s), areaUnit()),
                  QPointF(at.x() - 50, at.y()), QPointF(at.x() + 70, at.y() + 20))};
}

void PolygonMark::append(QPointF point)
{
    if (used >= capacity)
        return;
    points[used++] = point;
}

bool PolygonMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    prepareGeometryChange();
    const QPointF at = event->scenePos();
    if (event->button() == Qt::MiddleButton) {
        if (creationState == 1) {
            creationState = 2;
            append(at);
        }
    } else if (creationState == 0) {
        creationState = 1;
        append(at);
    } else if (creationState == 1) {
        append(at);
    }
    preview = false;
    return creationState == 2;
}

void PolygonMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    if (creationState != 1 || used >= capacity)
        return;
    prepareGeometryChange();
    points[used] = event->scenePos();
    preview = true;
}

void PolygonMark::nudge(double dx, double dy)
{
    prepareGeometryChange();
    for (int i = 0; i < used; ++i)
        points[i] += QPointF(dx, dy);
    requestSceneRepaint();
}

QString PolygonMark::toLine() const
{
    QStringList fields = headerFields() << QString::number(used) << QStringLiteral("|");
    for (int i = 0; i < used; ++i)
        fields << MarkLine::formatNumber(points[i].x()) << MarkLine::formatNumber(points[i].y());
    fields << QString(); // every point is followed by a blank, the last one too
    return MarkLine::compose(QStringLiteral("Polygon"), fields);
}
