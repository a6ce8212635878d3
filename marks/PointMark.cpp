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

QVector<QPointF> PointMark::definingPoints() const
{
    return {where};
}

void PointMark::setDefiningPoints(const QVector<QPointF>& points)
{
    if (points.size() == 1)
        setPoint(points[0]);
}

void PointMark::setPoint(QPointF point)
{
    const GeometryChange change(*this);
    where = point;
}

QString PointMark::pointLine(const QString& typeWord) const
{
    return MarkLine::compose(typeWord, headerFields()
                                           << QStringLiteral("|")
                                           << MarkLine::formatNumber(where.x())
                                           << MarkLine::formatNumber(where.y()));
}

MarkLabel PointMark::valueCaption(double pixels) const
{
    return {where, QPointF(6, -4), Qt::AlignLeft | Qt::AlignBottom, unitLines([pixels](const Units& units) {
                return QStringLiteral("%1[%2]").arg(labelNumber(pixels * units.scale), units.length);
            })};
}
