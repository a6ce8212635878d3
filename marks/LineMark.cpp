#include "LineMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

LineMark::LineMark(MarkHost* scene)
    : Mark(scene)
{
    setToolTip(QStringLiteral("Line Mark"));
    itemType = ItemType::Line;
    color = Qt::red;
    penWidth = 3;
    setAcceptHoverEvents(true);
}

std::unique_ptr<LineMark> LineMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < 8)
        return nullptr;
    auto mark = std::make_unique<LineMark>(scene);
    mark->readHeader(line);
    mark->setZValue(1000);
    mark->from = line.point(5);
    mark->to = line.point(7);
    mark->creationState = 2;
    return mark;
}

QRectF LineMark::boundingRect() const
{
    return QRectF(QPointF(std::min(from.x(), to.x()) - 80, std::min(from.y(), to.y()) - 80),
                  QPointF(std::max(from.x(), to.x()) + 80, std::max(from.y(), to.y()) + 80));
}

void LineMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    penWidth = penWidthForZoom(zoom());
    applyPen(painter, penWidth);
    painter->drawLine(QLineF(from, to));
    drawLabels(painter, labels());
}

double LineMark::length() const
{
    const double dx = from.x() - to.x();
    const double dy = from.y() - to.y();
    return std::sqrt(single(dy * dy + dx * dx));
}

QVector<MarkLabel> LineMark::labels() const
{
    const QString text = QStringLiteral("%1[%2]").arg(labelNumber(length() * unitScale()), lengthUnit());
    const double z = zoom();
    const double x = to.x() * z;
    const double y = to.y() * z;
    if (std::abs(sceneWidth() - to.x()) < 20)
        return {label(text, QPointF(x - 120, y), QPointF(x, y + 40))};
    if (std::abs(sceneHeight() - to.y()) < 20)
        return {label(text, QPointF(x - 120, y), QPointF(x, y - 40))};
    // Near the left edge the label goes right of the end point, where it stays visible.
    if (to.x() < 40)
        return {label(text, QPointF(x, y), QPointF(x + 120, y + 40))};
    return {label(text, QPointF(x - 80, y), QPointF(x + 40, y + 40))};
}

bool LineMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    switch (creationState) {
    case 0:
        prepareGeometryChange();
        creationState = 1;
        from = to = event->scenePos();
        return false;
    case 1:
        prepareGeometryChange();
        creationState = 2;
        to = event->scenePos();
        return true;
    default:
        return true;
    }
}

void LineMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    if (creationState != 1)
        return;
    prepareGeometryChange();
    to = event->scenePos();
}

void LineMark::nudge(double dx, double dy)
{
    prepareGeometryChange();
    from += QPointF(dx, dy);
    to += QPointF(dx, dy);
    requestSceneRepaint();
}

QString LineMark::toLine() const
{
    return MarkLine::compose(QStringLiteral("Line"), headerFields()
                                                         << QStringLiteral("|")
                                                         << MarkLine::formatNumber(from.x())
                                                         << MarkLine::formatNumber(from.y())
                                                         << MarkLine::formatNumber(to.x())
                                                         << MarkLine::formatNumber(to.y()));
}
