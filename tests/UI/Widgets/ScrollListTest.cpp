/*
 * Tests a clipped, scrollable column of buttons: layout, dragging, tapping, wheel and jumping to a
 * row. Row i starts at 8 + i * 108 in the content, and the scroll offset is subtracted from that
 * to get its place on screen; the expected numbers follow from this. Input goes through the
 * canvas, so routing between list and rows is covered as well.
 */
#include "UI/Widgets/ScrollList.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/UiCanvas.h"

#include "Platform/NullRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace Hearthly::Merge::Ui
{
namespace
{

using Platform::NullRenderer;
using Platform::PointerEvent;
using Platform::PointerPhase;
using Platform::Vector2;

// A list 400 units tall at (20, 100) holding ten rows of 100 units (8 apart, 8 padding).
class ScrollListTest : public ::testing::Test
{
  protected:
    ScrollListTest()
    {
        list = &canvas.Add<ScrollList>("tasks.list");
        list->Place(Anchor::TopLeft, {20, 100}, {300, 400});
        for (int i = 0; i < 10; ++i)
        {
            Button& row = list->Add<Button>("row" + std::to_string(i), "Row " + std::to_string(i));
            // The list sets the width itself, 300 minus 8 on each side, so 0 is enough here.
            row.Place(Anchor::TopLeft, {0, 0}, {0, 100});
            connections.emplace_back(row.Clicked.Subscribe([this, i] { clicked = i; }));
        }
        canvas.Update(540, 960);
    }

    void Pointer(PointerPhase phase, Vector2 at)
    {
        PointerEvent e;
        e.Phase = phase;
        e.Position = at;
        canvas.HandlePointer(e);
        // Lays out again so that a changed offset reaches the rows' screen rects before the next
        // event.
        canvas.Update(540, 960);
    }

    UiCanvas canvas;
    ScrollList* list;
    int clicked = -1;
    std::vector<Platform::ScopedConnection> connections;
};

TEST_F(ScrollListTest, StacksItsItemsAtItsWidth)
{
    const Platform::RectF& first = list->Children()[0]->ScreenRect();
    const Platform::RectF& second = list->Children()[1]->ScreenRect();
    EXPECT_FLOAT_EQ(first.X, 28);
    EXPECT_FLOAT_EQ(first.Y, 108);
    EXPECT_FLOAT_EQ(first.W, 284);
    EXPECT_FLOAT_EQ(second.Y, 216);
    // 1000 + 72 + 16 = 1088, which leaves 688 to scroll in a 400-unit list.
    EXPECT_FLOAT_EQ(list->ContentHeight(), 10 * 100 + 9 * 8 + 16);
    EXPECT_FLOAT_EQ(list->MaxScroll(), list->ContentHeight() - 400);
}

TEST_F(ScrollListTest, DragScrollsAndStopsAtBothEnds)
{
    struct Case
    {
        float dragBy;
        float offset;
    };
    // Dragging up by 150 scrolls by 150. Dragging down by 50 would give -50 and stops at 0; 5000
    // up stops at the maximum of 688.
    for (const Case c : {Case{-150, 150}, Case{50, 0}, Case{-5000, 688}})
    {
        SCOPED_TRACE(c.dragBy);
        list->SetScrollOffset(0);
        canvas.Update(540, 960);
        Pointer(PointerPhase::Down, {160, 480});
        Pointer(PointerPhase::Move, {160, 480 + c.dragBy});
        Pointer(PointerPhase::Up, {160, 480 + c.dragBy});
        EXPECT_FLOAT_EQ(list->ScrollOffset(), c.offset);
    }
    EXPECT_EQ(clicked, -1); // a drag never clicks the row it started on
}

TEST_F(ScrollListTest, ATapOnARowClicksThatRowWhereverTheListIsScrolled)
{
    // Row 2 starts at 8 + 216 = 224 in the content, so it now covers 108 to 208 on screen and y =
    // 150 hits it.
    list->SetScrollOffset(216); // row 2 now at the top
    canvas.Update(540, 960);
    Pointer(PointerPhase::Down, {160, 150});
    Pointer(PointerPhase::Move, {163, 153}); // a wobble below the drag threshold
    Pointer(PointerPhase::Up, {163, 153});
    EXPECT_EQ(clicked, 2);
}

TEST_F(ScrollListTest, RowsOutsideTheListAreNeitherDrawnNorHit)
{
    NullRenderer renderer;
    canvas.Render(renderer);
    // Rows 0..3 reach into the 400 units; row 4 starts at 8 + 4 * 108 = 440 > 400.
    EXPECT_EQ(renderer.TextCalls("Row 3").size(), 1u);
    EXPECT_TRUE(renderer.TextCalls("Row 4").empty());
    for (const auto& call : renderer.CallsOf(NullRenderer::CallKind::DrawText))
    {
        EXPECT_TRUE(call.Clipped);
        EXPECT_FLOAT_EQ(call.Clip.Y, 100);
        EXPECT_FLOAT_EQ(call.Clip.H, 400);
    }
    // The render has popped each clip it pushed.
    EXPECT_EQ(renderer.ClipDepth(), 0);
    // Row 4 lies below the list, over where the board would be: the list does not take it.
    EXPECT_EQ(canvas.WidgetAt({160, 560}), nullptr);
    // Row 3 covers 432 to 532 and is cut off at 500, so 480 still hits it.
    EXPECT_EQ(canvas.WidgetAt({160, 480})->Name(), "row3");
}

TEST_F(ScrollListTest, WheelScrollsByItsStep)
{
    Platform::ScrollEvent wheel;
    wheel.Position = {160, 300};
    // Two units scroll by 120, so one is worth 60. Five the other way would reach -180 and stop at
    // 0.
    wheel.Delta = {0, -2};
    EXPECT_TRUE(canvas.HandleScroll(wheel));
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 120);
    wheel.Delta = {0, 5};
    canvas.HandleScroll(wheel);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
}

TEST_F(ScrollListTest, ScrollToItemBringsARowFullyIntoView)
{
    list->ScrollToItem(6);
    // Row 6 ends at 756, with 8 of padding at 764; less the 400 in view that is 364. Row 1 then
    // lies above the view, so its top at 116 less 8 gives 108.
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 8 + 6 * 108 + 100 + 8 - 400);
    list->ScrollToItem(1);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 108);
}

} // namespace
} // namespace Hearthly::Merge::Ui
