#pragma once

#include "Scheduler.h"
#include "Task.h"

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Hearthly::Platform
{

// A small pool of worker threads for the few jobs the game moves off the main thread
// (board snapshot serialisation, the board file write). Results are posted back to the
// run loop; nothing else crosses threads. Destroy the pool before its scheduler.
//
// Where there are no threads (the browser build is made without them, so that it needs no
// cross-origin isolation and its libraries no thread support) the pool runs each job on the run
// loop instead, at the scheduler's next RunDue: the callers see the same order (result later, never
// inside the call), only the work is no longer off the main thread.
class WorkerPool
{
public:
    // Whether this build can start threads at all.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool ThreadsAvailable = false;
#else
    static constexpr bool ThreadsAvailable = true;
#endif
    // No threads: every job runs on the run loop.
    static constexpr size_t OnRunLoop = 0;

    // threads == OnRunLoop, or a build without threads, runs the jobs on the run loop.
    WorkerPool(Scheduler& scheduler, size_t threads = 2);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    // Runs work on a worker; onDone gets its result on the run loop.
    template <typename T>
    void Run(std::function<T()> work, std::function<void(T)> onDone)
    {
        Enqueue([this, work = std::move(work), onDone = std::move(onDone)]() mutable {
            auto result = std::make_shared<T>(work());
            _scheduler.PostFromAnyThread([onDone = std::move(onDone), result] { onDone(std::move(*result)); });
        });
    }

    // Awaitable form: `T value = co_await pool.RunAsync<T>(work);` resumes on the run loop.
    // If the awaiting coroutine is destroyed first, the result is dropped.
    template <typename T>
    class RunAwaiter
    {
    public:
        RunAwaiter(WorkerPool& pool, std::function<T()> work) : _pool(pool), _work(std::move(work)) {}
        RunAwaiter(const RunAwaiter&) = delete;
        RunAwaiter& operator=(const RunAwaiter&) = delete;
        ~RunAwaiter()
        {
            if (_state)
            {
                _state->Alive = false;
            }
        }

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            _state = std::make_shared<State>();
            _state->Handle = handle;
            auto state = _state;
            _pool.Enqueue([state, work = std::move(_work), &scheduler = _pool._scheduler]() mutable {
                try
                {
                    state->Value.emplace(work());
                }
                catch (...)
                {
                    state->Error = std::current_exception();
                }
                scheduler.PostFromAnyThread([state] {
                    if (state->Alive)
                    {
                        state->Handle.resume();
                    }
                });
            });
        }
        T await_resume()
        {
            if (_state->Error)
            {
                std::rethrow_exception(_state->Error);
            }
            return std::move(*_state->Value);
        }

    private:
        struct State
        {
            bool Alive = true; // read and written on the main thread only
            std::coroutine_handle<> Handle;
            std::optional<T> Value;
            std::exception_ptr Error;
        };
        WorkerPool& _pool;
        std::function<T()> _work;
        std::shared_ptr<State> _state;
    };

    template <typename T>
    RunAwaiter<T> RunAsync(std::function<T()> work)
    {
        return RunAwaiter<T>(*this, std::move(work));
    }

    // Blocks until every queued job has run (tests and shutdown only). On the run loop: runs them now.
    void WaitIdle();
    bool RunsOnRunLoop() const { return _onRunLoop; }

private:
    void Enqueue(std::function<void()> job);
    void WorkerLoop();
    void RunQueuedOnRunLoop();

    Scheduler& _scheduler;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    size_t _busy = 0;
    bool _stopping = false;
    bool _onRunLoop = false;
    // Shared with the posted runs, which may outlive the pool.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::vector<std::thread> _threads;
};

} // namespace Hearthly::Platform
