// The main loops of the board on the shipped farm, driven as the player would, with the manual clock.
// The board input and the flight animations come later; where the game relies on them, the tests do
// what they will do (noted at each place).

#include "CellUnlockingSystem/CellUnlockingSystem.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellLocker.h"
#include "GameModel/Chest.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Workshop.h"
#include "GridItemsAppearanceChecker/GridItemsAppearanceChecker.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Merge::Testing::GameModelWorld;
using Hearthly::Platform::CellPosition;
using Hearthly::Platform::ScopedConnection;
using ::testing::ElementsAre;

namespace
{

// Puts the shipped farm on a board and fills in for the parts around it. The constructor answers
// workshops as the flight animation would, LoadFarm() does the work of the board loader, and the
// helpers describe, crowd and clear cells. A test calls LoadFarm() first, then acts by merging,
// tapping or opening, and calls World.LandFlyingItems() before it looks at where items lie,
// because a produced item has only a reserved cell until then.
class BoardLoopsTest : public ::testing::Test
{
  protected:
    BoardLoopsTest()
    {
        // The movement animation's part: every produced item gets the free cell nearest to its
        // source reserved; LandFlyingItems() then ends the flights.
        _workshops = World.Factories.Workshops.WorkshopCreated.Subscribe(
            [this](std::shared_ptr<Workshop> workshop)
            {
                // One connection is kept for each workshop created, so several workshops can
                // produce side by side until the fixture ends.
                _productions.emplace_back(workshop->ResourcesProduced().Subscribe(
                    [this](IProducible& producer, const std::shared_ptr<ICellItem>& item)
                    {
                        // A producer without an item, or whose item is on no cell, has no source.
                        // Both cells are then null, and the board is still told of the item.
                        Cell* from = producer.ParentCellItem() ? producer.ParentCellItem()->Cell() : nullptr;
                        Cell* to = from ? World.Board.GetNearestFreeCell(from->Position()) : nullptr;
                        World.Board.ProduceResource(from, to, item);
                    }));
            });
        // Collects what workshops, obstacles and chests give out. Merge results do not come this
        // way: the first test merges three times and still counts exactly three items after the
        // first tap.
        _flights = World.Board.ItemProduced().Subscribe(
            [this](const std::shared_ptr<ICellItem>& item, Cell*, Cell*) { Produced.push_back(item); });
    }

    // The farm as the board loader builds it: cells column by column, opening levels from the
    // clouds, the starting items, locked cells with their markers; then the grid is initialised.
    void LoadFarm()
    {
        const Config::ContentPack& pack = World.Pack();
        const Config::SceneConfig& scene = pack.Levels.Scenes.front();
        const Config::LevelMap& map = scene.LevelMap;
        for (const auto& [position, ground] : map.Level)
        {
            Cell* cell = World.Board.GetCell(position);
            // A position may already have its cell; it is then reused and only its contents are
            // set.
            if (cell == nullptr)
            {
                cell = World.Board.AddCell(position);
            }
            // Only cells under a cloud get an opening level here; the others keep the one they
            // were created with.
            if (const auto cloud = map.Clouds.find(position); cloud != map.Clouds.end())
            {
                cell->SetOpenLevel(scene.OpenLevelOf(cloud->second));
            }
            std::shared_ptr<CellItem> item;
            if (const auto tile = map.Interactive.find(position); tile != map.Interactive.end())
            {
                item = StartingItem(pack, tile->second);
                // An unknown tile fails the test but does not stop the loading: the item stays
                // null and the cell is filled as if it had no tile.
                EXPECT_NE(item, nullptr) << "no item for the tile " << tile->second;
            }
            if (map.Locked.contains(position))
            {
                // On a locked cell the marker takes the place on the board, and the starting item
                // is handed to the marker's locker. The item is thus on no cell until the lock is
                // opened.
                cell->Lock();
                auto marker = World.Factories.CellItems.Create();
                marker->Init(ItemId::LockedCellMarker);
                // A locked cell with nothing under it gets a bare marker without a locker, so code
                // that looks for the locker has to allow for null.
                if (item)
                {
                    marker->MakeCellLocker()->SetLockedCellItem(item);
                }
                // Called once the locker is attached, so that whoever hears of the new marker
                // finds it complete.
                marker->InvokeCreationCompleted();
                World.Board.SetCellItem(position, marker);
            }
            else if (item)
            {
                World.Board.SetCellItem(position, item);
            }
        }
        // Comes last, when every cell has its item, so the grid is initialised from the whole farm
        // and not from a part of it.
        World.Board.SetInitialized();
    }

    // Turns a tile name into an item by searching the resources, merge chains, obstacles, chests
    // and characters in that order; the first match wins. The list that matched decides which
    // attributes the item gets. Returns null when no list knows the tile.
    std::shared_ptr<CellItem> StartingItem(const Config::ContentPack& pack, const std::string& tile)
    {
        auto& factory = World.Factories.CellItems;
        for (const auto& resource : pack.Game.Resources)
        {
            if (resource.Sprite == tile)
            {
                auto item = factory.Create();
                item->Init(resource.Id);
                item->MakeDraggable();
                item->MakeStorehouseItem();
                return item;
            }
        }
        for (const auto& chain : pack.Game.MergableSprites)
        {
            for (size_t k = 0; k < chain.Levels.size(); ++k)
            {
                if (chain.Levels[k] == tile)
                {
                    auto item = factory.Create();
                    item->Init(chain.Id);
                    // Levels count from 1 and the sprites from 0, so the second sprite of the log
                    // chain, index 1, gives the level-2 log.
                    item->MakeMergable()->SetLevel(static_cast<int32_t>(k) + 1);
                    item->MakeDraggable();
                    // These four kinds can also be collected, on top of being merged, dragged and
                    // stored.
                    if (chain.Id == ItemId::Coin || chain.Id == ItemId::Gem || chain.Id == ItemId::StarXp ||
                        chain.Id == ItemId::EnergyBall)
                    {
                        item->MakeCollectableResource();
                    }
                    item->MakeStorehouseItem();
                    if (chain.Id == ItemId::MagicFlower)
                    {
                        // The conversion comes after the common attributes and before creation is
                        // reported, so listeners meet the finished flower.
                        item->ConvertToMagicFlower();
                    }
                    item->InvokeCreationCompleted();
                    return item;
                }
            }
        }
        for (const auto& obstacle : pack.Game._obstacles)
        {
            if (obstacle.Sprite == tile)
            {
                auto item = factory.Create();
                item->Init(obstacle.Id);
                // An obstacle gets neither dragging nor storing: it stays on its cell until it is
                // cleared.
                item->MakeDestroyable();
                item->InvokeCreationCompleted();
                return item;
            }
        }
        for (const auto& chest : pack.Chests._chests)
        {
            for (size_t k = 0; k < chest.Grades.size(); ++k)
            {
                if (chest.Grades[k].Sprite == tile)
                {
                    auto item = factory.Create();
                    item->Init(chest.Id);
                    item->ConvertToChest();
                    item->MakeDraggable();
                    // The grade serves as the merge level in the same way as for the chains: index
                    // 0 is grade 1, which What() shows as "ChestWood1".
                    item->MakeMergable()->SetLevel(static_cast<int32_t>(k) + 1);
                    item->InvokeCreationCompleted();
                    return item;
                }
            }
        }
        for (const auto& character : pack.Game._characterSprites)
        {
            // The test for an empty name keeps a character without a tile from matching an empty
            // tile name.
            if (!character.CharacterTile.empty() && character.CharacterTile == tile)
            {
                auto item = factory.Create();
                item->Init(character.CharacterId);
                item->MakeCharacter();
                return item;
            }
        }
        return nullptr;
    }

    // Gives null for a position without a cell. What() allows for that, while the tests use the
    // result directly and so have to name positions that exist on the farm.
    Cell* At(int x, int y) const { return World.Board.GetCell(CellPosition{x, y, 0}); }

    // "Log3" for a level-3 log on the cell, "." for an empty one.
    std::string What(int x, int y) const
    {
        const Cell* cell = At(x, y);
        // A missing cell and an empty one both read as ".", so this text alone does not prove that
        // the cell exists.
        if (cell == nullptr || cell->IsEmpty())
        {
            return ".";
        }
        const auto& item = *cell->CellItem();
        const auto mergable = item.GetAttribute<IMergable>();
        // An item that cannot be merged shows its bare name, as "LogClearingWorkshop" does.
        return ItemIdToName(item.Id()) + (mergable ? std::to_string(mergable->Level()) : "");
    }

    // Takes the landed items off the board again, as the player would store or merge them away.
    void ClearProduced()
    {
        for (const auto& item : Produced)
        {
            // Skips items that are on no cell or whose cell now holds something else, so that only
            // what really lies there is removed.
            if (item->Cell() != nullptr && item->Cell()->CellItem() == item)
            {
                World.Board.RemoveItemFromGrid(item);
            }
        }
        // Forgets the skipped items as well: the next count covers only what is produced from here
        // on.
        Produced.clear();
    }

    // Fills the free open cells until `left` remain; returns the filler items.
    std::vector<std::shared_ptr<CellItem>> Crowd(int32_t left)
    {
        std::vector<std::shared_ptr<CellItem>> fillers;
        // Each stone has to use up one free cell for the loop to end. When no more than the wanted
        // number are free to begin with, nothing is placed.
        while (World.Board.FreeCellsCount() > left)
        {
            fillers.push_back(World.Place(World.Board.GetFirstFreeCell()->Position(), ItemId::Stone, 1));
        }
        return fillers;
    }

    // Takes off only the stones put down by Crowd(); items that landed in the meantime stay where
    // they are.
    void Uncrowd(const std::vector<std::shared_ptr<CellItem>>& fillers)
    {
        for (const auto& filler : fillers)
        {
            World.Board.RemoveItemFromGrid(filler);
        }
    }

    // Declared before the connections below, so these are destroyed first and no callback runs
    // into a world that is gone.
    GameModelWorld World{GameModelWorld::ShippedContent()};
    // In the order of production, on which the checks of the drop lists rely. It keeps growing
    // through a test unless ClearProduced() is called.
    std::vector<std::shared_ptr<ICellItem>> Produced;

  private:
    ScopedConnection _workshops;
    ScopedConnection _flights;
    std::vector<ScopedConnection> _productions;
};

TEST_F(BoardLoopsTest, TheLogLadderBecomesAWoodcuttersBlockThatProducesUntilItIsWornOutAndBrokenUp)
{
    LoadFarm();
    ASSERT_EQ(What(6, 1), "Log2");
    std::vector<std::vector<std::shared_ptr<ICellItem>>> merges;
    ScopedConnection merged =
        World.Board.ItemsProducedByMerge().Subscribe([&](const auto& items) { merges.push_back(items); });

    // The third level-2 log a step away onto the pair, the new level-3 log onto the two others, the
    // level-4 log onto the pair of level-4 logs.
    EXPECT_EQ(World.Board.TryMerge(At(6, 1), At(5, 2)).size(), 1u);
    EXPECT_EQ(What(5, 2), "Log3");
    EXPECT_EQ(World.Board.TryMerge(At(5, 2), At(3, 2)).size(), 1u);
    EXPECT_EQ(What(3, 2), "Log4");
    // The top of the ladder: three level-4 logs do not give a level-5 log but a different item,
    // the workshop.
    const auto result = World.Board.TryMerge(At(3, 2), At(4, 3));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(What(4, 3), "LogClearingWorkshop");
    // Each merge uses three cells, nine in all. Two of them, where the new logs landed, are used
    // twice, which leaves seven: the workshop's cell and these six.
    for (const auto& [x, y] : {std::pair{6, 1}, {4, 2}, {5, 2}, {3, 3}, {3, 2}, {5, 3}})
    {
        EXPECT_EQ(What(x, y), ".") << x << "," << y;
    }
    ASSERT_EQ(merges.size(), 3u);
    EXPECT_EQ(merges[2], result);

    const auto workshop = result[0]->GetAttribute<Workshop>();
    ASSERT_NE(workshop, nullptr);
    // The workshop starts working as soon as it is made, without a tap.
    EXPECT_EQ(workshop->State(), WorkshopStates::Producing);
    // The first step takes 15 seconds: ready after 16 ticks.
    World.Loop.AdvanceBy(15000);
    EXPECT_EQ(workshop->State(), WorkshopStates::Producing);
    World.Loop.AdvanceBy(1000);
    ASSERT_EQ(workshop->State(), WorkshopStates::Ready);

    // Taken after the merges, so the differences below count only the taps.
    const float energyBefore = World.Stats.Energy();
    result[0]->Tap();
    ASSERT_EQ(Produced.size(), 3u);
    // Ends the flights; before this the three items have not yet been put on the cells reserved
    // for them.
    World.LandFlyingItems();
    for (const auto& item : Produced)
    {
        ASSERT_NE(item->Cell(), nullptr);
        EXPECT_EQ(item->Cell()->CellItem(), item);
        EXPECT_EQ(ItemIdToName(item->Id()), "ClearLog");
        EXPECT_EQ(CellHelper::GetLevel(*item), 1);
        const CellPosition p = item->Cell()->Position();
        // Steps along the columns plus steps along the rows, so two cells straight on or one cell
        // diagonally still counts as near.
        EXPECT_LE(std::abs(p.x - 4) + std::abs(p.y - 3), 2) << "landed next to the workshop: " << p;
    }
    EXPECT_EQ(World.Stats.Energy(), energyBefore - 1.0f);
    // The tap that collects one step also starts the next.
    EXPECT_EQ(workshop->State(), WorkshopStates::Producing);

    // The nine steps left, each tapped once it is ready.
    const auto& steps = World.Pack().Game.Workshops;
    const auto config =
        std::find_if(steps.begin(), steps.end(),
                     [](const Config::Workshop& w) { return w.Id == ItemId::LogClearingWorkshop; });
    ASSERT_NE(config, steps.end());
    // Starts at 1 because step 0 was waited for and collected above.
    for (size_t step = 1; step < config->ProductionSteps.size(); ++step)
    {
        // Makes room for the next three items and sets the count back, so the check below is for
        // this step alone.
        ClearProduced();
        // Producing times are in seconds and the loop counts milliseconds. The extra second is the
        // additional tick seen above: a time of 15 gives 16000.
        World.Loop.AdvanceBy((config->ProductionSteps[step].ProducingTime + 1) * 1000);
        ASSERT_EQ(workshop->State(), WorkshopStates::Ready) << "step " << step;
        result[0]->Tap();
        World.LandFlyingItems();
        EXPECT_EQ(Produced.size(), 3u);
    }
    EXPECT_EQ(workshop->State(), WorkshopStates::Broken);
    // Ten steps at one unit each, the first tap included.
    EXPECT_EQ(World.Stats.Energy(), energyBefore - 10.0f);

    // Worn out: one more tap breaks it up into its drop table and takes it off the board.
    ClearProduced();
    int deconstructed = 0;
    ScopedConnection broken = workshop->Deconstructed().Subscribe([&](IWorkshop&) { ++deconstructed; });
    result[0]->Tap();
    World.LandFlyingItems();
    EXPECT_EQ(deconstructed, 1);
    EXPECT_EQ(What(4, 3), ".");
    std::vector<std::string> drops;
    for (const auto& item : Produced)
    {
        drops.push_back(ItemIdToName(item->Id()) + std::to_string(CellHelper::GetLevel(*item)));
    }
    // The list is compared in order, so the sequence of the drops is checked together with their
    // kinds and levels.
    EXPECT_THAT(drops, ElementsAre("Log3", "Log2", "Log2", "Coin2", "StarXp2"));
    EXPECT_EQ(World.Stats.Energy(), energyBefore - 10.0f) << "breaking up costs no energy";
    // No tap on the whole way was turned down with a message, neither for want of room nor for
    // want of energy.
    EXPECT_TRUE(World.Messages.empty());
}

TEST_F(BoardLoopsTest, AnObstacleIsClearedStepByStep)
{
    LoadFarm();
    // Row 5 opens at level 1; a level-up alone does not refresh the free cells, the next change does.
    World.Stats.SetPlayerLevel(1);
    // Brings the count of free cells up to date, on which Crowd() relies below.
    World.Board.OnStateChanged();
    Cell* cell = At(0, 5);
    ASSERT_EQ(What(0, 5), "ObstacleWood2");
    // A shared pointer of its own keeps the item alive after it has left the board, so its state
    // can still be checked at the end.
    const auto obstacle = cell->CellItem();
    const auto destroyable = obstacle->GetAttribute<Destroyable>();
    ASSERT_NE(destroyable, nullptr);
    ASSERT_EQ(destroyable->StepsCount(), 2);
    std::vector<std::string> trace;
    ScopedConnection s1 =
        destroyable->DestroyStepCompleted().Subscribe([&](IDestroyable&) { trace.push_back("step"); });
    ScopedConnection s2 =
        destroyable->Destroyed().Subscribe([&](IDestroyable&) { trace.push_back("destroyed"); });
    const float energy = World.Stats.Energy();

    // The first step drops two logs: with one free cell it is refused and costs nothing.
    const auto fillers = Crowd(1);
    obstacle->Tap();
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
    // The energy and the step are checked together: a refusal must neither charge the player nor
    // use up the step.
    EXPECT_EQ(World.Stats.Energy(), energy);
    EXPECT_EQ(destroyable->CurrentDestroyStep(), 0);
    Uncrowd(fillers);

    obstacle->Tap();
    World.LandFlyingItems();
    EXPECT_THAT(trace, ElementsAre("step"));
    EXPECT_EQ(destroyable->CurrentDestroyStep(), 1);
    EXPECT_EQ(World.Stats.Energy(), energy - 3.0f);
    // After a step that is not the last, the same item is still on the cell.
    EXPECT_EQ(cell->CellItem(), obstacle);
    ASSERT_EQ(Produced.size(), 2u);
    EXPECT_EQ(ItemIdToName(Produced[0]->Id()) + std::to_string(CellHelper::GetLevel(*Produced[0])), "Log2");
    EXPECT_EQ(ItemIdToName(Produced[1]->Id()) + std::to_string(CellHelper::GetLevel(*Produced[1])), "Log1");

    obstacle->Tap();
    World.LandFlyingItems();
    // The last step reports only that the obstacle is destroyed; it does not report a completed
    // step as well.
    EXPECT_THAT(trace, ElementsAre("step", "destroyed"));
    EXPECT_TRUE(destroyable->IsDestroyedCompletely());
    EXPECT_EQ(World.Stats.Energy(), energy - 6.0f);
    // The list was not cleared between the taps, so this is the two logs of the first step and
    // three items of the second.
    EXPECT_EQ(Produced.size(), 5u);
    EXPECT_EQ(What(0, 5), ".") << "the cleared obstacle leaves its cell empty";
    for (const auto& item : Produced)
    {
        ASSERT_NE(item->Cell(), nullptr);
        // Nothing may land on a cell still closed by its opening level.
        EXPECT_TRUE(CellHelper::IsOpen(*item->Cell()));
    }
}

TEST_F(BoardLoopsTest, AChestOpenedWithTooFewFreeCellsIsFinishedOnceThereIsRoom)
{
    LoadFarm();
    Cell* cell = At(1, 0);
    ASSERT_EQ(What(1, 0), "ChestWood1");
    const auto chestItem = cell->CellItem();
    const auto chest = chestItem->GetAttribute<Chest>();
    ASSERT_NE(chest, nullptr);
    // Grade 1 holds three logs, a coin at chance 0.5 and an experience star: five units. The drop
    // order is [0, 2, 1] (logs, star, coin); every unit comes out.
    auto& random = World.Random.UseScripted();
    // These draws settle the order in which the contents come out, which makes the sequence
    // checked at the end predictable.
    random.QueueInts({2, 1});
    random.QueueValues({0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f});
    int opened = 0;
    int emptied = 0;
    ScopedConnection s1 = chest->Opened.Subscribe([&] { ++opened; });
    ScopedConnection s2 = chest->OpenedAndRemoved.Subscribe([&](Chest&) { ++emptied; });

    const auto fillers = Crowd(2);
    // False means that the chest still holds something: two units found a cell and the third did
    // not.
    EXPECT_FALSE(chest->OpenStep());
    EXPECT_EQ(Produced.size(), 2u) << "each reserved its cell";
    EXPECT_EQ(chest->DropStep(), 2);
    // Being opened and being empty are different states: the chest counts as opened although three
    // units are left in it.
    EXPECT_TRUE(chest->IsOpened());
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
    World.LandFlyingItems();

    Uncrowd(fillers);
    // Goes on from the unit where the first call stopped, so the two logs already out are not
    // dropped again.
    EXPECT_TRUE(chest->OpenStep());
    // The board input clears the emptied chest's cell.
    World.Board.ClearCell(cell->Position());
    World.LandFlyingItems();

    // Raised once for each unit and not once for each opening: two in the first call and three in
    // the second. The event for an emptied chest comes a single time.
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(emptied, 1);
    std::vector<std::string> drops;
    for (const auto& item : Produced)
    {
        drops.push_back(ItemIdToName(item->Id()) + std::to_string(CellHelper::GetLevel(*item)));
        ASSERT_NE(item->Cell(), nullptr);
        EXPECT_EQ(item->Cell()->CellItem(), item);
    }
    // Follows the order [0, 2, 1]: the logs, then the star, then the coin. The first two logs are
    // from the first call.
    EXPECT_THAT(drops, ElementsAre("Log1", "Log1", "Log1", "StarXp1", "Coin1"));
    EXPECT_EQ(What(1, 0), ".");
    // Still the one message of the first attempt, so the second one met no lack of room.
    EXPECT_EQ(World.Messages.size(), 1u);
}

TEST_F(BoardLoopsTest, ABoughtLockedCellReleasesItsHiddenItemASecondLater)
{
    // Created before the farm is loaded, so that it is there while the items are put on the board.
    GridItemsAppearance::GridItemsAppearanceChecker appeared(World.Board);
    CellUnlockingSystem unlocking(World.Pack().CellUnlock);
    LoadFarm();
    Cell* cell = At(4, 4);
    ASSERT_TRUE(cell->IsLocked());
    // Copies of the pointers to the marker and the hidden item keep both alive while neither is on
    // the board.
    const auto marker = cell->CellItem();
    ASSERT_EQ(marker->Id(), ItemId::LockedCellMarker);
    const auto locker = marker->GetAttribute<CellLocker>();
    ASSERT_NE(locker, nullptr);
    const auto hidden = locker->LockedCellItem();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(ItemIdToName(hidden->Id()) + std::to_string(CellHelper::GetLevel(*hidden)), "Crystal2");
    EXPECT_FALSE(appeared.IsItemAppearedOnGrid(ItemId::Crystal, 2)) << "hidden items have not appeared yet";
    EXPECT_TRUE(appeared.IsItemAppearedOnGrid(ItemId::LockedCellMarker, 0));

    // 45 coins at the start; the first cell costs 50: a collected coin makes up the difference.
    IPlayerInfo& player = World.Info();
    ASSERT_EQ(unlocking.GetUnlockPrice(), 50);
    // The payment is refused as a whole and takes nothing: 45 plus 10 makes 55, and the purchase
    // below leaves the 5 checked later.
    EXPECT_FALSE(player.TakeCoins(unlocking.GetUnlockPrice()));
    player.AddCoins(10);
    int lockerUnlocked = 0;
    ScopedConnection s = locker->Unlocked().Subscribe([&](ICellLocker&) { ++lockerUnlocked; });

    // What the board input does on a purchase.
    ASSERT_TRUE(player.TakeCoins(unlocking.GetUnlockPrice()));
    cell->Unlock(0);
    // Takes the marker off at once, so the cell stands open and empty for the second until the
    // hidden item arrives.
    World.Board.ClearCell(cell->Position());
    // The position and the item are captured by value. The callback runs later from the loop and
    // thus does not depend on the locker still holding the item.
    World.Loop.PostDelayed(1000, [this, position = cell->Position(), hidden]
                           { World.Board.SetCellItem(position, hidden); });
    locker->Unlock();
    World.Board.OnStateChanged();
    // Counts the purchase, which raises the price of the next cell from 50 to 70.
    unlocking.OnCellUnlocked();

    EXPECT_EQ(World.Stats.Coins(), 5);
    EXPECT_FALSE(cell->IsLocked());
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_EQ(lockerUnlocked, 1);
    EXPECT_EQ(unlocking.GetUnlockPrice(), 70);
    // One millisecond short of the delay, the cell must still be empty; the next millisecond
    // brings the item.
    World.Loop.AdvanceBy(999);
    EXPECT_TRUE(cell->IsEmpty());
    World.Loop.AdvanceBy(1);
    EXPECT_EQ(cell->CellItem(), hidden);
    // The link has to hold both ways: the cell knows its item and the item knows its cell.
    EXPECT_EQ(hidden->Cell(), cell);
    // Being put on the board is what makes the item count as seen; lying hidden in the locker did
    // not.
    EXPECT_TRUE(appeared.IsItemAppearedOnGrid(ItemId::Crystal, 2));
}

} // namespace
