// Places measurement marks of one kind with the mouse: each click gives a
// point, a press dragged some way before its release gives both points of a
// two-point kind, and the mark follows the pointer until its last point. The
// mark being placed is in the scene, to be seen, but not among its marks.
#pragma once

#include "MeasureKind.h"

#include <QPointF>
#include <QVector>

#include <memory>

class Mark;
class MarkHost;
class QGraphicsScene;

class MeasureTool
{
public:
    MeasureTool(QGraphicsScene& scene, MarkHost* host);
    ~MeasureTool();
    MeasureTool(const MeasureTool&) = delete;
    MeasureTool& operator=(const MeasureTool&) = delete;

    // Drops the mark being placed and places marks of `kind` from now on.
    void choose(MeasureKind kind);
    MeasureKind kind() const { return chosen; }
    bool isActive() const { return chosen != MeasureKind::None; }
    // The mark being placed; null between marks.
    Mark* placing() const { return pending; }

    // `pixel` is the length of one screen pixel in scene units. Each returns
    // the mark its event completed, taken out of the scene, or null.
    std::unique_ptr<Mark> press(QPointF at, Qt::MouseButton button, double pixel);
    void move(QPointF at);
    std::unique_ptr<Mark> release(QPointF at, double pixel);
    // Double-click or Enter: closes the polygon being placed.
    std::unique_ptr<Mark> close();
    // Drops the mark being placed.
    void cancel();

private:
    std::unique_ptr<Mark> complete();

    QGraphicsScene& scene;
    MarkHost* const host;
    MeasureKind chosen = MeasureKind::None;
    Mark* pending = nullptr; // owned
    QVector<QPointF> placed;
    bool buttonDown = false;
};
