#include "TriggerGathering.h"

#include <algorithm>

namespace {

constexpr int shortestWaitMs = 200;

} // namespace

TriggerGathering::TriggerGathering(const QVector<int>& slotsInUse, quint64 toleranceUs)
    : inUse(slotsInUse)
    , tolerance(toleranceUs)
{
    std::sort(inUse.begin(), inUse.end());
}

void TriggerGathering::add(int slot, quint64 frameTriggerUs)
{
    if (frameTriggerUs == 0 || !inUse.contains(slot))
        return;
    if (triggerUs != 0 && frameTriggerUs + tolerance < triggerUs)
        return;
    if (triggerUs == 0 || frameTriggerUs > triggerUs + tolerance) {
        triggerUs = frameTriggerUs;
        arrived.clear();
    }
    arrived.insert(slot);
}

bool TriggerGathering::complete() const { return !inUse.isEmpty() && missing().isEmpty(); }

QVector<int> TriggerGathering::missing() const
{
    QVector<int> absent;
    for (int slot : inUse)
        if (!arrived.contains(slot))
            absent.append(slot);
    return absent;
}

int TriggerGathering::waitMs(int cameraTimeoutMs) { return std::max(cameraTimeoutMs, shortestWaitMs); }
