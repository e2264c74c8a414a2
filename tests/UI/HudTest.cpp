/*
 * Runs the interface in a test world and checks counters, buttons, the settings menu, panels,
 * pointer routing and input blocks. A test changes the player's state or sends a pointer, key or
 * press, runs frames of a chosen length, and reads the widgets. How the milliseconds are split
 * between frames decides which stage of a count, fade or slide is seen. HandlePointer returns true
 * when the interface keeps an event and false when it is left to the board. Handlers that capture
 * a test's locals are disconnected before it ends, because the fixture's world outlives those
 * locals.
 */
#include "Effects/CounterTicker.h"
#include "GameView/UiFlightTargets.h"
#include "UI/ButtonStorage.h"
#include "UI/CheatPanel.h"
#include "UI/EnergyUiElement.h"
#include "UI/FPSDisplay.h"
#include "UI/Fader.h"
#include "UI/GameMessagesPanel.h"
#include "UI/GemsUiElement.h"
#include "UI/InfoPanel.h"
#include "UI/Menu.h"
#include "UI/QuitDialog.h"
#include "UI/StoreHouseUI.h"
#include "UI/TasksButton.h"
#include "UI/UiCoins.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/UiCanvas.h"
#include "UI/XpUiElement.h"
#include "UiWorld.h"

#include "GameModel/IDraggable.h"
#include "PlayerInfo/PlayerInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Hearthly::Merge::Ui
{
namespace
{

using Platform::PointerEvent;
using Platform::PointerPhase;

class HudTest : public ::testing::Test
{
  protected:
    HudTest() { W.Start(); }

    // The item goes straight into the storehouse without standing on a cell first, so a test can
    // fill slots without a board.
    std::shared_ptr<CellItem> StoredLog()
    {
        auto item = W.World.Factories.CellItems.CreateCellItem(ItemId::Log, 1);
        W.Storehouse.AddResource(item);
        return item;
    }

    // Pressed is passed apart from the phase: the tests send Down and Move with true and Up with
    // false.
    PointerEvent Pointer(PointerPhase phase, Platform::Vector2 at, bool pressed)
    {
        PointerEvent e;
        e.Phase = phase;
        e.Position = at;
        e.Pressed = pressed;
        return e;
    }

    Testing::UiWorld W;
};

TEST_F(HudTest, EnergyShowsWholeUnitsAndTheTimeToTheNextUnitBelowOneHundred)
{
    struct Case
    {
        float Energy;
        const char* Shown;
        const char* Timer; // nullptr: no timer
    };
    // The timer is the missing part of the unit times 120 seconds: 1.25 lacks 0.75, so 90 s or
    // 01:30, and 42.75 lacks 0.25, so 30 s. A whole value such as 7 has a full unit ahead and
    // shows 02:00. The figure is cut, not rounded, so 99.5 reads 99.
    const Case cases[] = {
        {1.25f, "1", "01:30"}, {99.5f, "99", "01:00"},  {100.3f, "100", nullptr}, {100.0f, "100", nullptr},
        {0.0f, "0", "02:00"},  {42.75f, "42", "00:30"}, {7.0f, "7", "02:00"},
    };
    for (const Case& c : cases)
    {
        W.World.SetEnergy(c.Energy);
        // A gain counts up; the count has settled after its time.
        W.Frame(Effects::CounterTicker::TickMs);
        SCOPED_TRACE(c.Energy);
        EXPECT_EQ(W.Ui->Energy().ValueText(), c.Shown);
        EXPECT_EQ(W.Ui->Energy().IsTimerVisible(), c.Timer != nullptr);
        // A null Timer must not reach the comparison below, which would read it as a C string.
        if (c.Timer != nullptr)
        {
            EXPECT_EQ(W.Ui->Energy().TimerText(), c.Timer);
        }
    }
}

// Regeneration adds 1/120 per second in float steps; after k steps the timer shows 120 - k
// seconds, not one less where the sum lands just short of a whole second.
TEST_F(HudTest, TheTimerTicksOneWholeSecondPerRegeneratedStep)
{
    // Floats grow coarser with size, so the starts reach from 0 to 98 to meet different rounding
    // errors.
    for (const float start : {0.0f, 1.0f, 50.0f, 98.0f})
    {
        float energy = start;
        // The loop ends at step 119, where one second is left; with step 120 the unit would be
        // complete and the next one would begin.
        for (int32_t step = 1; step < EnergyUiElement::SecondsPerUnit; ++step)
        {
            // The sum is built by repeated adding, because a single multiplication would not
            // gather the rounding error this test is about.
            energy += PlayerInfo::EnergyPerSecond;
            ASSERT_EQ(EnergyUiElement::SecondsToNextUnit(energy), EnergyUiElement::SecondsPerUnit - step)
                << "from " << start << " after " << step << " s";
        }
    }
    // 0.18333334 of a unit is 22 of its 120 seconds, which leaves 98 s, or 01:38.
    W.World.SetEnergy(0.18333334f);
    W.Frame(0);
    EXPECT_EQ(W.Ui->Energy().TimerText(), "01:38");
}

TEST_F(HudTest, MinutesAndSecondsAreTwoDigitsEach)
{
    EXPECT_EQ(EnergyUiElement::FormatMinutesSeconds(0), "00:00");
    EXPECT_EQ(EnergyUiElement::FormatMinutesSeconds(59), "00:59");
    EXPECT_EQ(EnergyUiElement::FormatMinutesSeconds(61), "01:01");
    // There is no hours field, so 3600 s reads as 60 minutes; a negative time reads as zero.
    EXPECT_EQ(EnergyUiElement::FormatMinutesSeconds(3600), "60:00");
    EXPECT_EQ(EnergyUiElement::FormatMinutesSeconds(-5), "00:00");
}

TEST_F(HudTest, ExperienceBarIsTheShareOfTheThresholdClampedToItsWidth)
{
    struct Case
    {
        int32_t TmpXp;
        int32_t Threshold;
        float Width;
    };
    // 213 is the full width, so 3 of 5 gives 0.6 * 213 = 127.8. 9 of 5 stops at 213, -2 of 5 stops
    // at 0, and a threshold of 0 gives an empty bar rather than a division by zero.
    const Case cases[] = {{0, 5, 0}, {3, 5, 127.8f}, {5, 5, 213}, {9, 5, 213}, {-2, 5, 0}, {4, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(XpUiElement::BarWidthFor(c.TmpXp, c.Threshold), c.Width)
            << c.TmpXp << "/" << c.Threshold;
    }
}

TEST_F(HudTest, CountersOfThreeAndFourDigitsStayNearlyFullSize)
{
    // A new install's 100 energy once shrank to half size between the icon and the plus.
    W.Info.AddCoins(1000 - W.Info.Coins());
    // Adding the difference makes the totals exactly 1000 coins and 100 energy, whatever the
    // player started with, so the texts have four and three digits.
    W.Info.AddEnergy(100 - W.Info.Energy());
    W.Frame(Effects::CounterTicker::TickMs * 2);
    for (const char* name : {"hud.energy.value", "hud.coins.value"})
    {
        SCOPED_TRACE(name);
        auto* value = W.Ui->Canvas().FindByName<Label>(name);
        ASSERT_NE(value, nullptr);
        EXPECT_GE(value->Text.size(), 3u);
        // Fitted returns the style after the text has been fitted to its room; at least 85 % of
        // the counter size must remain.
        EXPECT_GE(value->Fitted(W.Renderer).Style.Size, 0.85f * UiStyle::CounterSize);
    }
}

TEST_F(HudTest, CountersCountUpToThePlayersGainsAndShowALossAtOnce)
{
    const int32_t coins = W.Info.Coins();
    const int32_t gems = W.Info.Gems();
    W.Info.AddCoins(45);
    W.Info.AddGems(7);
    W.Info.AddXP(3);
    // Nothing jumps: the counters start from what they showed.
    EXPECT_EQ(W.Ui->Coins().ValueText(), std::to_string(coins));
    EXPECT_EQ(W.Ui->Gems().ValueText(), std::to_string(gems));
    EXPECT_EQ(W.Ui->Xp().ValueText(), "0/5");
    EXPECT_EQ(W.Ui->Xp().LevelText(), "0");
    // Half way the coins stand between the two values, in the counting colour.
    W.Frame(Effects::CounterTicker::TickMs / 2);
    // The text is parsed because the exact figure is not fixed here; it only has to lie strictly
    // between the two totals.
    const int32_t halfway = std::stoi(W.Ui->Coins().ValueText());
    EXPECT_GT(halfway, coins);
    EXPECT_LT(halfway, coins + 45);
    EXPECT_EQ(W.Ui->Coins().Count().IsTicking(), true);
    // The second half completes the count, so the counters must now agree with the player's real
    // totals.
    W.Frame(Effects::CounterTicker::TickMs / 2);
    EXPECT_EQ(W.Ui->Coins().ValueText(), std::to_string(W.Info.Coins()));
    EXPECT_EQ(W.Ui->Gems().ValueText(), std::to_string(W.Info.Gems()));
    EXPECT_EQ(W.Ui->Xp().ValueText(), "3/5");
    // 3 of 5 points fill 0.6 of the bar.
    EXPECT_FLOAT_EQ(W.Ui->Xp().BarFill(), 0.6f);
    EXPECT_FALSE(W.Ui->Coins().Count().IsTicking());

    // Spending shows without waiting for a frame.
    ASSERT_TRUE(W.Info.TakeCoins(20));
    EXPECT_EQ(W.Ui->Coins().ValueText(), std::to_string(W.Info.Coins()));
}

// A collected coin flies to its counter: the counter tells the gain only as the coin lands, with a
// pulse of its icon.
TEST_F(HudTest, ACounterCountsAGainUpWhenTheFlightBringingItLands)
{
    UiFlightTargets targets(*W.Ui);
    const std::string before = W.Ui->Coins().ValueText();
    // The flight has to be announced before the coins are added; the counter then holds the gain
    // back for the 500 ms of the flight.
    targets.FlightComing(FlightTarget::Coins, 500);
    W.Info.AddCoins(7);
    W.Frame(250);
    // 250 + 240 = 490 ms, just short of the landing; the next 20 ms take it to 510, just past it.
    W.Frame(240);
    EXPECT_EQ(W.Ui->Coins().ValueText(), before) << "still in the air";
    EXPECT_EQ(W.Ui->Coins().Count().Pulse(), 0.0f);
    W.Frame(20);
    EXPECT_GT(W.Ui->Coins().Count().Pulse(), 0.0f) << "landed";
    // Half of PulseMs puts the icon near the top of its pulse, where its scale is clearly above 1.
    W.Frame(Effects::CounterTicker::PulseMs / 2);
    EXPECT_GT(W.Ui->Hud().FindByName("hud.coins.icon")->Scale, 1.1f);
    W.Frame(Effects::CounterTicker::TickMs);
    EXPECT_EQ(W.Ui->Coins().ValueText(), std::to_string(W.Info.Coins()));
    EXPECT_FLOAT_EQ(W.Ui->Hud().FindByName("hud.coins.icon")->Scale, 1.0f);

    // Experience counts up on the bar; a new level starts its bar at what was carried over.
    targets.FlightComing(FlightTarget::Xp, 500);
    W.Info.AddXP(3);
    W.Frame(100);
    EXPECT_EQ(W.Ui->Xp().ValueText(), "0/5");
    // The first 400 ms complete the 500 ms flight, and the TickMs after them let the count run to
    // its end within the same frame.
    W.Frame(400 + Effects::CounterTicker::TickMs);
    EXPECT_EQ(W.Ui->Xp().ValueText(), "3/5");
    EXPECT_FLOAT_EQ(W.Ui->Xp().BarFill(), 0.6f);
    // 3 + 4 = 7 points against a threshold of 5: accepting the level leaves 7 - 5 = 2 on the new
    // bar, shown without waiting for a frame.
    W.Info.AddXP(4);
    W.Info.AcceptLevelup();
    EXPECT_EQ(W.Ui->Xp().LevelText(), "1");
    EXPECT_EQ(W.Ui->Xp().ValueText(), "2/" + std::to_string(W.Info.NextLevelThreshold()));
}

TEST_F(HudTest, CurrencyCountersLeadToTheirBankPage)
{
    const std::pair<const char*, BankItemType> cases[] = {{"hud.coins", BankItemType::Coins},
                                                          {"hud.gems", BankItemType::Gems},
                                                          {"hud.energy", BankItemType::Energy}};
    for (const auto& [name, page] : cases)
    {
        // Hidden first, so that a bank found open below was opened by this round's press and not
        // by the one before.
        W.Bank.Hide();
        W.Press(name);
        EXPECT_TRUE(W.Bank.IsOpen()) << name;
        EXPECT_EQ(W.Bank.Page, page) << name;
    }
    // The experience counter leads nowhere.
    std::string why;
    // PressByName answers a press that leads nowhere with false, so the missing link shows in its
    // result.
    EXPECT_FALSE(W.Ui->PressByName("hud.xp", &why));
}

TEST_F(HudTest, StorageCounterReadsUsedOverAvailableInRedWhenFull)
{
    struct Case
    {
        int32_t ExtraSlots;
        int Stored;
        const char* Text;
        bool Red;
    };
    // Five slots exist from the start, so 2 extra ones make 7. Red comes only when the last slot
    // is taken: 6 of 7 is still green.
    const Case cases[] = {{0, 0, "0/5", false}, {2, 6, "6/7", false}, {2, 7, "7/7", true}};
    for (const Case& c : cases)
    {
        // Taking the front item until none is left avoids walking a list that shrinks under the
        // loop.
        while (!W.Storehouse.Resources().empty())
        {
            W.Storehouse.RemoveResource(W.Storehouse.Resources().front());
        }
        // The slots are set before the items go in, because the last two cases store more than the
        // first five slots can hold.
        W.Unlocker.SetUnlockedStorageSlots(c.ExtraSlots);
        W.Storehouse.Update();
        for (int i = 0; i < c.Stored; ++i)
        {
            StoredLog();
        }
        // A frame of zero length brings the button up to date without moving any animation on.
        W.Frame(0);
        EXPECT_EQ(W.Ui->StorageButton().CounterText(), c.Text);
        EXPECT_EQ(W.Ui->StorageButton().CounterColour(), c.Red ? UiStyle::CounterRed : UiStyle::CounterGreen);
    }
}

TEST_F(HudTest, DroppingOnTheStorageButtonStoresWhatMayBeStoredAndAlwaysReleasesTheItem)
{
    W.World.AddCells(3, 1);
    auto log = W.World.Place({0, 0, 0}, ItemId::Log, 1);
    auto workshop = W.World.Place({1, 0, 0}, ItemId::Log, 5);
    workshop->ConvertToWorkshop();

    // A workshop stays on the board, and no message tells why.
    W.Selection.SetDraggingItem(workshop->GetAttribute<IDraggable>());
    // The drop takes its item from the selection's DraggingItem, so that has to be set first. It
    // is cleared afterwards whether or not the item was stored; otherwise the refused workshop
    // would still count as being dragged.
    W.Ui->StorageButton().ItemDropped();
    EXPECT_TRUE(W.Storehouse.Resources().empty());
    EXPECT_TRUE(W.World.Messages.empty());
    EXPECT_EQ(W.Selection.DraggingItem(), nullptr);

    W.Selection.SetDraggingItem(log->GetAttribute<IDraggable>());
    W.Ui->StorageButton().ItemDropped();
    ASSERT_EQ(W.Storehouse.Resources().size(), 1u);
    // The very same item is moved, not a copy of it, and its cell is left empty.
    EXPECT_EQ(W.Storehouse.Resources().front(), log);
    EXPECT_TRUE(W.World.CellAt({0, 0, 0})->IsEmpty());
    EXPECT_EQ(W.Selection.DraggingItem(), nullptr);
}

TEST_F(HudTest, DroppingOnAFullStorageShowsTheFullStorageMessageAndStoresNothing)
{
    W.Unlocker.SetUnlockedStorageSlots(2);
    W.Storehouse.Update();
    // 5 + 2 = 7 slots, and seven logs fill them all before the drag begins.
    for (int i = 0; i < 7; ++i)
    {
        StoredLog();
    }
    W.World.AddCells(1, 1);
    auto log = W.World.Place({0, 0, 0}, ItemId::Log, 1);
    W.Selection.SetDraggingItem(log->GetAttribute<IDraggable>());
    W.Frame(0);
    EXPECT_EQ(W.Ui->StorageButton().CounterText(), "7/7");

    W.Ui->StorageButton().ItemDropped();

    EXPECT_EQ(W.Storehouse.Resources().size(), 7u);
    // A refused item keeps its cell: the drop must not lose it when the storage has no room.
    EXPECT_EQ(W.World.CellAt({0, 0, 0})->CellItem(), log);
    ASSERT_EQ(W.World.Messages.size(), 1u);
    EXPECT_EQ(W.World.Messages[0].MessageSender, GameMessageSender::Storage);
    EXPECT_EQ(W.World.Messages[0].Caption, "Storage is full");
    EXPECT_EQ(W.Selection.DraggingItem(), nullptr);
    // The message must also reach the panel on screen, not just the list of messages the world has
    // recorded.
    EXPECT_EQ(W.Ui->Messages().CaptionText(), "Storage is full");
}

TEST_F(HudTest, AnOpenedSlotRaisesAFadingNoticeUnlessTheStorageWindowIsOpen)
{
    W.Unlocker.UnlockNextStorageSlot();
    EXPECT_TRUE(W.Ui->StorageButton().IsNoticeShown());
    // The first 50 ms fall before the first fading step, so the notice is still opaque. Twenty
    // steps over 2000 ms are 100 ms each, and the offset of 50 ms keeps the later readings away
    // from the edge of a step: 1050 ms is ten steps, and 2050 ms is past the last.
    W.Frame(50);
    EXPECT_FLOAT_EQ(W.Ui->StorageButton().NoticeAlpha(), 1.0f);
    W.Frame(1000); // half way: ten of twenty steps gone
    EXPECT_FLOAT_EQ(W.Ui->StorageButton().NoticeAlpha(), 0.5f);
    W.Frame(1000);
    EXPECT_FALSE(W.Ui->StorageButton().IsNoticeShown());

    W.StorageWindow.Show();
    W.Unlocker.UnlockNextStorageSlot();
    EXPECT_FALSE(W.Ui->StorageButton().IsNoticeShown());
}

TEST_F(HudTest, APointerMovingOverTheStorageButtonRaisesEnteredAndExited)
{
    int entered = 0;
    int exited = 0;
    auto a = W.Ui->ButtonStorageItemEntered.Subscribe([&] { ++entered; });
    auto b = W.Ui->ButtonStorageItemExited.Subscribe([&] { ++exited; });
    const auto over = W.CentreOf(ButtonStorage::ButtonName);

    // A drag that started on the board: the board keeps the pointer, the button only sees it pass.
    EXPECT_FALSE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, {270, 480}, true)));
    // False means the board keeps its drag, while the button still notices the pointer coming in
    // over its edge.
    EXPECT_FALSE(W.Ui->HandlePointer(Pointer(PointerPhase::Move, over, true)));
    // 150 to the left is outside the button, so this move raises the exit.
    EXPECT_FALSE(W.Ui->HandlePointer(Pointer(PointerPhase::Move, {over.x - 150, over.y}, true)));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
    a.Disconnect();
    b.Disconnect();
}

TEST_F(HudTest, ALiftedFingerLeavesTheStorageButtonOnlyAfterTheBoardHasSeenTheRelease)
{
    bool over = false;
    auto a = W.Ui->ButtonStorageItemEntered.Subscribe([&] { over = true; });
    auto b = W.Ui->ButtonStorageItemExited.Subscribe([&] { over = false; });
    const auto button = W.CentreOf(ButtonStorage::ButtonName);
    auto touch = [&](PointerPhase phase, Platform::Vector2 at)
    {
        // The finger is pressed in each phase but Up, and it keeps one id throughout, so that
        // Down, Move and Up belong to the same touch.
        PointerEvent e = Pointer(phase, at, phase != PointerPhase::Up);
        e.Device = Platform::PointerDevice::Touch;
        e.PointerId = 0;
        return W.Ui->HandlePointer(e);
    };
    EXPECT_FALSE(touch(PointerPhase::Down, {270, 480}));
    EXPECT_FALSE(touch(PointerPhase::Move, button));
    EXPECT_TRUE(over);
    EXPECT_FALSE(touch(PointerPhase::Up, button)); // the board's release: still over the button
    EXPECT_TRUE(over);
    // The exit is held back until the next frame. Raised within the Up call, it would reach
    // listeners before the board had handled the release, and a drop on the button would no longer
    // count as being over it.
    W.Frame(16);
    EXPECT_FALSE(over);
    a.Disconnect();
    b.Disconnect();
}

TEST_F(HudTest, ButtonBarShowsOnlyTheButtonsWhoseWindowsExist)
{
    EXPECT_TRUE(W.Ui->StorageButton().IsVisibleInTree());
    EXPECT_FALSE(W.Ui->PotButton().Visible);
    EXPECT_FALSE(W.Ui->ButtonBar().TasksButton().Visible);
    EXPECT_FALSE(W.Ui->ButtonBar().TasksButton().IsBadgeShown());
    // The badge follows the task count, not the visibility of the button, which was false just
    // above.
    W.Ui->ButtonBar().TasksButton().SetTasksCount(3);
    EXPECT_TRUE(W.Ui->ButtonBar().TasksButton().IsBadgeShown());

    // The storage button opens the storage window.
    W.Press("hud.storage");
    EXPECT_TRUE(W.StorageWindow.IsOpen());
}

TEST_F(HudTest, TheTutorialRevealsThePotAndStorageButtonsOnlyOnceTheirKeysExist)
{
    // Each call builds a new set of services over the same world, so two controllers can be made
    // one after the other on the same store.
    auto services = [&]
    {
        return UiController::Services{W.Tweens,
                                      W.World.Loop,
                                      W.World.Log,
                                      W.World.Content().Texts,
                                      W.Store,
                                      W.Info,
                                      W.Storehouse,
                                      W.World.GameMessageService,
                                      W.Selection,
                                      W.World.Board,
                                      W.CellsUnlocking,
                                      W.Selling,
                                      W.World.Content().Game,
                                      W.World.Content().ItemsInfo,
                                      W.World.Content().Values,
                                      W.World.Content().Prices,
                                      W.World.Content().MergeChains,
                                      W.World.Content().LevelupRewards,
                                      W.World.Content().GameMessages,
                                      W.Sprites,
                                      nullptr,
                                      nullptr,
                                      true};
    };
    // Declared before both controllers, which are given its address, so it outlives them.
    Testing::FakeWindow recipes;
    {
        UiController ui(services());
        // The pot button needs a recipes window as well; with one set, it is the missing key that
        // keeps the button hidden.
        ui.SetRecipesWindow(&recipes);
        ui.Start();
        EXPECT_FALSE(ui.StorageButton().Visible);
        EXPECT_FALSE(ui.PotButton().Visible);
    }
    // The keys are in the store before the second controller is built and started; the first one
    // is already destroyed by then.
    W.Store.SetInt(UiController::StorageTutorialCompletedKey, 1);
    W.Store.SetInt(UiController::CookingTutorialCompletedKey, 1);
    UiController ui(services());
    ui.SetRecipesWindow(&recipes);
    ui.Start();
    EXPECT_TRUE(ui.StorageButton().Visible);
    EXPECT_TRUE(ui.PotButton().Visible);
}

TEST_F(HudTest, AnimatedAppearShowsTheButtonAndPulsesItTwice)
{
    auto& pot = W.Ui->ButtonBar().PotButton();
    pot.AnimatedAppear();
    EXPECT_TRUE(pot.Visible);
    // Each pulse lasts 1000 ms and peaks at 1.2 in its middle, so the peaks come at 500 and 1500
    // ms. The last frame runs on to 2100 ms, past the end, to show that the button comes to rest
    // at its normal size.
    W.Frame(500);
    EXPECT_NEAR(pot.Scale, 1.2f, 1e-4f);
    W.Frame(500);
    EXPECT_NEAR(pot.Scale, 1.0f, 1e-4f);
    W.Frame(500);
    EXPECT_NEAR(pot.Scale, 1.2f, 1e-4f);
    W.Frame(600);
    EXPECT_NEAR(pot.Scale, 1.0f, 1e-4f);
}

// The top row sits on one backing strip, drawn under it, whose top corners are off screen; the
// settings button is part of the row rather than hanging over the board below it.
TEST_F(HudTest, TheTopRowSitsOnItsBackingStrip)
{
    W.World.SetEnergy(50.5f); // with the timer
    W.Frame(0);
    const Widget* bar = W.Ui->Canvas().FindByName("hud.topbar");
    ASSERT_NE(bar, nullptr);
    const Platform::RectF strip = bar->ScreenRect();
    EXPECT_LT(strip.Y, 0.0f) << "only the bottom corners show rounded";
    EXPECT_FLOAT_EQ(strip.W, static_cast<float>(W.Renderer.OutputWidth()));

    const auto& calls = W.Renderer.Calls();
    // The strip is found among the recorded calls by its exact top and height, so the drawn
    // rectangle has to agree with the widget's ScreenRect.
    const auto stripDraw = std::find_if(calls.begin(), calls.end(), [&](const auto& call)
                                        { return call.Kind == Platform::NullRenderer::CallKind::FillRect &&
                                                 call.Rect.Y == strip.Y && call.Rect.H == strip.H; });
    // The iterator is read just below, so the test has to stop here when no call matched.
    ASSERT_NE(stripDraw, calls.end());
    EXPECT_GT(stripDraw->CornerRadius, 0.0f);
    EXPECT_LT(stripDraw->Colour.A, 255) << "semi-opaque";

    for (const char* name : {"hud.xp", "hud.coins", "hud.gems", "hud.energy", "hud.energy.timerchip", Menu::ToggleName})
    {
        SCOPED_TRACE(name);
        const Widget* widget = W.Ui->Canvas().FindByName(name);
        ASSERT_NE(widget, nullptr);
        const Platform::RectF r = widget->ScreenRect();
        EXPECT_GE(r.X, strip.X);
        EXPECT_LE(r.X + r.W, strip.X + strip.W);
        // The top of each control is held to the screen's edge at 0, not to strip.Y, which is
        // negative; otherwise a control could sit on the strip and still be cut off by the screen.
        EXPECT_GE(r.Y, 0.0f);
        EXPECT_LE(r.Y + r.H, strip.Y + strip.H);
    }
    // The settings button is right of the energy counter, not under it.
    EXPECT_GE(W.Ui->Canvas().FindByName(Menu::ToggleName)->ScreenRect().X,
              W.Ui->Canvas().FindByName("hud.energy")->ScreenRect().X +
                  W.Ui->Canvas().FindByName("hud.energy")->ScreenRect().W);
}

TEST_F(HudTest, SettingsMenuSlidesItsButtonsOutAndSwitchesTheSounds)
{
    // Music starts on and sound starts off, so the two presses below cover switching in both
    // directions.
    EXPECT_TRUE(W.Ui->SettingsMenu().IsMusicShownEnabled());
    EXPECT_FALSE(W.Ui->SettingsMenu().IsSoundShownEnabled());
    EXPECT_FALSE(W.Ui->Canvas().FindByName(Menu::MusicName)->IsVisibleInTree());

    W.Press(Menu::ToggleName);
    EXPECT_TRUE(W.Ui->SettingsMenu().IsOpen());
    W.Frame(500);
    Widget* home = W.Ui->Canvas().FindByName(Menu::HomeName);
    // The slide moves the button's parent, so the height is read there; home is the third entry,
    // hence index 2.
    EXPECT_FLOAT_EQ(home->Parent()->Translation.y, Menu::ShownHeights[2]);

    W.Press(Menu::MusicName);
    W.Press(Menu::SoundName);
    EXPECT_FALSE(W.Sound.MusicOn);
    EXPECT_TRUE(W.Sound.SoundOn);
    EXPECT_FALSE(W.Ui->SettingsMenu().IsMusicShownEnabled());
    EXPECT_TRUE(W.Ui->SettingsMenu().IsSoundShownEnabled());

    // Every entry is labelled, and one more entry joins the column under the others.
    auto& texts = W.World.Content().Texts;
    texts.SetTranslation("UI/Settings_Music", "Music");
    texts.SetTranslation("UI/Settings_Sound", "Sounds");
    texts.SetTranslation("UI/Settings_Quit", "Leave");
    texts.SetTranslation("UI/Settings_Language", "Language");
    // This menu stands outside W's interface, but it runs on W.Tweens, so W.Frame moves it as
    // well. The translations are set before it is built, so its labels can be looked up from the
    // start.
    Menu labelled(W.Tweens, nullptr, &texts);
    int picked = 0;
    labelled.AddEntry({"menu.language", "L", "UI/Settings_Language", [&] { ++picked; }});
    EXPECT_EQ(labelled.EntryLabels(), (std::vector<std::string>{"Music", "Sounds", "Leave", "Language"}));
    labelled.Show();
    W.Frame(500);
    Widget* language = labelled.FindByName("menu.language");
    ASSERT_NE(language, nullptr);
    // Entries count from 0, so the added fourth one comes to rest at EntryHeight(3).
    EXPECT_FLOAT_EQ(language->Parent()->Translation.y, Menu::EntryHeight(3));
    EXPECT_TRUE(language->Press());
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(labelled.Children().back()->Name(), Menu::ToggleName) << "the settings button stays on top";

    // Home asks first: Stay keeps the game, and so does Back; Quit ends it.
    int quits = 0;
    auto quit = W.Ui->QuitRequested.Subscribe([&] { ++quits; });
    W.Press(Menu::HomeName);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(W.Ui->QuitConfirmation().IsOpen());
    // Asking closes the menu, so each further round has to open it again and let it slide out
    // before pressing Home.
    EXPECT_FALSE(W.Ui->SettingsMenu().IsOpen());
    W.Press(QuitDialog::NoName);
    EXPECT_FALSE(W.Ui->QuitConfirmation().IsOpen());
    W.Press(Menu::ToggleName);
    W.Frame(500);
    W.Press(Menu::HomeName);
    W.Ui->BackPressed();
    EXPECT_FALSE(W.Ui->QuitConfirmation().IsOpen());
    EXPECT_EQ(quits, 0);
    W.Press(Menu::ToggleName);
    W.Frame(500);
    W.Press(Menu::HomeName);
    W.Press(QuitDialog::YesName);
    EXPECT_EQ(quits, 1);
    // The menu gets time for its closing slide before its buttons are expected to have left the
    // visible tree.
    W.Frame(500);
    EXPECT_FALSE(W.Ui->SettingsMenu().IsOpen());
    EXPECT_FALSE(home->IsVisibleInTree());
    quit.Disconnect();
}

TEST_F(HudTest, CheatPanelTogglesWithLeftShiftAndPAndAddsToTheCounters)
{
    struct KeyCase
    {
        Platform::Key Key;
        uint8_t Modifiers;
        bool Repeat;
        bool Toggles;
    };
    // The first row toggles. The others each change one thing about it: no shift, the right shift
    // instead of the left, another key, or a repeat from a key held down.
    const KeyCase keys[] = {{Platform::Key::P, Platform::LeftShiftHeld, false, true},
                            {Platform::Key::P, Platform::NoModifiers, false, false},
                            {Platform::Key::P, Platform::RightShiftHeld, false, false},
                            {Platform::Key::O, Platform::LeftShiftHeld, false, false},
                            {Platform::Key::P, Platform::LeftShiftHeld, true, false}};
    for (const KeyCase& k : keys)
    {
        const bool before = W.Ui->Cheats().IsShown();
        Platform::KeyEvent event;
        event.KeyCode = k.Key;
        event.Modifiers = k.Modifiers;
        event.Repeat = k.Repeat;
        EXPECT_EQ(W.Ui->HandleKey(event), k.Toggles);
        // The comparison flips the expected state for a toggling key and keeps it otherwise: with
        // the panel shown, true != false is true. The first row opens the panel and the others
        // must leave it open, which the presses further down need.
        EXPECT_EQ(W.Ui->Cheats().IsShown(), before != k.Toggles);
    }
    ASSERT_TRUE(W.Ui->Cheats().IsShown());
    const int32_t coins = W.Info.Coins();
    const int32_t gems = W.Info.Gems();
    W.Press("cheat.coins");
    W.Press("cheat.gems");
    W.Press("cheat.xp");
    EXPECT_EQ(W.Info.Coins(), coins + CheatPanel::CoinsStep);
    EXPECT_EQ(W.Info.Gems(), gems + CheatPanel::GemsStep);
    // TmpXp starts at 0, so one press of the cheat leaves a single point.
    EXPECT_EQ(W.Info.TmpXp(), 1);
}

TEST_F(HudTest, ShowingOnePanelHidesTheOtherAndOnlyTheItemPanelDeselectsOnHiding)
{
    W.World.AddCells(2, 1);
    auto log = W.World.Place({0, 0, 0}, ItemId::Log, 1);
    W.Select(log);
    EXPECT_EQ(W.Ui->PanelUp(), &W.Ui->ItemInfo());

    W.World.GameMessageService.SendNoGemsGameMessage();
    // Clearing the board selection hides a message, and this swap leaves nothing selected, so the
    // new message has to survive the deselection that comes with it.
    EXPECT_EQ(W.Ui->PanelUp(), &W.Ui->Messages());
    EXPECT_FALSE(W.Ui->ItemInfo().IsOpen());
    EXPECT_EQ(W.Selection.SelectedItem(), nullptr); // the item panel took its item along

    W.Select(log);
    EXPECT_EQ(W.Ui->PanelUp(), &W.Ui->ItemInfo());
    EXPECT_FALSE(W.Ui->Messages().IsOpen());
    EXPECT_NE(W.Selection.SelectedItem(), nullptr); // the message panel left it alone
}

TEST_F(HudTest, BlockedInterfaceSwallowsHudAndBoardPointersAndRefusesPresses)
{
    const auto storage = W.CentreOf(ButtonStorage::ButtonName);
    W.Ui->BlockUi(true);
    W.Frame(0);
    // While blocked, the interface keeps the pointer wherever it lands, on a button or over the
    // board, so neither gets to react.
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, storage, true)));
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Up, storage, false)));
    EXPECT_FALSE(W.StorageWindow.IsOpen());
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, {270, 480}, true))); // the board's share
    // The Up ends this gesture, so that the Down sent after the block is lifted starts a new one.
    W.Ui->HandlePointer(Pointer(PointerPhase::Up, {270, 480}, false));
    std::string why;
    EXPECT_FALSE(W.Ui->PressByName(ButtonStorage::ButtonName, &why));
    EXPECT_NE(why.find("blocked"), std::string::npos);

    W.Ui->BlockUi(false);
    W.Frame(0);
    EXPECT_FALSE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, {270, 480}, true)));
    W.Ui->HandlePointer(Pointer(PointerPhase::Up, {270, 480}, false));
    EXPECT_TRUE(W.Ui->PressByName(ButtonStorage::ButtonName));
}

TEST_F(HudTest, TheTutorialsHudBlockStopsHudControlsButNotTheBoardTheAllowedOnesOrAnOpenMenu)
{
    int entered = 0;
    auto hover = W.Ui->ButtonStorageItemEntered.Subscribe([&] { ++entered; });
    const auto storage = W.CentreOf(ButtonStorage::ButtonName);
    // Pressed just before the block starts: its release does nothing.
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, storage, true)));
    W.Ui->BlockHud(true, {"hud.coins", ""});
    W.Frame(0);
    // The press before the block may already have counted as entering the button, so the count
    // starts again before the drag that has to go unseen.
    entered = 0;
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Up, storage, false)));
    EXPECT_FALSE(W.StorageWindow.IsOpen());

    // A tap on a blocked control is swallowed, a press refused, a drag over it passes unseen.
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, storage, true)));
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Up, storage, false)));
    EXPECT_FALSE(W.StorageWindow.IsOpen());
    std::string why;
    EXPECT_FALSE(W.Ui->PressByName(ButtonStorage::ButtonName, &why));
    EXPECT_NE(why.find("blocked"), std::string::npos) << why;
    EXPECT_FALSE(W.Ui->PressByName(Menu::ToggleName));
    EXPECT_FALSE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, {270, 480}, true))) << "the board is the player's";
    // False leaves the drag with the board, yet the blocked button must not raise its entered
    // event, which the count below checks.
    EXPECT_FALSE(W.Ui->HandlePointer(Pointer(PointerPhase::Move, storage, true)));
    W.Ui->HandlePointer(Pointer(PointerPhase::Up, storage, false));
    EXPECT_EQ(entered, 0) << "an item dropped there is not stored";

    // What the tutorial lets through works.
    EXPECT_TRUE(W.Press("hud.coins"));
    EXPECT_TRUE(W.Bank.IsOpen());
    // Closes the bank that the allowed press opened, so the back key is tried without it.
    W.Ui->HideAllWindows();

    // The back key's menu stays usable: the player can always leave.
    W.Ui->BackPressed();
    EXPECT_TRUE(W.Ui->SettingsMenu().IsOpen());
    EXPECT_TRUE(W.Press(Menu::MusicName));
    W.Ui->BackPressed();
    EXPECT_FALSE(W.Ui->SettingsMenu().IsOpen());
    // The toggle button is still refused, although the back key has just opened and closed the
    // same menu.
    EXPECT_FALSE(W.Ui->PressByName(Menu::ToggleName));

    // The level-up popup's full block comes and goes without lifting the tutorial's.
    W.Ui->BlockUi(true);
    W.Ui->BlockUi(false);
    // The two blocks are kept apart: lifting BlockUi must not clear what BlockHud set, or the
    // storage button would work again in the middle of the tutorial.
    EXPECT_TRUE(W.Ui->IsHudBlocked());
    EXPECT_FALSE(W.Ui->PressByName(ButtonStorage::ButtonName));

    W.Ui->BlockHud(false);
    EXPECT_TRUE(W.Press(ButtonStorage::ButtonName));
    hover.Disconnect();
}

TEST_F(HudTest, FaderDarkensOverASceneChangeAndClearsAfter)
{
    auto& fader = W.Ui->SceneFader();
    fader.FadeOut();
    W.Frame(250);
    // Darkness rises evenly over 500 ms, so half of it is reached at 250 ms.
    EXPECT_NEAR(fader.Darkness(), 0.5f, 1e-4f);
    W.Frame(250);
    EXPECT_FLOAT_EQ(fader.Darkness(), 1.0f);
    // A fully dark screen keeps pointers from the board, so nothing can be tapped unseen during
    // the scene change.
    EXPECT_TRUE(W.Ui->HandlePointer(Pointer(PointerPhase::Down, {270, 480}, true)));
    W.Ui->HandlePointer(Pointer(PointerPhase::Up, {270, 480}, false));
    fader.FadeIn();
    W.Frame(500);
    EXPECT_FLOAT_EQ(fader.Darkness(), 0.0f);
    // At the end the fader is hidden as well, not merely drawn with no darkness.
    EXPECT_FALSE(fader.Visible);
}

TEST_F(HudTest, FrameTimeIsSmoothedAndShownAsWholeFramesPerSecond)
{
    FPSDisplay fps;
    EXPECT_EQ(fps.Text(), "");
    fps.Tick(1000.0f / 60);
    // Tick takes milliseconds, while the smoothed time is in seconds. The average starts at 0 and
    // a tick moves it a tenth of the way to the new value, so one tick of 1/60 s gives 0.1/60.
    EXPECT_NEAR(fps.SmoothedFrameTime(), 0.1f / 60, 1e-6f);
    // What is left of the start at 0 shrinks by a factor of 0.9 per tick, so after some 400 ticks
    // it no longer shows in the whole number of frames.
    for (int i = 0; i < 400; ++i)
    {
        fps.Tick(1000.0f / 60);
    }
    EXPECT_EQ(fps.Text(), " (60 fps)");
    fps.Tick(-5); // a clock that went back changes nothing
    EXPECT_EQ(fps.Text(), " (60 fps)");

    fps.Show = true;
    Platform::NullRenderer renderer(540, 960);
    fps.Layout({0, 0, 540, 960}, 1);
    fps.Draw(renderer);
    const auto texts = renderer.TextCalls(" (60 fps)");
    ASSERT_EQ(texts.size(), 1u);
    // 19 is both the text size and the height of its rectangle, which starts 100 from the left at
    // the top edge.
    EXPECT_EQ(texts[0].Rect, (Platform::RectF{100, 0, 540, 19}));
    EXPECT_FLOAT_EQ(texts[0].Text.Size, 19);
}

TEST_F(HudTest, InterfaceButtonsClickWithTheTapSound)
{
    W.Press(Menu::ToggleName);
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // played.
    ASSERT_FALSE(W.Sound.Played.empty());
    EXPECT_EQ(W.Sound.Played.back(), SoundEffect::Tap);
}

TEST_F(HudTest, DumpDescribesTheCountersAndWhatIsUp)
{
    W.World.SetEnergy(99.5f);
    W.Frame(Effects::CounterTicker::TickMs);
    auto ui = W.Ui->DescribeForDump();
    // With nothing up these entries are null, while the counters are described all the same.
    EXPECT_TRUE(ui["window"].is_null());
    EXPECT_TRUE(ui["panel"].is_null());
    EXPECT_TRUE(ui["message"].is_null());
    EXPECT_EQ(ui["hud"]["energy"], "99");
    EXPECT_EQ(ui["hud"]["energyTimer"], "01:00");
    EXPECT_EQ(ui["hud"]["storage"], "0/5");
    EXPECT_EQ(ui["hud"]["xp"], "0/5");

    W.World.GameMessageService.SendNoGemsGameMessage();
    W.Press(Menu::ToggleName);
    // The dump holds the state at the moment of the call, so it has to be taken again after the
    // changes.
    ui = W.Ui->DescribeForDump();
    // The open menu is reported as the window and the message as the panel, so the two can be up
    // together and neither hides the other in the dump.
    EXPECT_EQ(ui["window"], "menu");
    EXPECT_EQ(ui["panel"], GameMessagesPanel::PanelName);
    EXPECT_EQ(ui["message"]["caption"], "Not enough gems");
    EXPECT_EQ(ui["message"]["text"], "You need more gems.");
    EXPECT_EQ(ui["message"]["button"], "Get gems");
    EXPECT_EQ(ui["message"]["sender"], "Gems");
}

} // namespace
} // namespace Hearthly::Merge::Ui
