#include "MeasureTool.h"

#include "Mark.h"
#include "MarkLine.h"
#include "PolygonMark.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>

namespace {

// A point closer than this many screen pixels to the one before is the same
// point given twice (the second click of a double-click).
constexpr double samePointPixels = 3;

// True once the point completes the mark.
bool place(Mark& mark, QPointF at, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(at);
    press.setButton(button);
    press.setButtons(button);
    return mark.placePoint(&press);
}

} // namespace

MeasureTool::MeasureTool(QGraphicsScene& scene, MarkHost* host)
    : scene(scene), host(host)
{
}

MeasureTool::~MeasureTool()
{
    cancel();
}

void MeasureTool::choose(MeasureKind kind)
{
    cancel();
    chosen = kind;
}

// Points are taken as the mark's line keeps them, so that a mark read back
// from its file measures what it measured when placed.
std::unique_ptr<Mark> MeasureTool::press(QPointF pressed, Qt::MouseButton button, double pixel)
{
    const QPointF at = MarkLine::keptPoint(pressed);
    const bool closing = button == Qt::MiddleButton && chosen == MeasureKind::Polygon;
    if (!isActive() || (button != Qt::LeftButton && !closing))
        return nullptr;
    if (!placed.isEmpty() && QLineF(placed.last(), at).length() < samePointPixels * pixel)
        return nullptr;
    if (!pending) {
        if (closing)
            return nullptr;
        pending = MeasureKinds::newMark(chosen, host).release();
        scene.addItem(pending);
    }
    const bool completed = place(*pending, at, button);
    placed << at;
    buttonDown = true;
    return completed ? complete() : nullptr;
}

void MeasureTool::move(QPointF at)
{
    if (!pending)
        return;
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(MarkLine::keptPoint(at));
    pending->trackPoint(&move);
}

std::unique_ptr<Mark> MeasureTool::release(QPointF released, double pixel)
{
    const QPointF at = MarkLine::keptPoint(released);
    const bool dragged = buttonDown && pending && placed.size() == 1 && MeasureKinds::pointCount(chosen) == 2
                         && QLineF(placed.first(), at).length() >= QApplication::startDragDistance() * pixel;
    buttonDown = false;
    if (!dragged)
        return nullptr;
    const bool completed = place(*pending, at, Qt::LeftButton);
    placed << at;
    return completed ? complete() : nullptr;
}

std::unique_ptr<Mark> MeasureTool::close()
{
    auto* polygon = dynamic_cast<PolygonMark*>(pending);
    if (!polygon || !polygon->close())
        return nullptr;
    return complete();
}

void MeasureTool::cancel()
{
    placed.clear();
    buttonDown = false;
    if (!pending)
        return;
    scene.removeItem(pending);
    delete pending;
    pending = nullptr;
}

std::unique_ptr<Mark> MeasureTool::complete()
{
    std::unique_ptr<Mark> done(pending);
    pending = nullptr;
    placed.clear();
    buttonDown = false;
    scene.removeItem(done.get());
    return done;
}
