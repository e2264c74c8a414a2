/*
 * Follows an item view from choosing its sprite to being pooled and reused. SetView looks up a
 * sprite from the item's attributes or workshop state, Draw sends it to a recording renderer, and
 * a tweener advanced by hand moves the view for the merge hint. The pool tests then hand views out
 * by item id and take them back, which must stop their animation, drop their item and return
 * attached displays to their own pools. Views and pool share one tweener, so its active count
 * reveals any animation left running.
 */
#include "GameController/ItemView.h"
#include "GameController/ItemViewPool.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Workshop.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge
{
namespace
{

using Platform::Vector3;

class ItemViewTest : public ::testing::Test
{
protected:
    ItemViewTest()
    {
        auto& game = World.Content().Game;
        game._lockerTile = "Lock";
        game.Resources = {{ItemId::Apple, "AppleFruit"}};
        game._obstacles[0].Sprite = "Bush";
        game.Workshops[0].ReadySprite = "MillReady";
        game.Workshops[0].ProducingSprite = "MillBusy";
        game.Workshops[0].BrokenSprite = "MillBroken";
        World.AddCells(4, 2);
    }

    // Converts the log in place and returns its workshop side. The item stays in its cell, where a
    // test can fetch it to give to a view.
    std::shared_ptr<Workshop> PlaceWorkshop(Platform::CellPosition position)
    {
        auto item = World.Place(position, ItemId::Log, 1);
        return item->ConvertToWorkshop();
    }

    // Tweened positions carry rounding errors, so they are compared with a tolerance. Positions
    // restored by a stop are compared exactly.
    static bool Near(const Vector3& a, const Vector3& b) { return Platform::Distance(a, b) < 1e-4f; }

    Testing::GameModelWorld World;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener Tweens;
    // Declared after Tweens because a dying view stops its own tween and needs the tweener to be
    // alive for that.
    ItemView View{ViewKind::StaticSprite, Sprites, World.Pack().Game, Tweens};
};

TEST_F(ItemViewTest, SpriteFollowsTheItemsAttributes)
{
    const auto log = World.Place({0, 0, 0}, ItemId::Log, 3);
    const auto apple = World.Place({1, 0, 0}, ItemId::Apple, 1); // storable product, no level
    const auto bush = World.Place({2, 0, 0}, ItemId::ObstacleWood1, 1);
    // The marker and the tomato get an id but no level and no cell. The marker still has a sprite
    // of its own, while the tomato matches nothing and gives an empty name.
    const auto marker = World.Factories.CellItems.Create();
    marker->Init(ItemId::LockedCellMarker);
    const auto tomato = World.Factories.CellItems.Create();
    tomato->Init(ItemId::Tomato);

    const std::pair<std::shared_ptr<ICellItem>, const char*> cases[] = {
        {log, "Log3"}, {apple, "AppleFruit"}, {bush, "Bush"}, {marker, "Lock"}, {tomato, ""}, {nullptr, ""},
    };
    // One view serves all rows, so each SetView must fully replace the item before it. The null
    // row comes last and has to clear both sprite and item.
    for (const auto& [item, sprite] : cases)
    {
        View.SetView(item);
        EXPECT_EQ(View.GetSprite(), sprite) << (item ? ItemIdToName(item->Id()) : "no item");
        EXPECT_EQ(View.CellItem(), item);
    }
}

TEST_F(ItemViewTest, WorkshopShowsTheSpriteOfItsState)
{
    const auto workshop = PlaceWorkshop({0, 0, 0});
    const std::pair<WorkshopStates, const char*> cases[] = {
        {WorkshopStates::Ready, "MillReady"},
        {WorkshopStates::Producing, "MillBusy"},
        {WorkshopStates::Broken, "MillBroken"},
    };
    for (const auto& [state, sprite] : cases)
    {
        // The state is set before the item is handed over, so each round looks up the sprite for
        // the state just chosen.
        workshop->SetState(state);
        View.SetView(World.CellAt({0, 0, 0})->CellItem());
        EXPECT_EQ(View.GetSprite(), sprite);
    }
    // A workshop kind without a record shows nothing rather than a level tile.
    const auto corn = World.Factories.CellItems.Create();
    corn->Init(ItemId::CornPlant);
    corn->ConvertToWorkshop();
    // Converting changes the id of the same object from CornPlant to CornWorkshop, and this new id
    // is the one without a workshop record.
    ASSERT_EQ(corn->Id(), ItemId::CornWorkshop);
    View.SetView(corn);
    EXPECT_EQ(View.GetSprite(), "");
}

TEST_F(ItemViewTest, ResetHidesTheViewUntilItIsGivenAnItem)
{
    Platform::NullRenderer renderer;
    Platform::OrthoCamera camera(540, 960, 5.0f);
    View.SetView(World.Place({0, 0, 0}, ItemId::Log, 2));
    View.SetPosition({1, 0, 0});
    View.Transform().Alpha = 0.5f;
    View.Draw(renderer, camera, 1.0f);
    ASSERT_EQ(renderer.SpriteCalls("Log2").size(), 1u);
    const auto call = renderer.SpriteCalls("Log2")[0];
    EXPECT_FLOAT_EQ(call.Sprite.Alpha, 0.5f);
    // One cell at 96 pixels per unit, centred on (1, 0).
    EXPECT_FLOAT_EQ(call.Rect.W, 96.0f);
    EXPECT_FLOAT_EQ(call.Rect.CenterX(), 270.0f + 96.0f);
    EXPECT_FLOAT_EQ(call.Rect.CenterY(), 480.0f);

    // Reset switches drawing off, and giving the view a null item afterwards does not switch it on
    // again.
    View.Reset();
    renderer.ClearCalls();
    View.Draw(renderer, camera, 1.0f);
    EXPECT_TRUE(renderer.Calls().empty());
    EXPECT_FALSE(View.IsRendererEnabled());

    View.SetView(nullptr);
    View.Draw(renderer, camera, 1.0f);
    EXPECT_TRUE(renderer.Calls().empty());
}

// The view moves a quarter of a cell towards the target in 300 ms and back in the next 300, so one
// loop takes 600 ms. Halfway out, at 150 ms, it stands at 2 + 0.125.
TEST_F(ItemViewTest, ReadyToMergeMovesTowardsTheCellAndBackUntilStopped)
{
    View.SetPosition({2, 1, 0});
    View.StartReadyToMergeAnimation({3, 1, 0});
    Tweens.Update(150);
    EXPECT_TRUE(Near(View.Transform().Position, {2.125f, 1, 0}));
    Tweens.Update(150);
    EXPECT_TRUE(Near(View.Transform().Position, {2.25f, 1, 0}));
    Tweens.Update(300);
    EXPECT_TRUE(Near(View.Transform().Position, {2, 1, 0}));
    // A second start while playing keeps the first start position.
    Tweens.Update(150);
    View.StartReadyToMergeAnimation({2, 5, 0});
    // With the 150 ms before it this makes 10500 = 17 * 600 + 300 ms, the far end of a loop. That
    // x is 2.25 and y still 1 shows that the second start changed neither origin nor target.
    Tweens.Update(10'350); // to the far end of a later loop
    EXPECT_TRUE(Near(View.Transform().Position, {2.25f, 1, 0}));

    View.StopReadyToMergeAnimation();
    EXPECT_EQ(View.Transform().Position, (Vector3{2, 1, 0}));
    EXPECT_FALSE(View.IsPlayingAnimation());
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    // A second stop has nothing to restore and must leave the view where it is.
    View.StopReadyToMergeAnimation();
    EXPECT_EQ(View.Transform().Position, (Vector3{2, 1, 0}));
}

TEST_F(ItemViewTest, ReadyToMergeNeverOvershootsACloseCell)
{
    View.SetPosition({0, 0, 0});
    // The target is 0.1 away, nearer than the usual reach of 0.25, so the far end at 300 ms is the
    // target itself.
    View.StartReadyToMergeAnimation({0, 0.1f, 0});
    Tweens.Update(300);
    EXPECT_TRUE(Near(View.Transform().Position, {0, 0.1f, 0}));
    View.StopReadyToMergeAnimation();

    // Towards its own position: stays put, no NaN.
    View.StartReadyToMergeAnimation({0, 0, 0});
    Tweens.Update(100);
    EXPECT_EQ(View.Transform().Position, (Vector3{0, 0, 0}));
}

TEST_F(ItemViewTest, DestroyedViewStopsItsTween)
{
    {
        ItemView doomed(ViewKind::Wood, Sprites, World.Pack().Game, Tweens);
        doomed.StartReadyToMergeAnimation({1, 0, 0});
        EXPECT_EQ(Tweens.ActiveCount(), 1u);
    }
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    // A tween left behind would now move a destroyed view.
    Tweens.Update(100);
}

class ItemViewPoolTest : public ItemViewTest
{
protected:
    ItemViewPool Pool{Sprites, World.Pack().Game, Tweens};
    ObstacleProgress::Pool Progresses;
    TimerUi::Pool Timers;
    WorkshopBubbleUi::Pool Bubbles{Sprites, World.Pack().Game};
};

// Log and PaintedPlank share the kind Wood, so the second gets the view the first gave back. Stone
// is another kind and needs a new one, although a wooden view is free.
TEST_F(ItemViewPoolTest, ViewsAreReusedWithinTheirKindOnly)
{
    AbstractItemView& log = Pool.Spawn(ItemId::Log);
    EXPECT_EQ(log.Kind(), ViewKind::Wood);
    log.SetView(World.Place({0, 0, 0}, ItemId::Log, 1));
    ASSERT_TRUE(Pool.Despawn(log));
    // Refusing the second return keeps one view from being free twice and then handed to two
    // items.
    EXPECT_FALSE(Pool.Despawn(log)) << "a view already back in its pool";
    EXPECT_EQ(log.CellItem(), nullptr) << "a pooled view keeps no item alive";

    AbstractItemView& stone = Pool.Spawn(ItemId::Stone);
    EXPECT_NE(&stone, &log);
    AbstractItemView& again = Pool.Spawn(ItemId::PaintedPlank);
    EXPECT_EQ(&again, &log);
    EXPECT_FALSE(static_cast<ItemView&>(again).IsRendererEnabled()) << "reset when handed out again";
    EXPECT_EQ(Pool.CreatedCount(ViewKind::Wood), 1u);
    EXPECT_EQ(Pool.CreatedCount(ViewKind::Stone), 1u);
    EXPECT_EQ(Pool.ActiveViews(), (std::vector<AbstractItemView*>{&stone, &again}));

    ItemView stranger(ViewKind::Wood, Sprites, World.Pack().Game, Tweens);
    // A view the pool did not create is refused, even though its kind is one the pool knows.
    EXPECT_FALSE(Pool.Despawn(stranger));
}

TEST_F(ItemViewPoolTest, ReturningAViewStopsItsAnimationAndReturnsItsAttachments)
{
    const auto bush = World.Place({0, 0, 0}, ItemId::ObstacleWood1, 1);
    AbstractItemView& view = Pool.Spawn(bush->Id());
    view.SetPosition({0.5f, 0.5f, 0});
    view.StartReadyToMergeAnimation({5, 0.5f, 0});
    Tweens.Update(100);
    ObstacleProgress& progress = Progresses.Spawn();
    progress.Init(bush->GetAttribute<IDestroyable>());
    // The view gets plain pointers, and each display stays owned by the pool it was spawned from.
    // Despawning the view must therefore send all three back, which brings the spawned counts to
    // zero.
    view.SetObstacleProgress(&progress);
    view.SetTimerUi(&Timers.Spawn());
    view.SetWorkshopBubble(&Bubbles.Spawn());

    ASSERT_TRUE(Pool.Despawn(view));
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    EXPECT_FALSE(view.IsPlayingAnimation());
    EXPECT_EQ(view.GetObstacleProgress(), nullptr);
    EXPECT_EQ(view.GetTimerUi(), nullptr);
    EXPECT_EQ(view.GetWorkshopBubble(), nullptr);
    EXPECT_EQ(Progresses.SpawnedCount(), 0u);
    EXPECT_EQ(Timers.SpawnedCount(), 0u);
    EXPECT_EQ(Bubbles.SpawnedCount(), 0u);
    EXPECT_EQ(progress.SegmentsCount(), 0) << "a returned bar forgets its obstacle";

    // The next view of that kind starts clean.
    AbstractItemView& next = Pool.Spawn(ItemId::ObstacleWood2);
    EXPECT_EQ(&next, &view);
    // The view was moved to (0.5, 0.5) and animated from there, so a zero position shows that its
    // transform was reset along with the rest.
    EXPECT_EQ(next.Transform().Position, (Vector3{}));
}

TEST_F(ItemViewPoolTest, KindsCanGetTheirOwnViews)
{
    int made = 0;
    // The factory is in place before any chest view exists. It counts its calls in a local
    // variable captured by reference, so it must not be asked for views after this test returns.
    Pool.SetFactory(ViewKind::Chest,
                    [&](ViewKind kind)
                    {
                        ++made;
                        return std::make_unique<ItemView>(kind, Sprites, World.Pack().Game, Tweens);
                    });
    Pool.Prewarm(ViewKind::Chest, 3);
    EXPECT_EQ(made, 3);
    Pool.Spawn(ItemId::ChestWood);
    Pool.Spawn(ItemId::Log);
    EXPECT_EQ(made, 3) << "prewarmed views serve first";
    // Three were prewarmed and one was taken for the chest. The log needs a wooden view and does
    // not go through this factory, so made stays at 3.
    EXPECT_EQ(Pool.FreeCount(ViewKind::Chest), 2u);
}

TEST_F(ItemViewPoolTest, DroppedViewsAreGoneWithTheirAnimations)
{
    AbstractItemView& view = Pool.Spawn(ItemId::Log);
    view.StartReadyToMergeAnimation({1, 0, 0});
    view.SetTimerUi(&Timers.Spawn());
    // Unlike Despawn this destroys the active views instead of keeping them for reuse, so the
    // created count falls to zero and the view reference above must not be used again. Attachments
    // still go back to their pools.
    Pool.DropActive();
    EXPECT_TRUE(Pool.ActiveViews().empty());
    EXPECT_EQ(Pool.CreatedCount(ViewKind::Wood), 0u);
    EXPECT_EQ(Timers.SpawnedCount(), 0u);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    Tweens.Update(100);
}

} // namespace
} // namespace Hearthly::Merge
