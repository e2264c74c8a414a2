#pragma once

#include "Platform/CoroutineFramePool.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

namespace Hearthly::Platform
{

template <typename T>
class Task;

namespace Detail
{
struct PromiseBase
{
    std::coroutine_handle<> Continuation;
    std::exception_ptr Error;

    // Frames come from the thread's pool of finished ones: starting a task each frame allocates
    // nothing once the first has finished.
    static void* operator new(std::size_t size) { return CoroutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept
    {
        CoroutineFramePool::Release(frame, size);
    }

    // Tasks start at once, like the game's asynchronous methods: the code before the
    // first real wait runs inside the call.
    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept
        {
            auto next = h.promise().Continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { Error = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase
{
    std::optional<T> Value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& value)
    {
        Value.emplace(std::forward<U>(value));
    }
};

template <>
struct Promise<void> : PromiseBase
{
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
};
} // namespace Detail

// An eagerly started coroutine. The Task owns the coroutine frame: destroying a Task
// whose coroutine is still suspended destroys the frame without resuming it (its
// pending waits are cancelled by their awaiters' destructors).
template <typename T = void>
class [[nodiscard]] Task
{
public:
    using promise_type = Detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool IsCompleted() const { return _handle && _handle.done(); }
    bool IsFaulted() const { return IsCompleted() && _handle.promise().Error; }

    // The result of a completed task; rethrows its error.
    decltype(auto) Result() const
    {
        auto& p = _handle.promise();
        if (p.Error)
        {
            std::rethrow_exception(p.Error);
        }
        if constexpr (!std::is_void_v<T>)
        {
            return *p.Value;
        }
    }

    std::exception_ptr Error() const { return _handle ? _handle.promise().Error : nullptr; }

    void Reset()
    {
        if (_handle)
        {
            _handle.destroy();
            _handle = {};
        }
    }

    struct Awaiter
    {
        Handle TaskHandle;
        // A waiter that is destroyed first (its frame torn down) must not be resumed later.
        ~Awaiter()
        {
            if (TaskHandle && !TaskHandle.done())
            {
                TaskHandle.promise().Continuation = {};
            }
        }
        bool await_ready() const noexcept { return !TaskHandle || TaskHandle.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) const noexcept
        {
            TaskHandle.promise().Continuation = awaiting;
        }
        decltype(auto) await_resume() const
        {
            auto& p = TaskHandle.promise();
            if (p.Error)
            {
                std::rethrow_exception(p.Error);
            }
            if constexpr (!std::is_void_v<T>)
            {
                return std::move(*p.Value);
            }
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{_handle}; }

private:
    Handle _handle;
};

namespace Detail
{
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
} // namespace Detail

// A task that is already complete.
inline Task<void> CompletedTask()
{
    co_return;
}

} // namespace Hearthly::Platform
