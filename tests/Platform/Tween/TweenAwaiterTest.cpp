/*
 * Checks that a coroutine waiting on a tween resumes when the tween ends, whether finished or
 * killed, and that destroying the waiting coroutine stops the tween. The tests move time by hand
 * through Update, so each check sits at a chosen point of the tween.
 */
#include "Platform/Task.h"
#include "Platform/Tween/TweenAwaiter.h"
#include "Platform/Tween/Tweener.h"

#include <gtest/gtest.h>

#include <vector>

namespace Hearthly::Platform
{
namespace
{

// The value comes by reference and is read after the wait, so seen records where the tween left
// it. Both references must outlive the task.
Platform::Task<void> WaitFor(Platform::TweenHandle tween, std::vector<float>& seen, const float& value)
{
    co_await TweenAwaiter(tween);
    seen.push_back(value);
}

TEST(TweenAwaiterTest, ResumesWhenTheTweenEndsCompletedOrKilled)
{
    Platform::Tweener tweener;
    float value = 0;
    std::vector<float> seen;

    auto completed = WaitFor(tweener.To(value, 10.0f, 100), seen, value);
    tweener.Update(99);
    EXPECT_FALSE(completed.IsCompleted());
    tweener.Update(1);
    ASSERT_TRUE(completed.IsCompleted()) << "inside the update that ends the tween";
    EXPECT_EQ(seen, std::vector<float>{10.0f});

    auto killed = WaitFor(tweener.To(value, 20.0f, 100), seen, value);
    // Halfway from 10 to 20, so the kill leaves 15.
    tweener.Update(50);
    tweener.KillTarget(&value);
    ASSERT_TRUE(killed.IsCompleted());
    EXPECT_EQ(seen, (std::vector<float>{10.0f, 15.0f})) << "stopped where it was";

    // Over already: no suspension at all.
    const Platform::TweenHandle over = tweener.To(value, 0.0f, 10);
    tweener.Update(10);
    auto late = WaitFor(over, seen, value);
    EXPECT_TRUE(late.IsCompleted());
}

TEST(TweenAwaiterTest, AWaiterDestroyedWhileWaitingStopsItsTweenAndIsNotResumed)
{
    Platform::Tweener tweener;
    float value = 0;
    std::vector<float> seen;
    {
        // Update(30) moves value to 3 of 10, then the closing brace destroys the suspended task.
        auto abandoned = WaitFor(tweener.To(value, 10.0f, 100), seen, value);
        tweener.Update(30);
    }
    EXPECT_EQ(tweener.ActiveCount(), 0u);
    tweener.Update(100);
    EXPECT_FLOAT_EQ(value, 3.0f) << "the tween writes no more";
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace Hearthly::Platform
