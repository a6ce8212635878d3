#include "Mark.h"

#include "MarkCaption.h"
#include "MarkHost.h"
#include "MarkLine.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Beyond these the pen would be wider than any picture the program shows.
constexpr int maxPenWidth = 1000;
// A pen this wide on the screen already hides what it marks.
constexpr int maxScreenPenWidth = 20;
// Label text in screen pixels: this for a pen width of 1, two more for each
// further pixel of pen, up to the largest.
constexpr int baseLabelPixels = 13;
constexpr int maxLabelPixels = 40;

double usableZoom(double zoom)
{
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

quint64 nextSerial()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

Mark::Mark(MarkHost* scene)
    : owner(scene), serialNumber(nextSerial())
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

Mark::~Mark() = default;

Mark::GeometryChange::GeometryChange(Mark& mark)
    : mark(mark)
{
    mark.prepareGeometryChange();
}

Mark::GeometryChange::~GeometryChange()
{
    mark.syncCaption();
}

void Mark::trackPoint(QGraphicsSceneMouseEvent*)
{
}

MarkLabel Mark::caption() const
{
    return {};
}

QString Mark::measurement() const
{
    return caption().lines.join(QStringLiteral("  "));
}

QVector<QPointF> Mark::definingPoints() const
{
    return {};
}

void Mark::setDefiningPoints(const QVector<QPointF>&)
{
}

QVector<QPointF> Mark::handles() const
{
    return definingPoints();
}

void Mark::moveHandle(int index, QPointF to)
{
    QVector<QPointF> points = definingPoints();
    if (index < 0 || index >= points.size())
        return;
    points[index] = to;
    setDefiningPoints(points);
}

void Mark::finishEdit()
{
}

QPainterPath Mark::outline() const
{
    return {};
}

bool Mark::isEditable() const
{
    return !outline().isEmpty();
}

bool Mark::isHitBy(QPointF at, double tolerance) const
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * tolerance);
    return stroker.createStroke(outline()).contains(at);
}

void Mark::labelsChanged()
{
    const GeometryChange change(*this);
    update();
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
    if (change == ItemSceneHasChanged)
        syncCaption();
    // The handles of a selected mark reach beyond its geometry.
    if (change == ItemSelectedChange && value.toBool() != isSelected())
        prepareGeometryChange();
    return QGraphicsItem::itemChange(change, value);
}

void Mark::syncCaption()
{
    const MarkLabel label = showLabel ? caption() : MarkLabel{};
    if (label.isEmpty()) {
        if (captionShown)
            captionShown->clear();
        return;
    }
    if (!captionShown)
        captionShown = new MarkCaption(this);
    const QFont font = labelFont();
    const QRectF box = MarkCaption::pinnedBox(label.offset, label.pinned, MarkCaption::boxSize(label.lines, font));
    captionShown->show(label, boxInsideScene(label, box), color, font);
}

QRectF Mark::boxInsideScene(const MarkLabel& label, QRectF box) const
{
    const double width = sceneWidth();
    const double height = sceneHeight();
    if (!(width > 0 && height > 0))
        return box;
    const double z = zoom();
    const auto outside = [&](const QRectF& rect) {
        const QRectF inScene(label.anchor + rect.topLeft() / z, rect.size() / z);
        return std::pair{inScene.left() < 0 || inScene.right() > width, inScene.top() < 0 || inScene.bottom() > height};
    };
    const QRectF acrossMirror(-box.right(), box.top(), box.width(), box.height());
    if (outside(box).first && !outside(acrossMirror).first)
        box = acrossMirror;
    const QRectF downMirror(box.left(), -box.bottom(), box.width(), box.height());
    if (outside(box).second && !outside(downMirror).second)
        box = downMirror;
    return box;
}

QFont Mark::labelFont() const
{
    QFont font;
    const int width = std::clamp(penWidth, 1, maxLabelPixels);
    font.setPixelSize(std::min(baseLabelPixels + 2 * (width - 1), maxLabelPixels));
    return font;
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

QVector<Mark::Units> Mark::shownUnits() const
{
    const Units pixels{1.0, QStringLiteral("pix"), QStringLiteral("pix²"), false};
    const int unit = owner ? owner->unit() : 0;
    if (unit == 0)
        return {pixels};
    const QString name = unit == 1 ? QStringLiteral("mm") : QStringLiteral("um");
    Units chosen{owner->unitScale(), name, name + QStringLiteral("²"), false};
    if (!owner->showsPixelsToo())
        return {chosen};
    chosen.tagged = true;
    return {chosen, Units{1.0, pixels.length, pixels.area, true}};
}

QStringList Mark::unitLines(const std::function<QString(const Units&)>& line) const
{
    QStringList lines;
    for (const Units& units : shownUnits())
        lines << line(units);
    return lines;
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

void Mark::applyScreenPen(QPainter* painter) const
{
    QPen pen(color);
    pen.setWidth(std::clamp(penWidth, 1, maxScreenPenWidth));
    pen.setCosmetic(true);
    painter->setPen(pen);
}

void Mark::paintHandles(QPainter* painter, const QWidget* widget) const
{
    if (!isSelected() || !widget)
        return;
    const QTransform toScreen = painter->worldTransform();
    painter->save();
    painter->resetTransform();
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::white);
    const double half = handleSize / 2.0;
    for (const QPointF& handle : handles()) {
        const QPointF at = toScreen.map(handle);
        painter->drawRect(QRectF(at.x() - half, at.y() - half, handleSize, handleSize));
    }
    painter->restore();
}

double Mark::paintMargin() const
{
    const int pen = std::clamp(penWidth, 1, maxScreenPenWidth);
    return ((isSelected() ? std::max(pen, handleSize) : pen) / 2.0 + 1) / zoom();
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

float Mark::single(double value)
{
    if (std::abs(value) > std::numeric_limits<float>::max())
        return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN()
                                 : std::copysign(std::numeric_limits<float>::infinity(), value);
    return static_cast<float>(value);
}
