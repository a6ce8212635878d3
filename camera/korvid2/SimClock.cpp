#include "korvid2/SimClock.h"

#include <atomic>

namespace korvid2 {
namespace {

using Steady = std::chrono::steady_clock;

// How often a wait for a manual deadline looks whether time was moved.
constexpr std::chrono::milliseconds manualPoll{2};

std::atomic<bool> manual{false};
std::atomic<Steady::rep> manualTicks{0};

} // namespace

SimClock::time_point SimClock::now()
{
    if (manual.load())
        return time_point(Steady::duration(manualTicks.load()));
    return Steady::now();
}

void SimClock::waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, time_point deadline)
{
    if (!manual.load()) {
        changed.wait_until(lock, deadline);
        return;
    }
    if (now() < deadline)
        changed.wait_for(lock, manualPoll);
}

void SimClock::setManual(bool on)
{
    if (on && !manual.load())
        manualTicks = Steady::now().time_since_epoch().count();
    manual = on;
}

void SimClock::advance(std::chrono::milliseconds step)
{
    manualTicks += std::chrono::duration_cast<Steady::duration>(step).count();
}

} // namespace korvid2
