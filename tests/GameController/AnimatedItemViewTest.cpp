/*
 * Checks which clip the skeleton-drawn item views play, whether it loops and when the figure stops
 * moving. The constructor writes an animations config over a made-up rig and installs the animated
 * views into a real view pool. Show then ties a view to the item on a cell, and from there the
 * item's own events change the clip. Run moves the run loop, which holds the waits for
 * transparency and lock removal, and then the pool, which advances the clips. Returning a view
 * must end its clip, its waits and its listening, as the pool hands the same object out again.
 */
#include "Config/ItemsAnimationsConfig.h"
#include "GameController/AnimatedCellLockView.h"
#include "GameController/AnimatedChestView.h"
#include "GameController/AnimatedItemView.h"
#include "GameController/AnimatedObstaclesView.h"
#include "GameController/AnimatedPotView.h"
#include "GameController/AnimatedViewsFactory.h"
#include "GameController/ItemViewPool.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameModel/Chest.h"
#include "GameModel/IDestroyable.h"
#include "GameModel/IMergable.h"
#include "GameModel/IWorkshop.h"
#include "Platform/Tween/Tweener.h"
#include "PotsModel/PotsModel.h"

#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Hearthly::Merge
{
namespace
{

namespace Anim = Platform::Animation;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A rig whose clips only scale the body: what matters here is which clip plays and for how long.
Anim::RigData MakeRig(const std::vector<std::pair<std::string, float>>& clips)
{
    Anim::RigData rig;
    rig.Name = "Item";
    rig.Bones.push_back({"root", -1, 0, 0, 0, 1, 1});
    rig.Slots.push_back({"body", 0, std::string(Anim::OwnPicture), Platform::Color::White(), 1, 1});
    rig.DrawOrder = {0};
    for (const auto& [name, duration] : clips)
    {
        // The body's height goes from half to full over the clip, so a ScaleY of exactly 1 shows
        // that the clip has reached its last frame.
        Anim::ClipData clip{name, duration, {}};
        Anim::Key from;
        from.Value = 0.5f;
        Anim::Key to;
        to.Time = duration;
        to.Value = 1.0f;
        clip.Timelines.push_back({Anim::Property::ScaleY, 0, {from, to}});
        rig.Clips.push_back(clip);
    }
    return rig;
}

class AnimatedItemViewTest : public Testing::GameModelFixture
{
protected:
    AnimatedItemViewTest()
        : rig(MakeRig({{"Level1", 0.5f},
                       {"Level2", 0.5f},
                       {"Level3", 0.5f},
                       {"ReadyStart", 0.5f},
                       {"ReadyIdle", 1.0f},
                       {"ProducingStart", 0.5f},
                       {"ProducingIdle", 1.0f},
                       {"ObstacleHit", 0.4f},
                       {"ChestOpen", 0.6f},
                       {"ChestOpened", 1.0f},
                       {"LockIdle", 2.0f},
                       {"PotCook", 1.0f},
                       {"LockRemove", 0.9f}}))
    {
        animations._rig = "Item";
        // Clips are listed by level, level 1 at index 0. The log has three and the chest two, so a
        // higher level runs past the list.
        animations._mergableItemsAnimations = {{ItemId::Log, {"Level1", "Level2", "Level3"}},
                                               {ItemId::ChestWood, {"Level1", "Level2"}}};
        // The orchard has no broken clips: a broken one is reported.
        animations._workshopItemsAnimations = {{ItemId::LogClearingWorkshop, "ProducingStart", "", "ReadyStart",
                                                "ReadyIdle", "", ""},
                                               {ItemId::AppleWorkshop, "ProducingStart", "ProducingIdle", "", "", "", ""}};
        animations._singleItemAnimations = {{ItemId::ObstacleWood1, "ObstacleHit"}};
        animations._chestOpenAnimations = {{ItemId::ChestWood, {{"ChestOpen", "ChestOpened"}, {"ChestOpen", "ChestOpened"}}}};
        animations._cellLockAnimations = {{"LockIdle", "LockRemove"}};
        animations._potAnimations.CookAnimation = "PotCook";
        // Done in the constructor's body, when the pool and the services it joins are both built.
        // Views spawned before this would not be the animated ones.
        AnimatedViewsFactory::Install(pool, services);
        World.AddCells(4, 4);
    }

    // A chest view gets its chest before SetView, because SetView picks the first clip and for a
    // chest that depends on whether it is open. The cast at the end throws if the pool gave a view
    // that is not animated, so a wrong kind fails the test at once.
    AnimatedItemView& Show(Platform::CellPosition position)
    {
        const auto& item = World.CellAt(position)->CellItem();
        auto& view = pool.Spawn(item->Id());
        if (auto* chest = dynamic_cast<AnimatedChestView*>(&view))
        {
            chest->Init(item->GetAttribute<Chest>());
        }
        view.SetView(item);
        return dynamic_cast<AnimatedItemView&>(view);
    }

    // Frames of the game loop: the run loop's waits, then the views.
    void Run(int64_t ms)
    {
        for (int64_t done = 0; done < ms; done += 16)
        {
            // The run loop goes first, so a wait that ends within this frame takes effect before
            // the clips move by the same frame.
            const int64_t dt = std::min<int64_t>(16, ms - done);
            World.Loop.AdvanceBy(dt);
            pool.Update(static_cast<float>(dt));
        }
    }

    // The animator is switched off once a figure only holds its pose, so this tells a moving
    // figure from a resting one.
    static bool Enabled(const AnimatedItemView& view) { return view.SkeletonAnimator()->IsEnabled(); }

    Anim::RigData rig;
    Config::ItemsAnimationsConfig animations;
    PotsModel pots;
    SpritesConfigAggregator sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener tweener;
    ItemViewPool pool{sprites, World.Pack().Game, tweener};
    AnimatedItemView::Services services{
        .SpritesConfig = sprites,
        .Config = World.Pack().Game,
        .ItemsAnimations = animations,
        .Rig = &rig,
        .Tweener = tweener,
        .Loop = World.Loop,
        .Log = World.Log,
        .Random = &World.Random,
        .Pots = &pots,
    };
};

TEST_F(AnimatedItemViewTest, LevelClipPlaysOnceThenHolds)
{
    World.Place({0, 0}, ItemId::Log, 3);
    auto& view = Show({0, 0});
    EXPECT_EQ(view.CurrentClip(), "Level3");
    EXPECT_FALSE(view.IsClipLooping());
    EXPECT_TRUE(Enabled(view));
    // The level clips last 0.5 s, so 600 ms take the figure past the end.
    Run(600);
    EXPECT_FALSE(Enabled(view)) << "the figure holds its last frame";
    EXPECT_FLOAT_EQ(view.SkeletonAnimator()->Pose().Bones()[0].ScaleY, 1.0f);
    EXPECT_TRUE(World.CellAt({0, 0})->CellItem()->IsVisible());

    // A level-up plays the next level's clip.
    World.CellAt({0, 0})->CellItem()->GetAttribute<IMergable>()->SetLevel(2);
    World.CellAt({0, 0})->CellItem()->GetAttribute<IMergable>()->LevelUp();
    EXPECT_EQ(view.CurrentClip(), "Level3");
    EXPECT_TRUE(Enabled(view));
}

TEST_F(AnimatedItemViewTest, LevelPastTheAuthoredClipsPlaysTheLastAndIsLogged)
{
    World.Place({0, 0}, ItemId::Log, 5);
    auto& view = Show({0, 0});
    // Level 5 asks for index 4 while the last clip is at index 2. The view falls back to that last
    // clip and still reports the index it was asked for.
    EXPECT_EQ(view.CurrentClip(), "Level3");
    EXPECT_THAT(World.Log.Errors(), Contains("MergableItemsAnimations wrong index 4 for item Log"));
}

TEST_F(AnimatedItemViewTest, WorkshopPlaysItsStateStartThenIdle)
{
    // Three top-level logs make a clearing workshop, ready at first.
    auto item = World.Place({0, 0}, ItemId::Log, 5);
    auto workshop = item->ConvertToWorkshop();
    auto& view = Show({0, 0});
    EXPECT_EQ(view.CurrentClip(), "ReadyStart");
    // ReadyStart takes 0.5 s, and the idle clip queued behind it takes over within these 600 ms.
    Run(600);
    EXPECT_EQ(view.CurrentClip(), "ReadyIdle");
    EXPECT_TRUE(view.IsClipLooping());

    // Producing, with no idle clip: the start plays once and holds.
    World.SetEnergy(10);
    item->Tap();
    ASSERT_EQ(workshop->State(), WorkshopStates::Producing);
    EXPECT_EQ(view.CurrentClip(), "ProducingStart");
    // Nothing may wait behind the start clip, otherwise the figure would move on when the start
    // ends.
    EXPECT_EQ(view.SkeletonAnimator()->State().QueuedCount(AnimatedItemView::Track), 0);
    Run(1000);
    EXPECT_EQ(view.CurrentClip(), "ProducingStart");
    EXPECT_FALSE(view.IsClipLooping());
}

TEST_F(AnimatedItemViewTest, WorkshopStateWithoutStartIsLogged)
{
    auto item = World.Place({0, 0}, ItemId::AppleTree, 4);
    item->ConvertToWorkshop();
    auto& view = Show({0, 0});
    EXPECT_THAT(World.Log.Errors(), Contains("Can`t find animation ReadyStart in AnimatedItemView AppleWorkshop"));
    EXPECT_TRUE(view.CurrentClip().empty());

    // Its one step taken, the orchard is worn out: no broken clips either.
    item->Tap();
    EXPECT_THAT(World.Log.Errors(), Contains("Can`t find animation BrokenStart in AnimatedItemView AppleWorkshop"));
}

TEST_F(AnimatedItemViewTest, ChestOpenedLivePlaysOpenThenOpenedOnce)
{
    auto item = World.Place({0, 0}, ItemId::ChestWood, 2);
    auto& view = Show({0, 0});
    EXPECT_EQ(view.CurrentClip(), "Level2") << "a shut chest plays its level's clip";

    // Only one free cell: the chest drops one unit and stays, open.
    World.FillBoardLeaving(1);
    auto chest = item->GetAttribute<Chest>();
    chest->OpenStep();
    ASSERT_TRUE(chest->IsOpened());
    EXPECT_EQ(view.CurrentClip(), "ChestOpen");
    Run(700);
    EXPECT_EQ(view.CurrentClip(), "ChestOpened");
    EXPECT_FALSE(view.IsClipLooping()) << "live, the opened clip plays once";
}

TEST_F(AnimatedItemViewTest, ChestShownOpenedPlaysTheOpeningAndLoopsOpened)
{
    auto item = World.Place({0, 0}, ItemId::ChestWood, 2);
    // The step is set before the view exists, so the view meets a chest that is already open.
    // Unlike an opening seen live, the opened clip then loops.
    item->GetAttribute<Chest>()->SetDropStep(1);
    auto& view = Show({0, 0});
    EXPECT_EQ(view.CurrentClip(), "ChestOpen");
    Run(700);
    EXPECT_EQ(view.CurrentClip(), "ChestOpened");
    EXPECT_TRUE(view.IsClipLooping());
}

TEST_F(AnimatedItemViewTest, ObstaclePlaysItsClipAtEachStep)
{
    auto item = World.Place({0, 0}, ItemId::ObstacleWood1);
    auto& view = Show({0, 0});
    // The hit clip takes 0.4 s, so anything started when the view was shown has ended and the
    // animator is off. The next start can then only come from the tap.
    Run(500);
    EXPECT_FALSE(Enabled(view));
    World.SetEnergy(100);
    item->Tap();
    // Only the run loop moves here, not the views, so the new clip is seen at its beginning.
    World.Loop.AdvanceBy(1);
    ASSERT_EQ(item->GetAttribute<IDestroyable>()->CurrentDestroyStep(), 1);
    EXPECT_EQ(view.CurrentClip(), "ObstacleHit");
    EXPECT_TRUE(Enabled(view));
    Run(500);
    EXPECT_FALSE(Enabled(view));
}

TEST_F(AnimatedItemViewTest, TransparencyTakesEffectAfterItsWaitAndTheLastChangeWins)
{
    World.Place({0, 0}, ItemId::Log, 1);
    auto& view = Show({0, 0});
    view.SetTransparence(true);
    EXPECT_TRUE(view.IsTransparent());
    // 400 ms end before the half-second wait and the next 200 ms pass it. IsTransparent tells what
    // was asked for at once, while IsSemitransparent tells what is drawn.
    Run(400);
    EXPECT_FALSE(view.IsSemitransparent()) << "not before half a second";
    Run(200);
    EXPECT_TRUE(view.IsSemitransparent());
    EXPECT_FALSE(Enabled(view));

    // Three changes in a row leave only the last one standing. If each kept its own wait, the
    // middle one could still turn the view see-through.
    view.SetTransparence(false);
    view.SetTransparence(true);
    view.SetTransparence(false);
    Run(600);
    EXPECT_FALSE(view.IsSemitransparent()) << "transparent and opaque again within the wait ends opaque";
    // Opaque again, the figure goes on: the clip held while transparent plays to its end.
    EXPECT_FLOAT_EQ(view.SkeletonAnimator()->Pose().Bones()[0].ScaleY, 1.0f);
}

TEST_F(AnimatedItemViewTest, ViewReturnedMidClipNeverPlaysOrCallsBackIntoItsOldItem)
{
    auto first = World.Place({0, 0}, ItemId::Log, 1);
    auto& view = Show({0, 0});
    view.SetTransparence(true);
    // After 200 ms both the 0.5 s clip and the transparency wait are unfinished, so the return has
    // to end both.
    Run(200);
    ASSERT_TRUE(pool.Despawn(view));
    EXPECT_TRUE(view.CurrentClip().empty()) << "the clip and its callback end with the return";

    // The pool hands the same view out for another item within the waits.
    World.Place({1, 0}, ItemId::Log, 2);
    auto& reused = Show({1, 0});
    // The rest of the test means something only if the pool really gives back the same object.
    ASSERT_EQ(&reused, &view);
    EXPECT_EQ(reused.CurrentClip(), "Level2");
    // The old item changes level and reports a state change while the view shows another item. A
    // subscription left over would restart the clip or switch it to the old item's level.
    first->GetAttribute<IMergable>()->LevelUp();
    first->StateChanged().Raise(first);
    EXPECT_EQ(reused.CurrentClip(), "Level2");
    EXPECT_EQ(reused.SkeletonAnimator()->State().TrackTime(AnimatedItemView::Track), 0.0f)
        << "the old item's events do not restart the clip";
    // A second is more than the old half-second wait, so a callback that outlived the return would
    // have shown by now.
    Run(1000);
    EXPECT_FALSE(reused.IsSemitransparent()) << "the old wait ended with the return";
    EXPECT_FALSE(reused.IsTransparent());
}

TEST_F(AnimatedItemViewTest, LockPlaysItsRemovalForASecondBeforeItGoesBack)
{
    World.Place({0, 0}, ItemId::LockedCellMarker);
    auto& lock = pool.Spawn(ItemId::LockedCellMarker);
    lock.SetView(World.CellAt({0, 0})->CellItem());
    EXPECT_EQ(lock.CurrentClip(), "LockIdle");
    EXPECT_TRUE(lock.IsClipLooping());

    // The lock is not free at once: Despawn starts the removal clip and a one-second wait, and
    // until that ends the view stays among the active ones.
    ASSERT_TRUE(pool.Despawn(lock));
    EXPECT_EQ(lock.CurrentClip(), "LockRemove");
    EXPECT_THAT(pool.ActiveViews(), ElementsAre(&lock)) << "still drawn while it falls away";
    EXPECT_EQ(pool.FreeCount(ViewKind::CellLock), 0u);
    auto& other = pool.Spawn(ItemId::LockedCellMarker);
    EXPECT_NE(&other, &lock) << "never handed out within its wait";
    // Both locks go back at the same clock time, so their waits end together and the free count
    // jumps from 0 to 2.
    pool.Despawn(other);

    // 990 ms stop short of the one-second wait and 20 ms more pass it. The removal clip lasts 0.9
    // s, so it has played out before the view is free.
    Run(990);
    EXPECT_EQ(pool.FreeCount(ViewKind::CellLock), 0u);
    Run(20);
    EXPECT_EQ(pool.FreeCount(ViewKind::CellLock), 2u);
    EXPECT_THAT(pool.ActiveViews(), IsEmpty());
}

TEST_F(AnimatedItemViewTest, SceneEndingWithALockStillWaitingEndsTheWait)
{
    World.Place({0, 0}, ItemId::LockedCellMarker);
    auto& lock = pool.Spawn(ItemId::LockedCellMarker);
    lock.SetView(World.CellAt({0, 0})->CellItem());
    // Taken just before the return, so the difference of one is the lock's own wait and not
    // something else on the loop.
    const size_t pending = World.Loop.PendingCount();
    pool.Despawn(lock);
    EXPECT_EQ(World.Loop.PendingCount(), pending + 1);
    pool.DropActive();
    EXPECT_EQ(World.Loop.PendingCount(), pending) << "the wait went with the view";
    // Dropping the active views also destroyed this one, so a wait still pending would run into a
    // view that no longer exists.
    Run(2000);
    EXPECT_EQ(pool.CreatedCount(ViewKind::CellLock), 0u);
}

TEST_F(AnimatedItemViewTest, PotLoopsItsCookingClipWhileTheFirstPotCooks)
{
    World.Place({0, 0}, ItemId::Pot);
    auto& view = Show({0, 0});
    Pot::State cooking;
    cooking.IsCooking = true;
    pots.SetPots({std::make_shared<Pot>(World.Loop, World.Clock, cooking)});
    pots.InvokeChangedEvent();
    EXPECT_EQ(view.CurrentClip(), "PotCook");
    EXPECT_TRUE(view.IsClipLooping());
    // Two and a half rounds of the 1 s clip; one that played once would have ended.
    Run(2500);
    EXPECT_EQ(view.CurrentClip(), "PotCook") << "the loop goes on";

    // Back in the pool, the view no longer follows the pots; taken out again, it does.
    ASSERT_TRUE(pool.Despawn(view));
    // Raised with a pot still cooking, so a returned view that still listened would start the clip
    // again.
    pots.InvokeChangedEvent();
    EXPECT_TRUE(view.CurrentClip().empty());
    auto& again = Show({0, 0});
    ASSERT_EQ(&again, &view);
    pots.InvokeChangedEvent();
    EXPECT_EQ(again.CurrentClip(), "PotCook");

    // No pot left: it stops listening.
    pots.SetPots({});
    pots.InvokeChangedEvent();
    // The tracks are emptied by hand so that a clip found at the end could only have been started
    // by the last pots event.
    again.SkeletonAnimator()->State().ClearTracks();
    pots.SetPots({std::make_shared<Pot>(World.Loop, World.Clock, cooking)});
    pots.InvokeChangedEvent();
    EXPECT_TRUE(again.CurrentClip().empty());
}

TEST_F(AnimatedItemViewTest, APotShownWhileItCooksLoopsItsCookingClipAtOnce)
{
    Pot::State cooking;
    cooking.IsCooking = true;
    pots.SetPots({std::make_shared<Pot>(World.Loop, World.Clock, cooking)});
    World.Place({0, 0}, ItemId::Pot);
    auto& view = Show({0, 0});
    EXPECT_EQ(view.CurrentClip(), "PotCook") << "no change of the pots was needed";
    EXPECT_TRUE(view.IsClipLooping());
    // One and a half times the clip's length: a clip that played once would have switched the
    // animator off.
    Run(1500);
    EXPECT_TRUE(Enabled(view));
    EXPECT_TRUE(view.IsClipPlaying());
}

TEST_F(AnimatedItemViewTest, MissingSingleAnimationIsLogged)
{
    // The config lists a clip for ObstacleWood1 only, so this kind has none. The message is
    // compared as a whole string.
    World.Place({0, 0}, ItemId::ObstacleWood2);
    Show({0, 0});
    EXPECT_THAT(World.Log.Errors(), Contains("ObstacleWood2 doen't existsin animations config"));
}

} // namespace
} // namespace Hearthly::Merge
