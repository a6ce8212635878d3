// Moving or reshaping a mark, as one step of the scene's history: the mark's
// defining points before and after. Nudges by key follow one another into one step.
#pragma once

#include <QPointF>
#include <QUndoCommand>
#include <QVector>

class InteractiveScene;
class Mark;

class ReshapeMarkCommand : public QUndoCommand
{
public:
    enum class Kind { Drag, Nudge };

    ReshapeMarkCommand(InteractiveScene& scene, Mark* mark, const QVector<QPointF>& before,
                       const QVector<QPointF>& after, Kind kind);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void apply(const QVector<QPointF>& points);

    InteractiveScene& scene;
    Mark* const mark;
    const quint64 serial;
    const QVector<QPointF> before;
    QVector<QPointF> after;
    const Kind kind;
};
