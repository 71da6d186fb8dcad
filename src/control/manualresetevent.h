#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quillon {

// Stays set until reset, so a verdict that comes before the waiter waits is not lost.
class ManualResetEvent {
public:
    void Set();
    void Reset();
    // True when set within the time.
    bool WaitFor(std::chrono::milliseconds timeout);
    void Wait();

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
};

}  // namespace quillon
