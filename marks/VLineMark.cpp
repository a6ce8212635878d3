#include "VLineMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QPainter>

VLineMark::VLineMark(MarkHost* scene)
    : PointMark(scene)
{
    setToolTip(QStringLiteral("Vertical Line Mark"));
    itemType = ItemType::Line; // the file format gives vertical lines the code of lines
    color = Qt::green;
    penWidth = 1;
}

std::unique_ptr<VLineMark> VLineMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < 6)
        return nullptr;
    auto mark = std::make_unique<VLineMark>(scene);
    mark->readHeader(line);
    mark->setZValue(5);
    mark->setPoint(line.point(5));
    return mark;
}

QRectF VLineMark::boundingRect() const
{
    const double margin = std::max(10.0, paintMargin());
    return QRectF(where.x() - margin, 0, 2 * margin, sceneHeight());
}

void VLineMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    applyScreenPen(painter);
    painter->drawLine(QLineF(where.x(), 0, where.x(), sceneHeight()));
    paintHandles(painter, widget);
}

MarkLabel VLineMark::caption() const
{
    return valueCaption(where.x());
}

QPainterPath VLineMark::outline() const
{
    QPainterPath path(QPointF(where.x(), 0));
    path.lineTo(where.x(), sceneHeight());
    return path;
}

void VLineMark::nudge(double dx, double)
{
    setPoint(where + QPointF(dx, 0));
    requestSceneRepaint();
}

QString VLineMark::toLine() const
{
    return pointLine(QStringLiteral("VLine"));
}
