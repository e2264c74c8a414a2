/*
 * Checks which attributes a new item gets, in which order and at which level, for the two ways of
 * making one. RecipeATest goes through CreateCellItem, which announces the item, gives it
 * attributes and completes it in one call. RecipeBTest calls Create, Init and MakeAttributes in
 * turn and leaves the completion to its caller. The two paths give different results for some
 * kinds, WoodPlank among them, so each suite has its own table of RecipeCase rows. The closing
 * tests count the creation events of the attribute factories and compare the two paths directly.
 */
#include "GameModel/CellItemFactory.h"

#include "GameModel/Mergable.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using ::testing::ElementsAreArray;

namespace
{

// Attributes is compared in order, so the right names in another order fail the case.
struct RecipeCase
{
    ItemId Id;
    int32_t Level;
    std::vector<std::string> Attributes;
    // The mergable level after correction; 0 when there is no mergable.
    int32_t ExpectedLevel;
};

// Gives suffixes such as Log_9. Google Test wants them unique within a suite, so a kind and level
// pair can stand in a table just once.
std::string CaseName(const RecipeCase& c)
{
    return ItemIdToName(c.Id) + "_" + std::to_string(c.Level);
}

const std::vector<std::string> Plain = {"Mergable", "Draggable", "StorehouseItem"};
const std::vector<std::string> Collectable = {"CollectableResource", "Mergable", "Draggable", "StorehouseItem"};
const std::vector<std::string> Product = {"MergableProduct", "Draggable", "StorehouseItem"};
const std::vector<std::string> Loose = {"Draggable", "StorehouseItem"};

class RecipeATest : public GameModelFixture, public ::testing::WithParamInterface<RecipeCase>
{
};

class RecipeBTest : public GameModelFixture, public ::testing::WithParamInterface<RecipeCase>
{
};

// A mergable can itself hold level 0, so 0 alone does not prove that there is none; the check of
// the attribute names settles that.
int32_t LevelOf(const ICellItem& item)
{
    auto mergable = item.GetAttribute<IMergable>();
    return mergable ? mergable->Level() : 0;
}

} // namespace

TEST_P(RecipeATest, CreateCellItemGivesTheStandardAttributes)
{
    const auto& c = GetParam();
    int completed = 0;
    std::shared_ptr<ICellItem> created;
    auto connection = World.Factories.CellItems.ItemCreated.Subscribe([&](const std::shared_ptr<ICellItem>& item) {
        created = item;
        // Subscribers see the item before it has attributes and hear when it is complete.
        EXPECT_TRUE(item->Attributes().empty());
        // The returned connection is dropped on purpose of brevity only in this handler: the count
        // of 1 expected below relies on the subscription living on without it.
        static_cast<void>(item->CreationCompleted().Subscribe([&](const std::shared_ptr<ICellItem>&) { ++completed; }));
    });

    auto item = World.Factories.CellItems.CreateCellItem(c.Id, c.Level);

    EXPECT_EQ(item->Id(), c.Id);
    EXPECT_THAT(AttributeNames(*item), ElementsAreArray(c.Attributes));
    EXPECT_EQ(LevelOf(*item), c.ExpectedLevel);
    EXPECT_EQ(created, item);
    EXPECT_EQ(completed, 1);
    // The factory makes the item without placing it, so it has no cell yet.
    EXPECT_EQ(item->Cell(), nullptr);
    connection.Disconnect();
}

// Levels past the cap show the correction: EnergyBall asked for at 9 ends at 3, and Log asked for
// at 9 ends at 5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecipeATest,
    ::testing::Values(RecipeCase{ItemId::ObstacleWood1, 1, {"Destroyable"}, 0},
                      RecipeCase{ItemId::Coin, 2, Collectable, 2}, RecipeCase{ItemId::EnergyBall, 9, Collectable, 3},
                      RecipeCase{ItemId::ChestWood, 2, {"Mergable", "Chest", "Draggable", "StorehouseItem"}, 2},
                      RecipeCase{ItemId::WoodPlank, 2, Loose, 0}, RecipeCase{ItemId::Cement1, 1, Loose, 0},
                      RecipeCase{ItemId::Apple, 1, Product, 0}, RecipeCase{ItemId::Wheat, 1, Product, 0},
                      RecipeCase{ItemId::PaintedPlank, 1, Plain, 1}, RecipeCase{ItemId::Log, 9, Plain, 5},
                      RecipeCase{ItemId::MagicFlower, 2, Plain, 2}),
    [](const auto& info) { return CaseName(info.param); });

TEST_P(RecipeBTest, InitThenMakeAttributesGivesTheStandardAttributesWithoutCompleting)
{
    const auto& c = GetParam();
    auto item = World.Factories.CellItems.Create();
    int completed = 0;
    auto connection = item->CreationCompleted().Subscribe([&](const std::shared_ptr<ICellItem>&) { ++completed; });

    // Init alone already gives a product such as Corn its MergableProduct; after MakeAttributes
    // the list must still hold it just once.
    item->Init(c.Id);
    item->MakeAttributes(c.Id, c.Level);

    EXPECT_THAT(AttributeNames(*item), ElementsAreArray(c.Attributes));
    EXPECT_EQ(LevelOf(*item), c.ExpectedLevel);
    EXPECT_EQ(completed, 0) << "the caller that puts it on the board completes it";
    connection.Disconnect();
}

// Here WoodPlank is mergable and PaintedPlank is not, the reverse of the CreateCellItem table, and
// ChestWood has its Chest after Draggable instead of before it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecipeBTest,
    ::testing::Values(RecipeCase{ItemId::ObstacleClay3, 1, {"Destroyable"}, 0},
                      RecipeCase{ItemId::Gem, 3, Collectable, 3},
                      RecipeCase{ItemId::ChestWood, 1, {"Mergable", "Draggable", "Chest", "StorehouseItem"}, 1},
                      RecipeCase{ItemId::FlyingStar, 2, {"Mergable", "Draggable", "Chest", "StorehouseItem"}, 2},
                      RecipeCase{ItemId::Corn, 1, Product, 0}, RecipeCase{ItemId::PaintedPlank, 1, Loose, 0},
                      RecipeCase{ItemId::Cement3, 1, Loose, 0}, RecipeCase{ItemId::WoodPlank, 2, Plain, 2},
                      RecipeCase{ItemId::Stone, 7, Plain, 5}),
    [](const auto& info) { return CaseName(info.param); });

TEST_F(GameModelFixture, AttributeFactoriesRaiseTheirCreationEvents)
{
    auto& f = World.Factories;
    int workshops = 0;
    int collectables = 0;
    int storehouseItems = 0;
    int flowers = 0;
    // Declared after the counters, so it is destroyed before the integers that the handlers
    // capture by reference.
    Hearthly::Platform::Subscriptions connections;
    connections += f.Workshops.WorkshopCreated.Subscribe([&](const auto&) { ++workshops; });
    connections += f.CollectableResources.CollectableResourceCreated.Subscribe([&](const auto&) { ++collectables; });
    // Has the same event name as the factory above but counts storehouse items: coin, log and
    // flower have one each, which makes 3, while just the coin is a collectable resource.
    connections += f.StorehouseItems.CollectableResourceCreated.Subscribe([&](const auto&) { ++storehouseItems; });
    connections += f.MagicFlowers.MagicFlowerCreated.Subscribe([&](const auto&) { ++flowers; });

    auto coin = f.CellItems.CreateCellItem(ItemId::Coin, 1);
    auto log = f.CellItems.CreateCellItem(ItemId::Log, 5);
    log->ConvertToWorkshop();
    auto flower = f.CellItems.CreateCellItem(ItemId::MagicFlower, 1);
    flower->ConvertToMagicFlower();

    EXPECT_EQ(workshops, 1);
    EXPECT_EQ(collectables, 1);
    EXPECT_EQ(storehouseItems, 3);
    EXPECT_EQ(flowers, 1);
}

TEST_F(GameModelFixture, RecipesDifferForPlanksAndFlyingStars)
{
    auto& items = World.Factories.CellItems;
    auto plankA = items.CreateCellItem(ItemId::WoodPlank, 1);
    auto plankB = items.Create();
    plankB->Init(ItemId::WoodPlank);
    plankB->MakeAttributes(ItemId::WoodPlank, 1);
    EXPECT_FALSE(plankA->HasAttribute<IMergable>());
    EXPECT_TRUE(plankB->HasAttribute<IMergable>());

    // On this path a FlyingStar gets no producer, whereas MakeAttributes gives it a Chest.
    auto starA = items.CreateCellItem(ItemId::FlyingStar, 1);
    EXPECT_FALSE(starA->HasAttribute<IProducible>());
}
