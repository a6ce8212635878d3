// Edits the measurement marks with the mouse while no tool places any: a
// press on a mark selects it, a press on a handle of the selected mark
// reshapes it, one elsewhere on it moves it whole. Each drag becomes one step
// of the scene's history when the button is released.
#pragma once

#include <QPointF>
#include <QVector>

class InteractiveScene;
class Mark;

class MarkEditor
{
public:
    explicit MarkEditor(InteractiveScene& scene);

    // `pixel` is the length of one screen pixel in scene units; `onCaption`
    // the mark whose caption lies under the press, if any. True when the
    // press picked a mark; otherwise the selection is dropped.
    bool press(QPointF at, double pixel, Mark* onCaption = nullptr);
    // True while a drag goes on.
    bool drag(QPointF at);
    // True when a drag ended.
    bool release();

    Mark* selected() const { return chosen; }
    void select(Mark* mark);
    void deselect();
    // The mark leaves the scene.
    void forget(const Mark* mark);

    // The distance, screen pixels, within which a press takes a handle or a mark.
    static constexpr double reach = 6;

private:
    int handleAt(QPointF at, double tolerance) const;
    Mark* markAt(QPointF at, double tolerance) const;

    InteractiveScene& scene;
    Mark* chosen = nullptr;
    bool dragging = false;
    bool moved = false;
    int handle = -1; // -1: the whole mark moves
    QPointF last;
    QVector<QPointF> before;
};
