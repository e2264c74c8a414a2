#pragma once

#include "Platform/IGameServerClient.h"
#include "Platform/Scheduler.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace Hearthly::Platform
{

// Awaits one game-server answer inside a Task: `auto read = co_await AwaitReadObject(...)`.
// With a time limit the wait ends with the given result when no answer came in time (the late
// answer is then ignored). If the awaiting coroutine is destroyed first, the answer is dropped.
// The clients never answer inside the call, so the coroutine always resumes from the run loop.
// Build aggregate arguments outside the co_await expression: g++ 12 destroys such temporaries twice.
template <typename Result> class GameServerAwaiter
{
  public:
    using Start = std::function<void(std::function<void(const Result&)>)>;

    GameServerAwaiter(Start start, Scheduler& scheduler, int64_t timeoutMs, Result onTimeout)
        : _start(std::move(start)), _scheduler(scheduler), _timeoutMs(timeoutMs),
          _onTimeout(std::move(onTimeout))
    {
    }
    GameServerAwaiter(const GameServerAwaiter&) = delete;
    GameServerAwaiter& operator=(const GameServerAwaiter&) = delete;
    ~GameServerAwaiter()
    {
        if (!_state)
            return;
        _state->Alive = false;
        if (!_state->Done && _state->Timer != 0)
            _scheduler.Cancel(_state->Timer);
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        _state = std::make_shared<State>();
        _state->Handle = handle;
        auto finish = [state = _state, &scheduler = _scheduler](const Result& result)
        {
            if (state->Done)
                return;
            state->Done = true;
            if (state->Timer != 0)
                scheduler.Cancel(state->Timer);
            state->Value = result;
            if (state->Alive)
                state->Handle.resume();
        };
        if (_timeoutMs > 0)
            _state->Timer = _scheduler.PostDelayed(_timeoutMs,
                                                   [state = _state, finish, timeout = _onTimeout]
                                                   {
                                                       state->Timer =
                                                           0; // it is running: nothing left to cancel
                                                       finish(timeout);
                                                   });
        _start(finish);
    }
    Result await_resume() { return std::move(*_state->Value); }

  private:
    struct State
    {
        bool Alive = true;
        bool Done = false;
        TimerId Timer = 0;
        std::coroutine_handle<> Handle;
        std::optional<Result> Value;
    };
    Start _start;
    Scheduler& _scheduler;
    int64_t _timeoutMs;
    Result _onTimeout;
    std::shared_ptr<State> _state;
};

// timeoutMs 0: no time limit.
inline GameServerAwaiter<GameServerReadResult> AwaitReadObject(IGameServerClient& client,
                                                               Scheduler& scheduler, std::string collection,
                                                               std::string key, std::string userId,
                                                               int64_t timeoutMs)
{
    return GameServerAwaiter<GameServerReadResult>(
        [&client, collection = std::move(collection), key = std::move(key), userId = std::move(userId)](
            auto done) { client.ReadObject(collection, key, userId, std::move(done)); },
        scheduler, timeoutMs,
        GameServerReadResult{false, std::nullopt, {0, "no answer from the game server in time"}});
}

inline GameServerAwaiter<GameServerAuthResult> AwaitAuthenticateDevice(IGameServerClient& client,
                                                                       Scheduler& scheduler,
                                                                       std::string deviceId, bool create,
                                                                       int64_t timeoutMs)
{
    return GameServerAwaiter<GameServerAuthResult>(
        [&client, deviceId = std::move(deviceId), create](auto done)
        { client.AuthenticateDevice(deviceId, create, std::move(done)); },
        scheduler, timeoutMs,
        GameServerAuthResult{std::nullopt, {0, "no answer from the game server in time"}});
}

} // namespace Hearthly::Platform
