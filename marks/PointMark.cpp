#include "PointMark.h"

#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>

PointMark::PointMark(MarkHost* scene)
    : Mark(scene)
{
}

bool PointMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    setPoint(event->scenePos());
    return true;
}

void PointMark::setPoint(QPointF point)
{
    prepareGeometryChange();
    where = point;
}

QString PointMark::pointLine(const QString& typeWord) const
{
    return MarkLine::compose(typeWord, headerFields()
                                           << QStringLiteral("|")
                                           << MarkLine::formatNumber(where.x())
                                           << MarkLine::formatNumber(where.y()));
}
