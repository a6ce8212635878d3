// Adding a placed mark, as one step of the scene's history. While the step
// is undone the command keeps the mark out of the scene and owns it.
#pragma once

#include <QUndoCommand>

#include <memory>

class InteractiveScene;
class Mark;

class AddMarkCommand : public QUndoCommand
{
public:
    AddMarkCommand(InteractiveScene& scene, std::unique_ptr<Mark> mark);
    ~AddMarkCommand() override;

    void redo() override;
    void undo() override;

private:
    InteractiveScene& scene;
    Mark* const mark;
    const quint64 serial;
    bool owned = true;
};
