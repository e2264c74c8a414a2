/*
 * Checks that a panel being replaced disappears at once, while one closed by the player slides
 * out. Each test brings a panel fully up, triggers the change and runs a short frame. It then
 * reads IsOpen and Visible separately, since a sliding panel is already closed but still drawn.
 */
#include "PlayerInfo/PlayerInfo.h"
#include "UI/GameMessagesPanel.h"
#include "UI/InfoPanel.h"
#include "UI/LevelUpPopup.h"
#include "UiWorld.h"

#include <functional>

#include <gtest/gtest.h>

namespace Hearthly::Merge::Ui
{
namespace
{

// One panel on screen at a time: what replaces a panel finds it gone, not sliding out beside,
// under or over it; a panel the player closes still slides down.
class PanelStackingWorld : public Testing::UiWorld
{
  public:
    PanelStackingWorld()
    {
        World.AddCells(4, 2);
        World.Stats.SetPlayerLevel(3);
        World.Stats.SetNextLevelThreshold(PlayerInfo::LevelThreshold(3));
        log = World.Place({1, 1, 0}, ItemId::Log, 2);
        Start();
    }

    // 1200 ms is long enough for the slide in to finish. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void ItemPanelUp()
    {
        Select(log);
        Frame(1200);
        ASSERT_TRUE(Ui->ItemInfo().IsOpen());
        ASSERT_TRUE(Ui->ItemInfo().Visible);
    }

    std::shared_ptr<ICellItem> log;
};

TEST(PanelStackingTest, WhatComesUpOverTheItemPanelFindsItGone)
{
    struct Case
    {
        const char* What;
        // Each row brings its own trigger and its own check, so another rival of the item panel
        // needs only a new row.
        std::function<void(PanelStackingWorld&)> Bring;
        std::function<bool(PanelStackingWorld&)> IsUp;
    };
    const Case cases[] = {
        {"a game message", [](PanelStackingWorld& w) { w.World.GameMessageService.SendNoGemsGameMessage(); },
         [](PanelStackingWorld& w) { return w.Ui->Messages().IsOpen(); }},
        {"the level-up window",
         [](PanelStackingWorld& w) { w.Info.AddXP(w.Info.NextLevelThreshold() - w.Info.TmpXp()); },
         [](PanelStackingWorld& w) { return w.Ui->LevelUp().IsOpen(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        // A new world for each row, so that the message of one cannot disturb the next.
        PanelStackingWorld w;
        w.ItemPanelUp();
        c.Bring(w);
        // One short frame of 16 ms, far less than a slide takes: a panel that is invisible now was
        // removed and did not slide out.
        w.Frame(16);
        EXPECT_TRUE(c.IsUp(w));
        EXPECT_FALSE(w.Ui->ItemInfo().IsOpen());
        EXPECT_FALSE(w.Ui->ItemInfo().Visible) << "the item panel still shows beside it";
    }
}

TEST(PanelStackingTest, TheItemPanelComingUpFindsTheMessageGone)
{
    PanelStackingWorld w;
    w.World.GameMessageService.SendNoGemsGameMessage();
    w.Frame(1200);
    ASSERT_TRUE(w.Ui->Messages().Visible);
    w.Select(w.log);
    w.Frame(16);
    EXPECT_TRUE(w.Ui->ItemInfo().IsOpen());
    EXPECT_FALSE(w.Ui->Messages().IsOpen());
    // Drawn after the item panel, a message sliding out would cover it.
    EXPECT_FALSE(w.Ui->Messages().Visible) << "the message slides out over the item panel";
}

TEST(PanelStackingTest, APanelThePlayerClosesSlidesDown)
{
    PanelStackingWorld w;
    w.ItemPanelUp();
    // Clearing the selection stands for the player closing the panel; nothing else comes up in its
    // place.
    w.Selection.ClearSeleciton();
    w.Frame(100);
    EXPECT_FALSE(w.Ui->ItemInfo().IsOpen());
    EXPECT_TRUE(w.Ui->ItemInfo().Visible) << "on its way down";
    // Together with the first 100 ms this outlasts the slide, after which the panel must no longer
    // be drawn.
    w.Frame(1000);
    EXPECT_FALSE(w.Ui->ItemInfo().Visible);
}

} // namespace
} // namespace Hearthly::Merge::Ui
