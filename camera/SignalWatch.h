#pragma once

// Tells from a capture loop's query results whether its camera still
// delivers. A camera is lost when its queries have failed for a while without
// a frame (unplugged, or failing every query); a time-out is no loss, as a
// camera waiting for its trigger times out too. Once lost, a reopening is due
// now and then, until a frame arrives again. Times are milliseconds of a
// monotonic clock.
class SignalWatch
{
public:
    enum class State { Live, Lost };

    static constexpr long long lostAfterMs = 500;
    static constexpr long long reopenEveryMs = 1000;

    // Each returns true when the state changed.
    bool frameArrived();
    bool queryFailed(int status, long long nowMs);
    // A camera known to be away, before any query.
    bool markLost(long long nowMs);

    State state() const { return current; }
    bool reopenDue(long long nowMs) const;
    void reopenTried(long long nowMs);

private:
    State current = State::Live;
    bool failing = false;
    long long failingSince = 0;
    long long nextReopen = 0;
};
