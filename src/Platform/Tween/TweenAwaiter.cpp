#include "Platform/Tween/TweenAwaiter.h"

namespace Hearthly::Platform
{

TweenAwaiter::~TweenAwaiter()
{
    if (_isWaiting)
    {
        // The waiting frame is being torn down: stop the tween, and do not resume the frame.
        _isWaiting = false;
        _tween.Kill();
    }
}

void TweenAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    _waiter = waiter;
    _isWaiting = true;
    // One pointer: fits the callback's small buffer, so waiting allocates nothing.
    _tween.OnKill([this] { Resume(); });
}

void TweenAwaiter::Resume()
{
    if (!_isWaiting)
    {
        return;
    }
    _isWaiting = false;
    _waiter.resume();
}

} // namespace Hearthly::Platform
