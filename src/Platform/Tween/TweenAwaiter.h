#pragma once

#include "Platform/Tween/TweenHandle.h"

#include <coroutine>

namespace Hearthly::Platform
{

// Waits for a tween from a coroutine: `co_await TweenAwaiter(tweener.Move(...));` resumes when the
// tween ends, completed or killed, right inside the tweener's update (or the Kill call). The
// awaiter takes the tween's OnKill callback for itself. A coroutine destroyed while it waits
// kills its tween without being resumed, so the tween never writes into what the coroutine
// owned. A tween that is already over does not suspend.
class TweenAwaiter
{
  public:
    explicit TweenAwaiter(TweenHandle tween) : _tween(tween) {}
    TweenAwaiter(const TweenAwaiter&) = delete;
    TweenAwaiter& operator=(const TweenAwaiter&) = delete;
    ~TweenAwaiter();

    bool await_ready() const noexcept { return !_tween.IsActive(); }
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const noexcept {}

  private:
    void Resume();

    TweenHandle _tween;
    std::coroutine_handle<> _waiter;
    bool _isWaiting = false;
};

} // namespace Hearthly::Platform
