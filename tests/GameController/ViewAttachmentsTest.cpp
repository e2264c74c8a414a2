/*
 * Covers the small displays attached to item views: the obstacle step bar, the countdown label and
 * the workshop bubble. Each is spawned from a pool, given a model object through Init and drawn
 * into a renderer that records its calls, so the checks read both the display's own state and what
 * was drawn. Returning a display to its pool must make it forget its model, because the same
 * object may be handed out again.
 */
#include "Core/IElementWithTimer.h"
#include "GameController/ObstacleProgress.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameController/TimerUi.h"
#include "GameController/WorkshopBubbleUi.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Workshop.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge
{
namespace
{

using Platform::NullRenderer;

// A countdown the test sets by hand through Seconds, so no clock is needed.
struct FakeTimer final : IElementWithTimer
{
    int32_t Seconds = 0;
    int32_t RemainUpgradeTime() const override { return Seconds; }
    int32_t SpeedupPrice() const override { return 0; }
    void Speedup() override { Seconds = 0; }
};

class AttachmentsTest : public ::testing::Test
{
protected:
    AttachmentsTest() { World.AddCells(3, 1); }

    // White rectangles stand for the segments still full. The total covers all calls since the
    // last ClearCalls, so clear before the draw to be measured.
    size_t WhiteSegmentsDrawn()
    {
        size_t count = 0;
        for (const auto& call : Renderer.CallsOf(NullRenderer::CallKind::FillRect))
        {
            count += call.Colour.R == 255 && call.Colour.G == 255 && call.Colour.B == 255 ? 1 : 0;
        }
        return count;
    }

    Testing::GameModelWorld World;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    NullRenderer Renderer;
    // The view is 10 units high, so 960 / 10 = 96 pixels make one unit, and the origin falls on
    // the screen centre (270, 480).
    Platform::OrthoCamera Camera{540, 960, 5.0f};
};

TEST_F(AttachmentsTest, ObstacleBarEmptiesFromTheEndStepByStep)
{
    ObstacleProgress::Pool pool;
    const auto bush = World.Place({0, 0, 0}, ItemId::ObstacleWood1, 1);
    const auto destroyable = bush->GetAttribute<Destroyable>();
    ObstacleProgress& bar = pool.Spawn();
    bar.Init(destroyable);
    bar.LocalScale = 0.004f;

    for (int32_t done = 0; done <= 2; ++done)
    {
        destroyable->SetCurrentStep(done);
        // Without this the white segments of earlier passes would add up: 2 + 1 = 3 on the second
        // pass instead of 1.
        Renderer.ClearCalls();
        bar.Draw(Renderer, Camera, {0, 0, 0}, 1.0f);
        EXPECT_EQ(bar.SegmentsCount(), 2);
        EXPECT_EQ(bar.FullSegmentsCount(), 2 - done);
        EXPECT_EQ(WhiteSegmentsDrawn(), static_cast<size_t>(2 - done)) << done << " steps done";
    }
    // The bar is drawn under the item, inside its cell.
    const auto background = Renderer.CallsOf(NullRenderer::CallKind::FillRect).at(0);
    // Screen y grows downwards. The item's centre is at 480 and its cell ends at 480 + 48 = 528,
    // so the background has to lie between the two.
    EXPECT_GT(background.Rect.Y, 480.0f);
    EXPECT_LT(background.Rect.Bottom(), 480.0f + 96.0f * 0.5f);

    bar.SetTransparent(true);
    EXPECT_FLOAT_EQ(bar.Opacity(), 0.2f);
    // Despawn clears the obstacle and the fading, and the next Spawn returns this very bar, so
    // anything left over would show on another obstacle.
    pool.Despawn(bar);
    EXPECT_EQ(bar.SegmentsCount(), 0);
    EXPECT_FLOAT_EQ(bar.Opacity(), 1.0f);
    EXPECT_EQ(&pool.Spawn(), &bar);
}

TEST_F(AttachmentsTest, ObstacleBarOutlivesNoObstacle)
{
    ObstacleProgress bar;
    {
        // This item is placed on no board, so it dies with the block. The bar must not keep it
        // alive and has to fall back to zero segments and draw nothing.
        const auto bush = World.Factories.CellItems.CreateCellItem(ItemId::ObstacleWood1, 1);
        bar.Init(bush->GetAttribute<IDestroyable>());
        EXPECT_EQ(bar.SegmentsCount(), 2);
    }
    EXPECT_EQ(bar.SegmentsCount(), 0);
    bar.Draw(Renderer, Camera, {}, 1.0f);
    EXPECT_TRUE(Renderer.Calls().empty());
}

TEST(TimerUiTest, FormatsTheRemainingTime)
{
    struct Case
    {
        int32_t Seconds;
        bool ShowHours;
        bool Shown;
        const char* Text;
    };
    // Zero and negative times hide the label and empty its text. Without hours the minutes run
    // past 59, so 6000 s is "100:00"; with hours 3661 s splits into 1 h, 1 min and 1 s.
    const Case cases[] = {
        {0, false, false, ""},         {-12, false, false, ""},
        {1, false, true, "00:01"},     {59, false, true, "00:59"},
        {61, false, true, "01:01"},    {3599, false, true, "59:59"},
        {6000, false, true, "100:00"}, {3661, true, true, "01:01:01"},
        {59, true, true, "00:00:59"},  {360000, true, true, "100:00:00"},
    };
    TimerUi timer;
    for (const Case& c : cases)
    {
        timer.SetTime(c.Seconds, c.ShowHours);
        EXPECT_EQ(timer.IsLabelShown(), c.Shown) << c.Seconds;
        EXPECT_EQ(timer.Text(), c.Text) << c.Seconds;
    }
}

TEST_F(AttachmentsTest, TimerFollowsItsElementEveryFrame)
{
    TimerUi::Pool pool;
    const auto element = std::make_shared<FakeTimer>();
    element->Seconds = 75;
    TimerUi& timer = pool.Spawn();
    timer.Init(element);
    timer.LocalScale = 0.004f;
    EXPECT_EQ(timer.Text(), "01:15");

    // 3725 = 3600 + 2 * 60 + 5, and the hours appear although nobody asked for them: Refresh picks
    // the format from the remaining time.
    element->Seconds = 3725;
    timer.Refresh();
    EXPECT_EQ(timer.Text(), "01:02:05") << "hours from an hour on";

    timer.Draw(Renderer, Camera, {0, 0, 0}, 1.0f);
    ASSERT_EQ(Renderer.TextCalls("01:02:05").size(), 1u);
    timer.SetTransparent(true);
    Renderer.ClearCalls();
    timer.Draw(Renderer, Camera, {0, 0, 0}, 1.0f);
    // Transparent means an opacity of 0.2, and 0.2 * 255 = 51.
    EXPECT_EQ(Renderer.TextCalls("01:02:05").at(0).Text.Colour.A, 51);

    timer.Hide();
    Renderer.ClearCalls();
    timer.Draw(Renderer, Camera, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(Renderer.Calls().empty());
    // Shown again before the next check; a label still hidden would draw nothing whatever its
    // time, and the zero case would prove nothing.
    timer.Show();

    element->Seconds = 0;
    timer.Refresh();
    timer.Draw(Renderer, Camera, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(Renderer.Calls().empty()) << "nothing left to count";

    pool.Despawn(timer);
    EXPECT_FALSE(timer.HasElement());
}

TEST_F(AttachmentsTest, WorkshopBubbleShowsTheProductAndItsCount)
{
    WorkshopBubbleUi::Pool pool(Sprites, World.Pack().Game);
    const auto workshop = World.Place({1, 0, 0}, ItemId::Log, 1)->ConvertToWorkshop();
    WorkshopBubbleUi& bubble = pool.Spawn();
    bubble.Init(workshop);
    bubble.LocalScale = 0.004f;
    EXPECT_EQ(bubble.ProductSprite(), "WoodPlank1");
    EXPECT_EQ(bubble.ItemsCount(), 2);

    bubble.Draw(Renderer, Camera, {0, 0, 0}, 1.0f);
    ASSERT_EQ(Renderer.SpriteCalls("WoodPlank1").size(), 1u);
    EXPECT_EQ(Renderer.TextCalls("2").size(), 1u);
    // Over the item's upper-right corner.
    const auto picture = Renderer.SpriteCalls("WoodPlank1")[0].Rect;
    // The item is drawn around the screen centre (270, 480), so right of it means a larger x and
    // above it a smaller y.
    EXPECT_GT(picture.CenterX(), 270.0f);
    EXPECT_LT(picture.CenterY(), 480.0f);

    // The count follows the workshop after Init: the new counter moves it from 2 to 3 with no
    // second call to Init.
    workshop->SetProductionsCounter(2);
    EXPECT_EQ(bubble.ItemsCount(), 3);

    pool.Despawn(bubble);
    EXPECT_EQ(bubble.ProductSprite(), "");
    EXPECT_EQ(bubble.ItemsCount(), 0);
}

} // namespace
} // namespace Hearthly::Merge
