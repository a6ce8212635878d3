#include "CoordinatesMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Sizes on the screen, in device pixels.
constexpr double diamondSize = 10;
constexpr double armStart = 4;
constexpr double armEnd = 30;
constexpr int rimWidth = 4;
constexpr int lineWidth = 2;

const QColor rimColour(0, 0, 0, 200);
const QColor lineColour(0, 230, 255);
const QColor selectedColour(255, 212, 0);

double devicePixelsOf(const QPainter& painter)
{
    const QTransform& t = painter.worldTransform();
    const double scale = std::hypot(t.m11(), t.m12());
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

QPen cosmeticPen(const QColor& colour, int width)
{
    QPen pen(colour, width);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

CoordinatesMark::CoordinatesMark(MarkHost* scene)
    : PointMark(scene)
{
    setToolTip(QStringLiteral("Coordinates"));
    itemType = ItemType::Coordinates;
    color = Qt::blue;
    penWidth = 1;
    setAcceptHoverEvents(true);
}

std::unique_ptr<CoordinatesMark> CoordinatesMark::fromLine(const MarkLine& line, MarkHost* scene)
{
    if (line.fieldCount() < 6)
        return nullptr;
    auto mark = std::make_unique<CoordinatesMark>(scene);
    mark->readHeader(line);
    mark->setZValue(5);
    mark->setPoint(line.point(5));
    return mark;
}

QRectF CoordinatesMark::boundingRect() const
{
    return QRectF(0, 0, sceneWidth(), sceneHeight());
}


void CoordinatesMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The stored pen width follows the zoom as it always has; the look does not.
    penWidth = cornerPenWidthForZoom(zoom());
    const QVector<QLineF> lines = strokes(devicePixelsOf(*painter));
    const int extra = isSelected() ? 1 : 0;
    // Its size on the screen may take it beyond the scene, where nothing
    // would ever paint over it again.
    painter->setClipRect(boundingRect(), Qt::IntersectClip);
    painter->setPen(cosmeticPen(rimColour, rimWidth + extra));
    painter->drawLines(lines);
    painter->setPen(cosmeticPen(isSelected() ? selectedColour : lineColour, lineWidth + extra));
    painter->drawLines(lines);
}

QVector<QLineF> CoordinatesMark::strokes(double devicePixels) const
{
    const double scale = std::isfinite(devicePixels) && devicePixels > 0 ? 1.0 / devicePixels : 1.0;
    const double d = diamondSize * scale;
    const double near = armStart * scale;
    const double far = armEnd * scale;
    const double x = where.x();
    const double y = where.y();
    return {
        QLineF(x - d, y, x, y + d),
        QLineF(x, y + d, x + d, y),
        QLineF(x + d, y, x, y - d),
        QLineF(x, y - d, x - d, y),
        QLineF(x, y - far, x, y - near),
        QLineF(x, y + near, x, y + far),
        QLineF(x - far, y, x - near, y),
        QLineF(x + near, y, x + far, y),
    };
}

void CoordinatesMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    setPoint(event->scenePos());
    updateWholeArea();
}

void CoordinatesMark::nudge(double dx, double dy)
{
    setPoint(where + QPointF(dx, dy));
    updateWholeArea();
}

void CoordinatesMark::updateWholeArea()
{
    update();
}

QString CoordinatesMark::toLine() const
{
    return pointLine(QStringLiteral("Coordinates"));
}
