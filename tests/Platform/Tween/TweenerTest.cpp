/*
 * Drives a Tweener by hand through simulated frames and checks the values, callbacks and handles
 * it leaves behind. Tests create tweens on local variables, advance time with Run or a single
 * Update, then compare against positions worked out from the elapsed milliseconds. The fixture
 * shares one tweener, one log and one event list within a test; events records the order in which
 * callbacks ran. Later tests cover sequences, looping, killing, callbacks that change the tweener
 * while it updates, and reuse of pooled tweens.
 */
#include "Platform/Tween/Tweener.h"

#include "Platform/CapturingLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
namespace
{

using ::testing::ElementsAre;

class TweenerTest : public ::testing::Test
{
  protected:
    // Frame-sized steps, as the game loop drives it.
    void Run(float ms, float step = 10)
    {
        // The last step is cut so that the total is exactly ms: Run(35) gives 10, 10, 10, 5. The
        // small tolerance keeps float rounding in done from adding a tiny extra frame.
        for (float done = 0; done < ms - 1e-3f; done += step)
        {
            tweener.Update(std::min(step, ms - done));
        }
    }

    CapturingLog log;
    // Declared after log because it is given the log's address: log is built first and destroyed
    // last.
    Tweener tweener{&log};
    std::vector<std::string> events;
};

TEST_F(TweenerTest, ValueMovesOverItsTimeThenCompletesOnce)
{
    float value = 0;
    int completed = 0;
    auto tween = tweener.To(value, 10.0f, 100).OnComplete([&] { ++completed; });

    Run(50);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(tween.IsActive());
    Run(50);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    Run(100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweener.ActiveCount(), 0u);
}

TEST_F(TweenerTest, DelayLeavesTheValueAloneAndTakesTheStartWhenItEnds)
{
    float value = 0;
    tweener.To(value, 10.0f, 100).SetDelay(50);
    Run(40);
    EXPECT_FLOAT_EQ(value, 0);
    value = 4; // changed by someone else while waiting: the tween starts from here
    Run(10);
    // The delay ended with the step before, where the start was taken as 4. Half of the 100 ms
    // then gives 4 + (10 - 4) * 0.5 = 7.
    Run(50);
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenerTest, ExplicitStartAndEasingAndVectorValues)
{
    Vector3 position{1, 1, 1};
    Vector2 point{0, 0};
    // From replaces the current z of 1 with 0, so halfway to 1 is 0.5. Below, InQuad at half time
    // is 0.25, which takes 8 to 2 and -8 to -2.
    tweener.Move(position, Vector3{3, 5, 1}, 100).From(Vector3{1, 1, 0});
    tweener.Move(point, Vector2{8, -8}, 100).SetEase(Ease::InQuad);
    Run(50);
    EXPECT_EQ(position, (Vector3{2, 3, 0.5f}));
    EXPECT_FLOAT_EQ(point.x, 2);
    EXPECT_FLOAT_EQ(point.y, -2);
}

TEST_F(TweenerTest, LoopsRestartAndYoyo)
{
    struct Case
    {
        int loops;
        LoopType type;
        float at;
        float expected;
        bool active;
    };
    // With passes of 100 ms, 150 is halfway through the second pass, which is 5 in either
    // direction. An even number of yoyo passes ends at the start value and an odd number at the
    // end value. With -1 loops the tween never ends: 1050 is ten full passes plus half of an
    // eleventh, which runs forward again.
    const Case cases[] = {
        {2, LoopType::Restart, 150, 5, true},   {2, LoopType::Restart, 200, 10, false},
        {2, LoopType::Yoyo, 150, 5, true},      {2, LoopType::Yoyo, 200, 0, false},
        {3, LoopType::Yoyo, 300, 10, false},    {-1, LoopType::Yoyo, 1050, 5, true},
        {-1, LoopType::Restart, 1030, 3, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo at " : " restart at ") +
                     std::to_string(c.at));
        Tweener local;
        float value = 0;
        auto tween = local.To(value, 10.0f, 100).SetLoops(c.loops, c.type);
        for (float t = 0; t < c.at; t += 10)
        {
            local.Update(10);
        }
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(tween.IsActive(), c.active);
    }
}

TEST_F(TweenerTest, OneLongFrameJumpsToTheEndAndCompletesOnce)
{
    float value = 0;
    int completed = 0;
    tweener.To(value, 10.0f, 100).SetLoops(3, LoopType::Yoyo).SetDelay(20).OnComplete([&] { ++completed; });
    // The delay and three passes need 320 ms, so this single frame skips all of them. The third
    // yoyo pass runs forward, hence the final 10, and OnComplete runs once rather than once per
    // pass.
    tweener.Update(10000);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenerTest, SequencePlaysStepsInOrderWithJoinIntervalAndCallbacks)
{
    Vector3 position{};
    float alpha = 1;
    auto sequence = tweener.Sequence();
    // Timeline: the first move fills 0 to 100 with the fade joined at its start, the interval
    // fills 100 to 200, the callback sits at 200 and the second move fills 200 to 300. Join adds
    // no length because the fade is shorter than the move beside it.
    sequence.Append(tweener.Move(position, Vector3{10, 0, 0}, 100))
        .Join(tweener.Fade(alpha, 0, 50))
        .AppendInterval(100)
        .AppendCallback([&] { events.push_back("callback"); })
        .Append(tweener.Move(position, Vector3{10, 20, 0}, 100))
        .OnComplete([&] { events.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence.TotalDurationMs(), 300);

    Run(50);
    EXPECT_FLOAT_EQ(position.x, 5);
    EXPECT_FLOAT_EQ(alpha, 0);
    // Time is now 190, still inside the interval, so the callback at 200 must not have run.
    Run(140);
    EXPECT_EQ(position, (Vector3{10, 0, 0}));
    EXPECT_TRUE(events.empty());
    Run(10);
    EXPECT_THAT(events, ElementsAre("callback"));
    Run(50);
    EXPECT_EQ(position, (Vector3{10, 10, 0}));
    Run(50);
    EXPECT_EQ(position, (Vector3{10, 20, 0}));
    EXPECT_THAT(events, ElementsAre("callback", "done"));
    EXPECT_EQ(tweener.ActiveCount(), 0u);
}

TEST_F(TweenerTest, InsertPlacesATweenAtAFixedTimeInsideTheSequence)
{
    float a = 0;
    float b = 0;
    // The inserted tween covers 100 to 150 and runs alongside the first one: untouched at 90,
    // halfway at 125, finished well before 200.
    tweener.Sequence().Append(tweener.To(a, 10.0f, 200)).Insert(100, tweener.To(b, 10.0f, 50));
    Run(90);
    EXPECT_FLOAT_EQ(b, 0);
    Run(35);
    EXPECT_FLOAT_EQ(b, 5);
    Run(75);
    EXPECT_FLOAT_EQ(a, 10);
    EXPECT_FLOAT_EQ(b, 10);
}

TEST_F(TweenerTest, LoopingSequenceReplaysItsStepsAndCallbacksEachPass)
{
    float value = 0;
    int calls = 0;
    auto sequence =
        tweener.Sequence().Append(tweener.To(value, 10.0f, 100)).AppendCallback([&] { ++calls; }).SetLoops(3);
    Run(150);
    EXPECT_FLOAT_EQ(value, 5); // second pass started again from 0
    EXPECT_EQ(calls, 1);
    // One long frame over the end of a pass still runs that pass's callback.
    tweener.Update(140);
    EXPECT_EQ(calls, 2);
    Run(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenerTest, YoyoSequencePlaysBackwards)
{
    float value = 0;
    // One pass is 200 ms: the value moves during the first half and rests during the second.
    // Played backwards, the rest comes first, so at 250 the value is still 10, at 350 it is
    // halfway back and at 400 it is 0.
    tweener.Sequence().Append(tweener.To(value, 10.0f, 100)).AppendInterval(100).SetLoops(2, LoopType::Yoyo);
    Run(150);
    EXPECT_FLOAT_EQ(value, 10);
    Run(100); // back through the interval first
    EXPECT_FLOAT_EQ(value, 10);
    Run(100);
    EXPECT_FLOAT_EQ(value, 5);
    Run(50);
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenerTest, KillStopsInPlaceOrCompletesAndAlwaysReportsTheEnd)
{
    for (bool complete : {false, true})
    {
        SCOPED_TRACE(complete);
        events.clear();
        float value = 0;
        // The tween loops without end, so only Kill can finish it. Kill(true) still has an end to
        // go to: the value jumps to 10 and OnComplete runs before OnKill. Kill(false) leaves the
        // value at 3 and runs OnKill alone.
        auto tween = tweener.To(value, 10.0f, 100)
                         .SetLoops(-1, LoopType::Restart)
                         .OnComplete([&] { events.push_back("complete"); })
                         .OnKill([&] { events.push_back("kill"); });
        Run(30);
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FLOAT_EQ(value, complete ? 10 : 3);
        if (complete)
        {
            EXPECT_THAT(events, ElementsAre("complete", "kill"));
        }
        else
        {
            EXPECT_THAT(events, ElementsAre("kill"));
        }
        Run(50);
        EXPECT_FLOAT_EQ(value, complete ? 10 : 3);
        tween.Kill(); // stale handle: nothing happens
        EXPECT_EQ(events.size(), complete ? 2u : 1u);
    }
}

TEST_F(TweenerTest, KillTargetStopsTweensOfTheValueOrOwnerAndTheirSequences)
{
    float owned = 0;
    float inSequence = 0;
    float other = 0;
    // Only the address matters; it serves as the key that groups tweens.
    const int owner = 0;
    tweener.To(owned, 10.0f, 100).SetTarget(&owner);
    auto sequence = tweener.Sequence().AppendInterval(10).Append(tweener.To(inSequence, 10.0f, 100));
    tweener.To(other, 10.0f, 100);
    Run(50);

    EXPECT_TRUE(tweener.IsTweening(&owner));
    EXPECT_FALSE(tweener.IsTweening(&owned)); // grouped under its owner instead
    EXPECT_EQ(tweener.KillTarget(&owner), 1);
    // Killing by the value of an inner tween ends the whole sequence around it, and that counts as
    // one.
    EXPECT_EQ(tweener.KillTarget(&inSequence), 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(tweener.KillTarget(nullptr), 0);
    Run(50);
    EXPECT_FLOAT_EQ(owned, 5);
    // The interval used the first 10 ms, so the tween had run 40 of its 100 ms when it was killed.
    EXPECT_FLOAT_EQ(inSequence, 4);
    EXPECT_FLOAT_EQ(other, 10);
}

TEST_F(TweenerTest, CallbacksMayStartKillAndChainTweens)
{
    float value = 0;
    float other = 0;
    auto victim = tweener.To(other, 10.0f, 1000);
    // A chain: the end of one move starts the next on the same value.
    tweener.To(value, 10.0f, 100)
        .OnComplete(
            [&]
            {
                // Both calls happen while the tweener is inside Update, so ending one tween and
                // adding another there must not disturb the update in progress.
                victim.Kill();
                tweener.To(value, 0.0f, 100).OnComplete([&] { events.push_back("back"); });
            });
    Run(100);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(victim.IsActive());
    Run(50);
    EXPECT_FLOAT_EQ(value, 5);
    Run(50);
    EXPECT_THAT(events, ElementsAre("back"));
}

TEST_F(TweenerTest, ACallbackThatKillsItsSequenceStopsTheRestOfIt)
{
    float value = 0;
    // Declared before the chain so that the second callback can capture it by reference. The
    // handle is assigned before the first Update, so it is already valid when that callback kills
    // the sequence.
    TweenHandle sequence;
    sequence = tweener.Sequence()
                   .AppendCallback([&] { events.push_back("first"); })
                   .AppendCallback([&] { sequence.Kill(); })
                   .AppendCallback([&] { events.push_back("never"); })
                   .Append(tweener.To(value, 10.0f, 100))
                   .OnKill([&] { events.push_back("killed"); });
    Run(200);
    EXPECT_THAT(events, ElementsAre("first", "killed"));
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenerTest, AThrowingCallbackStopsOnlyItsOwnTweenAndIsLogged)
{
    float a = 0;
    float b = 0;
    // The exception ends this sequence before its move starts, so a stays 0, while b finishes in
    // the same updates.
    tweener.Sequence()
        .AppendCallback([] { throw std::runtime_error("boom"); })
        .Append(tweener.To(a, 10.0f, 100));
    tweener.To(b, 10.0f, 100);
    Run(100);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 10);
    EXPECT_TRUE(log.Contains("A tween callback failed: boom"));
}

TEST_F(TweenerTest, OnlyFreshTweensJoinASequence)
{
    float value = 0;
    auto started = tweener.To(value, 10.0f, 100);
    Run(10);
    auto sequence = tweener.Sequence();
    // Both appends are refused: started has already been updated, and a sequence cannot hold
    // itself. The total stays 0 and started keeps its own timing.
    sequence.Append(started).Append(sequence);
    EXPECT_FLOAT_EQ(sequence.TotalDurationMs(), 0);
    Run(90);
    EXPECT_FLOAT_EQ(value, 10); // kept running on its own
}

TEST_F(TweenerTest, PoolIsReusedAndStaleHandlesNeverTouchTheNewTween)
{
    float value = 0;
    std::vector<TweenHandle> first;
    for (int i = 0; i < 20; ++i)
    {
        first.push_back(tweener.To(value, 1.0f, 10));
    }
    Run(10);
    // All twenty tweens have ended by now, so this size is the limit that later batches of up to
    // twenty must stay within.
    const size_t pool = tweener.PoolSize();
    float reused = 0;
    auto fresh = tweener.To(reused, 10.0f, 100);
    for (auto& old : first)
    {
        old.Kill();
        // If an old handle reached the new tween, this delay would hold reused at 0, or the Kill
        // before it would end the tween early.
        old.SetDelay(1000);
    }
    Run(100);
    EXPECT_FLOAT_EQ(reused, 10);
    EXPECT_FALSE(fresh.IsActive());
    for (int round = 0; round < 5; ++round)
    {
        for (int i = 0; i < 20; ++i)
        {
            tweener.To(value, 1.0f, 10).OnComplete([&value] { value += 0; });
        }
        Run(10);
    }
    EXPECT_EQ(tweener.PoolSize(), pool);
}

TEST_F(TweenerTest, SetterTweensAndDelayedCalls)
{
    std::vector<float> seen;
    tweener.To([&](float v) { seen.push_back(v); }, 100, 200, 20);
    tweener.DelayedCall(15, [&] { events.push_back("later"); });
    Run(20);
    // Each update passes one value to the setter: 150 after 10 ms and 200 after 20. The start
    // value 100 is not sent by itself.
    EXPECT_THAT(seen, ElementsAre(150, 200));
    EXPECT_THAT(events, ElementsAre("later"));
}

} // namespace
} // namespace Hearthly::Platform
