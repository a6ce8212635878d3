// The simulated cameras' time: the steady clock, or a manual clock that only
// a test moves, so that frame pacing can be checked without depending on how
// fast the machine makes a frame.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korvid2 {

class SimClock
{
public:
    using time_point = std::chrono::steady_clock::time_point;

    static time_point now();
    // Waits on `changed` until it is notified or `deadline` has passed; it may
    // also wake early, so callers look at their state again afterwards.
    static void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, time_point deadline);

    // Manual time starts where the steady clock stands and moves only by advance().
    static void setManual(bool on);
    static void advance(std::chrono::milliseconds step);
};

} // namespace korvid2
