/*
 * Runs callbacks in order of due time from a binary heap. Post, PostDelayed and the drained inbox
 * all enter through Push, while other threads touch only the locked inbox. RunDue and AdvanceBy
 * drain the inbox, then take timers off the heap one at a time and call them. DelayAwaiter builds
 * on the same timers to suspend and resume coroutines.
 */
#include "Scheduler.h"

#include "Platform/ManualClock.h"

#include <algorithm>

namespace Hearthly::Platform
{

Scheduler::Scheduler(IClock& clock) : _clock(clock) {}

Scheduler::Scheduler(ManualClock& clock) : _clock(clock), _manual(&clock) {}

TimerId Scheduler::Push(int64_t due, std::function<void()> callback)
{
    // Ids start at 1, which leaves 0 to mean "no timer" in Cancel and DelayAwaiter. An empty
    // callback still uses up an id, but nothing is queued for it.
    const TimerId id = _nextId++;
    if (!callback)
    {
        return id; // nothing to run
    }
    _heap.push_back(Timer{due, _seq++, id, std::move(callback)});
    std::push_heap(_heap.begin(), _heap.end(), Later{});
    return id;
}

TimerId Scheduler::Post(std::function<void()> callback)
{
    return Push(_clock.NowMs(), std::move(callback));
}

TimerId Scheduler::PostDelayed(int64_t delayMs, std::function<void()> callback)
{
    return Push(_clock.NowMs() + (delayMs > 0 ? delayMs : 0), std::move(callback));
}

void Scheduler::PostFromAnyThread(std::function<void()> callback)
{
    std::lock_guard lock(_inboxMutex);
    _inbox.push_back(std::move(callback));
}

void Scheduler::Cancel(TimerId id)
{
    if (id == 0)
    {
        return;
    }
    // Cancels are rare (a wait torn down early), so a scan of the pending timers is fine.
    for (auto& timer : _heap)
    {
        if (timer.Id == id)
        {
            if (timer.Callback)
            {
                // Due and Seq stay, so the heap order holds; the entry is dropped once it reaches
                // the front. The check above keeps a second cancel from counting twice, which
                // would make PendingCount wrong.
                timer.Callback = nullptr;
                ++_cancelledInHeap;
            }
            return;
        }
    }
}

void Scheduler::DrainInbox()
{
    {
        std::lock_guard lock(_inboxMutex);
        if (_inbox.empty())
        {
            return;
        }
        // Swapping keeps the lock short, and both vectors keep their capacity for reuse. The
        // callbacks get their due time when pushed below, not when they were posted.
        _inboxSwap.swap(_inbox);
    }
    for (auto& callback : _inboxSwap)
    {
        Push(_clock.NowMs(), std::move(callback));
    }
    _inboxSwap.clear();
}

void Scheduler::DropTop()
{
    std::pop_heap(_heap.begin(), _heap.end(), Later{});
    _heap.pop_back();
}

bool Scheduler::PopDue(int64_t now, Timer& out)
{
    while (!_heap.empty())
    {
        const Timer& top = _heap.front();
        if (!top.Callback)
        {
            DropTop();
            --_cancelledInHeap;
            continue;
        }
        if (top.Due > now)
        {
            return false;
        }
        // The timer leaves the heap before its callback runs, so the callback is free to post or
        // cancel timers.
        std::pop_heap(_heap.begin(), _heap.end(), Later{});
        out = std::move(_heap.back());
        _heap.pop_back();
        return true;
    }
    return false;
}

int64_t Scheduler::NextDueMs()
{
    while (!_heap.empty())
    {
        const Timer& top = _heap.front();
        if (!top.Callback)
        {
            DropTop();
            --_cancelledInHeap;
            continue;
        }
        return top.Due;
    }
    return -1;
}

size_t Scheduler::RunDue()
{
    DrainInbox();
    size_t ran = 0;
    Timer timer;
    // Read once: a timer due after this moment waits for the next call, even if the clock passes
    // it while callbacks run.
    const int64_t now = _clock.NowMs();
    while (PopDue(now, timer))
    {
        timer.Callback();
        ++ran;
    }
    return ran;
}

void Scheduler::AdvanceBy(int64_t ms)
{
    // Only a manual clock can be moved; with the system clock this just runs what is due.
    if (_manual == nullptr)
    {
        RunDue();
        return;
    }
    const int64_t target = _manual->NowMs() + (ms > 0 ? ms : 0);
    DrainInbox();
    Timer timer;
    for (;;)
    {
        const int64_t next = NextDueMs();
        if (next < 0 || next > target)
        {
            break;
        }
        if (next > _manual->NowMs())
        {
            // From 0 with timers at 10 and 30, AdvanceBy(20) sets the clock to 10, runs the first,
            // stops at 30 and ends at 20. An overdue timer runs without moving the clock back.
            _manual->SetNow(next);
        }
        if (PopDue(_manual->NowMs(), timer))
        {
            timer.Callback();
        }
        // Drained every round, so callbacks queued meanwhile still run within this advance.
        DrainInbox();
    }
    _manual->SetNow(target);
    RunDue();
}

Scheduler::DelayAwaiter::~DelayAwaiter()
{
    // A coroutine destroyed while waiting must never be resumed by its timer.
    if (_timer != 0)
    {
        _scheduler.Cancel(_timer);
    }
}

void Scheduler::DelayAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    _timer = _scheduler.PostDelayed(_ms, [this, handle] {
        // Cleared before resuming, because the resumed coroutine may destroy this awaiter; its
        // destructor then has no timer to cancel, and nothing here touches the awaiter afterwards.
        _timer = 0;
        handle.resume();
    });
    if (_token.CanBeCancelled())
    {
        _registration = _token.Register([this, handle] {
            // End the wait early, but resume from the run loop, not from inside Cancel().
            _scheduler.Cancel(_timer);
            // _timer now names the posted resume, so the destructor can still cancel it if the
            // coroutine is destroyed first.
            _timer = _scheduler.Post([this, handle] {
                _timer = 0;
                handle.resume();
            });
        });
    }
}

} // namespace Hearthly::Platform
