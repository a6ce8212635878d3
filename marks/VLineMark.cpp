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
    return QRectF(where.x() - 10, 0, 20, sceneHeight());
}

void VLineMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    painter->drawLine(QLineF(where.x(), 0, where.x(), sceneHeight()));
    drawLabels(painter, labels());
}

QVector<MarkLabel> VLineMark::labels() const
{
    const double z = zoom();
    const double x = where.x();
    return {label(QStringLiteral("%1[%2]").arg(labelNumber(x * unitScale()), lengthUnit()),
                  QPointF(x * z + 10, 0), QPointF(x * z + 80, 20), Qt::AlignLeft)};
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
