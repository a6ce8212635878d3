// Taking marks (and the text overlays) out of the scene, as one step of its
// history: the Delete key takes one mark, Clear takes everything. While the
// step is done the command keeps what it took and owns it.
#pragma once

#include <QList>
#include <QUndoCommand>

#include <functional>

class InteractiveScene;
class Mark;

class RemoveMarksCommand : public QUndoCommand
{
public:
    // `afterRemove` and `afterRestore` run after each redo and undo.
    RemoveMarksCommand(InteractiveScene& scene, const QList<Mark*>& marks, const QString& text,
                       std::function<void()> afterRemove = {}, std::function<void()> afterRestore = {});
    ~RemoveMarksCommand() override;

    void redo() override;
    void undo() override;

private:
    struct Taken
    {
        Mark* mark;
        quint64 serial;
        int index; // in the scene's marks, -1 for an overlay
    };

    InteractiveScene& scene;
    QList<Taken> taken;
    bool owned = false;
    std::function<void()> afterRemove;
    std::function<void()> afterRestore;
};
