/*
 * Checks the event's rules for handlers: the order of calls, changes to the subscriptions while a
 * raise is running, and connections that end before or after the event does.
 */
#include "Platform/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Hearthly::Platform;

TEST(EventTest, RaisesHandlersInSubscriptionOrderWithArguments)
{
    Event<int, std::string> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b = event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Raise(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(EventTest, HandlerMayUnsubscribeItselfAndOthersDuringARaise)
{
    Event<> event;
    std::vector<int> calls;
    Connection first;
    Connection second;
    Connection third;
    first = event.Subscribe([&] {
        calls.push_back(1);
        first.Disconnect();
        // The third handler has not had its turn yet, so this raise must already leave it out.
        third.Disconnect();
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    third = event.Subscribe([&] { calls.push_back(3); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(EventTest, HandlerSubscribedDuringARaiseRunsFromTheNextRaise)
{
    Event<> event;
    int late = 0;
    std::optional<ScopedConnection> added;
    auto c = event.Subscribe([&] {
        // Subscribes once; without this check the second raise would add another handler.
        if (!added)
        {
            added.emplace(event.Subscribe([&] { ++late; }));
        }
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, ScopedConnectionsAndSubscriptionsUnsubscribeWhenDestroyed)
{
    Event<int> event;
    int total = 0;
    {
        ScopedConnection scoped = event.Subscribe([&](int n) { total += n; });
        Subscriptions bag;
        bag += event.Subscribe([&](int n) { total += 10 * n; });
        event.Raise(1);
        // 1 from the scoped handler and 10 from the one in the bag.
        EXPECT_EQ(total, 11);
    }
    event.Raise(1);
    EXPECT_EQ(total, 11);
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(EventTest, ConnectionOutlivingItsEventIsSafe)
{
    Connection c;
    {
        Event<> event;
        c = event.Subscribe([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    // The event is gone, so this must do nothing.
    c.Disconnect();
}

TEST(EventTest, ManyHandlersUseTheHeapSnapshotPath)
{
    Event<> event;
    std::vector<Connection> connections;
    int calls = 0;
    for (int i = 0; i < 20; ++i)
    {
        // i is copied, as each handler needs its own number; connections is full before the raise
        // starts.
        connections.push_back(event.Subscribe([&, i] {
            ++calls;
            if (i == 0)
            {
                connections[19].Disconnect();
            }
        }));
    }
    event.Raise();
    // The first handler removes the last before its turn, so 19 of 20 run.
    EXPECT_EQ(calls, 19);
}
