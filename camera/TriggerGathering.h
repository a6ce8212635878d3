#pragma once

#include <QSet>
#include <QVector>

// Which cameras have delivered their frame of one trigger, for a snapshot
// in snap mode that must show one moment. The trigger waited for is the
// newest one any camera answered: a frame of a newer trigger starts the
// count again, one of an older trigger (a camera running late) is passed over.
class TriggerGathering
{
public:
    // Cameras that cannot see the trigger itself stamp a frame's arrival, so
    // frames within `toleranceUs` of each other count as one trigger.
    TriggerGathering(const QVector<int>& slotsInUse, quint64 toleranceUs);

    // A frame of `slot` that answered the trigger at `triggerUs`; frames no
    // trigger started (0) and slots not in use are passed over.
    void add(int slot, quint64 triggerUs);
    bool complete() const;
    // The slots in use without a frame of the trigger, in ascending order.
    QVector<int> missing() const;
    // The trigger's moment; 0 while no frame has come.
    quint64 moment() const { return triggerUs; }

    // How long a snapshot waits for the frames of its trigger: the longest a
    // camera's query waits for a frame before it gives up (its time-out), with
    // a floor that leaves a frame on its way time to arrive and be taken in.
    static int waitMs(int cameraTimeoutMs);

private:
    QVector<int> inUse;
    quint64 tolerance;
    quint64 triggerUs = 0;
    QSet<int> arrived;
};
