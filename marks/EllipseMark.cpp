#include "EllipseMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QPainter>

EllipseMark::EllipseMark(MarkHost* scene)
    : BoxMark(scene)
{
    setToolTip(QStringLiteral("Ellispe Mark"));
    itemType = ItemType::Ellipse;
    color = Qt::red;
    penWidth = 1;
    showLabel = false;
    setAcceptHoverEvents(true);
}

std::unique_ptr<EllipseMark> EllipseMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    auto mark = std::make_unique<EllipseMark>(scene);
    if (!mark->readBoxLine(line))
        return nullptr;
    return mark;
}

void EllipseMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    painter->save();
    rotatePainter(painter);
    painter->drawEllipse(QRectF(first, second).normalized());
    drawLabels(painter, labels());
    painter->restore();
}

QVector<MarkLabel> EllipseMark::labels() const
{
    return {sizeLabel()};
}

QString EllipseMark::toLine() const
{
    return boxLine(QStringLiteral("Ellipse"));
}
