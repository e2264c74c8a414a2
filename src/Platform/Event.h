#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Hearthly::Platform
{

namespace Detail
{
struct SlotBase
{
    bool Alive = true;
    virtual ~SlotBase() = default;
};

// Shared between an event and its connections, so a connection outliving its
// event (or the other way round) stays safe.
struct EventState
{
    std::vector<std::shared_ptr<SlotBase>> Slots;
    size_t DeadCount = 0;

    void Remove(const std::shared_ptr<SlotBase>& slot)
    {
        if (!slot->Alive)
        {
            return;
        }
        slot->Alive = false;
        // Compact lazily: a raise may be iterating over a snapshot right now.
        if (++DeadCount > 8 && DeadCount * 2 > Slots.size())
        {
            std::erase_if(Slots, [](const auto& s) { return !s->Alive; });
            DeadCount = 0;
        }
    }
};
} // namespace Detail

// A handle to one subscription. Copyable; disconnecting any copy ends it.
class Connection
{
public:
    Connection() = default;
    Connection(std::weak_ptr<Detail::EventState> state, std::weak_ptr<Detail::SlotBase> slot)
        : _state(std::move(state)), _slot(std::move(slot))
    {
    }

    void Disconnect()
    {
        auto slot = _slot.lock();
        auto state = _state.lock();
        if (slot && state)
        {
            state->Remove(slot);
        }
        _slot.reset();
        _state.reset();
    }

    bool Connected() const
    {
        auto slot = _slot.lock();
        return slot && slot->Alive && !_state.expired();
    }

private:
    std::weak_ptr<Detail::EventState> _state;
    std::weak_ptr<Detail::SlotBase> _slot;
};

// Disconnects when destroyed.
class ScopedConnection
{
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : _connection(std::move(connection)) {}
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : _connection(std::exchange(other._connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept
    {
        if (this != &other)
        {
            _connection.Disconnect();
            _connection = std::exchange(other._connection, {});
        }
        return *this;
    }
    ~ScopedConnection() { _connection.Disconnect(); }

    void Disconnect() { _connection.Disconnect(); }
    bool Connected() const { return _connection.Connected(); }

private:
    Connection _connection;
};

// A bag of subscriptions an object holds; Clear() (or destruction) removes them all.
class Subscriptions
{
public:
    void Add(Connection connection) { _connections.emplace_back(std::move(connection)); }
    Subscriptions& operator+=(Connection connection)
    {
        Add(std::move(connection));
        return *this;
    }
    void Clear() { _connections.clear(); }
    size_t Size() const { return _connections.size(); }

private:
    std::vector<ScopedConnection> _connections;
};

// Synchronous multicast callbacks, raised in subscription order. A raise works on a
// snapshot of the handlers: handlers subscribed during a raise are first called by
// the next raise; a handler unsubscribed during a raise is not called after that,
// so an object that unsubscribes itself is never called back once gone.
template <typename... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<Detail::EventState>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    [[nodiscard("keep the connection to unsubscribe later")]] Connection Subscribe(Handler handler)
    {
        auto slot = std::make_shared<Slot>();
        slot->Fn = std::move(handler);
        _state->Slots.push_back(slot);
        return Connection(_state, slot);
    }

    // Raises with the given arguments; handlers get them by const reference.
    void Raise(const Args&... args) const
    {
        if (_state->Slots.empty())
        {
            return;
        }
        // Small snapshot on the stack for the common case; no allocation below 8 handlers.
        const size_t count = _state->Slots.size();
        if (count <= 8)
        {
            std::shared_ptr<Detail::SlotBase> local[8];
            for (size_t i = 0; i < count; ++i)
            {
                local[i] = _state->Slots[i];
            }
            for (size_t i = 0; i < count; ++i)
            {
                Call(*local[i], args...);
            }
            return;
        }
        auto snapshot = _state->Slots;
        for (auto& slot : snapshot)
        {
            Call(*slot, args...);
        }
    }

    void operator()(const Args&... args) const { Raise(args...); }

    size_t HandlerCount() const
    {
        size_t n = 0;
        for (auto& s : _state->Slots)
        {
            n += s->Alive ? 1 : 0;
        }
        return n;
    }

    void Clear()
    {
        for (auto& s : _state->Slots)
        {
            s->Alive = false;
        }
        _state->Slots.clear();
        _state->DeadCount = 0;
    }

private:
    struct Slot : Detail::SlotBase
    {
        Handler Fn;
    };

    static void Call(Detail::SlotBase& base, const Args&... args)
    {
        if (base.Alive)
        {
            static_cast<Slot&>(base).Fn(args...);
        }
    }

    std::shared_ptr<Detail::EventState> _state;
};

} // namespace Hearthly::Platform
