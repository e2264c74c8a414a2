/*
 * Runs queued jobs on worker threads or, without threads, one by one on the scheduler's run loop.
 * Enqueue fills the same deque in both modes. With threads, _mutex guards the deque, _busy and
 * _stopping; the run-loop mode takes no lock.
 */
#include "WorkerPool.h"

namespace Hearthly::Platform
{

WorkerPool::WorkerPool(Scheduler& scheduler, size_t threads)
    : _scheduler(scheduler), _onRunLoop(threads == OnRunLoop || !ThreadsAvailable)
{
    if (_onRunLoop)
    {
        return;
    }
    for (size_t i = 0; i < threads; ++i)
    {
        _threads.emplace_back([this] { WorkerLoop(); });
    }
}

// Workers finish the queued jobs before join returns. In run-loop mode the jobs still queued are
// dropped, because their posts find _alive false.
WorkerPool::~WorkerPool()
{
    *_alive = false;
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
    if (_onRunLoop)
    {
        _jobs.push_back(std::move(job));
        _scheduler.Post([this, alive = _alive] {
            if (*alive)
            {
                RunQueuedOnRunLoop();
            }
        });
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void WorkerPool::RunQueuedOnRunLoop()
{
    // One job per post, in order; a job that was run early by WaitIdle leaves its post nothing.
    if (_jobs.empty())
    {
        return;
    }
    // Taken off the queue before it runs, so a job that calls WaitIdle does not start itself
    // again.
    auto job = std::move(_jobs.front());
    _jobs.pop_front();
    job();
}

void WorkerPool::WaitIdle()
{
    if (_onRunLoop)
    {
        while (!_jobs.empty())
        {
            RunQueuedOnRunLoop();
        }
        return;
    }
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
            // Counted under the lock that removed the job; otherwise WaitIdle could see an empty
            // queue and return before the job has run.
            ++_busy;
        }
        job();
        {
            std::lock_guard lock(_mutex);
            --_busy;
        }
        _idle.notify_all();
    }
}

} // namespace Hearthly::Platform
