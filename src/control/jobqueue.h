#pragma once
#include "control/job.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quillon {

// First in, first out. The lock guards one insert or one removal, never a running job, and the
// wake-up shares it, so a job added while the worker decides to sleep is never missed.
class JobQueue {
public:
    void Add(std::unique_ptr<Job> job);
    // The oldest job; waits while there is none. Null once Stop() was called.
    std::unique_ptr<Job> TakeOldest();
    void Stop();
    // Whether a waiting job satisfies `test`.
    bool Any(const std::function<bool(const Job&)>& test) const;

private:
    mutable std::mutex lock;
    std::condition_variable jobArrived;
    std::deque<std::unique_ptr<Job>> jobs;
    bool stopped = false;
};

}  // namespace quillon
