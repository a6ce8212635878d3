#include "BoxMark.h"

#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

BoxMark::BoxMark(MarkHost* scene)
    : Mark(scene)
{
}

QRectF BoxMark::boundingRect() const
{
    return rotation().mapRect(QRectF(first, second).normalized());
}

QTransform BoxMark::rotation() const
{
    const QPointF centre = (first + second) / 2;
    return QTransform::fromTranslate(-centre.x(), -centre.y())
           * QTransform().rotate(angle)
           * QTransform::fromTranslate(centre.x(), centre.y());
}

bool BoxMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    switch (creationState) {
    case 0:
        prepareGeometryChange();
        creationState = 1;
        first = second = event->scenePos();
        return false;
    case 1:
        prepareGeometryChange();
        creationState = 2;
        second = event->scenePos();
        completeCorners();
        return true;
    default:
        return true;
    }
}

void BoxMark::completeCorners()
{
}

void BoxMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    if (creationState != 1)
        return;
    prepareGeometryChange();
    second = event->scenePos();
}

void BoxMark::nudge(double dx, double dy)
{
    prepareGeometryChange();
    first += QPointF(dx, dy);
    second += QPointF(dx, dy);
    requestSceneRepaint();
}

void BoxMark::rotatePainter(QPainter* painter) const
{
    painter->setTransform(rotation(), true);
}

MarkLabel BoxMark::sizeLabel() const
{
    const float w = single(std::abs(first.x() - second.x()));
    const float h = single(std::abs(first.y() - second.y()));
    const double s = unitScale();
    const double z = zoom();
    const double x = first.x() * z;
    const double y = first.y() * z;
    return label(QStringLiteral("W:%1 H:%2[%3]").arg(labelNumber(w * s), labelNumber(h * s), lengthUnit()),
                 QPointF(x - 20, y - 20), QPointF(x + 150, y - 40));
}

QString BoxMark::boxLine(const QString& typeWord) const
{
    return MarkLine::compose(typeWord, headerFields()
                                           << MarkLine::formatNumber(angle)
                                           << QStringLiteral("|")
                                           << MarkLine::formatNumber(first.x())
                                           << MarkLine::formatNumber(first.y())
                                           << MarkLine::formatNumber(second.x())
                                           << MarkLine::formatNumber(second.y()));
}

bool BoxMark::readBoxLine(const MarkLine& line)
{
    if (line.fieldCount() < 9)
        return false;
    readHeader(line);
    angle = line.number(4);
    first = line.point(6);
    second = line.point(8);
    creationState = 2;
    setZValue(5);
    return true;
}
