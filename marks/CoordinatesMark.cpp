#include "CoordinatesMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

CoordinatesMark::CoordinatesMark(MarkHost* scene)
    : PointMark(scene)
{
    setToolTip(QStringLiteral("Coordinates"));
    itemType = ItemType::Coordinates;
    color = Qt::blue;
    penWidth = 1;
    setAcceptHoverEvents(true);
}

std::unique_ptr<CoordinatesMark> CoordinatesMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < 6)
        return nullptr;
    auto mark = std::make_unique<CoordinatesMark>(scene);
    mark->readHeader(line);
    mark->setZValue(5);
    mark->setPoint(line.point(5));
    return mark;
}

QRectF CoordinatesMark::boundingRect() const
{
    return QRectF(0, 0, sceneWidth(), sceneHeight());
}

void CoordinatesMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = cornerPenWidthForZoom(zoom());
    applyPen(painter, isSelected() ? penWidth + 1 : penWidth);
    painter->drawLines(strokes());
}

QVector<QLineF> CoordinatesMark::strokes() const
{
    const double x = where.x();
    const double y = where.y();
    return {
        QLineF(x - 20, y, x, y + 20),
        QLineF(x, y + 20, x + 20, y),
        QLineF(x + 20, y, x, y - 20),
        QLineF(x, y - 20, x - 20, y),
        QLineF(x, y - 100, x, y + 100),
        QLineF(x - 100, y, x + 100, y),
    };
}

void CoordinatesMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    setPoint(event->scenePos());
    updateWholeArea();
}

void CoordinatesMark::nudge(double dx, double dy)
{
    setPoint(where + QPointF(dx, dy));
    updateWholeArea();
}

void CoordinatesMark::updateWholeArea()
{
    update(0, 0, sceneWidth(), sceneHeight());
}

QString CoordinatesMark::toLine() const
{
    return pointLine(QStringLiteral("Coordinates"));
}
