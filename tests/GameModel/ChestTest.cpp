/*
 * Opens chests on a small board and checks what they drop, where it lands and when they stop.
 * OpenStep works through the lines of the grade that matches the item's level, one unit after
 * another, and DropStep remembers how many units are used up, so a chest stopped by a full board
 * can go on later. A FlyingStar uses the same Chest attribute but gives a single item and leaves
 * DropStep alone. Tests that depend on chance replace the random source with a script, whose
 * integers choose lines and whose float values decide the chances of units.
 */
#include "GameModel/Chest.h"

#include "GameModel/Mergable.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Hearthly::Merge;
using namespace Hearthly::Merge::Testing;
using Hearthly::Platform::CellPosition;
using ::testing::ElementsAre;

namespace
{

// A level-1 ChestWood (grade 1: Log x3, Coin x1, both certain) in the corner of a 5 x 2 board.
class ChestTest : public GameModelFixture
{
public:
    using GameModelFixture::World;

    // The chest takes one of the ten cells, so nine are free at the start.
    void SetUp() override
    {
        World.AddCells(5, 2);
        Item = World.Place({0, 0}, ItemId::ChestWood, 1);
        Subject = Item->GetAttribute<Chest>();
        Watch(*Subject);
    }

    // Adds to the fixture's shared counters, so a test that also watches a star gets the events of
    // both chests in the same totals.
    void Watch(Chest& chest)
    {
        _connections += chest.Opened.Subscribe([this] { ++Opened; });
        _connections += chest.OpenedAndRemoved.Subscribe([this](Chest&) { ++OpenedAndRemoved; });
        _connections += chest.ResourcesProduced().Subscribe(
            [this](IProducible&, const std::shared_ptr<ICellItem>& item) { Produced.push_back(item); });
    }

    // Lists the cells in the order of the board, not in the order of the drops.
    std::vector<CellPosition> ReservedCells() const
    {
        std::vector<CellPosition> reserved;
        for (const auto& cell : World.Board.Cells())
        {
            if (cell->IsBusy())
            {
                reserved.push_back(cell->Position());
            }
        }
        return reserved;
    }

    // The index counts from 0, so grade 1 is index 0. The reference leads into the live content,
    // which lets a test change a grade before opening the chest.
    Config::ChestGrade& Grade(ItemId id, size_t index)
    {
        for (auto& chest : World.Content().Chests._chests)
        {
            if (chest.Id == id)
            {
                return chest.Grades[index];
            }
        }
        throw std::logic_error("no such chest in the small content");
    }

    std::shared_ptr<CellItem> Item;
    std::shared_ptr<Chest> Subject;
    std::vector<std::shared_ptr<ICellItem>> Produced;
    int Opened = 0;
    int OpenedAndRemoved = 0;

private:
    Hearthly::Platform::Subscriptions _connections;
};

} // namespace

TEST_F(ChestTest, OneTapDropsEverythingOntoTheNearestFreeCells)
{
    EXPECT_TRUE(Subject->OpenStep());

    // Opened is raised for each unit and not once for the chest: three logs and one coin make 4.
    EXPECT_EQ(Opened, 4);
    EXPECT_EQ(OpenedAndRemoved, 1) << "the single coin comes last in the order";
    EXPECT_EQ(Subject->DropStep(), 4);
    ASSERT_EQ(Produced.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Produced[i]->Id(), ItemId::Log);
        EXPECT_THAT(AttributeNames(*Produced[i]), ElementsAre("Mergable", "Draggable", "StorehouseItem"));
    }
    EXPECT_EQ(Produced[3]->Id(), ItemId::Coin);
    EXPECT_THAT(AttributeNames(*Produced[3]),
                ElementsAre("CollectableResource", "Mergable", "Draggable", "StorehouseItem"));
    // Equal distances go to the cell added first (row-major order).
    EXPECT_THAT(ReservedCells(), ElementsAre(CellPosition{1, 0, 0}, CellPosition{2, 0, 0}, CellPosition{0, 1, 0},
                                             CellPosition{1, 1, 0}));
    // A dropped item reserves its cell, which is why the busy cells tell where the drops go.
    EXPECT_EQ(World.CellAt({1, 0})->OccupiedBy(), Produced[0]);
    EXPECT_TRUE(World.Messages.empty());
}

// With two free cells, two of the four units drop and the step returns false with DropStep at 2.
// Once two cells are cleared, the next call goes on from there, so the totals end at 4 and nothing
// is dropped twice.
TEST_F(ChestTest, WithTooLittleSpaceItStopsKeepsItsProgressAndFinishesLater)
{
    World.FillBoardLeaving(2);

    EXPECT_FALSE(Subject->OpenStep());
    EXPECT_EQ(Produced.size(), 2u);
    EXPECT_EQ(Subject->DropStep(), 2);
    EXPECT_TRUE(Subject->IsOpened());
    ASSERT_EQ(World.Messages.size(), 1u);
    EXPECT_EQ(World.Messages[0].MessageSender, GameMessageSender::Grid);
    EXPECT_EQ(World.Messages[0].Caption, "No space");

    World.Board.ClearCell({0, 1, 0});
    World.Board.ClearCell({1, 1, 0});
    EXPECT_TRUE(Subject->OpenStep());
    EXPECT_EQ(Produced.size(), 4u);
    EXPECT_EQ(Opened, 4);
    EXPECT_EQ(OpenedAndRemoved, 1);
}

TEST_F(ChestTest, UnitsAlreadyUsedStillNeedAFreeCellToExist)
{
    // Three of the four units count as used, yet with no free cell the step is refused before
    // Opened is raised.
    Subject->SetDropStep(3);
    World.FillBoardLeaving(0);
    EXPECT_FALSE(Subject->OpenStep());
    EXPECT_EQ(Opened, 0);
    EXPECT_EQ(World.Messages.size(), 1u);
}

TEST_F(ChestTest, DropOrderStartsWithTheFirstLineAndRedrawsUsedIndexes)
{
    Grade(ItemId::ChestWood, 0).DropResources = {Config::DropResource{ItemId::Log, 1}, Config::DropResource{ItemId::Stone, 1},
                                                 Config::DropResource{ItemId::Clay, 1}};
    auto& random = World.Random.UseScripted();
    // The first line is taken without a draw. Then 0 is refused as used, 2 is accepted, 2 and 0
    // are refused and 1 is accepted, which gives the order 0, 2, 1.
    random.QueueInts({0, 2, 2, 0, 1});
    random.QueueValues({0.0f, 0.0f, 0.0f});

    EXPECT_TRUE(Subject->OpenStep());

    EXPECT_THAT(Subject->RandomIndexes(), ElementsAre(0, 2, 1));
    ASSERT_EQ(Produced.size(), 3u);
    EXPECT_EQ(Produced[0]->Id(), ItemId::Log);
    EXPECT_EQ(Produced[1]->Id(), ItemId::Clay);
    EXPECT_EQ(Produced[2]->Id(), ItemId::Stone);
    for (const auto& call : random.RangeCalls())
    {
        // Redraws cover the full range of three lines each time; used indexes are drawn again and
        // not taken out of the range.
        EXPECT_EQ(call, std::make_pair(0, 3));
    }
    EXPECT_TRUE(random.Failures().empty());
}

TEST_F(ChestTest, ADropOrderOfOneLineIsJustThatLine)
{
    Grade(ItemId::ChestWood, 0).DropResources = {Config::DropResource{ItemId::Log, 2}};
    auto& random = World.Random.UseScripted();
    // Two values for the two units of the line; no integer is queued because a single line leaves
    // nothing to draw.
    random.QueueValues({0.0f, 0.0f});
    EXPECT_TRUE(Subject->OpenStep());
    EXPECT_THAT(Subject->RandomIndexes(), ElementsAre(0));
    EXPECT_TRUE(random.RangeCalls().empty());
}

// The three logs pass with 0.1, but 0.9 is over the coin's chance of 0.5. The failed unit still
// counts for Opened and the chest is used up, but OpenedAndRemoved is missing, so it cannot serve
// as the sign that a chest is empty.
TEST_F(ChestTest, WhenTheLastUnitsChanceFailsItIsEmptiedWithoutOpenedAndRemoved)
{
    Grade(ItemId::ChestWood, 0).DropResources[1].Chance = 0.5f;
    auto& random = World.Random.UseScripted();
    random.QueueInts({1});
    random.QueueValues({0.1f, 0.1f, 0.1f, 0.9f});

    EXPECT_TRUE(Subject->OpenStep());
    EXPECT_EQ(Produced.size(), 3u);
    EXPECT_EQ(Opened, 4);
    EXPECT_EQ(OpenedAndRemoved, 0);
}

TEST_F(ChestTest, AFlyingStarDropsOneItemOfARandomLineOfItsGrade)
{
    // Makes room for the star, as SetUp has put a chest in this corner.
    World.Board.ClearCell({0, 0, 0});
    auto star = World.Factories.CellItems.Create();
    star->Init(ItemId::FlyingStar);
    // MakeAttributes is needed here, because CreateCellItem gives a FlyingStar no producer.
    star->MakeAttributes(ItemId::FlyingStar, 3);
    World.Place({0, 0}, star);
    auto chest = star->GetAttribute<Chest>();
    Watch(*chest);
    World.Random.UseScripted().QueueInts({1, 1});

    EXPECT_TRUE(chest->OpenStep());

    ASSERT_EQ(Produced.size(), 1u);
    EXPECT_EQ(Produced[0]->Id(), ItemId::Stone);
    EXPECT_EQ(Produced[0]->GetAttribute<IMergable>()->Level(), 3);
    // The star does not go through the units one by one, so neither the step nor Opened changes.
    EXPECT_EQ(chest->DropStep(), 0);
    EXPECT_EQ(Opened, 0);
}

TEST_F(ChestTest, AFlyingStarWithoutSpaceDropsNothing)
{
    World.Board.ClearCell({0, 0, 0});
    auto star = World.Factories.CellItems.Create();
    star->Init(ItemId::FlyingStar);
    star->MakeAttributes(ItemId::FlyingStar, 1);
    World.Place({0, 0}, star);
    World.FillBoardLeaving(0);
    EXPECT_FALSE(star->GetAttribute<Chest>()->OpenStep());
    EXPECT_EQ(World.Messages.size(), 1u);
}

TEST_F(ChestTest, ALevelPastItsGradesLogsAndUsesTheLastGrade)
{
    // SetLevelDirectly goes past the cap of 2 that SetLevel would apply. Level 5 asks for index 4,
    // which is logged twice and then replaced by the last grade.
    std::dynamic_pointer_cast<Mergable>(Item->GetAttribute<IMergable>())->SetLevelDirectly(5);

    EXPECT_TRUE(Subject->OpenStep());

    EXPECT_THAT(World.Log.Errors(),
                ElementsAre("Chest: trying to get grade config for ChestWood level 5 while there is 2 grades available",
                            "chest with id ChestWood has 2 grades but trying to get grade with index 4"));
    EXPECT_EQ(Produced.size(), 5u) << "grade 2: Log x3, Coin x1, StarXp x1";
}

TEST_F(ChestTest, LevelZeroOpensTheFirstGrade)
{
    std::dynamic_pointer_cast<Mergable>(Item->GetAttribute<IMergable>())->SetLevelDirectly(0);
    EXPECT_TRUE(Subject->OpenStep());
    // Level 0 gives index -1. Just the index error is logged, as the level is not above the number
    // of grades, and the first grade is used.
    EXPECT_THAT(World.Log.Errors(), ElementsAre("chest with id ChestWood has 2 grades but trying to get grade with index -1"));
    EXPECT_EQ(Produced.size(), 4u);
}

TEST_F(ChestTest, ContentThatCannotBeOpenedIsRefusedWithoutChange)
{
    struct Case
    {
        const char* Name;
        // Takes the fixture as ChestTest&, through which a test body can reach public members
        // only; this is why the fixture's members and World are public.
        std::function<void(ChestTest&)> Break;
        std::vector<std::string> Errors;
    };
    // A missing mergable or configuration is refused silently, while missing grades or an empty
    // grade are logged.
    const Case cases[] = {
        {"no mergable", [](ChestTest& t) { t.Item->RemoveAttribute<IMergable>(); }, {}},
        {"no configuration", [](ChestTest& t) { t.World.Content().Chests._chests.clear(); }, {}},
        {"no grades", [](ChestTest& t) { t.World.Content().Chests._chests[0].Grades.clear(); }, {"Chest ChestWood has no grades"}},
        {"an empty grade", [](ChestTest& t) { t.Grade(ItemId::ChestWood, 0).DropResources.clear(); },
         {"Chest ChestWood has nothing to drop"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The case before has damaged the content or the item, so both are built again, and the
        // log is cleared to compare the errors of one case alone.
        World.Content().Chests._chests.clear();
        GameModelWorld::FillSmallContent(World.Content());
        World.Log.Clear();
        World.Board.ClearCell({0, 0, 0});
        Item = World.Place({0, 0}, ItemId::ChestWood, 1);
        Subject = Item->GetAttribute<Chest>();
        Produced.clear();
        c.Break(*this);

        EXPECT_FALSE(Subject->OpenStep());
        EXPECT_TRUE(Produced.empty());
        EXPECT_EQ(Subject->DropStep(), 0);
        EXPECT_EQ(World.Log.Errors(), c.Errors);
    }
}

TEST_F(ChestTest, AnUnknownKindInTheTableIsLoggedAndSkipped)
{
    Grade(ItemId::ChestWood, 0).DropResources = {Config::DropResource{static_cast<ItemId>(999), 1},
                                                 Config::DropResource{ItemId::Log, 1}};
    World.Random.UseScripted().QueueInts({1});
    World.Random.Scripted.QueueValues({0.0f, 0.0f});
    // The unknown line does not stop the chest: the Log behind it still drops and the step reports
    // success.
    EXPECT_TRUE(Subject->OpenStep());
    ASSERT_EQ(Produced.size(), 1u);
    EXPECT_EQ(Produced[0]->Id(), ItemId::Log);
    EXPECT_THAT(World.Log.Errors(), ElementsAre("Chest ChestWood drops an unknown item kind 999"));
}

TEST_F(ChestTest, DropsGetTheAttributesOfTheirKind)
{
    Grade(ItemId::ChestWood, 0).DropResources = {
        Config::DropResource{ItemId::ObstacleWood1, 1}, Config::DropResource{ItemId::Apple, 1},
        Config::DropResource{ItemId::PaintedPlank, 1}, Config::DropResource{ItemId::Log, 1, 0}};
    // Drawing 1, 2, 3 keeps the order of the table, so Produced can be checked by position.
    World.Random.UseScripted().QueueInts({1, 2, 3});
    World.Random.Scripted.QueueValues({0.0f, 0.0f, 0.0f, 0.0f});

    EXPECT_TRUE(Subject->OpenStep());

    ASSERT_EQ(Produced.size(), 4u);
    EXPECT_THAT(AttributeNames(*Produced[0]), ElementsAre("Destroyable"));
    EXPECT_THAT(AttributeNames(*Produced[1]), ElementsAre("MergableProduct", "Draggable", "StorehouseItem"));
    // A dropped PaintedPlank is not mergable, as with MakeAttributes and unlike CreateCellItem.
    EXPECT_THAT(AttributeNames(*Produced[2]), ElementsAre("Draggable", "StorehouseItem"));
    EXPECT_EQ(Produced[3]->GetAttribute<IMergable>()->Level(), 1) << "level 0 in the table means 1";
}

// Dropped chests must come with a Chest attribute of their own, not yet opened, or the player
// would get an item that cannot be opened.
TEST_F(ChestTest, AChestDroppedByAChestOrAStarIsAChestThatOpens)
{
    Grade(ItemId::ChestWood, 0).DropResources = {Config::DropResource{ItemId::ChestWood, 1, 1},
                                                 Config::DropResource{ItemId::FlyingStar, 1, 1}};
    World.Random.UseScripted().QueueInts({1});
    World.Random.Scripted.QueueValues({0.0f, 0.0f});

    EXPECT_TRUE(Subject->OpenStep());

    ASSERT_EQ(Produced.size(), 2u);
    for (const auto& dropped : Produced)
    {
        EXPECT_TRUE(dropped->HasAttribute<Chest>()) << ItemIdToName(dropped->Id());
        EXPECT_THAT(AttributeNames(*dropped), ElementsAre("Mergable", "Draggable", "Chest", "StorehouseItem"));
    }
    EXPECT_FALSE(Produced[0]->GetAttribute<Chest>()->IsOpened());
}
