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
    return QRectF(0, where.y() - 10, sceneWidth(), 20);
}

void HLineMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    painter->drawLine(QLineF(0, where.y(), sceneWidth(), where.y()));
    drawLabels(painter, labels());
}

QVector<MarkLabel> HLineMark::labels() const
{
    const double z = zoom();
    const double y = where.y();
    return {label(QStringLiteral("%1[%2]").arg(labelNumber(y * unitScale()), lengthUnit()),
                  QPointF(0, y * z), QPointF(70, y * z + 20))};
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
