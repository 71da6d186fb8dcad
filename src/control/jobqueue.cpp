#include "control/jobqueue.h"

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
    if (stopped)
        return nullptr;
    auto job = std::move(jobs.front());
    jobs.pop_front();
    return job;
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
