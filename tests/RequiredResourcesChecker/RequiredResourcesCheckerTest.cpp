/*
 * Checks how task resources are matched against items on the board and in the storehouse, and how
 * both counts are added to decide whether a task can be paid. The fixture fills a real grid
 * through the real item factory and uses a stub storehouse holding a plain list. Expected results
 * are written as indices and turned into the very item pointers, so a result must hold the same
 * objects in the same order, not just equal ones.
 */
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"

#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "PlayerStats/PlayerStats.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/StdRandom.h"
#include "Storehouse/IStorehouse.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Platform;
using Config::TaskResource;

namespace
{

// Only the stored list matters to the checker.
class ListStorehouse final : public IStorehouse
{
public:
    ItemList Items;

    const ItemList& Resources() const override { return Items; }
    void AddResource(std::shared_ptr<ICellItem> resource) override { Items.push_back(std::move(resource)); }
    void RemoveResource(const std::shared_ptr<ICellItem>&) override {}
    // This count and the list below are always empty, whatever Items holds, so a checker that
    // relied on them instead of Resources would fail the store cases.
    int32_t GetResourcesCnt(ItemId, int32_t) const override { return 0; }
    ItemList GetResources(ItemId, int32_t) const override { return {}; }
    bool IsSkipped() const override { return false; }
    void SetIsSkipped(bool) override {}
    void Update() override {}
    int32_t AvailableSlotsCount() const override { return 5; }
    int32_t FreeSlotsCount() const override { return 5; }
    // Events share objects here: Changed with SlotUnlocked, ItemAdded with ItemRemoved. That is
    // enough because the stub raises none of them.
    Event<>& Changed() override { return _event; }
    Event<std::shared_ptr<ICellItem>>& ItemAdded() override { return _itemEvent; }
    Event<std::shared_ptr<ICellItem>>& ItemRemoved() override { return _itemEvent; }
    Event<>& SlotUnlocked() override { return _event; }

private:
    Event<> _event;
    Event<std::shared_ptr<ICellItem>> _itemEvent;
};

Config::GameConfig MakeConfig()
{
    Config::GameConfig config;
    // Log has three levels and Stone two. Apple has no entry and is placed with level 0, as a kind
    // without levels.
    config.MergableSprites.push_back({ItemId::Log, {"log1", "log2", "log3"}});
    config.MergableSprites.push_back({ItemId::Stone, {"stone1", "stone2"}});
    return config;
}

class RequiredResourcesCheckerTest : public ::testing::Test
{
protected:
    RequiredResourcesCheckerTest()
    {
        // The factories take the grid in their constructor, so the grid can receive its item
        // factory only afterwards, and it does so before the first cell is filled.
        grid.SetCellItemsFactory(factories.CellItems);
        // Board, in cell order: Log 1, (empty), Log 2, Apple, Log 1, Stone 1.
        Put(0, Make(ItemId::Log, 1));
        // This cell holds no item and gets no entry in board, so from here on indices and columns
        // differ: board[1] is the item in column 2.
        grid.AddCell({1, 0, 0});
        Put(2, Make(ItemId::Log, 2));
        Put(3, Make(ItemId::Apple, 0));
        Put(4, Make(ItemId::Log, 1));
        Put(5, Make(ItemId::Stone, 1));
        // These are separate objects of the same kinds as on the board, so mixing up the two
        // sources shows in the comparison.
        store.Items = {Make(ItemId::Log, 1), Make(ItemId::Log, 2), Make(ItemId::Apple, 0)};
    }

    std::shared_ptr<ICellItem> Make(ItemId id, int32_t level)
    {
        return factories.CellItems.CreateCellItem(id, level);
    }
    void Put(int32_t column, std::shared_ptr<ICellItem> item)
    {
        grid.SetCellItem({column, 0, 0}, item);
        // The list is in cell order only because Put is called with rising columns.
        board.push_back(item);
    }

    // The order of these members matters: later ones are built from references to earlier ones,
    // ending with the checker on the store and grid.
    ManualClock clock;
    Scheduler loop{clock};
    CapturingLog log;
    // A fixed seed keeps runs repeatable.
    StdRandom random{3};
    Localisation localisation;
    GameMessages messages{localisation};
    Config::GameConfig config = MakeConfig();
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    PlayerStats stats;
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    GameModelFactories factories{grid, config, chests, stats, messages, localisation, loop, clock, random, log};
    ListStorehouse store;
    RequiredResourcesChecker checker{store, grid};
    std::vector<std::shared_ptr<ICellItem>> board;
};

} // namespace

TEST_F(RequiredResourcesCheckerTest, FindsMatchingItemsWithLevelsBelowOneCountingAsOne)
{
    struct Case
    {
        // The values are item, count and level. The count stays 1 in this table, yet two level 1
        // logs are expected: the search returns every match, not just as many as asked for.
        TaskResource resource;
        std::vector<size_t> onBoard; // indices into `board`, in cell order
        std::vector<size_t> inStore; // indices into the stored list
    };
    const std::vector<Case> cases = {
        {{ItemId::Log, 1, 1}, {0, 3}, {0}},
        {{ItemId::Log, 1, 0}, {0, 3}, {0}}, // a task asking for level 0 takes level 1
        {{ItemId::Log, 1, 2}, {1}, {1}},
        {{ItemId::Log, 1, 3}, {}, {}},
        {{ItemId::Apple, 1, 1}, {2}, {2}}, // a kind without levels (level 0) matches level 1
        {{ItemId::Apple, 1, 0}, {2}, {2}},
        {{ItemId::Apple, 1, 2}, {}, {}},
        {{ItemId::Stone, 1, 1}, {4}, {}},
        {{ItemId::Clay, 1, 1}, {}, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::shared_ptr<ICellItem>> expectedBoard;
        // Indices 0 and 3 become the two level 1 logs, which stand in columns 0 and 4.
        for (size_t i : c.onBoard)
        {
            expectedBoard.push_back(board[i]);
        }
        std::vector<std::shared_ptr<ICellItem>> expectedStore;
        for (size_t i : c.inStore)
        {
            expectedStore.push_back(store.Items[i]);
        }
        const auto label = ItemIdToName(c.resource.ItemId) + " level " + std::to_string(c.resource.Level);
        EXPECT_EQ(checker.GetResourcesOnGrid(c.resource), expectedBoard) << label;
        EXPECT_EQ(checker.GetItemsFromStore(c.resource), expectedStore) << label;
    }
}

TEST_F(RequiredResourcesCheckerTest, EnoughWhenBoardAndStoreTogetherCoverEveryEntry)
{
    struct Case
    {
        std::vector<TaskResource> required;
        bool enough;
    };
    // Levels are not interchangeable: four level 1 logs are refused with three present, although
    // two level 2 logs exist as well. In the fourth case each entry is met exactly, by one item on
    // the board and one stored. Stone fails because its single item is on the board and none is
    // stored.
    const std::vector<Case> cases = {
        {{}, true},
        {{{ItemId::Log, 3, 1}}, true},  // two on the board, one stored
        {{{ItemId::Log, 4, 1}}, false},
        {{{ItemId::Log, 2, 2}, {ItemId::Apple, 2, 0}}, true},
        {{{ItemId::Log, 1, 1}, {ItemId::Stone, 2, 1}}, false}, // the second entry fails
        {{{ItemId::Clay, 0, 1}}, true},                         // nothing asked for
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(checker.HasEnoughResources(cases[i].required), cases[i].enough) << "case " << i;
    }
}
