/*
 * Lets one owner tell many observers that work should stop. A source, its tokens and their
 * registrations all refer to one CancellationState: the source sets the flag, tokens read it and
 * add callbacks, and registrations take callbacks out again. Cancellation is one-way, as nothing
 * resets the flag. Nothing here locks, so a source and everything made from it must stay on one
 * thread.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

namespace Detail
{
struct CancellationState
{
    bool Cancelled = false;
    // Ids start at 1 because a registration uses 0 to mean that it holds nothing.
    uint64_t NextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> Callbacks;
};
} // namespace Detail

// Unregisters a cancellation callback when destroyed.
class CancellationRegistration
{
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, uint64_t id)
        : _state(std::move(state)), _id(id)
    {
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    // The source of the move is left with id 0, so its destructor does not remove the callback
    // that now belongs to the new object.
    CancellationRegistration(CancellationRegistration&& o) noexcept
        : _state(std::move(o._state)), _id(std::exchange(o._id, 0))
    {
    }
    CancellationRegistration& operator=(CancellationRegistration&& o) noexcept
    {
        if (this != &o)
        {
            // The callback held so far is removed before the other's is taken over; otherwise it
            // would stay registered with no handle to remove it.
            Unregister();
            _state = std::move(o._state);
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    ~CancellationRegistration() { Unregister(); }

    void Unregister()
    {
        // The state is held weakly, so a registration may outlive the source and all tokens; there
        // is then nothing to remove. Calling this again does nothing.
        if (auto state = _state.lock(); state && _id != 0)
        {
            std::erase_if(state->Callbacks, [this](const auto& c) { return c.first == _id; });
        }
        _state.reset();
        _id = 0;
    }

private:
    std::weak_ptr<Detail::CancellationState> _state;
    uint64_t _id = 0;
};

// Observes a CancellationSource. A default token is never cancelled.
class CancellationToken
{
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : _state(std::move(state)) {}

    bool IsCancellationRequested() const { return _state && _state->Cancelled; }
    bool CanBeCancelled() const { return static_cast<bool>(_state); }

    // Calls the callback when cancellation is requested; at once if it already was.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const
    {
        if (!_state)
        {
            return {};
        }
        // Callbacks added after cancellation run inside this call and are never stored, so the
        // registration returned is empty.
        if (_state->Cancelled)
        {
            callback();
            return {};
        }
        const uint64_t id = _state->NextId++;
        _state->Callbacks.emplace_back(id, std::move(callback));
        // The caller must keep this result: its destructor removes the callback, so dropping it
        // cancels the registration at once.
        return CancellationRegistration(_state, id);
    }

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

// Holds the side that can cancel. Tokens share ownership of the state, so they still report the
// last status after the source is gone. Copies of a source share the state too, so cancelling one
// cancels both.
class CancellationSource
{
public:
    CancellationSource() : _state(std::make_shared<Detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->Cancelled; }

    // Requests cancellation and runs the registered callbacks in registration order.
    void Cancel()
    {
        if (_state->Cancelled)
        {
            return;
        }
        // The flag is set before any callback runs, so callbacks see the request as made and a
        // nested Cancel returns at once.
        _state->Cancelled = true;
        // Callbacks run from a local list, so one that destroys this source does not destroy the
        // list being walked.
        auto callbacks = std::move(_state->Callbacks);
        _state->Callbacks.clear();
        for (auto& [id, fn] : callbacks)
        {
            fn();
        }
    }

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

} // namespace Hearthly::Platform
