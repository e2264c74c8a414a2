// Steady frames allocate nothing: counted by the allocator that CountingAllocatorTest.cpp puts
// into this test program.
#include "Platform/AllocationCounters.h"

#include "Platform/Animation/AnimationState.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Animation/SkeletonDrawer.h"
#include "Platform/ManualClock.h"
#include "Platform/NullRenderer.h"
#include "Platform/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Hearthly::Platform::Animation
{
namespace
{

Key At(float time, float value, Ease ease = Ease::Linear)
{
    Key key;
    key.Time = time;
    key.Value = value;
    key.Easing = ease;
    return key;
}

// A picture cannot be blended, so its key is stepped: it holds until the next key's time.
Key PictureAt(float time, std::string picture)
{
    Key key;
    key.Time = time;
    key.Picture = std::move(picture);
    key.Stepped = true;
    return key;
}

// A root bone with a child "lid" that carries the item's own picture and a "spark" slot.
RigData MakeRig()
{
    RigData rig;
    rig.Name = "Item";
    rig.Bones.push_back({"root", -1, 0, 0, 0, 1, 1});
    // The second value is the parent's index, here the root; -1 marks a bone without one. The
    // lid's Y of 0.5 is in rig units, relative to the root.
    rig.Bones.push_back({"lid", 0, 0, 0.5f, 0, 1, 1});
    rig.Slots.push_back({"body", 0, std::string(OwnPicture), Color::White(), 1, 1});
    // The last value is the slot's size: at 50 px per unit the spark is 50 x 0.5 = 25 px wide.
    rig.Slots.push_back({"spark", 1, "", Color::White(), 1, 0.5f});
    rig.DrawOrder = {0, 1};

    ClipData rise{"Rise", 1.0f, {}};
    // The number after the property picks a bone here, but a slot for Picture and Alpha below. The
    // height rises 10 units in one second, so half a second in it is 5.
    rise.Timelines.push_back({Property::Y, 0, {At(0, 0), At(1, 10)}});
    rig.Clips.push_back(rise);

    ClipData spin{"Spin", 0.5f, {}};
    spin.Timelines.push_back({Property::Rotation, 0, {At(0, 0), At(0.5f, 90)}});
    rig.Clips.push_back(spin);

    ClipData sparkle{"Sparkle", 1.0f, {}};
    sparkle.Timelines.push_back({Property::Picture, 1, {PictureAt(0, "Star"), PictureAt(0.5f, "Gem")}});
    sparkle.Timelines.push_back({Property::Alpha, 1, {At(0, 1), At(1, 0)}});
    rig.Clips.push_back(sparkle);
    return rig;
}

class AnimationStateTest : public ::testing::Test
{
protected:
    // Frame-sized steps on the manual clock, as the game loop drives the figures.
    void Run(int64_t ms, int64_t step = 16)
    {
        for (int64_t done = 0; done < ms; done += step)
        {
            // The last step is cut to fit: Run(500) makes 31 steps of 16 ms and one of 4, where
            // whole steps would overshoot to 512 ms.
            const int64_t dt = std::min(step, ms - done);
            clock.Advance(dt);
            // The figure is not given the clock; its time is the milliseconds passed here.
            figure.Update(static_cast<float>(dt));
        }
    }

    float RootY() const { return figure.Pose().Bones()[0].Y; }
    float RootRotation() const { return figure.Pose().Bones()[0].Rotation; }

    RigData rig = MakeRig();
    ManualClock clock;
    SkeletonAnimation figure{rig};
};

TEST_F(AnimationStateTest, OneShotClipPlaysOverItsTimeThenHoldsItsLastFrame)
{
    figure.SetEnabled(true);
    int completed = 0;
    figure.State().SetAnimation(0, "Rise", false).SetComplete([&] { ++completed; });

    Run(500);
    EXPECT_NEAR(RootY(), 5.0f, 0.2f);
    EXPECT_EQ(completed, 0);

    Run(2000);
    EXPECT_FLOAT_EQ(RootY(), 10.0f);
    EXPECT_EQ(completed, 1) << "a clip played once reports its end once";
    ASSERT_NE(figure.State().Current(0), nullptr);
    EXPECT_EQ(figure.State().Current(0)->Name, "Rise") << "the finished clip stays the track's clip";
}

TEST_F(AnimationStateTest, LoopingClipReportsEveryCycle)
{
    figure.SetEnabled(true);
    int cycles = 0;
    figure.State().SetAnimation(0, "Spin", true).SetComplete([&] { ++cycles; });
    Run(1600);
    // 1600 ms hold three cycles of 500 ms and 100 ms of the fourth, a fifth of 90 degrees: 18.
    EXPECT_EQ(cycles, 3);
    EXPECT_TRUE(figure.State().IsLooping(0));
    EXPECT_NEAR(RootRotation(), 90.0f * 0.2f, 3.0f) << "0.1 s into the fourth cycle";

    // One long frame of many cycles reports each of them.
    figure.Update(1000);
    // The frame runs from 1600 to 2600 ms and crosses the cycle ends at 2000 and 2500, so two more
    // are reported.
    EXPECT_EQ(cycles, 5);
}

TEST_F(AnimationStateTest, QueuedClipFollowsAOneShotAndAfterTheCurrentCycleOfALoop)
{
    figure.SetEnabled(true);
    std::vector<std::string> ended;
    figure.State().SetAnimation(0, "Rise", false).SetComplete([&] { ended.push_back("Rise"); });
    figure.State().AddAnimation(0, "Spin", true);
    EXPECT_EQ(figure.State().QueuedCount(0), 1);
    Run(1100);
    ASSERT_NE(figure.State().Current(0), nullptr);
    EXPECT_EQ(figure.State().Current(0)->Name, "Spin");
    EXPECT_THAT(ended, ::testing::ElementsAre("Rise"));
    EXPECT_FLOAT_EQ(RootY(), 0.0f) << "the next clip poses from the rest pose";

    // Queued after a loop: starts at the end of the loop's cycle, not at once.
    figure.State().AddAnimation(0, "Rise", false);
    EXPECT_EQ(figure.State().Current(0)->Name, "Spin");
    // Spin began at 1000 ms and is 100 ms into a cycle, which ends 400 ms from here; 600 ms leave
    // Rise running for the last 200.
    Run(600);
    EXPECT_EQ(figure.State().Current(0)->Name, "Rise");
}

TEST_F(AnimationStateTest, OldHandleIsHarmlessOnceItsEntryIsReplaced)
{
    figure.SetEnabled(true);
    int oldCalls = 0;
    int newCalls = 0;
    TrackEntryHandle old = figure.State().SetAnimation(0, "Rise", false);
    old.SetComplete([&] { ++oldCalls; });
    // Replacing Rise before its end drops it without a completion call, so oldCalls stays 0.
    TrackEntryHandle replacement = figure.State().SetAnimation(0, "Spin", false);
    replacement.SetComplete([&] { ++newCalls; });
    EXPECT_FALSE(old.IsValid());

    // The entry object is reused for the next clip: the old handle must not reach it.
    old.ClearComplete();
    old.SetComplete([&] { ++oldCalls; });
    EXPECT_TRUE(old.Name().empty());
    Run(2000);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);

    figure.State().ClearTracks();
    // Set on a handle whose track was just cleared; like the calls on the old handle, it must do
    // nothing.
    replacement.SetComplete([&] { ++newCalls; });
    EXPECT_EQ(figure.State().Current(0), nullptr);
}

TEST_F(AnimationStateTest, CallbackMayReplaceItsOwnClip)
{
    figure.SetEnabled(true);
    int spins = 0;
    auto& state = figure.State();
    state.SetAnimation(0, "Rise", false).SetComplete(
        [&]
        {
            // Replacing the track from inside its own callback frees the running entry only after
            // the update.
            state.SetAnimation(0, "Spin", false).SetComplete([&] { ++spins; });
        });
    // Rise ends in the last step of this run and its callback starts Spin at once; the second run
    // gives the half-second Spin time to end once.
    Run(1000);
    ASSERT_NE(state.Current(0), nullptr);
    EXPECT_EQ(state.Current(0)->Name, "Spin");
    Run(1000);
    EXPECT_EQ(spins, 1);
}

TEST_F(AnimationStateTest, DisabledFigureHoldsItsPose)
{
    figure.SetEnabled(true);
    figure.State().SetAnimation(0, "Rise", false);
    Run(500);
    const float held = RootY();
    figure.SetEnabled(false);
    // These two seconds would carry Rise to its end at 10 if they counted; the track time stays at
    // the 0.5 s reached before.
    Run(2000);
    EXPECT_FLOAT_EQ(RootY(), held);
    EXPECT_NEAR(figure.State().TrackTime(0), 0.5f, 0.02f) << "a disabled figure does not advance";

    // A callback that disables the figure still gets its last frame.
    figure.SetEnabled(true);
    figure.State().SetAnimation(0, "Rise", false).SetComplete([&] { figure.SetEnabled(false); });
    Run(1500);
    EXPECT_FLOAT_EQ(RootY(), 10.0f);
    EXPECT_FALSE(figure.IsEnabled());
}

TEST_F(AnimationStateTest, UnknownClipOrTrackChangesNothing)
{
    // A clip is set first, so a failed call that cleared or replaced the track would show. The
    // unknown name, the empty name and tracks -1 and 7 all give back an invalid handle.
    figure.State().SetAnimation(0, "Rise", false);
    EXPECT_FALSE(figure.State().SetAnimation(0, "NoSuchClip", false).IsValid());
    EXPECT_FALSE(figure.State().SetAnimation(7, "Rise", false).IsValid());
    EXPECT_FALSE(figure.State().AddAnimation(-1, "Rise", false).IsValid());
    EXPECT_FALSE(figure.State().SetAnimation(0, "", false).IsValid());
    EXPECT_EQ(figure.State().Current(0)->Name, "Rise");
}

TEST_F(AnimationStateTest, StepKeysSwapPicturesAndOwnPictureShowsTheItemsSprite)
{
    figure.SetEnabled(true);
    figure.State().SetAnimation(1, "Sparkle", false);
    Run(200);
    NullRenderer renderer;
    // Draws around (100, 100) at 50 px per unit; the last argument is the picture for the slot
    // marked OwnPicture. At 200 ms the spark shows Star, and 400 ms later, past the key at 0.5 s,
    // Gem.
    SkeletonDrawer::Draw(renderer, figure.Pose(), {100, 100}, 50, "Apple1");
    Run(400);
    SkeletonDrawer::Draw(renderer, figure.Pose(), {100, 100}, 50, "Apple1");
    std::vector<std::string> sprites;
    for (const auto& call : renderer.Calls())
    {
        sprites.push_back(call.Name);
    }
    EXPECT_THAT(sprites, ::testing::ElementsAre("Apple1", "Star", "Apple1", "Gem"));
    // The lid bone sits half a unit above the root: 25 px higher on screen, half the size.
    const auto& star = renderer.Calls()[1];
    // Screen Y grows downwards: 100 - 0.5 x 50 = 75.
    EXPECT_FLOAT_EQ(star.Rect.CenterY(), 75.0f);
    EXPECT_FLOAT_EQ(star.Rect.W, 25.0f);
}

TEST_F(AnimationStateTest, ChildBonesFollowTheirParentsRotation)
{
    figure.SetEnabled(true);
    figure.State().SetAnimation(0, "Spin", false);
    // Exactly Spin's length without looping, so the root holds the last key, 90 degrees; a loop
    // would wrap back to the start.
    Run(500);
    const auto& lid = figure.Pose().Bones()[1];
    // Turned 90 degrees clockwise, "half a unit up" becomes "half a unit right".
    EXPECT_NEAR(lid.WorldX, 0.5f, 1e-4f);
    EXPECT_NEAR(lid.WorldY, 0.0f, 1e-4f);
    EXPECT_NEAR(lid.WorldRotation, 90.0f, 1e-3f);
}

TEST_F(AnimationStateTest, SteadyFramesAllocateNothing)
{
    figure.SetEnabled(true);
    auto& state = figure.State();
    int cycles = 0;
    NullRenderer renderer;
    // Warm up: the pool and the renderer's record reach their size.
    for (int i = 0; i < 3; ++i)
    {
        state.SetAnimation(0, "Rise", false).SetComplete([&cycles] { ++cycles; });
        state.AddAnimation(0, "Spin", true).SetComplete([&cycles] { ++cycles; });
        state.SetAnimation(1, "Sparkle", true);
        Run(3000);
        renderer.BeginFrame();
        SkeletonDrawer::Draw(renderer, figure.Pose(), {0, 0}, 10, "Apple1");
        renderer.EndFrame();
    }
    // The counter is a running total, so the difference is what counts. The rounds below must
    // repeat the warm-up's clips, tracks, run time and draw: anything they used for the first time
    // could still allocate.
    const uint64_t before = Hearthly::Platform::AllocationCounters::Allocations();
    for (int i = 0; i < 3; ++i)
    {
        state.SetAnimation(0, "Rise", false).SetComplete([&cycles] { ++cycles; });
        state.AddAnimation(0, "Spin", true).SetComplete([&cycles] { ++cycles; });
        state.SetAnimation(1, "Sparkle", true);
        Run(3000);
        renderer.BeginFrame();
        SkeletonDrawer::Draw(renderer, figure.Pose(), {0, 0}, 10, "Apple1");
        renderer.EndFrame();
    }
    EXPECT_EQ(Hearthly::Platform::AllocationCounters::Allocations() - before, 0u);
    // Shows that the callbacks did fire, so the zero above is not that of an idle figure.
    EXPECT_GT(cycles, 0);
}

} // namespace
} // namespace Hearthly::Platform::Animation
