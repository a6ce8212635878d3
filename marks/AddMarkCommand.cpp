#include "AddMarkCommand.h"

#include "InteractiveScene.h"
#include "Mark.h"

AddMarkCommand::AddMarkCommand(InteractiveScene& scene, std::unique_ptr<Mark> added)
    : QUndoCommand(QStringLiteral("Add %1").arg(added->toolTip()))
    , scene(scene)
    , mark(added.release())
    , serial(mark->serial())
{
}

AddMarkCommand::~AddMarkCommand()
{
    if (owned)
        scene.discardMark(mark);
}

void AddMarkCommand::redo()
{
    if (!owned)
        return;
    scene.putMark(mark);
    owned = false;
}

void AddMarkCommand::undo()
{
    // The mark may have gone meanwhile by a way that keeps no history.
    if (owned || !scene.liveMark(mark, serial))
        return;
    scene.holdMark(mark);
    owned = true;
}
