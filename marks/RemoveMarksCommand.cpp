#include "RemoveMarksCommand.h"

#include "InteractiveScene.h"
#include "Mark.h"
#include "TextMark.h"

#include <algorithm>

RemoveMarksCommand::RemoveMarksCommand(InteractiveScene& scene, const QList<Mark*>& marks, const QString& text,
                                       std::function<void()> afterRemove, std::function<void()> afterRestore)
    : QUndoCommand(text)
    , scene(scene)
    , afterRemove(std::move(afterRemove))
    , afterRestore(std::move(afterRestore))
{
    for (Mark* mark : marks)
        taken << Taken{mark, mark->serial(), scene.marks().indexOf(mark)};
    // Put back lowest place first, each lands where it was.
    std::sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) { return a.index < b.index; });
}

RemoveMarksCommand::~RemoveMarksCommand()
{
    if (!owned)
        return;
    for (const Taken& each : qAsConst(taken))
        scene.discardMark(each.mark);
}

void RemoveMarksCommand::redo()
{
    if (owned)
        return;
    QList<Taken> present;
    for (const Taken& each : qAsConst(taken)) {
        if (each.index >= 0 ? scene.liveMark(each.mark, each.serial) : scene.liveOverlay(each.mark, each.serial))
            present << each;
    }
    taken = present;
    for (const Taken& each : qAsConst(taken))
        scene.holdMark(each.mark);
    owned = true;
    if (afterRemove)
        afterRemove();
}

void RemoveMarksCommand::undo()
{
    if (!owned)
        return;
    QList<Taken> restored;
    for (const Taken& each : qAsConst(taken)) {
        if (each.index >= 0) {
            scene.putMark(each.mark, each.index);
            restored << each;
        } else if (scene.putOverlay(static_cast<TextMark*>(each.mark))) {
            restored << each;
        } else {
            // A new overlay of that kind took its place meanwhile.
            scene.discardMark(each.mark);
        }
    }
    taken = restored;
    owned = false;
    if (afterRestore)
        afterRestore();
}
