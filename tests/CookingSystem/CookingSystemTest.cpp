/*
 * Drives the cooking system on a board of 4 by 2 cells, with a fake storehouse and a loop and
 * clock that move when a test says so. Most tests get a pot from CreatePot or CookRecipe, start
 * it, advance the loop and then read the board, the pot list and the sent messages. The restart
 * tests keep a pot's State, dispose the first system and run its loop dry, then hand the state to
 * a second system on the same board. There the pots are restored first and the board is
 * initialized afterwards, as that is when cooking resumes.
 */
#include "CookingSystem/CookingSystem.h"
#include "Config/RecipesConfig.h"
#include "GameModel/IPot.h"
#include "SelectionManager/SelectionManager.h"
#include "Support/FakeStorehouse.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using Hearthly::Platform::CellPosition;
using Hearthly::Platform::ScopedConnection;
using ::testing::ElementsAre;

namespace
{

Config::Recipe MakeRecipe(std::vector<Config::RecipeComponent> components, float cookTime, ItemId result)
{
    Config::Recipe recipe;
    recipe.Components = std::move(components);
    recipe.CookTime = cookTime;
    recipe.Result = result;
    return recipe;
}

class CookingSystemTest : public ::testing::Test
{
protected:
    CookingSystemTest()
    {
        // Tests address these by index, so their order matters: 0 is bread, 1 the apple cake, 2
        // the omlet. The 90.7 seconds show up in the tests as 90, since a pot counts whole
        // seconds. The cooking system was constructed before this body runs, while the list was
        // still empty.
        recipes._recipes = {
            MakeRecipe({{ItemId::Wheat, 3}}, 5, ItemId::Bread),
            MakeRecipe({{ItemId::Apple, 2}, {ItemId::Wheat, 1}}, 40, ItemId::AppleCake),
            MakeRecipe({{ItemId::Egg, 2}, {ItemId::Milk, 1}}, 90.7f, ItemId::Omlet),
        };
        // Columns 0 to 3 and rows 0 to 1. Tests that fill the board or look for the next free cell
        // depend on this size.
        World.AddCells(4, 2);
        World.Board.SetInitialized();
        // Stands in for the view, which would take an added item off the board. An item that lies
        // on no cell, such as one from the storehouse, is just recorded in flown.
        added = cooking.ItemAddedToPot().Subscribe([this](const std::shared_ptr<ICellItem>& item) {
            // What the flight into the pot does when it starts.
            if (Cell* cell = World.Board.GetCell(*item))
            {
                World.Board.ClearCell(cell->Position());
            }
            flown.push_back(item);
        });
    }

    // Puts the item in the storehouse and on no cell, and returns the same pointer so that a test
    // can pass it to CreatePot as an ingredient.
    std::shared_ptr<CellItem> Stored(ItemId id)
    {
        auto item = World.Factories.CellItems.CreateCellItem(id, 1);
        storehouse.AddResource(item);
        return item;
    }

    // A pot with the items placed on the board, not cooking.
    std::shared_ptr<Pot> PotWith(const std::vector<ItemId>& kinds, CellPosition potCell = {0, 0, 0})
    {
        std::vector<std::shared_ptr<ICellItem>> items;
        int x = 0;
        for (ItemId id : kinds)
        {
            // Ingredients fill row 1 from column 0, so {Apple, Wheat} lands on {0, 1} and {1, 1}.
            // More than four would run off the board, and potCell should lie in row 0 to stay
            // clear of them.
            items.push_back(World.Place({x++, 1, 0}, id));
        }
        return cooking.CreatePot(World.CellAt(potCell), items);
    }

    // Skips empty cells and keeps the board's own cell order, which the ElementsAre checks rely
    // on.
    std::vector<ItemId> BoardKinds() const
    {
        std::vector<ItemId> kinds;
        for (const auto& cell : World.Board.Cells())
        {
            if (!cell->IsEmpty())
            {
                kinds.push_back(cell->CellItem()->Id());
            }
        }
        return kinds;
    }

    // Returns a count instead of a yes or no, so a dish made twice by a repeated countdown is
    // noticed.
    int DishesOnBoard(ItemId dish) const
    {
        return static_cast<int>(World.Board.GetAllCellItems(dish, 0, true).size());
    }

    GameModelWorld World;
    Config::RecipesConfig recipes;
    FakeStorehouse storehouse;
    SelectionManager selection;
    PotsModel potsModel;
    // Built from the members above, so it has to stay below them: members are constructed in the
    // order of their declaration.
    CookingSystem cooking{World.Factories.CellItems, World.Board, storehouse, selection, recipes,
                          World.GameMessageService, potsModel, World.Loop, World.Clock, World.Log};
    std::vector<std::shared_ptr<ICellItem>> flown;
    // Declared last and therefore destroyed first, while flown and the cooking system are still
    // alive.
    ScopedConnection added;
};

TEST_F(CookingSystemTest, RecipesMatchKindByKindAndCountByCountInAnyOrder)
{
    struct Case
    {
        std::vector<Config::RecipeComponent> components;
        ItemId expected;
    };
    const std::vector<Case> cases{
        {{{ItemId::Wheat, 1}, {ItemId::Apple, 2}}, ItemId::AppleCake},
        {{{ItemId::Apple, 2}, {ItemId::Wheat, 1}}, ItemId::AppleCake},
        {{{ItemId::Wheat, 3}}, ItemId::Bread},
    };
    for (const auto& c : cases)
    {
        const auto* recipe = cooking.GetRecipeFor(c.components);
        // Stops the test on a missing recipe before the next line dereferences it.
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->Result, c.expected);
    }
    // Three near misses follow: one apple too many for the cake, one wheat too few for the bread,
    // and a full bread with a foreign kind added. A match needs the same kinds with the same
    // counts.
    EXPECT_EQ(cooking.GetRecipeFor({{ItemId::Apple, 3}, {ItemId::Wheat, 1}}), nullptr);
    EXPECT_EQ(cooking.GetRecipeFor({{ItemId::Wheat, 2}}), nullptr);
    EXPECT_EQ(cooking.GetRecipeFor({{ItemId::Wheat, 3}, {ItemId::Apple, 1}}), nullptr);
    EXPECT_EQ(cooking.GetRecipeFor({}), nullptr) << "no recipe without components here";
}

TEST_F(CookingSystemTest, APotCountsItsWholeSecondsDownAndMakesTheDishASecondAfterZero)
{
    auto pot = PotWith({ItemId::Wheat, ItemId::Wheat, ItemId::Wheat}, {2, 0, 0});
    ASSERT_NE(pot, nullptr);
    ASSERT_TRUE(cooking.StartCooking(pot)) << "the system matches the recipe itself";
    std::vector<int32_t> shown;
    // Each reading is taken before its second passes, so the six readings fall at 0 to 5 seconds
    // and give 5 down to 0. The sixth advance reaches 6 seconds, which is when the dish replaces
    // the pot: a 5 second recipe takes one second more than its number.
    for (int i = 0; i < 6; ++i)
    {
        shown.push_back(pot->RemainUpgradeTime());
        World.Loop.AdvanceBy(1000);
    }
    EXPECT_THAT(shown, ElementsAre(5, 4, 3, 2, 1, 0));
    EXPECT_TRUE(cooking.Pots().empty());
    auto dish = World.CellAt({2, 0, 0})->CellItem();
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->Id(), ItemId::Bread);
    // The list is exact, so an attribute left over from the pot on the dish would fail here.
    EXPECT_THAT(AttributeNames(*dish), ElementsAre("Draggable", "StorehouseItem"));
}

TEST_F(CookingSystemTest, TheSpeedUpPriceIsFreeAtThirtySecondsOrLess)
{
    auto pot = PotWith({ItemId::Apple, ItemId::Apple, ItemId::Wheat});
    cooking.StartCooking(pot);
    EXPECT_EQ(pot->RemainUpgradeTime(), 40);
    // 40 - 9 leaves 31 seconds, the last one with a price. One second later 30 remain and the
    // price is 0, so the limit itself is already free.
    World.Loop.AdvanceBy(9000);
    EXPECT_EQ(pot->RemainUpgradeTime(), 31);
    EXPECT_EQ(pot->SpeedupPrice(), 1);
    World.Loop.AdvanceBy(1000);
    EXPECT_EQ(pot->SpeedupPrice(), 0);
}

TEST_F(CookingSystemTest, ASpeedUpFinishesAtOnceAndMakesOneDishWhateverFollows)
{
    auto pot = PotWith({ItemId::Apple, ItemId::Apple, ItemId::Wheat});
    cooking.StartCooking(pot);
    World.Loop.AdvanceBy(3000);
    pot->Speedup();
    // The second call must not queue a second dish.
    pot->Speedup();
    EXPECT_FALSE(cooking.StartCooking(pot)) << "the countdown of this pot still has to end";
    // Runs the work that is already due without moving time on. The dish appears here and not
    // inside Speedup, which is why the pot still refused to start just before.
    World.Loop.RunDue();
    EXPECT_EQ(DishesOnBoard(ItemId::AppleCake), 1);
    EXPECT_TRUE(cooking.Pots().empty());
    // 37 seconds were left when the pot was sped up, so a minute is long enough for a leftover
    // countdown to make its dish.
    World.Loop.AdvanceBy(60'000);
    EXPECT_EQ(DishesOnBoard(ItemId::AppleCake), 1);
}

TEST_F(CookingSystemTest, StartingTwiceRunsOneCountdown)
{
    auto pot = PotWith({ItemId::Wheat, ItemId::Wheat, ItemId::Wheat});
    EXPECT_TRUE(cooking.StartCooking(pot));
    World.Loop.AdvanceBy(500);
    EXPECT_FALSE(cooking.StartCooking(pot));
    World.Loop.AdvanceBy(2000);
    // At 2500 ms one countdown has passed two whole seconds: 5 - 2 = 3. The refused second start
    // neither resets the time nor takes more off.
    EXPECT_EQ(pot->RemainUpgradeTime(), 3);
    // Runs far beyond the end, so that a second countdown would have had time to add a second
    // bread.
    World.Loop.AdvanceBy(10'000);
    EXPECT_EQ(DishesOnBoard(ItemId::Bread), 1);
}

TEST_F(CookingSystemTest, TheContentsDecideTheRecipeNotWhatAPanelSet)
{
    auto pot = PotWith({ItemId::Wheat, ItemId::Wheat, ItemId::Wheat});
    pot->SetRecipe(recipes._recipes[2]); // a stale panel choice
    cooking.StartCooking(pot);
    // StartCooking replaced the omlet set above with the recipe that three wheat match.
    EXPECT_EQ(pot->Recipe()->Result, ItemId::Bread);

    auto nothing = std::make_shared<Pot>(World.Loop, World.Clock);
    // A single apple is short of the cake's two apples and one wheat, so no recipe fits and the
    // start is refused.
    nothing->AddInitialItem(World.Factories.CellItems.CreateCellItem(ItemId::Apple, 1));
    EXPECT_FALSE(cooking.StartCooking(nothing)) << "contents that match no recipe do not cook";
}

TEST_F(CookingSystemTest, IngredientsStayInThePotWhileItCooks)
{
    auto pot = PotWith({ItemId::Wheat, ItemId::Wheat, ItemId::Wheat});
    cooking.StartCooking(pot);
    // The call names a kind and no pot, and the system finds the pot that holds it. While the pot
    // cooks the answer is false and the contents stay as they were.
    EXPECT_FALSE(cooking.RemoveItemFromPot(ItemId::Wheat));
    EXPECT_EQ(pot->GetComponents(), (std::vector<Config::RecipeComponent>{{ItemId::Wheat, 3}}));
    // The three wheat left row 1 when the pot was made, so the pot's own item is all that the
    // board holds.
    EXPECT_THAT(BoardKinds(), ElementsAre(ItemId::Pot));
}

TEST_F(CookingSystemTest, TakingTheLastItemOutPutsItBesideThePotAndDeletesThePot)
{
    auto pot = PotWith({ItemId::Apple, ItemId::Wheat}, {1, 0, 0});
    // One wheat remains after this, so the pot lives on. Taking that wheat out as well empties the
    // pot, and then it leaves both the list and the board.
    EXPECT_TRUE(cooking.RemoveItemFromPot(ItemId::Apple));
    EXPECT_EQ(pot->GetComponents(), (std::vector<Config::RecipeComponent>{{ItemId::Wheat, 1}}));
    EXPECT_TRUE(cooking.RemoveItemFromPot(ItemId::Wheat));
    EXPECT_TRUE(cooking.Pots().empty());
    // The pot's cell ends up empty, so the last item was put on another cell and not in the pot's
    // place.
    EXPECT_TRUE(World.CellAt({1, 0, 0})->IsEmpty());
    EXPECT_THAT(BoardKinds(), ElementsAre(ItemId::Apple, ItemId::Wheat));
}

TEST_F(CookingSystemTest, TakingAnItemOutOfAPotOnAFullBoardSendsTheMessageAndKeepsIt)
{
    auto pot = PotWith({ItemId::Apple});
    World.FillBoardLeaving(0);
    // Drops what was sent during the setup, so the single message counted below comes from the
    // refused removal.
    World.Messages.clear();
    EXPECT_FALSE(cooking.RemoveItemFromPot(ItemId::Apple));
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
    // The apple is still in the pot: an item with nowhere to go is not lost.
    EXPECT_EQ(pot->GetComponents().size(), 1u);
}

TEST_F(CookingSystemTest, WithNoCellForThePotNothingIsTakenAndTheFullBoardMessageIsSent)
{
    auto stored = Stored(ItemId::Egg);
    World.FillBoardLeaving(0);
    World.Messages.clear();
    // A null cell leaves the choice of place to the system. The egg lies in the storehouse and
    // frees no cell, so on a full board there is no place for the pot.
    auto pot = cooking.CreatePot(nullptr, {stored});
    EXPECT_EQ(pot, nullptr);
    EXPECT_EQ(storehouse.Resources().size(), 1u);
    EXPECT_TRUE(cooking.Pots().empty());
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
}

TEST_F(CookingSystemTest, APotIsCreatedOnceFromBoardAndStoredItems)
{
    auto onBoard = World.Place({3, 1, 0}, ItemId::Egg);
    auto stored = Stored(ItemId::Egg);
    std::vector<std::shared_ptr<Pot>> created;
    ScopedConnection c = cooking.PotCreated().Subscribe([&](const std::shared_ptr<Pot>& p) { created.push_back(p); });

    // The requested cell is the one under the board egg, which is itself an ingredient, so the pot
    // may take it over.
    auto pot = cooking.CreatePot(World.CellAt({3, 1, 0}), {onBoard, stored});
    ASSERT_NE(pot, nullptr);
    EXPECT_TRUE(storehouse.Resources().empty());
    auto potItem = World.CellAt({3, 1, 0})->CellItem();
    ASSERT_EQ(potItem, pot->PotCellItem());
    EXPECT_TRUE(potItem->HasAttribute<IPot>());
    // One egg from the board and one from the storehouse are summed into a single component with
    // count 2.
    EXPECT_EQ(pot->GetComponents(), (std::vector<Config::RecipeComponent>{{ItemId::Egg, 2}}));
    EXPECT_EQ(created.size(), 1u);
    EXPECT_TRUE(flown.empty()) << "the items a pot is made with are not flown in";
    EXPECT_NE(selection.SelectedItem(), nullptr);

    // With a pot already there the call returns that same pot, and PotCreated is not raised again.
    EXPECT_EQ(cooking.CreatePot(nullptr, {World.Place({0, 0, 0}, ItemId::Milk)}), pot);
    EXPECT_EQ(created.size(), 1u);
}

TEST_F(CookingSystemTest, APotNeverReplacesAnotherItem)
{
    auto log = World.Place({0, 0, 0}, ItemId::Log, 1);
    auto egg = Stored(ItemId::Egg);
    // The requested cell holds a log that is no ingredient. The log stays, and the pot moves on to
    // {1, 0, 0}.
    auto pot = cooking.CreatePot(World.CellAt({0, 0, 0}), {egg});
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(World.CellAt({0, 0, 0})->CellItem(), log);
    EXPECT_EQ(World.CellAt({1, 0, 0})->CellItem(), pot->PotCellItem());
}

TEST_F(CookingSystemTest, CookingARecipeGathersItsIngredientsAndRefusesASecondPot)
{
    auto wheat1 = World.Place({2, 1, 0}, ItemId::Wheat);
    auto wheat2 = World.Place({3, 1, 0}, ItemId::Wheat);
    Stored(ItemId::Wheat);
    Stored(ItemId::Apple);

    // There is no egg or milk anywhere, so the call fails before it changes anything: no pot is
    // made and both stored items remain.
    EXPECT_EQ(cooking.CookRecipe(recipes._recipes[2]), CookResult::MissingIngredients);
    EXPECT_TRUE(cooking.Pots().empty());
    EXPECT_EQ(storehouse.Resources().size(), 2u);

    EXPECT_EQ(cooking.CookRecipe(recipes._recipes[0]), CookResult::Started);
    ASSERT_EQ(cooking.Pots().size(), 1u);
    auto pot = cooking.Pots().front();
    EXPECT_EQ(World.CellAt({2, 1, 0})->CellItem(), pot->PotCellItem()) << "on the first ingredient's cell";
    // Bread uses three wheat, but the pot is made with the first one, on whose cell it stands. The
    // other two, one from the board and one stored, are added afterwards and reported.
    EXPECT_EQ(flown.size(), 2u);
    EXPECT_EQ(storehouse.Resources().size(), 1u) << "the apple stays";
    EXPECT_TRUE(pot->IsCooking());

    World.Messages.clear();
    // All the wheat is used up by now, so the answer PotExists instead of MissingIngredients shows
    // that the existing pot is checked first.
    EXPECT_EQ(cooking.CookRecipe(recipes._recipes[0]), CookResult::PotExists);
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Pot);

    // Five seconds of cooking plus the one after zero.
    World.Loop.AdvanceBy(6000);
    EXPECT_EQ(World.CellAt({2, 1, 0})->CellItem()->Id(), ItemId::Bread);
}

TEST_F(CookingSystemTest, AfterARestartTheGridResumesACookingPot)
{
    auto pot = PotWith({ItemId::Egg, ItemId::Egg, ItemId::Milk}, {1, 0, 0});
    cooking.StartCooking(pot);
    // 10 of the 90 seconds are cooked before the restart.
    World.Loop.AdvanceBy(10'000);
    // A restart: the saved pot comes back, the clock has moved on.
    auto state = pot->GetState();
    cooking.Dispose(); // the old session's countdown ends without a dish
    World.Loop.RunDue();

    struct Case
    {
        int64_t awayMs;
        // Seconds expected after loading; a negative number marks the case where the cooking ended
        // while the game was away.
        int32_t remainAfterLoad;
    };
    // 90 - 10 - 30 leaves 50 seconds. In the second case 200 seconds exceed the 80 that are left,
    // so the dish is due. That case has to stay last, because its dish replaces the pot item on
    // the board both cases share.
    for (const auto& c : std::vector<Case>{{30'000, 50}, {200'000, -1}})
    {
        PotsModel model;
        CookingSystem restarted{World.Factories.CellItems, World.Board, storehouse, selection, recipes,
                                World.GameMessageService, model, World.Loop, World.Clock, World.Log};
        // Moves the clock alone and leaves the loop standing, as no countdown runs while the game
        // is closed.
        World.Clock.Advance(c.awayMs);
        restarted.RestorePots({state});
        restarted.CorrectPotsFromSave();
        ASSERT_EQ(model.Pots().size(), 1u);
        // The restored pot resumes here, when the board reports that it is ready. Until then it
        // sits in the model, even if its time is over.
        World.Board.SetInitialized();
        if (c.remainAfterLoad < 0)
        {
            EXPECT_TRUE(model.Pots().empty()) << "the time has passed: the dish comes at once";
            EXPECT_EQ(World.CellAt({1, 0, 0})->CellItem()->Id(), ItemId::Omlet);
        }
        else
        {
            EXPECT_EQ(model.Pots().front()->RemainUpgradeTime(), c.remainAfterLoad);
            // Ends the countdown and lets the loop finish it before the model and the system go
            // out of scope.
            restarted.Dispose();
            World.Loop.RunDue();
        }
        // Takes back the time away, so that the next case starts from the same moment, 10 seconds
        // into the cooking.
        World.Clock.SetLocalNow(World.Clock.LocalNow().AddSeconds(-static_cast<double>(c.awayMs) / 1000));
    }
}

TEST_F(CookingSystemTest, FocusTimeAwayComesOffAPotOnceAndAClockSetBackChangesNothing)
{
    auto pot = PotWith({ItemId::Egg, ItemId::Egg, ItemId::Milk});
    cooking.StartCooking(pot);
    pot->SaveTimers();
    World.Clock.Advance(20'000);
    pot->RestoreTimers();
    // The second restore finds no saved time to take off: 90 - 20 is 70, not 50.
    pot->RestoreTimers();
    EXPECT_EQ(pot->RemainUpgradeTime(), 70);

    pot->SaveTimers();
    // The clock now stands before both the save and the start of cooking, so a plain difference
    // would be negative and add time.
    World.Clock.SetLocalNow(World.Clock.LocalNow().AddSeconds(-3600));
    pot->RestoreTimers();
    EXPECT_EQ(pot->RemainUpgradeTime(), 70);
    // This value is worked out from the start time on the clock, unlike the counted 70 above, and
    // it is capped at the recipe's whole 90 seconds.
    EXPECT_EQ(pot->GetRemainCookingTime(), 90) << "clock before the start: nothing has passed";

    auto idle = std::make_shared<Pot>(World.Loop, World.Clock);
    idle->SetRecipe(recipes._recipes[2]);
    // A pot that never started reports the full time of its recipe, with 90.7 cut down to 90.
    EXPECT_EQ(idle->GetRemainCookingTime(), 90);
}

TEST_F(CookingSystemTest, ReconcilingSavedPotsNeverClearsACellThatHoldsAnotherItem)
{
    // Pot 1 stands on the board with its attribute: kept.
    auto pot = PotWith({ItemId::Egg}, {0, 0, 0});
    cooking.CorrectPotsFromSave();
    ASSERT_EQ(cooking.Pots().size(), 1u);

    // A saved pot whose item is on no cell, but whose stale link names a cell that now holds a log.
    auto log = World.Place({3, 0, 0}, ItemId::Log, 1);
    Pot::State lost;
    auto staleItem = World.Factories.CellItems.Create();
    staleItem->Init(ItemId::Pot);
    staleItem->MakePot();
    // Links the item to the cell without placing it there, so item and board disagree. Clearing
    // the cell by this link would wipe out the log.
    staleItem->SetCell(World.CellAt({3, 0, 0}));
    lost.PotCellItem = staleItem;
    cooking.RestorePots({lost});
    cooking.CorrectPotsFromSave();
    EXPECT_TRUE(cooking.Pots().empty());
    EXPECT_EQ(World.CellAt({3, 0, 0})->CellItem(), log);

    // A saved pot linked to a board item that is no pot: the pot goes, the item stays.
    Pot::State wrong;
    // The reverse case: the board does hold this item, but it has no pot attribute.
    wrong.PotCellItem = log;
    cooking.RestorePots({wrong});
    cooking.CorrectPotsFromSave();
    EXPECT_TRUE(cooking.Pots().empty());
    EXPECT_EQ(World.CellAt({3, 0, 0})->CellItem(), log);
}

TEST_F(CookingSystemTest, AResumedPotWhoseStartLiesAheadOfTheClockCooksItsWholeTime)
{
    auto pot = PotWith({ItemId::Egg, ItemId::Egg, ItemId::Milk});
    cooking.StartCooking(pot);
    auto state = pot->GetState();
    cooking.Dispose();
    World.Loop.RunDue();

    PotsModel model;
    CookingSystem restarted{World.Factories.CellItems, World.Board, storehouse, selection, recipes,
                            World.GameMessageService, model, World.Loop, World.Clock, World.Log};
    // The saved start now lies 86,400 seconds in the future. Counting the difference as it is
    // would make the pot cook a day longer than its recipe.
    World.Clock.SetLocalNow(World.Clock.LocalNow().AddSeconds(-86'400)); // the device date went back a day
    restarted.RestorePots({state});
    World.Board.SetInitialized();
    ASSERT_EQ(model.Pots().size(), 1u);
    // The remaining time is limited to the recipe's own 90 whole seconds.
    EXPECT_EQ(model.Pots().front()->RemainUpgradeTime(), 90);
    restarted.Dispose();
    World.Loop.RunDue();
}

} // namespace
