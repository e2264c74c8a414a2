#include "Storehouse/StoreHouse.h"

#include "Analytics/IAnalytics.h"
#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "ContentUnlocker/IContentUnlocker.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "GameModel/IStorehouseItem.h"
#include "PlayerStats/PlayerStats.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;

namespace
{

// Tests write Unlocked directly and raise the two events themselves; setting the number alone
// notifies nobody.
class FakeContentUnlocker final : public IContentUnlocker
{
public:
    int32_t Unlocked = 0;

    int32_t UnlockedStorageSlots() const override { return Unlocked; }
    void UnlockNextStorageSlot() override {}
    int32_t CurrentPrice() const override { return 0; }
    Event<>& Changed() override { return ChangedEvent; }
    Event<int32_t>& SlotBought() override { return SlotBoughtEvent; }

    Event<> ChangedEvent;
    Event<int32_t> SlotBoughtEvent;
};

class RecordingAnalytics final : public IAnalytics
{
public:
    void Send(const std::string& section, const std::string& type, const std::string& text) override
    {
        // Joined into one string so that a single comparison covers all three parts.
        Sent.push_back(section + "|" + type + "|" + text);
    }
    std::vector<std::string> Sent;
};

// Log alone gets sprite levels, four of them; Apple has none, which the counting test relies on.
Config::GameConfig MakeConfig()
{
    Config::GameConfig config;
    config.MergableSprites.push_back({ItemId::Log, {"log1", "log2", "log3", "log4"}});
    return config;
}

class StoreHouseTest : public ::testing::Test
{
protected:
    StoreHouseTest()
    {
        // The factories take the grid in their constructor, so the grid can get its item factory
        // only now that both exist.
        grid.SetCellItemsFactory(factories.CellItems);
        subscriptions += store.Changed().Subscribe([this] { Note("Changed"); });
        subscriptions += store.ItemAdded().Subscribe([this](const std::shared_ptr<ICellItem>&) { Note("ItemAdded"); });
        subscriptions +=
            store.ItemRemoved().Subscribe([this](const std::shared_ptr<ICellItem>&) { Note("ItemRemoved"); });
        subscriptions += store.SlotUnlocked().Subscribe([this] { Note("SlotUnlocked"); });
    }

    // Every event with the counts its listeners see.
    void Note(const std::string& name)
    {
        // Written as available/free: "Changed 5/4" means five slots with four free. The counts are
        // read inside the listener, so they show what the store answers during the event.
        events.push_back(name + " " + std::to_string(store.AvailableSlotsCount()) + "/" +
                         std::to_string(store.FreeSlotsCount()));
    }

    std::shared_ptr<ICellItem> Make(ItemId id, int32_t level) { return factories.CellItems.CreateCellItem(id, level); }

    // An item of a kind with levels that carries no mergable attribute.
    std::shared_ptr<ICellItem> MakeWithoutLevels(ItemId id)
    {
        auto item = factories.CellItems.Create();
        item->Init(id);
        item->MakeStorehouseItem();
        return item;
    }

    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    StdRandom random{5};
    Localisation localisation;
    GameMessages messages{localisation};
    Config::GameConfig config = MakeConfig();
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    PlayerStats stats;
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    GameModelFactories factories{grid, config, chests, stats, messages, localisation, loop, clock, random, log};
    FakeContentUnlocker unlocker;
    RecordingAnalytics analytics;
    StoreHouse store{analytics, unlocker, factories.StorehouseItems, log};
    Subscriptions subscriptions;
    std::vector<std::string> events;
};

} // namespace

TEST_F(StoreHouseTest, SlotCountsStartAtFiveAndFollowTheUnlockedSlots)
{
    unlocker.Unlocked = 2;
    EXPECT_EQ(store.AvailableSlotsCount(), 5) << "nothing is known before the first recount";
    EXPECT_EQ(store.FreeSlotsCount(), 5);
    for (int i = 0; i < 4; ++i)
    {
        // The first add triggers the recount that picks up the two unlocked slots: 5 + 2 = 7
        // available, and 7 - 4 stored = 3 free.
        store.AddResource(Make(ItemId::Log, 1));
    }
    EXPECT_EQ(store.AvailableSlotsCount(), 7);
    EXPECT_EQ(store.FreeSlotsCount(), 3);
}

TEST_F(StoreHouseTest, ListenersOfAChangeStillSeeTheCountsOfBefore)
{
    auto first = Make(ItemId::Log, 1);
    auto second = Make(ItemId::Log, 1);
    store.AddResource(first);
    store.AddResource(second);
    store.RemoveResource(first);
    // The store recounts after raising its events, so each pair shows the state before its own
    // change: the first add still reads 5 free, the second 4, the removal 3. Only afterwards does
    // the free count become 4.
    EXPECT_EQ(events, (std::vector<std::string>{"Changed 5/5", "ItemAdded 5/5", "Changed 5/4", "ItemAdded 5/4",
                                                "Changed 5/3", "ItemRemoved 5/3"}));
    EXPECT_EQ(store.FreeSlotsCount(), 4);
    EXPECT_EQ(store.Resources(), IStorehouse::ItemList{second}) << "that very item goes, not the equal one";
}

TEST_F(StoreHouseTest, RemovingAnItemThatIsNotStoredStillRaisesBothEvents)
{
    store.AddResource(Make(ItemId::Log, 1));
    events.clear();
    // A second item of the same kind and level, but another object, so nothing matches and the
    // stored one stays.
    store.RemoveResource(Make(ItemId::Log, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"Changed 5/4", "ItemRemoved 5/4"}));
    EXPECT_EQ(store.Resources().size(), 1u);
}

TEST_F(StoreHouseTest, EmptyAndAlreadyStoredItemsAreRefused)
{
    auto item = Make(ItemId::Log, 1);
    store.AddResource(item);
    events.clear();
    store.AddResource(item);
    store.AddResource(nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store.Resources().size(), 1u);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Storehouse: item Log is already stored",
                                                      "Storehouse: can not store an empty item"}));
}

TEST_F(StoreHouseTest, CountingIgnoresTheLevelOfItemsWithoutLevelsWhileFindingComparesItExactly)
{
    // Has the kind Log but no level of its own: it counts towards a request for any Log level, yet
    // is found only at level 0.
    auto plain = MakeWithoutLevels(ItemId::Log);
    auto log3 = Make(ItemId::Log, 3);
    auto log2 = Make(ItemId::Log, 2);
    auto apple = Make(ItemId::Apple, 0);
    for (const auto& item : {plain, log3, log2, apple})
    {
        store.AddResource(item);
    }
    struct Case
    {
        ItemId id;
        int32_t level;
        int32_t count;
        IStorehouse::ItemList found;
    };
    // Columns are kind, requested level, expected count, expected found items. Log 3 counts log3
    // and plain, giving 2, but finds only log3; Log 4 counts just plain and finds nothing.
    const std::vector<Case> cases = {
        {ItemId::Log, 3, 2, {log3}},
        {ItemId::Log, 2, 2, {log2}},
        {ItemId::Log, 0, 1, {plain}},
        {ItemId::Log, 4, 1, {}},
        {ItemId::Apple, 0, 1, {apple}},
        {ItemId::Apple, 1, 1, {}},
        {ItemId::Stone, 1, 0, {}},
    };
    for (const auto& c : cases)
    {
        const auto label = ItemIdToName(c.id) + " " + std::to_string(c.level);
        EXPECT_EQ(store.GetResourcesCnt(c.id, c.level), c.count) << label;
        EXPECT_EQ(store.GetResources(c.id, c.level), c.found) << label;
    }
}

TEST_F(StoreHouseTest, FoundItemsCanBeRemovedWhileWalkingThem)
{
    for (int i = 0; i < 3; ++i)
    {
        store.AddResource(Make(ItemId::Log, 2));
    }
    // GetResources returns a list of its own, which the loop keeps alive, so removing from the
    // store does not disturb the walk.
    for (const auto& item : store.GetResources(ItemId::Log, 2))
    {
        store.RemoveResource(item);
    }
    EXPECT_TRUE(store.Resources().empty());
}

TEST_F(StoreHouseTest, SkippedFlagRaisesChangedOnlyWhenItChanges)
{
    // The flag starts as false, so setting false again is no change and raises nothing.
    store.SetIsSkipped(false);
    EXPECT_TRUE(events.empty());
    store.SetIsSkipped(true);
    store.SetIsSkipped(true);
    EXPECT_EQ(events, std::vector<std::string>{"Changed 5/5"});
    // Clears the flag silently: the event count below stays at the one raised for true.
    store.SetSkippedWithoutEvent(false);
    EXPECT_FALSE(store.IsSkipped());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(StoreHouseTest, AnUnlockedSlotRecountsThenRaisesSlotUnlockedAndChanged)
{
    store.AddResource(Make(ItemId::Log, 1));
    events.clear();
    unlocker.Unlocked = 1;
    unlocker.ChangedEvent.Raise();
    // Here the recount comes first, unlike adding and removing: listeners already read 5 + 1 = 6
    // slots, with 6 - 1 = 5 free.
    EXPECT_EQ(events, (std::vector<std::string>{"SlotUnlocked 6/5", "Changed 6/5"}));
}

TEST_F(StoreHouseTest, BoughtSlotsAreReportedWhileTheTotalStaysBelowTwoHundred)
{
    // The reported slot number is the five starting slots plus the bought count: 1 gives 6 and 194
    // gives 199. With 195 the total reaches 200 and nothing is sent.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {1, "Monetization|Storehouse|slot_6_unlocked"},
        {194, "Monetization|Storehouse|slot_199_unlocked"},
        {195, ""},
        {500, ""},
    };
    for (const auto& [unlocked, expected] : cases)
    {
        analytics.Sent.clear();
        // The count travels as the event's argument; Unlocked stays 0 throughout.
        unlocker.SlotBoughtEvent.Raise(unlocked);
        EXPECT_EQ(analytics.Sent, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
            << unlocked;
    }
}

TEST_F(StoreHouseTest, AnItemCollectedByItsAttributeIsStoredAndLeavesTheBoard)
{
    auto item = Make(ItemId::Log, 2);
    grid.SetCellItem({3, 1, 0}, item);
    auto attribute = item->GetAttribute<IStorehouseItem>();
    ASSERT_NE(attribute, nullptr);

    attribute->CollectToStorehouse(true);

    EXPECT_EQ(store.Resources(), IStorehouse::ItemList{item}) << "the very same item object";
    EXPECT_TRUE(grid.GetCell({3, 1, 0})->IsEmpty());
    EXPECT_EQ(item->Cell(), nullptr);
}

TEST_F(StoreHouseTest, AfterDisposeCollectedItemsAreNoLongerTakenIn)
{
    // One item is made before Dispose and one after, since the store must let go of attributes
    // that already exist as well as of those created later.
    auto before = Make(ItemId::Log, 1);
    store.Dispose();
    auto after = Make(ItemId::Log, 1);
    for (const auto& item : {before, after})
    {
        item->GetAttribute<IStorehouseItem>()->CollectToStorehouse(false);
    }
    EXPECT_TRUE(store.Resources().empty());
}
