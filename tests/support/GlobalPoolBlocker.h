// Occupies every thread of Qt's global pool, so that code which hands work
// to the pool and waits for it would hang; a watchdog opens the pool again
// after `patience` and remembers that it had to. Built on std primitives:
// QSemaphore is the very thing that must not be waited on here.
#pragma once

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class GlobalPoolBlocker
{
public:
    explicit GlobalPoolBlocker(std::chrono::milliseconds patience = std::chrono::seconds(5))
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        for (int i = 0; i < threads; ++i) {
            pool->start([this] {
                std::unique_lock<std::mutex> lock(mutex);
                ++occupied;
                changed.notify_all();
                changed.wait(lock, [this] { return opened; });
            });
        }
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this, threads] { return occupied == threads; });
        watchdog = std::thread([this, patience] {
            std::unique_lock<std::mutex> guard(mutex);
            if (!changed.wait_for(guard, patience, [this] { return opened; })) {
                waitedOnPool = true;
                opened = true;
                changed.notify_all();
            }
        });
    }

    ~GlobalPoolBlocker() { open(); }

    // Opens the pool; true when nothing had to wait for it before.
    bool open()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            opened = true;
            changed.notify_all();
        }
        if (watchdog.joinable())
            watchdog.join();
        QThreadPool::globalInstance()->waitForDone();
        return !waitedOnPool;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int occupied = 0;
    bool opened = false;
    bool waitedOnPool = false;
    std::thread watchdog;
};
