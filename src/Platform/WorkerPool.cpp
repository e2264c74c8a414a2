/*
 * Runs queued jobs in order of arrival on a fixed set of threads. _mutex guards the queue, _busy
 * and _stopping; _wake announces work or the stop, and _idle a finished job. The destructor lets
 * the workers empty the queue before it joins them.
 */
#include "WorkerPool.h"

namespace Hearthly::Platform
{

WorkerPool::WorkerPool(Scheduler& scheduler, size_t threads) : _scheduler(scheduler)
{
    if (threads == 0)
    {
        threads = 1;
    }
    for (size_t i = 0; i < threads; ++i)
    {
        _threads.emplace_back([this] { WorkerLoop(); });
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads)
    {
        t.join();
    }
}

void WorkerPool::Enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void WorkerPool::WaitIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && _busy == 0; });
}

void WorkerPool::WorkerLoop()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty())
            {
                return; // stopping, and nothing left to finish
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Counted under the lock that removes the job, so WaitIdle can't mistake a job in
            // progress for idleness.
            ++_busy;
        }
        // Runs unlocked, so other workers can take jobs meanwhile.
        job();
        {
            std::lock_guard lock(_mutex);
            --_busy;
        }
        _idle.notify_all();
    }
}

} // namespace Hearthly::Platform
