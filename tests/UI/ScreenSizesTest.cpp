#include "StoryUiWorld.h"

#include "Config/ContentPack.h"
#include "Config/SpriteDefinition.h"
#include "Platform/OrthoCamera.h"
#include "UI/InfoPanel.h"
#include "UI/Menu.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Ui;

namespace
{

constexpr std::pair<int, int> PhoneSizes[] = {{360, 640}, {1080, 1920}};

// A fingertip is about 7 mm: 40 px on a 360 px wide phone, in proportion on larger ones.
float Fingertip(int width)
{
    return 40.0f * static_cast<float>(width) / 360.0f;
}

// The shown buttons smaller than a fingertip and the one-line texts wider than their boxes.
struct LayoutProblems
{
    std::string Small;
    std::string Overflowing;
};

LayoutProblems FindProblems(Ui::Testing::UiWorld& w, int width)
{
    LayoutProblems problems;
    const float fingertip = Fingertip(width);
    std::function<void(Widget&)> walk = [&](Widget& widget) {
        if (!widget.IsVisibleInTree())
        {
            return;
        }
        const auto& rect = widget.ScreenRect();
        if (dynamic_cast<Button*>(&widget) != nullptr &&
            std::min(rect.W, rect.H) + 0.5f < fingertip)
        {
            problems.Small += widget.Name() + " " + std::to_string(rect.W) + "x" + std::to_string(rect.H) + "; ";
        }
        if (auto* label = dynamic_cast<Label*>(&widget);
            label != nullptr && !label->Wrap && !label->Text.empty() && label->Measure(w.Renderer).W > rect.W + 1.0f)
        {
            problems.Overflowing += widget.Name() + " \"" + label->Text + "\"; ";
        }
        for (const auto& child : widget.Children())
        {
            walk(*child);
        }
    };
    walk(w.Ui->Canvas());
    return problems;
}

// The HUD on the smallest and the largest phone windows, alone and with each of its panels and the
// settings menu up: every shown button keeps a fingertip's size and no one-line text runs out of
// its box.
TEST(ScreenSizesTest, ButtonsKeepAFingertipAndTextsStayInTheirBoxesWithEveryPanelUp)
{
    struct State
    {
        const char* Name;
        std::function<void(Ui::Testing::UiWorld&)> Open;
    };
    const State states[] = {
        {"the HUD", [](Ui::Testing::UiWorld&) {}},
        {"the settings menu", [](Ui::Testing::UiWorld& w) { w.Ui->BackPressed(); }},
        {"the item panel",
         [](Ui::Testing::UiWorld& w) {
             w.World.Board.GetCell({0, 0})->SetCellItem(w.World.Factories.CellItems.CreateCellItem(ItemId::Log, 2));
             w.Select(w.World.Board.GetCell({0, 0})->CellItem());
         }},
        {"a game message", [](Ui::Testing::UiWorld& w) { w.World.GameMessageService.SendNoGemsGameMessage(); }},
    };
    for (const auto& [width, height] : PhoneSizes)
    {
        for (const State& state : states)
        {
            Ui::Testing::UiWorld w;
            w.World.AddCells(2, 2);
            w.Renderer.SetOutputSize(width, height);
            w.Start();
            state.Open(w);
            // Past every slide and pulse.
            w.Run(1500);
            const LayoutProblems problems = FindProblems(w, width);
            EXPECT_TRUE(problems.Small.empty()) << width << "x" << height << ", " << state.Name
                                                << ": small buttons: " << problems.Small;
            EXPECT_TRUE(problems.Overflowing.empty()) << width << "x" << height << ", " << state.Name
                                                      << ": overflowing texts: " << problems.Overflowing;
        }
    }
}

// The story's strip, tasks window, rewards panel and dialog on the same windows.
TEST(ScreenSizesTest, TheStorysButtonsKeepAFingertipAndTextsStayInTheirBoxes)
{
    struct State
    {
        const char* Name;
        std::function<void(Ui::Testing::StoryUiWorld&)> Open;
    };
    const auto ready = [](Ui::Testing::StoryUiWorld& w) {
        w.World.Place({1, 0, 0}, ItemId::Log, 1);
        w.World.Board.OnStateChanged();
        w.Step(100);
    };
    const State states[] = {
        {"a dialog", [](Ui::Testing::StoryUiWorld&) {}},
        {"the task strip", [](Ui::Testing::StoryUiWorld& w) { w.Press(DialogWindow::SkipName); }},
        {"the tasks window",
         [](Ui::Testing::StoryUiWorld& w) {
             w.Press(DialogWindow::SkipName);
             w.Press(TasksButton::ButtonName);
         }},
        {"the rewards panel",
         [&](Ui::Testing::StoryUiWorld& w) {
             w.Press(DialogWindow::SkipName);
             ready(w);
             w.Press("tasks.card.0.complete");
             w.Step(RewardsPanel::AfterHandInMs + 100);
             EXPECT_TRUE(w.Rewards->IsOpen());
         }},
    };
    for (const auto& [width, height] : PhoneSizes)
    {
        for (const State& state : states)
        {
            Ui::Testing::StoryUiWorld w;
            w.Renderer.SetOutputSize(width, height);
            auto& welcome = w.AddDialog("Welcome", 2);
            welcome.IsFirstTask = true;
            auto& build = w.AddUpgrade("Build", 2, 2);
            welcome.AddNextOpenTask(&build);
            w.World.Place({0, 0, 0}, ItemId::Log, 1);
            w.Begin();
            w.Step(1500);
            state.Open(w);
            w.Step(1500);
            const LayoutProblems problems = FindProblems(w, width);
            EXPECT_TRUE(problems.Small.empty()) << width << "x" << height << ", " << state.Name
                                                << ": small buttons: " << problems.Small;
            EXPECT_TRUE(problems.Overflowing.empty()) << width << "x" << height << ", " << state.Name
                                                      << ": overflowing texts: " << problems.Overflowing;
        }
    }
}

// Every board item's level badge stays readable (9 px text on the smallest phone) with the camera
// as far out as the shipped farm lets the player zoom.
TEST(ScreenSizesTest, LevelBadgesStayReadableAtTheFarthestZoomOnTheSmallestPhone)
{
    std::vector<std::string> problems;
    auto pack = Config::ContentPack::Load(HEARTHLY_CONTENT_DIR, problems);
    ASSERT_NE(pack, nullptr);
    // Without an orientation the configuration answers for a portrait window, as these are.
    const auto& camera = pack->Camera;
    for (const auto& [width, height] : PhoneSizes)
    {
        Hearthly::Platform::OrthoCamera view(width, height);
        view.SetOrthographicSize(std::max(camera.MaxZoom(), camera.InitialCameraZoom()));
        // An item's picture fills its cell (one world unit).
        const float cell = view.PixelsPerUnit();
        const float badgeText = cell * Config::SpriteDefinition::BadgeTextFraction;
        const float readable = 9.0f * static_cast<float>(width) / 360.0f;
        EXPECT_GE(badgeText, readable) << width << "x" << height << ": cells of " << cell << " px";
    }
}

} // namespace
