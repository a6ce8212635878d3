#include "ThreePointMark.h"

#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ThreePointMark::ThreePointMark(MarkHost* scene, int secondPress)
    : Mark(scene)
    , secondPress(secondPress)
{
}

QRectF ThreePointMark::boundingRect() const
{
    return QRectF(0, 0, sceneWidth(), sceneHeight());
}

bool ThreePointMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = event->scenePos();
    const GeometryChange change(*this);
    switch (creationState) {
    case 0:
        creationState = 1;
        points[0] = points[1] = points[2] = at;
        return false;
    case 1:
        creationState = 2;
        points[secondPress] = points[2] = at;
        return false;
    case 2:
        creationState = 3;
        points[2] = at;
        return true;
    default:
        return true;
    }
}

void ThreePointMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    const GeometryChange change(*this);
    if (creationState == 1)
        points[secondPress] = points[2] = event->scenePos();
    else if (creationState == 2)
        points[2] = event->scenePos();
}

void ThreePointMark::nudge(double dx, double dy)
{
    {
        const GeometryChange change(*this);
        for (QPointF& each : points)
            each += QPointF(dx, dy);
    }
    requestSceneRepaint();
}

QVector<QPointF> ThreePointMark::definingPoints() const
{
    return {points[0], points[1], points[2]};
}

void ThreePointMark::setDefiningPoints(const QVector<QPointF>& given)
{
    if (given.size() != 3)
        return;
    const GeometryChange change(*this);
    for (int i = 0; i < 3; ++i)
        points[i] = given[i];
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

void ThreePointMark::paintPlacedPoints(QPainter* painter, int count) const
{
    const QTransform toScreen = painter->worldTransform();
    painter->save();
    painter->resetTransform();
    painter->setBrush(color);
    for (int i = 0; i < count && i < 3; ++i)
        painter->drawEllipse(toScreen.map(points[i]), 2.5, 2.5);
    painter->restore();
}
