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

void RectangleMark::finishEdit()
{
    const GeometryChange change(*this);
    completeCorners();
}

void RectangleMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    applyScreenPen(painter);
    painter->save();
    rotatePainter(painter);
    const QRectF rect = QRectF(first, second).normalized();
    painter->drawRects(&rect, 1);
    painter->restore();
    paintHandles(painter, widget);
}

QPainterPath RectangleMark::unturnedOutline() const
{
    QPainterPath path;
    path.addRect(QRectF(first, second).normalized());
    return path;
}

QPainterPath RectangleMark::outline() const
{
    return turnedOutline();
}

MarkLabel RectangleMark::caption() const
{
    const QPointF at = first;
    return boxCaption(sizeLines() + unitLines([at](const Units& units) {
                          const QString line = QStringLiteral("X:%1 Y:%2")
                                                   .arg(labelNumber(at.x() * units.scale), labelNumber(at.y() * units.scale));
                          return units.tagged ? line + QStringLiteral("[%1]").arg(units.length) : line;
                      }));
}

QString RectangleMark::toLine() const
{
    return boxLine(QStringLiteral("Rectangle"));
}
