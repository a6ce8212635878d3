#include "TriggerGathering.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr int shortestWaitMs = 200;

// Frames of triggers kept by camera for snapshots asked for after them, and
// beyond what the waiting snapshots need. Each one kept is a frame the
// camera's pool lends out, and a capture thread lends only a few before it
// waits for the window.
constexpr std::size_t keptPerSlot = 2;

// Cameras that stamp a frame on its arrival deliver one trigger's frames
// apart by what differs in their trigger delays and exposures (counted by
// toleranceUs) and by what no setting tells: the transfer, which takes alike
// cameras alike long, and the host taking the frame in. This margin covers
// the jitter of those. Triggers closer together than the tolerance count as
// one: by arrival stamps they cannot be told apart.
constexpr quint64 unstatedSpreadUs = 20000;

} // namespace

void TriggerGathering::add(int slot, quint64 triggerUs, const QImage& frame, qint64 takenMs)
{
    if (triggerUs == 0 || (finishedMoment != 0 && triggerUs <= finishedMoment + finishedTolerance))
        return;
    const auto at = std::upper_bound(seen.begin(), seen.end(), triggerUs,
                                     [](quint64 trigger, const Seen& other) { return trigger < other.trigger; });
    seen.insert(at, {slot, triggerUs, takenMs, frame});
    prune();
}

bool TriggerGathering::ask(int id, const QVector<int>& slotsInUse, quint64 toleranceUs, qint64 sinceMs)
{
    if (queue.size() >= std::size_t(longestQueue))
        return false;
    Waiting snapshot;
    snapshot.id = id;
    snapshot.inUse = slotsInUse;
    std::sort(snapshot.inUse.begin(), snapshot.inUse.end());
    snapshot.tolerance = toleranceUs;
    snapshot.sinceMs = sinceMs;
    queue.push_back(snapshot);
    prune();
    return true;
}

void TriggerGathering::endWait(int id)
{
    for (Waiting& snapshot : queue) {
        if (snapshot.id == id)
            snapshot.waitOver = true;
    }
}

std::vector<TriggerGathering::Tie> TriggerGathering::ties() const
{
    std::vector<Tie> tied(queue.size());
    std::size_t next = 0;
    for (std::size_t k = 0; k < queue.size(); ++k) {
        const Waiting& snapshot = queue[k];
        while (next < seen.size() && tied[k].moment == 0) {
            const quint64 moment = seen[next].trigger;
            std::size_t end = next;
            bool early = false;
            bool answered = false;
            for (; end < seen.size() && seen[end].trigger <= moment + snapshot.tolerance; ++end) {
                early = early || seen[end].takenMs < snapshot.sinceMs;
                answered = answered || snapshot.inUse.contains(seen[end].slot);
            }
            if (!early && answered) {
                tied[k].moment = moment;
                for (std::size_t i = next; i < end; ++i) {
                    const Seen& frame = seen[i];
                    if (snapshot.inUse.contains(frame.slot) && !tied[k].frames.contains(frame.slot)) {
                        tied[k].frames.insert(frame.slot, frame.frame);
                        tied[k].triggers.insert(frame.slot, frame.trigger);
                    }
                }
            }
            next = end;
        }
        if (tied[k].moment == 0)
            break;
    }
    return tied;
}

bool TriggerGathering::answeredLater(int slot, quint64 afterUs) const
{
    return std::any_of(seen.begin(), seen.end(),
                       [&](const Seen& frame) { return frame.slot == slot && frame.trigger > afterUs; });
}

std::optional<TriggerGathering::Finished> TriggerGathering::takeFinished()
{
    if (queue.empty())
        return std::nullopt;
    const Waiting head = queue.front();
    const Tie tie = ties().front();
    QVector<int> missing;
    for (int slot : head.inUse) {
        if (!tie.frames.contains(slot))
            missing.append(slot);
    }
    // Each camera delivers its frames in the order of their triggers: one
    // that answered a later trigger has none of this one to come.
    const bool done = head.waitOver
                      || (tie.moment != 0 && std::all_of(missing.begin(), missing.end(), [&](int slot) {
                              return answeredLater(slot, tie.moment + head.tolerance);
                          }));
    if (!done)
        return std::nullopt;
    queue.pop_front();
    if (tie.moment != 0) {
        finishedMoment = tie.moment;
        finishedTolerance = head.tolerance;
        seen.erase(std::remove_if(seen.begin(), seen.end(),
                                  [&](const Seen& frame) { return frame.trigger <= finishedMoment + finishedTolerance; }),
                   seen.end());
    }
    prune();
    return Finished{head.id, tie.moment, tie.frames, tie.triggers, missing};
}

void TriggerGathering::prune()
{
    if (!queue.empty()) {
        const auto earliest = std::min_element(queue.begin(), queue.end(), [](const Waiting& a, const Waiting& b) {
            return a.sinceMs < b.sinceMs;
        });
        const qint64 sinceMs = earliest->sinceMs;
        seen.erase(std::remove_if(seen.begin(), seen.end(), [&](const Seen& frame) { return frame.takenMs < sinceMs; }),
                   seen.end());
    }
    // Newest first, so that a camera's oldest frames go when it has too many.
    const std::size_t kept = keptPerSlot + (queue.empty() ? 0 : std::size_t(longestQueue));
    QHash<int, std::size_t> counted;
    for (auto frame = seen.end(); frame != seen.begin();) {
        --frame;
        if (++counted[frame->slot] > kept)
            frame = seen.erase(frame);
    }
}

void TriggerGathering::forgetTakenBefore(qint64 takenMs)
{
    for (const Waiting& snapshot : queue)
        takenMs = std::min(takenMs, snapshot.sinceMs);
    seen.erase(std::remove_if(seen.begin(), seen.end(), [&](const Seen& frame) { return frame.takenMs < takenMs; }),
               seen.end());
}

int TriggerGathering::waitMs(int cameraTimeoutMs) { return std::max(cameraTimeoutMs, shortestWaitMs); }

quint64 TriggerGathering::toleranceUs(const QVector<quint64>& exposureEndsUs)
{
    if (exposureEndsUs.isEmpty())
        return unstatedSpreadUs;
    const auto [earliest, latest] = std::minmax_element(exposureEndsUs.begin(), exposureEndsUs.end());
    return *latest - *earliest + unstatedSpreadUs;
}
