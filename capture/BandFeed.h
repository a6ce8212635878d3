#pragma once

#include <condition_variable>
#include <mutex>

// Hands the rows of an image from the thread that draws them to the one
// that encodes them: the drawing side says how many rows from the top are
// finished, the encoding side waits for more.
class BandFeed
{
public:
    void publish(int rows)
    {
        {
            const std::lock_guard<std::mutex> locked(lock);
            ready = rows;
        }
        changed.notify_one();
    }

    // Nothing more will come: the rows already published are all there are.
    void close()
    {
        {
            const std::lock_guard<std::mutex> locked(lock);
            closed = true;
        }
        changed.notify_one();
    }

    // The rows finished so far, once more than `done` are or the feed is closed.
    int waitBeyond(int done)
    {
        std::unique_lock<std::mutex> locked(lock);
        changed.wait(locked, [&] { return ready > done || closed; });
        return ready;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    int ready = 0;
    bool closed = false;
};
