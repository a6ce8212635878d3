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
    const double margin = paintMargin();
    return rotation().mapRect(QRectF(first, second).normalized()).adjusted(-margin, -margin, margin, margin);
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
    case 0: {
        const GeometryChange change(*this);
        creationState = 1;
        first = second = event->scenePos();
        return false;
    }
    case 1: {
        const GeometryChange change(*this);
        creationState = 2;
        second = event->scenePos();
        completeCorners();
        return true;
    }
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
    const GeometryChange change(*this);
    second = event->scenePos();
}

void BoxMark::nudge(double dx, double dy)
{
    {
        const GeometryChange change(*this);
        first += QPointF(dx, dy);
        second += QPointF(dx, dy);
    }
    requestSceneRepaint();
}

QVector<QPointF> BoxMark::definingPoints() const
{
    return {first, second};
}

void BoxMark::setDefiningPoints(const QVector<QPointF>& points)
{
    if (points.size() != 2)
        return;
    const GeometryChange change(*this);
    first = points[0];
    second = points[1];
}

QVector<QPointF> BoxMark::handles() const
{
    const QTransform turn = rotation();
    return {turn.map(first), turn.map(second)};
}

void BoxMark::moveHandle(int index, QPointF to)
{
    if (index < 0 || index > 1)
        return;
    // The turn is about the centre, which lies midway between the drawn
    // corners as well; turning both back about the new centre gives the corners.
    const QPointF kept = handles()[1 - index];
    const QPointF centre = (to + kept) / 2;
    const QTransform back = QTransform::fromTranslate(-centre.x(), -centre.y())
                            * QTransform().rotate(-angle)
                            * QTransform::fromTranslate(centre.x(), centre.y());
    QVector<QPointF> corners(2);
    corners[index] = back.map(to);
    corners[1 - index] = back.map(kept);
    setDefiningPoints(corners);
}

void BoxMark::rotatePainter(QPainter* painter) const
{
    painter->setTransform(rotation(), true);
}

QPainterPath BoxMark::turnedOutline() const
{
    return rotation().map(unturnedOutline());
}

QStringList BoxMark::sizeLines() const
{
    const float w = single(std::abs(first.x() - second.x()));
    const float h = single(std::abs(first.y() - second.y()));
    return unitLines([w, h](const Units& units) {
        return QStringLiteral("W:%1 H:%2[%3]").arg(labelNumber(w * units.scale), labelNumber(h * units.scale), units.length);
    });
}

MarkLabel BoxMark::boxCaption(const QStringList& lines) const
{
    return {rotation().map(QRectF(first, second).normalized().topLeft()), QPointF(0, -4),
            Qt::AlignLeft | Qt::AlignBottom, lines};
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
