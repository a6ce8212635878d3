#include "Mark.h"

#include "MarkHost.h"
#include "MarkLine.h"
#include "Truncation.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Beyond these the pen would be wider than any picture the program shows.
constexpr int maxPenWidth = 1000;
constexpr double maxPainterCoordinate = 1e9;

double usableZoom(double zoom)
{
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

} // namespace

Mark::Mark(MarkHost* scene)
    : owner(scene)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

Mark::~Mark() = default;

void Mark::trackPoint(QGraphicsSceneMouseEvent*)
{
}

int Mark::penWidthForZoom(double zoom)
{
    zoom = usableZoom(zoom);
    if (zoom >= 1.0)
        return 1;
    return static_cast<int>(std::min(1.0 / zoom + 0.5, double(maxPenWidth)));
}

int Mark::cornerPenWidthForZoom(double zoom)
{
    zoom = usableZoom(zoom);
    if (zoom >= 1.0)
        return 1;
    return static_cast<int>(std::min(1.0 / zoom, double(maxPenWidth)));
}

QVariant Mark::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Dragging through the item position would leave the drawn mark apart
    // from its stored point; marks move through their geometry instead.
    if (change == ItemPositionChange)
        return pos();
    return QGraphicsItem::itemChange(change, value);
}

double Mark::sceneWidth() const
{
    return owner ? owner->markArea().width() : 0.0;
}

double Mark::sceneHeight() const
{
    return owner ? owner->markArea().height() : 0.0;
}

double Mark::zoom() const
{
    return owner ? usableZoom(owner->zoom()) : 1.0;
}

double Mark::unitScale() const
{
    return owner ? owner->unitScale() : 1.0;
}

QString Mark::lengthUnit() const
{
    switch (owner ? owner->unit() : 0) {
    case 0: return QStringLiteral("pix");
    case 1: return QStringLiteral("mm");
    default: return QStringLiteral("um");
    }
}

QString Mark::areaUnit() const
{
    return lengthUnit() + QStringLiteral("^2");
}

void Mark::requestSceneRepaint() const
{
    if (owner)
        owner->repaintMarks();
}

void Mark::applyPen(QPainter* painter, int width) const
{
    QPen pen(color);
    pen.setWidth(width);
    painter->setPen(pen);
}

void Mark::drawLabels(QPainter* painter, const QVector<MarkLabel>& labels) const
{
    if (!showLabel || labels.isEmpty())
        return;
    const double z = zoom();
    painter->save();
    painter->scale(1.0 / z, 1.0 / z);
    for (const MarkLabel& each : labels)
        painter->drawText(each.box, each.flags, each.text);
    painter->restore();
}

QStringList Mark::headerFields() const
{
    return {color.name(), QString::number(penWidth), MarkLine::formatFlag(showLabel)};
}

void Mark::readHeader(const MarkLine& line)
{
    color = line.color(1);
    penWidth = line.integer(2);
    showLabel = line.positiveFlag(3);
}

QString Mark::labelNumber(double value)
{
    return QString::number(value, 'f', 2);
}

MarkLabel Mark::label(const QString& text, QPointF from, QPointF to, int flags)
{
    return MarkLabel{QRectF(from, to).normalized(), text, flags};
}

int Mark::painterCoordinate(double value)
{
    return truncateToInt(std::clamp(value, -maxPainterCoordinate, maxPainterCoordinate));
}

float Mark::single(double value)
{
    if (std::abs(value) > std::numeric_limits<float>::max())
        return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN()
                                 : std::copysign(std::numeric_limits<float>::infinity(), value);
    return static_cast<float>(value);
}
