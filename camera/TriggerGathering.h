#pragma once

#include <QImage>
#include <QMap>
#include <QVector>

#include <deque>
#include <optional>
#include <vector>

// Snapshots asked for in snap mode, each waiting for the frames of a trigger
// of its own from every camera in use, so that a snapshot shows one moment
// and two triggers close together make two snapshots. The snapshots are
// finished in the order they were asked for, which is their triggers' order.
//
// A snapshot's trigger is the oldest one that no earlier snapshot has and
// whose frames came no earlier than the snapshot says its trigger can be;
// when none has come yet, the next one to come.
class TriggerGathering
{
public:
    // Snapshots that may wait at once; each holds a frame of every camera.
    static constexpr int longestQueue = 4;

    struct Finished
    {
        int id;
        quint64 moment; // the trigger's; 0 when no camera answered one
        // By slot, the frame of the trigger; cameras without one have none.
        QMap<int, QImage> frames;
        // By slot, the trigger the frame answered.
        QMap<int, quint64> triggers;
        // The slots in use without a frame of the trigger, in ascending order.
        QVector<int> missing;
    };

    // A frame of `slot` that answered the trigger at `triggerUs`, taken in at
    // `takenMs` of the caller's clock; frames no trigger started (0) are
    // passed over. Cameras that cannot see the trigger itself stamp a
    // frame's arrival, so stamps within a snapshot's tolerance count as one trigger.
    void add(int slot, quint64 triggerUs, const QImage& frame, qint64 takenMs);

    // A snapshot `id` asked for, waiting for the cameras `slotsInUse`, whose
    // trigger's frames came at `sinceMs` or later. False, and nothing is
    // queued, when longestQueue snapshots wait already.
    bool ask(int id, const QVector<int>& slotsInUse, quint64 toleranceUs, qint64 sinceMs);
    // The snapshot's wait is over: it is finished with what came.
    void endWait(int id);
    // The oldest snapshot once it is finished: every camera answered its
    // trigger, or answered a later one (its frame of this one can no longer
    // come), or its wait is over. Later ones wait for it.
    std::optional<Finished> takeFinished();
    int waiting() const { return int(queue.size()); }
    // Lets go of the frames taken in before `takenMs` that no waiting snapshot
    // can have: no snapshot asked for later reaches back to them.
    void forgetTakenBefore(qint64 takenMs);

    // How long a snapshot waits for the frames of its trigger: the longest a
    // camera's query waits for a frame before it gives up (its time-out), with
    // a floor that leaves a frame on its way time to arrive and be taken in.
    static int waitMs(int cameraTimeoutMs);

    // How far apart the stamps of one trigger's frames may lie, given by
    // camera the time from the trigger to the end of its exposure (trigger
    // delay and exposure time, in microseconds).
    static quint64 toleranceUs(const QVector<quint64>& exposureEndsUs);

private:
    struct Seen
    {
        int slot;
        quint64 trigger;
        qint64 takenMs;
        QImage frame;
    };
    struct Waiting
    {
        int id = 0;
        QVector<int> inUse;
        quint64 tolerance = 0;
        qint64 sinceMs = 0;
        bool waitOver = false;
    };
    // The trigger a waiting snapshot has for now and its frames; a frame of
    // an earlier trigger may still come and move it there.
    struct Tie
    {
        quint64 moment = 0;
        QMap<int, QImage> frames;
        QMap<int, quint64> triggers;
    };

    // The triggers of the waiting snapshots, in order: each the oldest that
    // came after the one before and whose frames all came late enough.
    std::vector<Tie> ties() const;
    bool answeredLater(int slot, quint64 afterUs) const;
    // Lets go of the frames no waiting snapshot can have.
    void prune();

    // Frames of triggers not yet written, in the order of their triggers.
    std::vector<Seen> seen;
    std::deque<Waiting> queue;
    // The newest trigger a snapshot was finished with, and that snapshot's
    // tolerance: its frames and older ones make no other snapshot.
    quint64 finishedMoment = 0;
    quint64 finishedTolerance = 0;
};
