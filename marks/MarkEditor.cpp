#include "MarkEditor.h"

#include "InteractiveScene.h"
#include "Mark.h"
#include "MarkLine.h"
#include "ReshapeMarkCommand.h"

#include <QLineF>

MarkEditor::MarkEditor(InteractiveScene& scene)
    : scene(scene)
{
}

bool MarkEditor::press(QPointF at, double pixel, Mark* onCaption)
{
    const double tolerance = reach * pixel;
    handle = chosen ? handleAt(at, tolerance) : -1;
    if (handle < 0) {
        Mark* hit = markAt(at, tolerance);
        if (!hit)
            hit = onCaption && onCaption->isEditable() ? onCaption : nullptr;
        if (!hit) {
            deselect();
            return false;
        }
        select(hit);
    }
    dragging = true;
    moved = false;
    last = at;
    before = chosen->definingPoints();
    return true;
}

bool MarkEditor::drag(QPointF at)
{
    if (!dragging || !chosen)
        return false;
    if (handle >= 0) {
        chosen->moveHandle(handle, MarkLine::keptPoint(at));
    } else {
        const QPointF by = at - last;
        chosen->nudge(by.x(), by.y());
    }
    last = at;
    moved = true;
    scene.showMeasurement(chosen);
    return true;
}

bool MarkEditor::release()
{
    if (!dragging)
        return false;
    dragging = false;
    if (!chosen || !moved)
        return true;
    // As the mark's line keeps them, as the tool places them.
    QVector<QPointF> kept = chosen->definingPoints();
    for (QPointF& point : kept)
        point = MarkLine::keptPoint(point);
    chosen->setDefiningPoints(kept);
    chosen->finishEdit();
    const QVector<QPointF> after = chosen->definingPoints();
    if (after != before)
        scene.undoStack()->push(
            new ReshapeMarkCommand(scene, chosen, before, after, ReshapeMarkCommand::Kind::Drag));
    scene.showMeasurement(chosen);
    return true;
}

void MarkEditor::select(Mark* mark)
{
    for (Mark* each : scene.marks()) {
        if (each != mark)
            each->setSelected(false);
    }
    chosen = mark;
    chosen->setFlag(QGraphicsItem::ItemIsSelectable);
    chosen->setSelected(true);
    scene.showMeasurement(chosen);
}

void MarkEditor::deselect()
{
    if (chosen)
        chosen->setSelected(false);
    chosen = nullptr;
    dragging = false;
}

void MarkEditor::forget(const Mark* mark)
{
    if (mark == chosen) {
        chosen = nullptr;
        dragging = false;
    }
}

int MarkEditor::handleAt(QPointF at, double tolerance) const
{
    const QVector<QPointF> handles = chosen->handles();
    int nearest = -1;
    double best = tolerance;
    for (int i = 0; i < handles.size(); ++i) {
        const double distance = QLineF(handles[i], at).length();
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// The topmost mark drawn there: the highest, and of equals the one added last.
Mark* MarkEditor::markAt(QPointF at, double tolerance) const
{
    Mark* found = nullptr;
    for (Mark* mark : scene.marks()) {
        if (!mark->isEditable() || !mark->isHitBy(at, tolerance))
            continue;
        if (!found || mark->zValue() >= found->zValue())
            found = mark;
    }
    return found;
}
