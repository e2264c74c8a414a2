/*
 * Sets up a headless interface for tests: a board model, the systems around it, fakes for sound
 * and windows, and a UiController over them. The constructor writes a small content set and
 * creates the interface but leaves it unstarted, so a derived world can add windows before
 * Start(). From then on time moves by hand: Frame() advances tweens, refreshes and draws, while
 * Run() also moves the run loop's clock. Tests act through Press() and Select(), and the fakes
 * keep what the interface asked of them.
 */
#pragma once

#include "Analytics/LogAnalytics.h"
#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "ContentUnlocker/ContentUnlocker.h"
#include "GameController/SpritesConfigAggregator.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/NullRenderer.h"
#include "Platform/Tween/Tweener.h"
#include "SelectionManager/SelectionManager.h"
#include "SellingItemsSystem/SellingItemsSystem.h"
#include "SoundManager/ISoundManager.h"
#include "Storehouse/StoreHouse.h"
#include "Support/GameModelFixture.h"
#include "UI/IBankWindow.h"
#include "UI/UiController.h"
#include "UI/Widgets/UiCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Hearthly::Merge::Ui::Testing
{

// The sound switches, as a new installation has them, with every effect played recorded.
class FakeSoundManager final : public ISoundManager
{
  public:
    // The flag flips before the event is raised, so a listener that reads IsSoundEnabled() gets
    // the new value. ToggleMusic() keeps the same order, and both switches share one event.
    void ToggleSounds() override
    {
        SoundOn = !SoundOn;
        ChangedEvent.Raise();
    }
    void ToggleMusic() override
    {
        MusicOn = !MusicOn;
        ChangedEvent.Raise();
    }
    bool IsSoundEnabled() const override { return SoundOn; }
    bool IsMusicEnabled() const override { return MusicOn; }
    Platform::Event<>& Changed() override { return ChangedEvent; }
    void Start() override {}
    // Records the effect even while SoundOn is false, which is the starting state, so tests see
    // requests rather than audible sounds.
    void PlaySound(SoundEffect effect) override { Played.push_back(effect); }

    bool SoundOn = false;
    bool MusicOn = true;
    std::vector<SoundEffect> Played;
    Platform::Event<> ChangedEvent;
};

// A window of a later feature (bank, storage ...): remembers what it was asked.
class FakeWindow final : public IBankWindow
{
  public:
    bool IsOpen() const override { return Open; }
    // Showing an open window raises nothing. Open is set before the event, so a handler already
    // finds IsOpen() true; Hide() mirrors this.
    void Show() override
    {
        if (!Open)
        {
            Open = true;
            OpenedEvent.Raise();
        }
    }
    void Hide() override
    {
        if (Open)
        {
            Open = false;
            ClosedEvent.Raise();
        }
    }
    Platform::Event<>& Opened() override { return OpenedEvent; }
    Platform::Event<>& Closed() override { return ClosedEvent; }
    void Init(BankItemType bankItemType) override { Page = bankItemType; }

    bool Open = false;
    // Empty until Init() is called, which tells a plain Show() apart from one that chose a page.
    std::optional<BankItemType> Page;
    Platform::Event<> OpenedEvent;
    Platform::Event<> ClosedEvent;
};

// The interface over a headless board model on the small test configuration, with the texts,
// prices, chains and rewards the interface reads. Frames run on the manual clock.
class UiWorld
{
  public:
    UiWorld()
    {
        // The body runs after the members with initializers are built but before the UiController
        // exists, so the interface is created over finished content.
        Configure(World.Content());
        Storehouse.Update();
        Ui = std::make_unique<UiController>(UiController::Services{Tweens,
                                                                   World.Loop,
                                                                   World.Log,
                                                                   World.Content().Texts,
                                                                   Store,
                                                                   Info,
                                                                   Storehouse,
                                                                   World.GameMessageService,
                                                                   Selection,
                                                                   World.Board,
                                                                   CellsUnlocking,
                                                                   Selling,
                                                                   World.Content().Game,
                                                                   World.Content().ItemsInfo,
                                                                   World.Content().Values,
                                                                   World.Content().Prices,
                                                                   World.Content().MergeChains,
                                                                   World.Content().LevelupRewards,
                                                                   World.Content().GameMessages,
                                                                   Sprites,
                                                                   &Sound,
                                                                   nullptr,
                                                                   false});
        Ui->SetBankWindow(&Bank);
        Ui->SetStorageWindow(&StorageWindow);
    }

    // World is the first member and so the last destroyed. Emptying the board here lets its items
    // go while the selection, store house and selling system still exist. The reset does nothing
    // when a derived destructor has already dropped the interface.
    ~UiWorld()
    {
        Ui.reset();
        World.Board.Clear();
    }

    // The zero-length frame updates and draws once without tween time passing, so a test has a
    // first picture to look at.
    void Start()
    {
        Ui->Start();
        Frame(0);
    }

    // One frame of ms: tweens, the interface's refresh, a draw.
    void Frame(float ms)
    {
        // Tweens move first so that the refresh and the draw use this frame's values. The run loop
        // is not advanced here; use Run() when timers have to fire.
        Tweens.Update(ms);
        Ui->Update(ms);
        // BeginFrame() drops the earlier calls, so Renderer holds just the newest frame
        // afterwards.
        Renderer.BeginFrame();
        Ui->Draw(Renderer);
        Renderer.EndFrame();
    }

    // Game time in frames of 100 ms: the run loop's timers and the tweens move together.
    void Run(int64_t ms)
    {
        while (ms > 0)
        {
            // Run(250) makes frames of 100, 100 and 50 ms. The short slices let tweens started by
            // a timer move before later timers fire; zero or less runs no frame.
            const int64_t step = ms < 100 ? ms : 100;
            World.Loop.AdvanceBy(step);
            Frame(static_cast<float>(step));
            ms -= step;
        }
    }

    void Select(const std::shared_ptr<ICellItem>& item)
    {
        // The cast gives null for a null item or one that is not ISelectable, and that null is
        // what Select() receives.
        Selection.Select(std::dynamic_pointer_cast<ISelectable>(item));
    }

    bool Press(std::string_view name)
    {
        std::string why;
        const bool pressed = Ui->PressByName(name, &why);
        // A refused press marks the test as failed with the interface's own reason but lets it go
        // on, so the caller can still act on the result.
        EXPECT_TRUE(pressed) << why;
        return pressed;
    }

    // The centre of a widget, in output pixels.
    Platform::Vector2 CentreOf(std::string_view name)
    {
        Widget* widget = Ui->Canvas().FindByName(name);
        // Not ASSERT_NE, which needs a function returning void. The early return below keeps a
        // missing widget from being dereferenced, and the caller then gets the point (0, 0).
        EXPECT_NE(widget, nullptr) << name;
        if (widget == nullptr)
        {
            return {};
        }
        return {widget->ScreenRect().CenterX(), widget->ScreenRect().CenterY()};
    }

    static void Configure(Config::ContentPack& pack)
    {
        pack.CellUnlock._startPrice = 50;
        pack.CellUnlock._priceStep = 10;
        // Logs have two entries and apples one; the workshop has none.
        pack.Prices._itemPrices = {{ItemId::Log, 1, 2}, {ItemId::Log, 2, 5}, {ItemId::Apple, 1, 4}};
        pack.ItemsInfo._itemsInfoList = {
            {ItemId::Log,
             "Items/Log_Name",
             {{"Items/Log1_Caption", "Items/Log1_Text"}, {"Items/Log2_Caption", "Items/Log2_Text"}}},
            {ItemId::LogClearingWorkshop,
             "Items/Workshop_Name",
             {{"Items/Workshop1_Caption", "Items/Workshop1_Text"},
              {"Items/WorkshopBroken_Caption", "Items/WorkshopBroken_Text"}}},
        };
        pack.GameMessages._messageConfigs = {{GameMessageSender::Grid, "IconBoard"},
                                             {GameMessageSender::Gems, "IconGems"},
                                             {GameMessageSender::Coins, "IconCoins"},
                                             {GameMessageSender::Energy, "IconEnergy"},
                                             {GameMessageSender::Storage, "IconStorage"}};
        // The four levels carry 1, 2, 3 and 1 entries, so both short and longer reward lists can
        // be shown.
        pack.LevelupRewards.LevelsRewards = {
            {{{ItemId::Coin, 1, 1}}},
            {{{ItemId::Coin, 2, 1}, {ItemId::Log, 1, 2}}},
            {{{ItemId::Gem, 1, 1}, {ItemId::StarXp, 1, 1}, {ItemId::Log, 1, 1}}},
            {{{ItemId::Coin, 3, 2}}},
        };
        // One chain: five log steps that end in a different item id, the workshop, which has 0 as
        // its number.
        pack.MergeChains.Chains = {{{{ItemId::Log, 1},
                                     {ItemId::Log, 2},
                                     {ItemId::Log, 3},
                                     {ItemId::Log, 4},
                                     {ItemId::Log, 5},
                                     {ItemId::LogClearingWorkshop, 0}}}};
        auto& texts = pack.Texts;
        const std::pair<const char*, const char*> entries[] = {
            {"Items/Log_Name", "Wood"},
            {"Items/Log1_Caption", "Twigs"},
            {"Items/Log1_Text", "A handful of twigs."},
            {"Items/Log2_Caption", "Log"},
            {"Items/Log2_Text", "A sturdy log."},
            {"Items/Workshop1_Caption", "Sawmill"},
            {"Items/Workshop1_Text", "Turns logs into planks."},
            {"Items/WorkshopBroken_Caption", "Worn sawmill"},
            {"Items/WorkshopBroken_Text", "Dismantle it for parts."},
            {"UI/Apply", "Collect"},
            {"UI/Deconstruct", "Dismantle"},
            {"UI/ForFree", "Free"},
            {"UI/LevelIncreased", "Level up!"},
            {"UI/Take", "Take"},
            {"UI/Wnd_ItemInfo_getFromChest", "Open"},
            {"UI/Wnd_ItemInfo_mine", "Clear"},
            {"UI/Wnd_ItemInfo_remove", "Remove"},
            {"UI/Wnd_ItemInfo_sell", "Sell"},
            {"UI/Wnd_Speedup_speedup", "Speed up"},
            {"Game Messages/GameMessage_FullStorage_Caption", "Storage is full"},
            {"Game Messages/GameMessage_FullStorage_Text", "No room left."},
            {"Game Messages/GameMessage_FullStorage_ButtonText", "OK"},
            {"Game Messages/GameMessage_NoCoins_Caption", "Not enough coins"},
            {"Game Messages/GameMessage_NoCoins_Text", "Collect coins."},
            {"Game Messages/GameMessage_NoCoins_ButtonText", "Get coins"},
            {"Game Messages/GameMessage_NoGems_Caption", "Not enough gems"},
            {"Game Messages/GameMessage_NoGems_Text", "You need more gems."},
            {"Game Messages/GameMessage_NoGems_ButtonText", "Get gems"},
        };
        for (const auto& [key, text] : entries)
        {
            texts.SetTranslation(key, text);
        }
    }

    // Declaration order is a dependency order: later members take references into World and to one
    // another (Unlocker goes into Storehouse), so moving one up could hand out a reference to
    // something not yet built.
    Merge::Testing::GameModelWorld World;
    IPlayerInfo& Info = World.Info();
    SelectionManager Selection;
    LogAnalytics Analytics{World.Log};
    ContentUnlocker Unlocker{Info, World.Content().Storehouse, World.GameMessageService, {}};
    StoreHouse Storehouse{Analytics, Unlocker, World.Factories.StorehouseItems, World.Log};
    CellUnlockingSystem CellsUnlocking{World.Content().CellUnlock};
    SellingItemsSystem Selling{World.Board, Info, World.Log};
    SpritesConfigAggregator Sprites{World.Content().Game, World.Content().Chests,
                                    World.Content().RemoveTypes};
    Platform::MemoryKeyValueStore Store;
    Platform::Tweener Tweens;
    Platform::NullRenderer Renderer;
    FakeSoundManager Sound;
    FakeWindow Bank;
    FakeWindow StorageWindow;
    std::unique_ptr<UiController> Ui;
};

} // namespace Hearthly::Merge::Ui::Testing
