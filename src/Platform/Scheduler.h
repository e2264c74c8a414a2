#pragma once

#include "CancellationToken.h"
#include "IClock.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Hearthly::Platform
{

class ManualClock;

using TimerId = uint64_t;

// The main thread's run loop: a queue of continuations and timers read from an IClock.
// The game calls RunDue() every frame; tests drive a ManualClock with AdvanceBy(ms),
// which runs every timer that falls due, in time order, with the clock set to each
// timer's due time as it runs.
class Scheduler
{
public:
    explicit Scheduler(IClock& clock);
    explicit Scheduler(ManualClock& clock);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    int64_t NowMs() const { return _clock.NowMs(); }

    // Runs the callback at the next RunDue, after what is already due.
    TimerId Post(std::function<void()> callback);
    // Runs the callback once NowMs() has reached now + delayMs.
    TimerId PostDelayed(int64_t delayMs, std::function<void()> callback);
    // Thread-safe: queues a callback from another thread (worker results).
    void PostFromAnyThread(std::function<void()> callback);
    // Cancels a pending timer; nothing happens if it already ran.
    void Cancel(TimerId id);

    // Runs everything that is due now, in time order (then in posting order).
    // Returns the number of callbacks run.
    size_t RunDue();

    // Manual clock only: moves time forward by ms, running every timer that falls due.
    void AdvanceBy(int64_t ms);

    size_t PendingCount() const { return _heap.size() - _cancelledInHeap; }
    // Due time of the earliest pending timer, or -1.
    int64_t NextDueMs();

    // Awaitable wait: `co_await scheduler.Delay(ms)` resumes on the run loop after ms.
    // A delay of 0 (or less) completes at once, inside the call. With a token, a
    // cancellation ends the wait early; the await then yields false.
    class DelayAwaiter
    {
    public:
        DelayAwaiter(Scheduler& scheduler, int64_t ms, CancellationToken token)
            : _scheduler(scheduler), _ms(ms), _token(std::move(token))
        {
        }
        DelayAwaiter(const DelayAwaiter&) = delete;
        DelayAwaiter& operator=(const DelayAwaiter&) = delete;
        ~DelayAwaiter();

        bool await_ready() const noexcept { return _ms <= 0 || _token.IsCancellationRequested(); }
        void await_suspend(std::coroutine_handle<> handle);
        bool await_resume() const noexcept { return !_token.IsCancellationRequested(); }

    private:
        Scheduler& _scheduler;
        int64_t _ms;
        CancellationToken _token;
        TimerId _timer = 0;
        CancellationRegistration _registration;
    };

    DelayAwaiter Delay(int64_t ms, CancellationToken token = {}) { return DelayAwaiter(*this, ms, std::move(token)); }

    // Resumes the awaiting coroutine at the next RunDue (a yield to the run loop).
    DelayAwaiter Yield() { return DelayAwaiter(*this, 1, {}); }

private:
    struct Timer
    {
        int64_t Due;
        uint64_t Seq;
        TimerId Id;
        std::function<void()> Callback;
    };
    struct Later
    {
        bool operator()(const Timer& a, const Timer& b) const
        {
            return a.Due != b.Due ? a.Due > b.Due : a.Seq > b.Seq;
        }
    };

    TimerId Push(int64_t due, std::function<void()> callback);
    void DrainInbox();
    bool PopDue(int64_t now, Timer& out);
    void DropTop();

    IClock& _clock;
    ManualClock* _manual = nullptr;
    // A binary heap kept by hand so a cancel can mark its timer in place: steady use then
    // allocates nothing (the vector keeps its capacity, small callbacks fit std::function).
    std::vector<Timer> _heap;
    size_t _cancelledInHeap = 0;
    uint64_t _seq = 0;
    TimerId _nextId = 1;

    std::mutex _inboxMutex;
    std::vector<std::function<void()>> _inbox;
    std::vector<std::function<void()>> _inboxSwap;
};

} // namespace Hearthly::Platform
