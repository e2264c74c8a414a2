/*
 * Checks that farm events turn into flights that move real items: a house's product onto the
 * board, dishes from the board and the storehouse to a character, and feeding rewards back to the
 * board. The fixture joins FarmFlights to an animator, two houses and the feeding system; a test
 * triggers one of them, runs Frames and reads the cells or the store. Timing is what the checks
 * rest on: a dish leaves its place as its flight starts, while a product or reward fills a cell
 * only as it lands.
 */
#include "GameView/FarmFlights.h"

#include "Analytics/LogAnalytics.h"
#include "Buildings/BuildingConfig.h"
#include "Config/CharactersConfig.h"
#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/CharactersFeedingSystem.h"
#include "GameController/FlightView.h"
#include "GameController/SpritesConfigAggregator.h"
#include "GameView/CellItemMovingAnimator.h"
#include "GridItemsAppearanceChecker/GridItemsAppearanceChecker.h"
#include "Platform/Localisation.h"
#include "Platform/OrthoCamera.h"
#include "Platform/Tween/Tweener.h"
#include "Support/FakeStorehouse.h"
#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

// Both houses get the same three grades of six equal subgrades and differ only in id, so the id
// alone decides whether there is a product.
Config::HouseConfig House(HouseId id)
{
    Config::HouseConfig config;
    config._houseId = id;
    for (int g = 0; g < 3; ++g)
    {
        Config::Grade grade;
        grade.StarsTimeConfig.assign(6, Config::Subgrade{60});
        config._levels.push_back(grade);
    }
    return config;
}

// The dog eats three breads a meal, for two coins.
Config::CharactersConfig DogEatsBread()
{
    Config::CharactersConfig characters;
    characters.Characters = {{nullptr, ItemId::Dog, {{ItemId::Bread, 3, {{ItemId::Coin, 2, 1}}}}, 60}};
    // Works on the list as it stands, so characters have to be added before this call.
    characters.LinkCharacters();
    return characters;
}

// A 4 x 3 board; the dog stands at the world point (10, 10), off the board.
class FarmFlightsTest : public ::testing::Test
{
  protected:
    FarmFlightsTest()
    {
        World.AddCells(4, 3);
        // Level 1 and the speed-up make the baskets ready, so Collect succeeds without a frame
        // being run first.
        for (auto* house : {&Fish, &Storage})
        {
            house->SetLevel(1);
            house->SpeedupGeneration();
        }
        // Built in the body rather than in the member list, so it starts with houses that are
        // already levelled and ready.
        Flights = std::make_unique<FarmFlights>(FarmFlights::Services{
            .Animator = Animator,
            .Board = World.Board,
            .Storehouse = Store,
            .CellItems = World.Factories.CellItems,
            .Loop = World.Loop,
            .FocusTimeSeconds = 1.0f,
            .Cooking = nullptr,
            .Feeding = &Feeding,
            .Houses = {&Fish, &Storage},
            .CharacterPosition = [](ItemId) { return Platform::Vector3{10, 10, 0}; },
        });
    }

    // The body runs while the members still exist. FarmFlights is disposed first, so the board is
    // cleared with the flights already shut down.
    ~FarmFlightsTest() override
    {
        Flights->Dispose();
        World.Board.Clear();
    }

    // Moves the loop and the tweens by the same 10 ms in each frame, so delays and movement keep
    // the same time. A part frame is run as a whole one.
    void Frames(int64_t ms)
    {
        for (int64_t t = 0; t < ms; t += 10)
        {
            World.Loop.AdvanceBy(10);
            Tweener.Update(10.0f);
        }
    }

    std::shared_ptr<ICellItem> Bread() { return World.Factories.CellItems.CreateCellItem(ItemId::Bread, 0); }

    Testing::GameModelWorld World;
    Platform::Localisation Texts;
    SpritesConfigAggregator Sprites{World.Pack().Game, World.Pack().Chests, World.Pack().RemoveTypes};
    Platform::Tweener Tweener;
    FlightView::Pool Pictures{&Tweener};
    Platform::OrthoCamera Camera{400, 300, 1.5f, {2.0f, 1.5f, -10.0f}};
    CellItemMovingAnimator Animator{{.Board = World.Board,
                                     .TileMap = World.TileMap,
                                     .SpritesConfig = Sprites,
                                     .Pictures = Pictures,
                                     .Tweener = Tweener,
                                     .Loop = World.Loop,
                                     .Log = World.Log,
                                     .MainCamera = &Camera}};
    Testing::FakeStorehouse Store;
    LogAnalytics Analytics{World.Log};
    Config::CharactersConfig Characters = DogEatsBread();
    GridItemsAppearance::GridItemsAppearanceChecker Appearance{World.Board};
    CharactersFeedingSystem Feeding{Characters, Appearance, Analytics, World.Board, World.GameMessageService,
                                    World.Loop, World.Random, World.Log};
    BuildingConfig Fish{House(HouseId::FishFarm), World.Loop, World.Clock, Texts, World.Log};
    BuildingConfig Storage{House(HouseId::Storage), World.Loop, World.Clock, Texts, World.Log};
    std::unique_ptr<FarmFlights> Flights;
};

TEST_F(FarmFlightsTest, ACollectedBasketFliesItsProductToTheFirstFreeCell)
{
    // Below the bottom row of the board. It is set before Collect because the flight is set up
    // within that call.
    Fish.BasketPosition = {1, -2, 0};
    ASSERT_TRUE(Fish.Collect());
    Cell* first = World.CellAt({0, 0, 0});
    EXPECT_TRUE(first->IsBusy()) << "the cell is reserved while the fish flies";
    EXPECT_EQ(first->CellItem(), nullptr);
    // Two frames more than one flight, so the check does not hang on the exact landing frame.
    Frames(CellItemMovingAnimator::FlightDurationMs + 20);
    ASSERT_NE(first->CellItem(), nullptr);
    EXPECT_EQ(first->CellItem()->Id(), ItemId::Fish);
    EXPECT_FALSE(first->IsBusy());
}

TEST_F(FarmFlightsTest, TheStorageHouseHasNoProduct)
{
    EXPECT_EQ(FarmFlights::CreateBasketProduct(World.Factories.CellItems, Storage), nullptr);
    Storage.Collect();
    // A cell whose item is still flying counts as empty, so the test waits 1000 ms, twice the time
    // of a flight, before it looks.
    Frames(1000);
    for (const auto& cell : World.Board.Cells())
    {
        EXPECT_TRUE(cell->IsEmpty());
    }
}

TEST_F(FarmFlightsTest, BoardDishesFlyFirstThenStoredOnesOneAfterTheOther)
{
    auto onBoard = Bread();
    World.Place({1, 1, 0}, onBoard);
    for (int i = 0; i < 5; ++i)
    {
        Store.AddResource(Bread());
    }
    ASSERT_EQ(World.Board.GetAllCellItems(ItemId::Bread, 0, true).size(), 1u);
    ASSERT_EQ(Store.GetResources(ItemId::Bread, 0).size(), 5u);
    // Of the three breads one comes from the board and two from the five in the store. The board's
    // one takes off inside this call.
    Feeding.FeedCharacter(ItemId::Dog, ItemId::Bread, 3);
    EXPECT_TRUE(World.CellAt({1, 1, 0})->IsEmpty()) << "the board's dish leaves as its flight starts";
    EXPECT_EQ(Store.Resources().size(), 5u) << "the stored ones wait their turn";
    // At 520 ms the board's dish has landed and the first stored one is on its way, leaving 4. By
    // 1560 ms the second has gone too, leaving 3. Had they left together, the store would have
    // dropped from 5 to 3 in one step.
    Frames(CellItemMovingAnimator::FlightDurationMs + 20);
    EXPECT_EQ(Store.Resources().size(), 4u);
    Frames(2 * CellItemMovingAnimator::FlightDurationMs + 40);
    EXPECT_EQ(Store.Resources().size(), 3u);
}

TEST_F(FarmFlightsTest, TooFewDishesTakeNothing)
{
    World.Place({1, 1, 0}, Bread());
    Store.AddResource(Bread());
    // One on the board and one in the store make 2 of the 3 needed, so neither may be touched.
    Feeding.FeedCharacter(ItemId::Dog, ItemId::Bread, 3);
    Frames(2000);
    EXPECT_FALSE(World.CellAt({1, 1, 0})->IsEmpty());
    EXPECT_EQ(Store.Resources().size(), 1u);
}

TEST_F(FarmFlightsTest, FeedingRewardsLandNearTheCharacter)
{
    for (int i = 0; i < 3; ++i)
    {
        World.Place({0, 0, 0}, Bread());
    }
    CharacterModel* dog = Feeding.GetModel(ItemId::Dog);
    ASSERT_TRUE(dog->SetDish(Characters.Characters[0].Dishes[0]));
    // The meal is complete when this returns: the rewards can be taken on the next line with no
    // frame run in between.
    Feeding.FeedCharacter(ItemId::Dog, ItemId::Bread, 0);
    ASSERT_TRUE(Feeding.TakeRewards());
    Frames(2 * CellItemMovingAnimator::FlightDurationMs + 100);
    int coins = 0;
    for (const auto& cell : World.Board.Cells())
    {
        // The null test comes first because a free cell has no item to ask for its id. The two
        // coins arrive as two separate items, so the sum is 2.
        coins += cell->CellItem() != nullptr && cell->CellItem()->Id() == ItemId::Coin ? 1 : 0;
    }
    EXPECT_EQ(coins, 2);
    // Cell (3, 2) is the top right corner, the one closest to the dog at (10, 10).
    EXPECT_NE(World.CellAt({3, 2, 0})->CellItem(), nullptr) << "the nearest cell to the dog takes the first";
}

} // namespace
} // namespace Hearthly::Merge
