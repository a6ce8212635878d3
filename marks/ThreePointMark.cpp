#include "ThreePointMark.h"

#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>

ThreePointMark::ThreePointMark(MarkHost* scene)
    : Mark(scene)
{
}

QRectF ThreePointMark::boundingRect() const
{
    return QRectF(0, 0, sceneWidth(), sceneHeight());
}

bool ThreePointMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = event->scenePos();
    switch (creationState) {
    case 0:
        creationState = 1;
        points[0] = points[1] = points[2] = at;
        return false;
    case 1:
        creationState = 2;
        points[1] = points[2] = at;
        return false;
    case 2:
        creationState = 3;
        points[2] = at;
        return true;
    default:
        return true;
    }
}

void ThreePointMark::nudge(double dx, double dy)
{
    prepareGeometryChange();
    for (QPointF& each : points)
        each += QPointF(dx, dy);
    requestSceneRepaint();
}

void ThreePointMark::readLine(const MarkLine& line)
{
    readHeader(line);
    setZValue(5);
    points[0] = line.point(5);
    points[1] = line.point(7);
    points[2] = line.point(9);
    creationState = 3;
}

QString ThreePointMark::composeLine(const QString& name) const
{
    QStringList fields = headerFields() << QStringLiteral("|");
    for (const QPointF& each : points)
        fields << MarkLine::formatNumber(each.x()) << MarkLine::formatNumber(each.y());
    return MarkLine::compose(name, fields);
}
