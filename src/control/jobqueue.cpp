/*
 * Passes jobs between threads through a deque, with one mutex guarding both the jobs and the stop
 * flag.
 */
#include "control/jobqueue.h"

#include <algorithm>

namespace quillon {

void JobQueue::Add(std::unique_ptr<Job> job)
{
    {
        std::lock_guard guard(lock);
        jobs.push_back(std::move(job));
    }
    jobArrived.notify_one();
}

std::unique_ptr<Job> JobQueue::TakeOldest()
{
    std::unique_lock guard(lock);
    jobArrived.wait(guard, [this] { return stopped || !jobs.empty(); });
    // Stopping wins over waiting jobs: those still queued are not handed out.
    if (stopped)
        return nullptr;
    auto job = std::move(jobs.front());
    jobs.pop_front();
    return job;
}

bool JobQueue::Any(const std::function<bool(const Job&)>& test) const
{
    std::lock_guard guard(lock);
    // The test runs under the lock, so it must not call back into this queue.
    return std::any_of(jobs.begin(), jobs.end(), [&](const std::unique_ptr<Job>& job) { return test(*job); });
}

void JobQueue::Stop()
{
    {
        std::lock_guard guard(lock);
        stopped = true;
    }
    jobArrived.notify_all();
}

}  // namespace quillon
