#include "HLineMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QPainter>

HLineMark::HLineMark(MarkHost* scene)
    : PointMark(scene)
{
    setToolTip(QStringLiteral("Horizontal Line Mark"));
    itemType = ItemType::HLine;
    color = Qt::green;
    penWidth = 1;
}

std::unique_ptr<HLineMark> HLineMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < 6)
        return nullptr;
    auto mark = std::make_unique<HLineMark>(scene);
    mark->readHeader(line);
    mark->setZValue(5);
    mark->setPoint(line.point(5));
    return mark;
}

QRectF HLineMark::boundingRect() const
{
    const double margin = std::max(10.0, paintMargin());
    return QRectF(0, where.y() - margin, sceneWidth(), 2 * margin);
}

void HLineMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    applyScreenPen(painter);
    painter->drawLine(QLineF(0, where.y(), sceneWidth(), where.y()));
    paintHandles(painter, widget);
}

MarkLabel HLineMark::caption() const
{
    return valueCaption(where.y());
}

QPainterPath HLineMark::outline() const
{
    QPainterPath path(QPointF(0, where.y()));
    path.lineTo(sceneWidth(), where.y());
    return path;
}

void HLineMark::nudge(double, double dy)
{
    setPoint(where + QPointF(0, dy));
    requestSceneRepaint();
}

QString HLineMark::toLine() const
{
    return pointLine(QStringLiteral("HLine"));
}
