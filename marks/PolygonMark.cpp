#include "PolygonMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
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
    const double margin = paintMargin();
    return QPolygonF(QVector<QPointF>(points.begin(), points.begin() + used))
        .boundingRect()
        .adjusted(-margin, -margin, margin, margin);
}

void PolygonMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    applyScreenPen(painter);
    if (used > 0) {
        painter->drawPolyline(points.data(), used);
        if (preview && used < capacity)
            painter->drawLine(QLineF(points[used - 1], points[used]));
    }
    if (creationState == 2 && used > 0)
        painter->drawLine(QLineF(points[0], points[used - 1]));
    paintHandles(painter, widget);
}

double PolygonMark::areaOf(const QPointF* corners, int count)
{
    double twice = 0.0;
    for (int i = 1; i + 1 < count; ++i) {
        const QPointF a = corners[i] - corners[0];
        const QPointF b = corners[i + 1] - corners[0];
        twice += a.x() * b.y() - a.y() * b.x();
    }
    return std::abs(twice) / 2;
}

double PolygonMark::area() const
{
    return areaOf(points.data(), used);
}

QPointF PolygonMark::labelPoint() const
{
    int lowest = 0;
    for (int i = 1; i < used; ++i) {
        if (points[i].y() > points[lowest].y())
            lowest = i;
    }
    return points[lowest];
}

QStringList PolygonMark::areaLines(double pixels) const
{
    return unitLines([pixels](const Units& units) {
        return QStringLiteral("S:%1[%2]").arg(labelNumber(pixels * units.scale * units.scale), units.area);
    });
}

MarkLabel PolygonMark::caption() const
{
    if (creationState != 2 || used == 0)
        return {};
    return {labelPoint(), QPointF(0, 6), Qt::AlignHCenter | Qt::AlignTop, areaLines(area())};
}

QString PolygonMark::measurement() const
{
    if (creationState == 2)
        return Mark::measurement();
    const int counted = preview && used < capacity ? used + 1 : used;
    return areaLines(areaOf(points.data(), counted)).join(QStringLiteral("  "));
}

QVector<QPointF> PolygonMark::definingPoints() const
{
    return QVector<QPointF>(points.begin(), points.begin() + used);
}

void PolygonMark::setDefiningPoints(const QVector<QPointF>& given)
{
    if (given.size() != used)
        return;
    const GeometryChange change(*this);
    std::copy(given.begin(), given.end(), points.begin());
}

QPainterPath PolygonMark::outline() const
{
    QPainterPath path;
    path.addPolygon(QPolygonF(definingPoints()));
    if (creationState == 2)
        path.closeSubpath();
    return path;
}

void PolygonMark::append(QPointF point)
{
    if (used >= capacity)
        return;
    points[used++] = point;
}

bool PolygonMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    const GeometryChange change(*this);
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

bool PolygonMark::close()
{
    if (creationState != 1 || used < 3)
        return false;
    const GeometryChange change(*this);
    creationState = 2;
    preview = false;
    return true;
}

void PolygonMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    if (creationState != 1 || used >= capacity)
        return;
    const GeometryChange change(*this);
    points[used] = event->scenePos();
    preview = true;
}

void PolygonMark::nudge(double dx, double dy)
{
    {
        const GeometryChange change(*this);
        for (int i = 0; i < used; ++i)
            points[i] += QPointF(dx, dy);
    }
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
