#include "ReshapeMarkCommand.h"

#include "InteractiveScene.h"
#include "Mark.h"

namespace {

constexpr int nudgeId = 1;

} // namespace

ReshapeMarkCommand::ReshapeMarkCommand(InteractiveScene& scene, Mark* mark, const QVector<QPointF>& before,
                                       const QVector<QPointF>& after, Kind kind)
    : QUndoCommand(kind == Kind::Nudge ? QStringLiteral("Nudge") : QStringLiteral("Reshape"))
    , scene(scene)
    , mark(mark)
    , serial(mark->serial())
    , before(before)
    , after(after)
    , kind(kind)
{
}

void ReshapeMarkCommand::redo() { apply(after); }

void ReshapeMarkCommand::undo() { apply(before); }

void ReshapeMarkCommand::apply(const QVector<QPointF>& points)
{
    if (Mark* live = scene.liveMark(mark, serial)) {
        live->setDefiningPoints(points);
        scene.showMeasurement(live);
    }
}

int ReshapeMarkCommand::id() const { return kind == Kind::Nudge ? nudgeId : -1; }

bool ReshapeMarkCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const ReshapeMarkCommand*>(other);
    if (next->serial != serial)
        return false;
    after = next->after;
    return true;
}
