#include "GameController/FindMarkersView.h"

#include "Platform/ManualClock.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Scheduler.h"
#include "TutorialSelection/TutorialSelectionPool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using CallKind = Platform::NullRenderer::CallKind;

class FindMarkersViewTest : public ::testing::Test
{
  protected:
    // The frame's side and the glow's alpha drawn in one frame for the single marker.
    struct Drawn
    {
        float Side = 0;
        int GlowAlpha = 0;
    };

    Drawn DrawOnce()
    {
        Renderer.ClearCalls();
        View.Draw(Renderer, Camera, 1.0f);
        const auto fills = Renderer.CallsOf(CallKind::FillRect);
        const auto frames = Renderer.CallsOf(CallKind::DrawRect);
        EXPECT_EQ(fills.size(), 1u);
        EXPECT_EQ(frames.size(), 1u);
        if (frames.empty() || fills.empty())
        {
            return {};
        }
        EXPECT_FLOAT_EQ(frames[0].Rect.W, frames[0].Rect.H);
        return {frames[0].Rect.W, fills[0].Colour.A};
    }

    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    TutorialSelectionPool Markers;
    Platform::NullRenderer Renderer;
    Platform::OrthoCamera Camera{540, 960, 5.0f};
    FindMarkersView View{Markers, Loop};
};

TEST_F(FindMarkersViewTest, AShownMarkerBeatsOnTheGameClockThenHoldsStill)
{
    TutorialSelection* marker = Markers.Get();
    marker->Position = {0, 0, 0};
    const Drawn rest = DrawOnce();
    ASSERT_GT(rest.Side, 0.0f);

    // Frames through the pulse: the marker grows and glows at each beat's top and comes back.
    std::vector<Drawn> beat;
    for (int64_t at = 0; at < FindMarkersView::PulseForMs; at += FindMarkersView::BeatMs / 4)
    {
        Loop.AdvanceBy(FindMarkersView::BeatMs / 4);
        beat.push_back(DrawOnce());
    }
    int tops = 0;
    for (const Drawn& drawn : beat)
    {
        EXPECT_GE(drawn.Side, rest.Side - 0.01f);
        if (drawn.Side > rest.Side * (1.0f + FindMarkersView::BeatGrowth * 0.9f))
        {
            ++tops;
            EXPECT_GT(drawn.GlowAlpha, rest.GlowAlpha) << "the glow brightens with the growth";
        }
    }
    EXPECT_GE(tops, 3) << "it beats several times in its pulse, not once";
    EXPECT_GE(FindMarkersView::PulseForMs, 2000);
    EXPECT_LE(FindMarkersView::PulseForMs, 3000);

    // After the pulse it stays as it was at rest, whatever the time.
    Loop.AdvanceBy(FindMarkersView::BeatMs / 2);
    const Drawn after = DrawOnce();
    EXPECT_FLOAT_EQ(after.Side, rest.Side);
    EXPECT_EQ(after.GlowAlpha, rest.GlowAlpha);
}

TEST_F(FindMarkersViewTest, AMarkerHandedOutLaterBeatsOnItsOwnWhileTheOlderHoldsStill)
{
    TutorialSelection* older = Markers.Get();
    older->Position = {0, 0, 0};
    const float rest = DrawOnce().Side;
    Loop.AdvanceBy(FindMarkersView::PulseForMs + 1000);
    DrawOnce();

    // A find while a tutorial marker stands: the new marker beats from rest, the older does not.
    TutorialSelection* newer = Markers.Get();
    newer->Position = {2, 0, 0};
    const auto sides = [this]
    {
        Renderer.ClearCalls();
        View.Draw(Renderer, Camera, 1.0f);
        const auto frames = Renderer.CallsOf(CallKind::DrawRect);
        EXPECT_EQ(frames.size(), 2u);
        return frames.size() == 2 ? std::pair{frames[0].Rect.W, frames[1].Rect.W} : std::pair{0.0f, 0.0f};
    };
    EXPECT_FLOAT_EQ(sides().second, rest);
    Loop.AdvanceBy(FindMarkersView::BeatMs / 2);
    const auto top = sides();
    EXPECT_FLOAT_EQ(top.first, rest);
    EXPECT_NEAR(top.second, rest * (1.0f + FindMarkersView::BeatGrowth), 0.01f);

    // Returned and handed out again (the same marker from the pool): its beat starts over on the
    // frame it shows.
    Loop.AdvanceBy(FindMarkersView::PulseForMs);
    Markers.Return(newer);
    newer = Markers.Get();
    newer->Position = {2, 0, 0};
    Loop.AdvanceBy(FindMarkersView::BeatMs / 3);
    EXPECT_FLOAT_EQ(sides().second, rest);
    Loop.AdvanceBy(FindMarkersView::BeatMs / 2);
    EXPECT_NEAR(sides().second, rest * (1.0f + FindMarkersView::BeatGrowth), 0.01f);
}

} // namespace
} // namespace Hearthly::Merge
