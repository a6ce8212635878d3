#include "RectangleMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QPainter>

RectangleMark::RectangleMark(MarkHost* scene)
    : BoxMark(scene)
{
    setToolTip(QStringLiteral("Rectangle Mark"));
    itemType = ItemType::Rectangle;
    color = Qt::blue;
    penWidth = 1;
    setAcceptHoverEvents(true);
}

std::unique_ptr<RectangleMark> RectangleMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    auto mark = std::make_unique<RectangleMark>(scene);
    if (!mark->readBoxLine(line))
        return nullptr;
    return mark;
}

void RectangleMark::completeCorners()
{
    // The first corner becomes the top-left one, which the position label names.
    if (first.x() > second.x()) {
        const double x = first.x();
        first.setX(second.x());
        second.setX(x);
    }
    if (first.y() > second.y()) {
        const double y = first.y();
        first.setY(second.y());
        second.setY(y);
    }
}

void RectangleMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    painter->save();
    rotatePainter(painter);
    const QRectF rect = QRectF(first, second).normalized();
    painter->drawRects(&rect, 1);
    drawLabels(painter, labels());
    painter->restore();
}

QVector<MarkLabel> RectangleMark::labels() const
{
    const double s = unitScale();
    const double z = zoom();
    const double x = first.x() * z;
    const double y = first.y() * z;
    return {sizeLabel(),
            label(QStringLiteral("X:%1 Y:%2").arg(labelNumber(first.x() * s), labelNumber(first.y() * s)),
                  QPointF(x - 20, y), QPointF(x + 150, y - 20))};
}

QString RectangleMark::toLine() const
{
    return boxLine(QStringLiteral("Rectangle"));
}
