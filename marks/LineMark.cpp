#include "LineMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The label keeps clear of the end point by this many screen pixels.
constexpr double labelGap = 6;

} // namespace

LineMark::LineMark(MarkHost* scene)
    : Mark(scene)
{
    setToolTip(QStringLiteral("Line Mark"));
    itemType = ItemType::Line;
    color = Qt::red;
    penWidth = 3;
    setAcceptHoverEvents(true);
}

std::unique_ptr<LineMark> LineMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < 8)
        return nullptr;
    auto mark = std::make_unique<LineMark>(scene);
    mark->readHeader(line);
    mark->setZValue(1000);
    mark->from = line.point(5);
    mark->to = line.point(7);
    mark->creationState = 2;
    return mark;
}

QRectF LineMark::boundingRect() const
{
    const double margin = std::max(80.0, paintMargin());
    return QRectF(QPointF(std::min(from.x(), to.x()) - margin, std::min(from.y(), to.y()) - margin),
                  QPointF(std::max(from.x(), to.x()) + margin, std::max(from.y(), to.y()) + margin));
}

void LineMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    applyScreenPen(painter);
    painter->drawLine(QLineF(from, to));
    paintHandles(painter, widget);
}

double LineMark::length() const
{
    const double dx = from.x() - to.x();
    const double dy = from.y() - to.y();
    return std::sqrt(single(dy * dy + dx * dx));
}

// Beyond the end point, away from the line, so that the text never covers it.
MarkLabel LineMark::caption() const
{
    const bool rightwards = to.x() >= from.x();
    const bool downwards = to.y() >= from.y();
    const QPointF offset(rightwards ? labelGap : -labelGap, downwards ? labelGap : -labelGap);
    const Qt::Alignment pinned = (rightwards ? Qt::AlignLeft : Qt::AlignRight) | (downwards ? Qt::AlignTop : Qt::AlignBottom);
    const double pixels = length();
    return {to, offset, pinned, unitLines([pixels](const Units& units) {
                return QStringLiteral("%1[%2]").arg(labelNumber(pixels * units.scale), units.length);
            })};
}

QVector<QPointF> LineMark::definingPoints() const
{
    return {from, to};
}

void LineMark::setDefiningPoints(const QVector<QPointF>& points)
{
    if (points.size() != 2)
        return;
    const GeometryChange change(*this);
    from = points[0];
    to = points[1];
}

QPainterPath LineMark::outline() const
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

bool LineMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    switch (creationState) {
    case 0: {
        const GeometryChange change(*this);
        creationState = 1;
        from = to = event->scenePos();
        return false;
    }
    case 1: {
        const GeometryChange change(*this);
        creationState = 2;
        to = event->scenePos();
        return true;
    }
    default:
        return true;
    }
}

void LineMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    if (creationState != 1)
        return;
    const GeometryChange change(*this);
    to = event->scenePos();
}

void LineMark::nudge(double dx, double dy)
{
    {
        const GeometryChange change(*this);
        from += QPointF(dx, dy);
        to += QPointF(dx, dy);
    }
    requestSceneRepaint();
}

QString LineMark::toLine() const
{
    return MarkLine::compose(QStringLiteral("Line"), headerFields()
                                                         << QStringLiteral("|")
                                                         << MarkLine::formatNumber(from.x())
                                                         << MarkLine::formatNumber(from.y())
                                                         << MarkLine::formatNumber(to.x())
                                                         << MarkLine::formatNumber(to.y()));
}
