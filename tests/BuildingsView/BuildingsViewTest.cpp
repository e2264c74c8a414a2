/*
 * Tests what is shown for a house, its baskets, its stars and the clouds, without a screen:
 * pointer events are raised by hand and drawing goes to a renderer that records its sprite calls.
 * Time runs on two tracks. The house counts seconds on the world's scheduler, while a house view
 * plays its clips through the milliseconds given to Update, so a test of a whole upgrade has to
 * move both. House views and basket displays are built on a house, started with the input and the
 * camera, and destroyed before that house goes away.
 */
#include "Buildings/BuildingConfig.h"
#include "BuildingsView/BuildingView.h"
#include "BuildingsView/CloudView.h"
#include "BuildingsView/HouseSublevel.h"
#include "BuildingsView/ResourcesGenerationUi.h"
#include "BuildingsView/TimeText.h"
#include "Platform/Localisation.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"
#include "SelectionManager/SelectionManager.h"
#include "Support/GameModelFixture.h"
#include "UserInput/IUserInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Platform::Vector2;
using Hearthly::Platform::Vector3;

namespace
{

// Hands out its own public events, so a test raises a pointer event directly and the views receive
// it as they would from real input.
class FakeInput final : public IUserInput
{
public:
    Hearthly::Platform::Event<Vector2>& PointerDownInputReceived() override { return Down; }
    Hearthly::Platform::Event<Vector2>& PointerUpInputReceived() override { return Up; }
    Hearthly::Platform::Event<Vector2, Vector2>& InputMoveReceived() override { return Move; }
    Hearthly::Platform::Event<float>& InputScaleReceived() override { return Scale; }
    Hearthly::Platform::Event<float, float>& InputRotateReceived() override { return Rotate; }

    Hearthly::Platform::Event<Vector2> Down;
    Hearthly::Platform::Event<Vector2> Up;
    Hearthly::Platform::Event<Vector2, Vector2> Move;
    Hearthly::Platform::Event<float> Scale;
    Hearthly::Platform::Event<float, float> Rotate;
};

// Grade g fills a basket in times[g - 1] seconds, whatever the stars.
Config::HouseConfig House(HouseId id, std::vector<int32_t> times)
{
    Config::HouseConfig config;
    config._houseId = id;
    for (int32_t time : times)
    {
        Config::Grade grade;
        // The same time for 0 to 5 stars, so the expected fills depend on the grade alone.
        grade.StarsTimeConfig.assign(6, Config::Subgrade{time});
        config._levels.push_back(grade);
    }
    return config;
}

class BuildingsViewTest : public ::testing::Test
{
protected:
    BuildingsViewTest()
    {
        texts.SetTranslation("UI/Ready", "Ready!");
        texts.SetTranslation("UI/Free", "Free");
        world.AddCells(3, 2);
    }

    std::unique_ptr<BuildingConfig> MakeHouse(int32_t level, std::vector<int32_t> times = {60, 60, 60})
    {
        // Runs on the world's scheduler and clock, so world.Loop.AdvanceBy is what moves an
        // upgrade of this house.
        auto house = std::make_unique<BuildingConfig>(House(HouseId::CowFarm, times), world.Loop, world.Clock, texts,
                                                      world.Log);
        house->SetLevel(level);
        return house;
    }

    std::shared_ptr<BuildingView> MakeView(BuildingConfig& house,
                                           const Hearthly::Platform::Animation::RigData* rig = nullptr)
    {
        BuildingView::Pictures pictures{"Ruins", "Site", {"Grade1", "Grade2", "Grade3"}, "CowTile"};
        // Shared, because the selection hands the view itself back as the selected item. Without a
        // rig the view plays clips of fixed length.
        auto view = std::make_shared<BuildingView>(house, pictures, Vector3{2, -2, 0}, 1.6f, rig);
        view->Start(input, selection, camera);
        return view;
    }

    void SetBaskets(BuildingConfig& house, float b1, float b2, float b3)
    {
        BuildingModel model;
        model.CopyStateFrom(house.Model());
        model.GenerationProgress1 = b1;
        model.GenerationProgress2 = b2;
        model.GenerationProgress3 = b3;
        // Dated now, so restoring the model adds no time away to the three values.
        model.SaveTime = world.Clock.LocalNow();
        house.SetModel(model);
    }

    Testing::GameModelWorld world;
    Hearthly::Platform::Localisation texts;
    FakeInput input;
    SelectionManager selection;
    // 100 pixels per world unit, centred on the origin.
    Hearthly::Platform::OrthoCamera camera{1000, 1000, 5.0f};
};

TEST_F(BuildingsViewTest, EachLevelShowsItsFigure)
{
    struct Case
    {
        int32_t Level;
        BuildingView::Figure Figure;
        BuildingView::Clip Clip;
        bool Resident;
    };
    // The levels sit on the edges: -1 is a ruin, 0 a building site, 1 the start of grade 1, 12 the
    // end of grade 2 and 13 the start of grade 3. A resident appears from level 1 on.
    const Case cases[] = {
        {-1, BuildingView::Figure::Ruins, BuildingView::Clip::None, false},
        {0, BuildingView::Figure::Site, BuildingView::Clip::BuildingStart, false},
        {1, BuildingView::Figure::Grade1, BuildingView::Clip::Level1Appear, true},
        {12, BuildingView::Figure::Grade2, BuildingView::Clip::Level2Appear, true},
        {13, BuildingView::Figure::Grade3, BuildingView::Clip::Level3Appear, true},
    };
    for (const Case& c : cases)
    {
        auto house = MakeHouse(c.Level);
        auto view = MakeView(*house);
        EXPECT_EQ(view->ShownFigure(), c.Figure) << c.Level;
        EXPECT_EQ(view->PlayingClip(), c.Clip) << c.Level;
        EXPECT_EQ(view->IsResidentShown(), c.Resident) << c.Level;
        EXPECT_FALSE(view->IsTimerShown()) << c.Level;
        view->Destroy();
    }
}

TEST_F(BuildingsViewTest, AnUpgradeVanishesTheHouseThenBuildsWithItsCountdownUntilTheNextGrade)
{
    // Level 6 is the last one of grade 1, so the upgrade to level 7 changes the figure as well as
    // the stars.
    auto house = MakeHouse(6);
    auto view = MakeView(*house);
    // The vanishing clip starts within this call, through the house's events, before any Update.
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, the text expected below.
    auto upgrade = house->LevelUp(3725, 2, 0);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::Level1Disappear);
    // Exactly the length of the clip: reaching the end is enough to move on to the site in the
    // same call.
    view->Update(BuildingView::DisappearMs);
    EXPECT_EQ(view->ShownFigure(), BuildingView::Figure::Site);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::BuildingStart);
    view->Update(BuildingView::BuildingStartMs);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::BuildingProcess);
    EXPECT_TRUE(view->IsTimerShown());
    EXPECT_EQ(view->TimerText(), "01:02:05");
    // Only the house moves here. The view gets a single frame afterwards and must still arrive at
    // the new grade with its timer hidden.
    world.Loop.AdvanceBy(3725 * 1000LL);
    view->Update(16);
    EXPECT_EQ(house->CurrentLevel(), 7);
    EXPECT_EQ(view->ShownFigure(), BuildingView::Figure::Grade2);
    EXPECT_FALSE(view->IsTimerShown());
    view->Destroy();
}

// The house rig's clips: appear and vanish fade the body in and out, the others only scale it.
Hearthly::Platform::Animation::RigData HouseRig(bool withVanishing = true)
{
    namespace Anim = Hearthly::Platform::Animation;
    Anim::RigData rig;
    rig.Name = "House";
    rig.Bones.push_back({"root", -1, 0, 0, 0, 1, 1});
    // One slot on bone 0; the clips below all animate index 0, so each acts on the whole figure.
    rig.Slots.push_back({"body", 0, std::string(Anim::OwnPicture), Hearthly::Platform::Color::White(), 1, 1});
    rig.DrawOrder = {0};
    // Makes a clip of two keys that runs one property from its first value to its last over the
    // clip's length.
    auto add = [&](std::string name, float seconds, Anim::Property what, float from, float to)
    {
        Anim::Key a;
        a.Value = from;
        Anim::Key b;
        b.Time = seconds;
        b.Value = to;
        rig.Clips.push_back({std::move(name), seconds, {{what, 0, {a, b}}}});
    };
    add("BuildingStart", 0.5f, Anim::Property::ScaleY, 0.9f, 1.0f);
    add("BuildingProcess", 1.0f, Anim::Property::Rotation, -2.0f, 2.0f);
    for (const char* name : {"Level1Appear", "Level2Appear", "Level3Appear"})
    {
        add(name, 0.8f, Anim::Property::Alpha, 0.0f, 1.0f);
    }
    // Left out, the rig lacks the three vanishing clips, and the view then does without the rig
    // altogether.
    if (withVanishing)
    {
        for (const char* name : {"Level0Disappear", "Level1Disappear", "Level21Disappear"})
        {
            add(name, 0.6f, Anim::Property::Alpha, 1.0f, 0.0f);
        }
    }
    return rig;
}

std::string_view RigClip(const BuildingView& view)
{
    // Track 0 is the one the view plays its state clips on. The result points into the clip's own
    // name and is empty when nothing plays.
    const auto* clip = view.Figures()->State().Current(0);
    return clip != nullptr ? std::string_view(clip->Name) : std::string_view();
}

TEST_F(BuildingsViewTest, WithTheHouseRigTheStateClipsPlayOnTheFigure)
{
    const auto rig = HouseRig();
    auto house = MakeHouse(6);
    auto view = MakeView(*house, &rig);
    ASSERT_NE(view->Figures(), nullptr);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::Level1Appear);
    EXPECT_EQ(RigClip(*view), "Level1Appear");
    EXPECT_FALSE(view->Figures()->State().IsLooping(0));

    // The appear clip plays once, then the figure holds its last frame and stops working.
    for (int frame = 0; frame < 60; ++frame)
    {
        // 60 frames of 16 ms are 960 ms, enough to pass the 0.8 s of the appear clip.
        view->Update(16);
    }
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::None);
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_FALSE(view->Figures()->IsEnabled());
    EXPECT_FLOAT_EQ(view->Figures()->Pose().Slots()[0].Alpha, 1.0f);

    // An upgrade: the grade vanishes on the figure, then the site rests once and the building loops.
    auto upgrade = house->LevelUp(3725, 2, 0);
    EXPECT_EQ(RigClip(*view), "Level1Disappear");
    // Half of the 0.6 s clip, so alpha has gone from 1 to 0.5 while the old grade's picture is
    // still the one drawn.
    view->Update(300);
    Hearthly::Platform::NullRenderer renderer;
    view->Draw(renderer, camera);
    ASSERT_EQ(renderer.SpriteCalls("Grade1").size(), 1u);
    EXPECT_NEAR(renderer.SpriteCalls("Grade1")[0].Sprite.Alpha, 0.5f, 0.05f) << "half way through the fade";
    // 300 + 316 = 616 ms, just past the end of the vanishing clip.
    view->Update(316);
    EXPECT_EQ(view->ShownFigure(), BuildingView::Figure::Site);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::BuildingStart);
    view->Update(16);
    EXPECT_EQ(RigClip(*view), "BuildingStart");
    renderer.ClearCalls();
    // The vanishing clip ended at alpha 0 and BuildingStart has keys for ScaleY only, so the pose
    // must be reset between clips or the site would stay invisible.
    view->Draw(renderer, camera);
    ASSERT_EQ(renderer.SpriteCalls("Site").size(), 1u);
    EXPECT_FLOAT_EQ(renderer.SpriteCalls("Site")[0].Sprite.Alpha, 1.0f) << "the site is not left faded";
    // Together with the 16 ms frame this passes the 0.5 s of BuildingStart, and the looping clip
    // takes over.
    view->Update(500);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::BuildingProcess);
    EXPECT_EQ(RigClip(*view), "BuildingProcess");
    EXPECT_TRUE(view->Figures()->State().IsLooping(0));
    // Two and a half rounds of the one-second clip; a clip played once would have ended by now.
    view->Update(2500);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::BuildingProcess) << "the loop goes on";
    EXPECT_TRUE(view->Figures()->IsEnabled());

    // The upgrade ends: the next grade appears on the figure.
    world.Loop.AdvanceBy(3725 * 1000LL);
    view->Update(16);
    EXPECT_EQ(view->ShownFigure(), BuildingView::Figure::Grade2);
    EXPECT_EQ(RigClip(*view), "Level2Appear");
    view->Destroy();
}

TEST_F(BuildingsViewTest, ARigWithoutEveryHouseClipLeavesTheTimedClips)
{
    const auto rig = HouseRig(false);
    auto house = MakeHouse(6);
    auto view = MakeView(*house, &rig);
    // A rig is used whole or not at all. With only some clips, a state change could wait for the
    // end of a clip that does not exist.
    EXPECT_EQ(view->Figures(), nullptr);
    auto upgrade = house->LevelUp(60, 2, 0);
    view->Update(BuildingView::DisappearMs);
    EXPECT_EQ(view->PlayingClip(), BuildingView::Clip::BuildingStart) << "the house is not stuck on a missing clip";
    view->Destroy();
}

TEST_F(BuildingsViewTest, APointerDownOnTheHouseSelectsItAndElsewhereNot)
{
    auto house = MakeHouse(1);
    auto view = MakeView(*house);
    input.Down.Raise(camera.WorldToScreen({5, 5, 0}));
    EXPECT_EQ(selection.SelectedItem(), nullptr);
    // Half a unit off the house's position in both directions, so the hit test has to cover an
    // area and not just the point.
    input.Down.Raise(camera.WorldToScreen({2.5f, -2.5f, 0}));
    EXPECT_EQ(selection.SelectedItem(), view);
    // The house was made without a position; the view writes its own into it.
    EXPECT_EQ(house->Position.x, 2.0f);
    view->Destroy();
}

TEST_F(BuildingsViewTest, TheBasketDisplayShowsFillsCrossesAndTime)
{
    struct Case
    {
        int32_t Level;
        int32_t Time;
        float B1, B2, B3;
        std::vector<float> Fills;
        std::vector<bool> Crossed;
        std::string Text;
    };
    // Baskets beyond the grade are crossed and drawn full: level 7 has two, so the third shows 1.0
    // although it holds 0. A fill is not capped, as 70 of 60 seconds shows. The time text drops
    // whole hours, so 3725 seconds read 02:05.
    const Case cases[] = {
        {7, 60, 60, 30, 0, {1.0f, 0.5f, 1.0f}, {false, false, true}, "00:30"},
        {13, 60, 60, 70, 60, {1.0f, 70.0f / 60.0f, 1.0f}, {false, false, false}, "Ready!"},
        {1, 3725, 0, 0, 0, {0.0f, 1.0f, 1.0f}, {false, true, true}, "02:05"},
    };
    for (const Case& c : cases)
    {
        auto house = MakeHouse(c.Level, {c.Time, c.Time, c.Time});
        SetBaskets(*house, c.B1, c.B2, c.B3);
        ResourcesGenerationUi basket(*house, world.GameMessageService, world.Board, texts, "Basket", {0, 0, 0});
        basket.Start(input, camera);
        EXPECT_TRUE(basket.IsShown());
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(basket.Fill(i), c.Fills[i]) << c.Level << " basket " << i;
            EXPECT_EQ(basket.IsCrossed(i), c.Crossed[i]) << c.Level << " basket " << i;
        }
        EXPECT_EQ(basket.Text(), c.Text) << c.Level;
        basket.Destroy();
    }
}

TEST_F(BuildingsViewTest, ATapOnAFullBasketCollectsOnlyWithAFreeCell)
{
    auto house = MakeHouse(1);
    SetBaskets(*house, 60, 0, 0);
    int taken = 0;
    auto connection = house->BasketResourceTaken().Subscribe([&](BuildingConfig&, Vector3) { ++taken; });
    ResourcesGenerationUi basket(*house, world.GameMessageService, world.Board, texts, "Basket", {1, 1, 0});
    basket.Start(input, camera);
    // The display gives its position to the house, which passes it on when a basket is taken.
    EXPECT_EQ(house->BasketPosition.x, 1.0f);

    // No cell is left free. The tap must then post one message from the grid and leave the basket
    // full, or the product would be lost.
    world.FillBoardLeaving(0);
    input.Down.Raise(camera.WorldToScreen({1.2f, 0.8f, 0}));
    EXPECT_EQ(taken, 0);
    ASSERT_EQ(world.Messages.size(), 1u);
    EXPECT_EQ(world.Messages.back().MessageSender, GameMessageSender::Grid);
    EXPECT_FLOAT_EQ(house->GenerationProgress1(), 60.0f);

    world.Board.ClearCell({0, 0, 0});
    // A free cell alone is not enough: this tap lands beside the basket and collects nothing.
    input.Down.Raise(camera.WorldToScreen({3, 3, 0}));
    EXPECT_EQ(taken, 0);
    // Click takes no position, so it collects without the hit test.
    basket.Click();
    EXPECT_EQ(taken, 1);
    EXPECT_FLOAT_EQ(house->GenerationProgress1(), 0.0f);
    basket.Destroy();
}

TEST_F(BuildingsViewTest, TheBasketDisplayHidesForUnbuiltAndUpgradingHouses)
{
    auto site = MakeHouse(0);
    ResourcesGenerationUi unbuilt(*site, world.GameMessageService, world.Board, texts, "Basket", {0, 0, 0});
    unbuilt.Start(input, camera);
    EXPECT_FALSE(unbuilt.IsShown());
    unbuilt.Destroy();

    auto house = MakeHouse(1);
    ResourcesGenerationUi basket(*house, world.GameMessageService, world.Board, texts, "Basket", {0, 0, 0});
    basket.Start(input, camera);
    EXPECT_TRUE(basket.IsShown());
    // The display hides during this call and comes back once the level is applied; it needs no
    // frame update for either.
    auto upgrade = house->LevelUp(5, 1, 1);
    EXPECT_FALSE(basket.IsShown());
    // One second more than the upgrade takes, so the final tick has certainly run.
    world.Loop.AdvanceBy(6000);
    EXPECT_EQ(house->CurrentLevel(), 2);
    EXPECT_TRUE(basket.IsShown());
    basket.Destroy();
}

TEST_F(BuildingsViewTest, ACloudLiftsForGoodAtItsLevel)
{
    CloudView cloud(world.Info(), 2, "Cloud2", {0, 0, 0}, 2.0f);
    cloud.Start();
    EXPECT_TRUE(cloud.IsActive());
    world.Stats.SetPlayerLevel(2);
    EXPECT_FALSE(cloud.IsActive());
    // Falling back below the cloud's level does not bring it back: once lifted, it no longer
    // follows the player's level.
    world.Stats.SetPlayerLevel(1);
    EXPECT_FALSE(cloud.IsActive());
}

TEST_F(BuildingsViewTest, ACloudSeenGoingSwellsAndFadesAwayOneGoneAtTheStartNeverShows)
{
    Hearthly::Platform::NullRenderer renderer;
    // Clears the recorded calls first, so the result holds this draw alone. It is returned by
    // value, which lets the standing cloud be compared with the fading one later.
    const auto drawn = [&](const CloudView& cloud) {
        renderer.ClearCalls();
        cloud.Draw(renderer, camera);
        return renderer.SpriteCalls("Cloud2");
    };
    CloudView cloud(world.Info(), 2, "Cloud2", {0, 0, 0}, 2.0f);
    cloud.Start();
    const auto standing = drawn(cloud);
    ASSERT_EQ(standing.size(), 1u);
    world.Stats.SetPlayerLevel(2);
    // The cloud counts as inactive as soon as the level is reached, though it is still drawn until
    // its fade is over.
    ASSERT_FALSE(cloud.IsActive());
    // Half the fade: alpha is down to about 0.5 and the cloud is drawn wider than it stood.
    cloud.Update(CloudView::FadeMs / 2);
    const auto fading = drawn(cloud);
    ASSERT_EQ(fading.size(), 1u);
    EXPECT_NEAR(fading[0].Sprite.Alpha, 0.5f, 0.01f);
    EXPECT_GT(fading[0].Rect.W, standing[0].Rect.W);
    cloud.Update(CloudView::FadeMs / 2);
    EXPECT_TRUE(drawn(cloud).empty());

    // The player is at level 2 by now, so this cloud is gone before it was ever seen and skips the
    // fade.
    CloudView gone(world.Info(), 1, "Cloud2", {0, 0, 0}, 2.0f);
    gone.Start();
    EXPECT_TRUE(drawn(gone).empty());
}

TEST_F(BuildingsViewTest, AHouseShowsAsManyStarsAsItHas)
{
    // Level 4 is grade 1 with 3 stars, so the first three of five are shown.
    auto house = MakeHouse(4);
    HouseSublevel stars(*house, {0, 0, 0});
    stars.Refresh();
    const bool expected[] = {true, true, true, false, false};
    for (size_t i = 0; i < HouseSublevel::StarsCount; ++i)
    {
        EXPECT_EQ(stars.IsStarShown(i), expected[i]) << i;
    }
    house->SetLevel(7);
    // The stars are read from the house on Refresh. Level 7 starts grade 2 with none, so the stars
    // of the old grade must go out.
    stars.Refresh();
    EXPECT_FALSE(stars.IsStarShown(0));
}

TEST(TimeTextTest, WritesSpansAndMinutes)
{
    TimeText text;
    text.SetSpan(59);
    EXPECT_EQ(text.View(), "00:00:59");
    // 90061 = 86400 + 3600 + 60 + 1, one of each unit; the day is written in front with a dot and
    // is left out when it is zero.
    text.SetSpan(90061);
    EXPECT_EQ(text.View(), "1.01:01:01");
    // 3725 seconds are 62 minutes and 5 seconds, but the minutes wrap at 60 and the hour is not
    // shown.
    text.SetMinutesSeconds(3725);
    EXPECT_EQ(text.View(), "02:05");
    // A negative span is written as zero, so a late countdown never shows a minus sign.
    text.SetSpan(-5);
    EXPECT_EQ(text.View(), "00:00:00");
}

} // namespace
