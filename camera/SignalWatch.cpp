#include "SignalWatch.h"

#include "korvid2.h"

bool SignalWatch::frameArrived()
{
    failing = false;
    const bool changed = current != State::Live;
    current = State::Live;
    return changed;
}

bool SignalWatch::queryFailed(int status, long long nowMs)
{
    if (status == KORVID2_ERR_TIMEOUT) {
        failing = false;
        return false;
    }
    if (!failing) {
        failing = true;
        failingSince = nowMs;
    }
    if (current == State::Lost || nowMs - failingSince < lostAfterMs)
        return false;
    current = State::Lost;
    nextReopen = nowMs;
    return true;
}

bool SignalWatch::reopenDue(long long nowMs) const { return current == State::Lost && nowMs >= nextReopen; }

void SignalWatch::reopenTried(long long nowMs) { nextReopen = nowMs + reopenEveryMs; }

bool SignalWatch::markLost(long long nowMs)
{
    const bool changed = current != State::Lost;
    current = State::Lost;
    nextReopen = nowMs;
    return changed;
}
