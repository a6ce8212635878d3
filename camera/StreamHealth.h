#pragma once

#include <atomic>
#include <cstdint>

// What one camera's stream has done since the start: the counts an operator
// reads to tell whether it has been dropping frames. Snapshot of the counters.
struct StreamCounts
{
    std::uint64_t delivered = 0;     // frames handed on by the capture thread
    std::uint64_t tooOld = 0;        // frames the window dropped for their age
    std::uint64_t displayBehind = 0; // times the capture waited for the window to let go of frames
    std::uint64_t failedQueries = 0; // while the camera delivered; time-outs are none
    std::uint64_t lost = 0;     // times the camera stopped delivering
    std::uint64_t reopened = 0; // times a lost camera was opened again

    bool operator==(const StreamCounts& other) const;
    bool operator!=(const StreamCounts& other) const { return !(*this == other); }
};

// The counters themselves, bumped from the capture thread (and, for frames
// too old, the GUI thread) and read from anywhere. Thread-safe.
class StreamHealth
{
public:
    void frameDelivered() { ++delivered; }
    void frameTooOld() { ++tooOld; }
    void displayFellBehind() { ++displayBehind; }
    void queryFailed() { ++failedQueries; }
    void cameraLost() { ++lost; }
    void cameraReopened() { ++reopened; }

    StreamCounts counts() const;

private:
    std::atomic<std::uint64_t> delivered{0};
    std::atomic<std::uint64_t> tooOld{0};
    std::atomic<std::uint64_t> displayBehind{0};
    std::atomic<std::uint64_t> failedQueries{0};
    std::atomic<std::uint64_t> lost{0};
    std::atomic<std::uint64_t> reopened{0};
};
