/*
 * Checks merging: dropping an item on another of its kind and level gathers the connected group
 * around the target and replaces it with fewer, better items. Build turns rows of text into a
 * board and Snapshot turns the board back into text, so most merges are checked by comparing rows.
 * GetMergeCells names the cells and TryMerge makes the change. The order in which the group search
 * visits cells decides which ones carry new items and which keep old ones, so a recursive
 * reference guards it. Random draws are queued in advance.
 */
#include "Config/GameConfig.h"
#include "Config/AsteroidsConfig.h"
#include "Config/ChestsConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/CapturingLog.h"
#include "Platform/Localisation.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "Platform/ScriptedRandom.h"
#include "Platform/TileMap.h"
#include "PlayerStats/PlayerStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

using namespace Hearthly::Merge;
using Hearthly::Platform::CellPosition;
using Hearthly::Platform::ScopedConnection;
using ::testing::ElementsAre;

namespace
{

// Ties a letter to an item. Build looks entries up by symbol and Snapshot by kind and level, so
// both the symbol and that pair must stay unique in the table; otherwise a board would not read
// back as it was written.
struct Glyph
{
    char Symbol;
    ItemId Id;
    int Level; // 0: no mergable
};

// Boards are written as text, row 0 first: ' ' no cell, '.' an empty cell, otherwise an item.
constexpr Glyph Glyphs[] = {
    {'a', ItemId::Log, 1},
    {'b', ItemId::Log, 2},
    {'c', ItemId::Log, 3},
    {'d', ItemId::Log, 4},
    {'e', ItemId::Log, 5},
    {'S', ItemId::Stone, 1},
    {'T', ItemId::Stone, 3},
    {'x', ItemId::Crystal, 1},
    {'y', ItemId::Crystal, 2},
    {'2', ItemId::FlyingStar, 2},
    {'3', ItemId::FlyingStar, 3},
    {'4', ItemId::FlyingStar, 4},
    {'s', ItemId::FlyingSeed, 1},
    {'O', ItemId::ObstacleStone1, 0},
    {'W', ItemId::LogClearingWorkshop, 0},
    {'#', ItemId::LockedCellMarker, 0},
    {'C', ItemId::CornPlant, 1},
    {'H', ItemId::WheatPlant, 1},
    {'A', ItemId::AppleTree, 1},
};

class MergeTest : public ::testing::Test
{
  protected:
    MergeTest()
    {
        // The number of sprites sets the last level of a kind. Log has five, so 'e' can't level up
        // any further; Stone has three, which makes 'T' its last.
        config.MergableSprites = {{ItemId::Log, {"l1", "l2", "l3", "l4", "l5"}},
                                  {ItemId::Stone, {"s1", "s2", "s3"}},
                                  {ItemId::Crystal, {"c1", "c2", "c3"}},
                                  {ItemId::FlyingSeed, {"seed"}},
                                  {ItemId::CornPlant, {"p1", "p2"}},
                                  {ItemId::WheatPlant, {"p1", "p2"}},
                                  {ItemId::AppleTree, {"p1", "p2"}}};
        chests._chests = {{ItemId::FlyingStar, {{"g1", {}}, {"g2", {}}, {"g3", {}}, {"g4", {}}, {"g5", {}}}},
                          {ItemId::ChestWood, {{"w1", {}}, {"w2", {}}}}};
        // Star merges pick from this list by index, so a queued draw of 0 hides a Stone of level
        // 2, 1 a Log of level 3 and 2 a Crystal of level 1.
        asteroids._lockedList = {{ItemId::Stone, 2, 0}, {ItemId::Log, 3, 0}, {ItemId::Crystal, 1, 0}};
        localisation.SetTranslation("Game Messages/GameMessage_OpenedChests_Text", "Open it first");
        localisation.SetTranslation("Game Messages/GameMessage_WaitForTask_ButtonText", "Wait");
        grid.SetCellItemsFactory(factories.CellItems);
        CellHelper::Init(stats, tilemap);
        // Turns a failure reported by the scripted random source into a failure of the running
        // test, so it can't pass unnoticed.
        random.SetFailureHandler([](const std::string& failure) { ADD_FAILURE() << failure; });
    }
    ~MergeTest() override
    {
        // The items go before the factories and services they were made with.
        grid.Clear();
        CellHelper::Reset();
    }

    // Makes an item with the attributes its kind needs in these tests. Level 0 means no mergable,
    // and stars become chests, because the rule for opened chests has to apply to them as well.
    std::shared_ptr<CellItem> Item(ItemId id, int level)
    {
        auto item = factories.CellItems.Create();
        item->Init(id);
        // An obstacle is finished here, with neither mergable nor draggable, so it can never join
        // a group.
        if (id == ItemId::ObstacleStone1)
        {
            item->MakeDestroyable();
            return item;
        }
        if (level > 0)
        {
            item->MakeMergable();
            item->GetAttribute<Mergable>()->SetLevelDirectly(level);
        }
        item->MakeDraggable();
        if (id == ItemId::FlyingStar)
        {
            item->ConvertToChest();
        }
        return item;
    }

    // Starts from an empty board, so a test can build several in turn. The row number is y and the
    // place in the row is x; rows may differ in length.
    void Build(const std::vector<std::string>& rows)
    {
        grid.Clear();
        for (size_t y = 0; y < rows.size(); ++y)
        {
            for (size_t x = 0; x < rows[y].size(); ++x)
            {
                const char symbol = rows[y][x];
                const CellPosition position{static_cast<int>(x), static_cast<int>(y), 0};
                if (symbol == ' ')
                {
                    // A space leaves a hole with no cell at all, which differs from '.', a cell
                    // that is there but empty.
                    continue;
                }
                grid.AddCell(position);
                if (symbol == '.')
                {
                    continue;
                }
                const auto glyph = std::find_if(std::begin(Glyphs), std::end(Glyphs),
                                                [&](const Glyph& g) { return g.Symbol == symbol; });
                // An unknown letter fails the test, but the assertion leaves just this helper and
                // not the test that called it.
                ASSERT_NE(glyph, std::end(Glyphs)) << symbol;
                grid.SetCellItem(position, Item(glyph->Id, glyph->Level));
            }
        }
    }

    // The board as text again, in the same shape.
    std::vector<std::string> Snapshot(const std::vector<std::string>& shape) const
    {
        // Just the size of the shape is used, not its letters, so the board before a merge can
        // serve as the shape for the one after it.
        std::vector<std::string> rows;
        for (size_t y = 0; y < shape.size(); ++y)
        {
            std::string row;
            for (size_t x = 0; x < shape[y].size(); ++x)
            {
                const Cell* cell = grid.GetCell(CellPosition{static_cast<int>(x), static_cast<int>(y), 0});
                if (cell == nullptr)
                {
                    row += ' ';
                    continue;
                }
                if (cell->IsEmpty())
                {
                    row += '.';
                    continue;
                }
                const auto& item = *cell->CellItem();
                const auto mergable = item.GetAttribute<IMergable>();
                const int level = mergable ? mergable->Level() : 0;
                const auto glyph =
                    std::find_if(std::begin(Glyphs), std::end(Glyphs),
                                 [&](const Glyph& g) { return g.Id == item.Id() && g.Level == level; });
                // An item missing from the table reads as '?', which no expected board contains,
                // so an unforeseen product fails the comparison.
                row += glyph != std::end(Glyphs) ? glyph->Symbol : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    Cell* At(int x, int y) const { return grid.GetCell(CellPosition{x, y, 0}); }

    // Groups are compared as positions rather than pointers, so a failed check prints coordinates
    // that can be found on the board.
    std::vector<CellPosition> Positions(const std::vector<Cell*>& cells) const
    {
        std::vector<CellPosition> positions;
        for (const Cell* cell : cells)
        {
            positions.push_back(cell->Position());
        }
        return positions;
    }

    Config::GameConfig config;
    Config::ChestsConfig chests;
    Config::AsteroidsConfig asteroids;
    Hearthly::Platform::Localisation localisation;
    GameMessages messages{localisation};
    Hearthly::Platform::ManualClock clock;
    Hearthly::Platform::Scheduler loop{clock};
    Hearthly::Platform::CapturingLog log;
    Hearthly::Platform::ScriptedRandom random;
    PlayerStats stats;
    Hearthly::Platform::TileMap tilemap;
    Grid grid{config, chests, asteroids, nullptr, messages, localisation, loop, log, random};
    GameModelFactories factories{grid,         config, chests, stats,  messages,
                                 localisation, loop,   clock,  random, log};
};

// --- the connected group ---

// The depth-first visit as it reads, recursively: the reference the iterative search must match.
void ReferenceVisit(const Grid& grid, Cell* cell, std::vector<Cell*>& list)
{
    const auto& item = cell->CellItem();
    const auto mergable = item ? item->GetAttribute<IMergable>() : nullptr;
    // An empty cell or an item without a mergable has no group, so the list stays as it was.
    if (!mergable)
    {
        return;
    }
    const CellPosition p = cell->Position();
    // Left, right, down, up, where down means a lower y. The production search must try the sides
    // in this same order, since the order of the group decides where new items go.
    for (const CellPosition n : {CellPosition{p.x - 1, p.y, 0}, CellPosition{p.x + 1, p.y, 0},
                                 CellPosition{p.x, p.y - 1, 0}, CellPosition{p.x, p.y + 1, 0}})
    {
        Cell* other = grid.GetCell(n);
        if (other == nullptr || other->IsEmpty() || other->CellItem()->Id() != item->Id())
        {
            continue;
        }
        const auto chest = other->CellItem()->GetAttribute<Chest>();
        const auto otherMergable = other->CellItem()->GetAttribute<IMergable>();
        // The opened state is checked on the neighbour and never on the starting cell: an opened
        // chest finds the group beside it but is not added to it.
        if ((chest && chest->IsOpened()) || !otherMergable || otherMergable->Level() != mergable->Level())
        {
            continue;
        }
        if (std::find(list.begin(), list.end(), other) == list.end())
        {
            // A cell is listed before its own neighbours are searched. That gives the order and
            // also ends the recursion, since a listed cell is not entered again. The starting cell
            // is not listed here, so a neighbour can add it later.
            list.push_back(other);
            ReferenceVisit(grid, other, list);
        }
    }
}

TEST_F(MergeTest, TheGroupSearchVisitsCellsInTheDepthFirstOrderOnRandomBoards)
{
    // A fixed seed, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    // Four of the thirteen letters are 'b', which makes large winding groups likely; holes, empty
    // cells and obstacles break them up.
    const std::string symbols = "abbbbSS.. O33";
    for (int round = 0; round < 40; ++round)
    {
        std::vector<std::string> rows(9, std::string(11, '.'));
        for (auto& row : rows)
        {
            for (auto& symbol : row)
            {
                symbol = symbols[std::uniform_int_distribution<size_t>(0, symbols.size() - 1)(rng)];
            }
        }
        Build(rows);
        // Some stars are opened chests: they join no group.
        for (const auto& cell : grid.Cells())
        {
            if (cell->CellItem() && cell->CellItem()->Id() == ItemId::FlyingStar && rng() % 3 == 0)
            {
                // A drop step of 1 counts as opened.
                cell->CellItem()->GetAttribute<Chest>()->SetDropStep(1);
            }
        }
        for (const auto& cell : grid.Cells())
        {
            std::vector<Cell*> expected;
            ReferenceVisit(grid, cell.get(), expected);
            // Equality covers the order as well as the members; a search that found the same cells
            // in another order would fail.
            ASSERT_EQ(Positions(grid.GetAllNeighbours(cell.get())), Positions(expected))
                << "round " << round << " cell " << cell->Position();
        }
    }
}

TEST_F(MergeTest, TheStartCellIsInTheGroupOnlyWhenANeighbourLeadsBackToIt)
{
    // From (0, 0) the search goes right to (1, 0), whose left neighbour is the start, so the start
    // comes second; from there it goes up to (0, 1).
    Build({"bbS", "b.b"});
    EXPECT_THAT(Positions(grid.GetAllNeighbours(At(0, 0))),
                ElementsAre(CellPosition{1, 0, 0}, CellPosition{0, 0, 0}, CellPosition{0, 1, 0}));
    EXPECT_TRUE(grid.GetAllNeighbours(At(2, 1)).empty()) << "a lone item has no group, not even itself";
    EXPECT_TRUE(grid.GetAllNeighbours(At(1, 1)).empty());
}

TEST_F(MergeTest, AGroupOfTenThousandEqualItemsIsFoundWithoutDeepRecursion)
{
    std::vector<std::string> rows(100, std::string(100, 'a'));
    Build(rows);
    const auto group = grid.GetAllNeighbours(At(50, 50));
    ASSERT_EQ(group.size(), 10000u);
    // A set drops duplicates, so an equal size proves that no cell was listed twice.
    EXPECT_EQ(std::unordered_set<Cell*>(group.begin(), group.end()).size(), 10000u);

    const auto merged = grid.TryMerge(At(0, 0), At(50, 50));
    // 10,000 = 2,000 fives: 4,000 new items and nothing left over.
    EXPECT_EQ(merged.size(), 1u);
    EXPECT_EQ(grid.GetAllCellItems(ItemId::Log, 2, false).size(), 4000u);
    EXPECT_EQ(grid.GetAllCellItems(ItemId::Log, 1, false).size(), 0u);
}

// --- level-up merges ---

TEST_F(MergeTest, ThreeInAnLShapeDroppedOnTheCornerGiveOneItemThere)
{
    const std::vector<std::string> board{" b", "bb"};
    Build(board);
    std::vector<std::string> trace;
    std::vector<std::shared_ptr<ICellItem>> produced;
    ScopedConnection s1 = grid.StateChanged().Subscribe([&] { trace.push_back("state"); });
    ScopedConnection s2 = grid.ItemsProducedByMerge().Subscribe(
        [&](const auto& items)
        {
            trace.push_back("produced");
            produced = items;
        });

    // The source stands at one end of the L and the target on its corner, where the new item has
    // to appear.
    const auto result = grid.TryMerge(At(0, 1), At(1, 1));

    EXPECT_EQ(Snapshot(board), (std::vector<std::string>{" .", ".c"}));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], At(1, 1)->CellItem());
    EXPECT_EQ(produced, result);
    // More than two entries are allowed, since making the new item can tell the board of its
    // attributes before the group is emptied.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "state") << "one StateChanged for the consumed cells, then the event";
    EXPECT_EQ(trace.back(), "produced");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "produced"), 1);
}

TEST_F(MergeTest, GroupSizesGiveTheirCountsOfNewItems)
{
    struct Case
    {
        int Size;
        int Produced;
    };
    // Three or four give one, five to seven two, eight or nine three ... (five give two).
    const Case cases[] = {{3, 1},  {4, 1},  {5, 2},  {6, 2},  {7, 2},  {8, 3},  {9, 3}, {10, 4},
                          {11, 4}, {12, 4}, {13, 5}, {14, 5}, {15, 6}, {16, 6}, {17, 6}};
    for (const auto& c : cases)
    {
        const std::vector<std::string> board{std::string(static_cast<size_t>(c.Size), 'b')};
        Build(board);
        // The source is the far end and the target the first cell. Both belong to the group, so
        // the size of the row is the size of the merge.
        const auto result = grid.TryMerge(At(c.Size - 1, 0), At(0, 0));
        ASSERT_EQ(result.size(), 1u) << c.Size;
        // The group runs (1, 0, 2, 3, ...): the target and the next cells carry the new items, the
        // next ones keep theirs, the rest are emptied.
        const int leftover = c.Size - 3 * (c.Produced - 2 * (c.Size / 5)) - 5 * (c.Size / 5);
        const std::string expected = std::string(static_cast<size_t>(c.Produced), 'c') +
                                     std::string(static_cast<size_t>(leftover), 'b') +
                                     std::string(static_cast<size_t>(c.Size - c.Produced - leftover), '.');
        EXPECT_EQ(Snapshot(board)[0], expected) << c.Size;
    }
}

TEST_F(MergeTest, FourInARowKeepTheFirstRemainingItemOfTheGroup)
{
    const std::vector<std::string> board{"bbbb"};
    Build(board);
    // The group runs 1, 0, 2, 3. The target takes the new item, so cell 1 is the first one left to
    // keep its own.
    const auto kept = At(1, 0)->CellItem();
    grid.TryMerge(At(3, 0), At(0, 0));
    EXPECT_EQ(Snapshot(board)[0], "cb..");
    EXPECT_EQ(At(1, 0)->CellItem(), kept) << "the leftover item is the same object, untouched";
}

TEST_F(MergeTest, FiveAndEightGiveTheirBonusItemsInGroupOrder)
{
    // Expected shows where the extra items go, and Produced how many the event must report.
    struct Case
    {
        std::vector<std::string> Board;
        CellPosition Source;
        CellPosition Target;
        std::vector<std::string> Expected;
        size_t Produced;
    };
    const Case cases[] = {
        {{"bbbbb"}, {4, 0, 0}, {0, 0, 0}, {"cc..."}, 2},
        // A plus shape dropped on its centre: the group is left, centre, right, down, up.
        {{" b ", "bbb", " b "}, {1, 2, 0}, {1, 1, 0}, {" . ", "cc.", " . "}, 2},
        {{"bbbbbbbb"}, {7, 0, 0}, {0, 0, 0}, {"ccc....."}, 3},
        {{"bbbb", "bbbb"}, {3, 1, 0}, {0, 0, 0}, {"cc..", "c..."}, 3},
    };
    for (const auto& c : cases)
    {
        Build(c.Board);
        std::vector<std::shared_ptr<ICellItem>> produced;
        ScopedConnection sub =
            grid.ItemsProducedByMerge().Subscribe([&](const auto& items) { produced = items; });
        // In the two-row case the group begins (1, 0), (0, 0), (0, 1), so its three products fill
        // those cells: two in the first row and one below them in the text.
        const auto result = grid.TryMerge(At(c.Source.x, c.Source.y), At(c.Target.x, c.Target.y));
        EXPECT_EQ(Snapshot(c.Board), c.Expected) << c.Board[0];
        ASSERT_EQ(produced.size(), c.Produced) << c.Board[0];
        EXPECT_EQ(produced[0], At(c.Target.x, c.Target.y)->CellItem()) << "the target's item comes first";
        // A level-up returns just the target's item even when it made several; the full list goes
        // out with the event.
        EXPECT_EQ(result, (std::vector<std::shared_ptr<ICellItem>>{produced[0]}));
    }
}

TEST_F(MergeTest, CrystalsNeverGetTheFiveForTwoBonus)
{
    struct Case
    {
        int Size;
        int Produced;
    };
    // Crystals go by threes alone: five give one and leave two, where five logs would give two and
    // leave none.
    const Case cases[] = {{3, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 3}, {11, 3}};
    for (const auto& c : cases)
    {
        const std::vector<std::string> board{std::string(static_cast<size_t>(c.Size), 'x')};
        Build(board);
        grid.TryMerge(At(c.Size - 1, 0), At(0, 0));
        const std::string row = Snapshot(board)[0];
        EXPECT_EQ(std::count(row.begin(), row.end(), 'y'), c.Produced) << c.Size;
        EXPECT_EQ(std::count(row.begin(), row.end(), 'x'), c.Size % 3) << c.Size;
    }
}

TEST_F(MergeTest, RefusalsChangeNothingAndReturnNothing)
{
    struct Case
    {
        const char* Name;
        std::vector<std::string> Board;
        CellPosition Source;
        CellPosition Target;
    };
    // In the cases with a wrong level or an empty source, the target itself stands in a group of
    // three, so it is the source that causes the refusal.
    const Case cases[] = {
        {"two touching no third", {"bb.b"}, {0, 0, 0}, {1, 0, 0}},
        {"different kinds", {"bSbb"}, {1, 0, 0}, {0, 0, 0}},
        {"different levels", {"abbb"}, {0, 0, 0}, {1, 0, 0}},
        {"no mergable", {"OOO"}, {0, 0, 0}, {1, 0, 0}},
        {"empty target", {"b.bb"}, {0, 0, 0}, {1, 0, 0}},
        {"empty source", {".bbb"}, {0, 0, 0}, {1, 0, 0}},
        {"last level, no workshop", {"TTT"}, {0, 0, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        Build(c.Board);
        int changes = 0;
        ScopedConnection sub = grid.StateChanged().Subscribe([&] { ++changes; });
        EXPECT_TRUE(grid.GetMergeCells(At(c.Source.x, c.Source.y), At(c.Target.x, c.Target.y)).empty())
            << c.Name;
        EXPECT_TRUE(grid.TryMerge(At(c.Source.x, c.Source.y), At(c.Target.x, c.Target.y)).empty()) << c.Name;
        EXPECT_EQ(Snapshot(c.Board), c.Board) << c.Name;
        EXPECT_EQ(changes, 0) << c.Name;
    }
    // Dropping an item on its own cell merges nothing, however large its group.
    Build({"bbb"});
    // Source and target are the same cell in a group of three that would otherwise be large
    // enough.
    EXPECT_TRUE(grid.TryMerge(At(1, 0), At(1, 0)).empty());
    EXPECT_EQ(Snapshot({"bbb"})[0], "bbb");
}

TEST_F(MergeTest, TheLastLevelBecomesTheConfiguredWorkshopAndStartsProducing)
{
    // With a workshop configured for Log, a merge at the last level is allowed; the stones in the
    // refusal cases have none and are turned down.
    config.Workshops = {
        {ItemId::LogClearingWorkshop, ItemId::Log, ItemId::ClearLog, "", "", "", {{2, 1.0f, 60}}, {}}};
    config._collectableItems = {ItemId::Log};
    const std::vector<std::string> board{"eee"};
    Build(board);

    // The product changes kind, so the group gives a workshop with no mergable instead of a log of
    // level 6. It starts producing at once, with the 60 of its configured step still to run.
    const auto result = grid.TryMerge(At(2, 0), At(0, 0));

    EXPECT_EQ(Snapshot(board)[0], "W..");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]->Id(), ItemId::LogClearingWorkshop);
    EXPECT_FALSE(result[0]->HasAttribute<IMergable>());
    const auto workshop = result[0]->GetAttribute<Workshop>();
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->State(), WorkshopStates::Producing);
    EXPECT_EQ(workshop->RemainUpgradeTime(), 60);
    EXPECT_TRUE(result[0]->HasAttribute<ICollectableResource>()) << "Log is listed as collectable";
}

TEST_F(MergeTest, GetMergeCellsNamesTheGroupWithTheSourceLastAndChangesNothing)
{
    const std::vector<std::string> board{"bb.", ".bb", "...b"};
    Build(board);
    int changes = 0;
    ScopedConnection sub = grid.StateChanged().Subscribe([&] { ++changes; });
    // The source (3, 2) touches nothing: it is appended after the target's group.
    EXPECT_THAT(Positions(grid.GetMergeCells(At(3, 2), At(1, 1))),
                ElementsAre(CellPosition{2, 1, 0}, CellPosition{1, 1, 0}, CellPosition{1, 0, 0},
                            CellPosition{0, 0, 0}, CellPosition{3, 2, 0}));
    EXPECT_EQ(Snapshot(board), board);
    EXPECT_EQ(changes, 0);
}

// --- chests, stars and seeds ---

TEST_F(MergeTest, DroppingAnOpenedChestOnAnEqualChestShowsTheMessageOfItsKind)
{
    struct Case
    {
        ItemId Id;
        GameMessageSender Sender;
    };
    const Case cases[] = {
        {ItemId::ChestStone, GameMessageSender::StoneChest},
        {ItemId::ChestGold, GameMessageSender::GoldChest},
        {ItemId::ChestWood, GameMessageSender::WoodChest},
        {ItemId::Jug, GameMessageSender::JugChest},
        {ItemId::SeedsBag, GameMessageSender::SeedBagChest},
        {ItemId::StarXp, GameMessageSender::WoodChest},
        {ItemId::ChestEnergy, GameMessageSender::EnergyChest},
        {ItemId::FlyingStar, GameMessageSender::WoodChest},
    };
    std::vector<GameMessage> sent;
    ScopedConnection sub =
        messages.GameMessageSent().Subscribe([&](const GameMessage& m) { sent.push_back(m); });
    for (const auto& c : cases)
    {
        sent.clear();
        grid.Clear();
        // Kept so that the check at the end can compare the very objects and not just their kinds.
        std::shared_ptr<CellItem> items[3];
        for (int x = 0; x < 3; ++x)
        {
            items[x] = Item(c.Id, 1);
            // Some kinds may already have become chests when they were initialised; the others are
            // converted here, so that the same rule applies to all of them.
            if (!items[x]->HasAttribute<Chest>())
            {
                items[x]->ConvertToChest();
            }
            grid.SetCellItem({x, 0, 0}, items[x]);
        }
        // Opens the dragged chest alone. Its kind and level still match the two others, so the
        // open state is what forbids the merge.
        items[0]->GetAttribute<Chest>()->SetDropStep(1);

        EXPECT_TRUE(grid.GetMergeCells(At(0, 0), At(1, 0)).empty()) << ItemIdToName(c.Id);
        EXPECT_TRUE(grid.TryMerge(At(0, 0), At(1, 0)).empty()) << ItemIdToName(c.Id);

        // One message in total for the question and the attempt together, so the player is not
        // told twice.
        ASSERT_EQ(sent.size(), 1u) << ItemIdToName(c.Id);
        EXPECT_EQ(sent[0].Caption, "");
        EXPECT_EQ(sent[0].Text, "Open it first");
        EXPECT_EQ(sent[0].ButtonText, "Wait");
        EXPECT_EQ(sent[0].MessageSender, c.Sender) << ItemIdToName(c.Id);
        for (int x = 0; x < 3; ++x)
        {
            EXPECT_EQ(At(x, 0)->CellItem(), items[x]);
        }
    }
}

TEST_F(MergeTest, StarsOfLevelThreeBecomeLockedCellsHidingAsteroidItems)
{
    struct Case
    {
        std::string Row;
        std::vector<int> Draws;
        std::string Expected;
    };
    // Rows dropped from the last cell on cell 0; the group runs (1, 0, 2, 3, ...).
    const Case cases[] = {
        {"333", {1}, "#.."},
        {"33333", {0, 2}, "##..."},
        {"3333", {1}, "#3.."},
        // Seven stars keep two: the first ones of the group other than the target.
        {"3333333", {0, 0}, "#33#..."},
    };
    for (const auto& c : cases)
    {
        Build({c.Row});
        // One draw is queued for each locked cell the merge should make: three or four stars take
        // one, five or seven take two.
        for (const int draw : c.Draws)
        {
            random.QueueInt(draw);
        }
        bool produced = false;
        ScopedConnection sub = grid.ItemsProducedByMerge().Subscribe([&](const auto&) { produced = true; });

        // Seven stars are one five and two left over. The group runs 1, 0, 2, 3 and on; cells 1
        // and 2 keep their stars and the second marker goes to cell 3. A level-up of seven would
        // instead put its second product on cell 1 and keep the items after it.
        const auto result = grid.TryMerge(At(static_cast<int>(c.Row.size()) - 1, 0), At(0, 0));

        EXPECT_EQ(Snapshot({c.Row})[0], c.Expected) << c.Row;
        EXPECT_FALSE(produced) << "star merges raise no ItemsProducedByMerge";
        // Unlike a level-up, a star merge returns all that it made, the target's item first and in
        // the order of the draws.
        ASSERT_EQ(result.size(), c.Draws.size()) << c.Row;
        EXPECT_EQ(result[0], At(0, 0)->CellItem());
        for (size_t i = 0; i < result.size(); ++i)
        {
            ASSERT_NE(result[i]->Cell(), nullptr);
            EXPECT_TRUE(result[i]->Cell()->IsLocked()) << c.Row;
            const auto locker = result[i]->GetAttribute<ICellLocker>();
            ASSERT_NE(locker, nullptr);
            const auto hidden = locker->LockedCellItem();
            ASSERT_NE(hidden, nullptr);
            // The type needs its full name here, since the fixture's own function called Item
            // hides it.
            const Hearthly::Merge::Item& drawn = asteroids._lockedList[static_cast<size_t>(c.Draws[i])];
            EXPECT_EQ(hidden->Id(), drawn.Id);
            EXPECT_EQ(CellHelper::GetLevel(*hidden), drawn.Level);
        }
        // No draw is left, so the merge took exactly one for each locked cell.
        EXPECT_TRUE(random.Exhausted());
    }
}

TEST_F(MergeTest, StarsBelowLevelThreeLevelUpAndAnEmptyAsteroidListRefusesTheStarMerge)
{
    Build({"222"});
    // No draw is queued, because stars below level 3 level up like other items and remain chests.
    grid.TryMerge(At(2, 0), At(0, 0));
    EXPECT_EQ(Snapshot({"222"})[0], "3..");
    EXPECT_TRUE(At(0, 0)->CellItem()->HasAttribute<Chest>());

    // With nothing to hide, the merge has to be refused before any star is taken away, so the row
    // stays whole and the log names the reason.
    asteroids._lockedList.clear();
    Build({"333"});
    EXPECT_TRUE(grid.TryMerge(At(2, 0), At(0, 0)).empty());
    EXPECT_EQ(Snapshot({"333"})[0], "333");
    EXPECT_TRUE(log.ContainsPart("asteroid"));
}

TEST_F(MergeTest, FlyingSeedsTurnIntoRandomPlantsTheFirstOnTheTarget)
{
    struct Case
    {
        std::vector<std::string> Board;
        std::vector<int> Draws;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {{"sssss"}, {1, 2}, {"CH..."}},
        {{"ssssssss"}, {0, 1, 2}, {"ACH....."}},
        // Four seeds: the first three cells of the group are emptied, the fourth stays.
        {{"ssss", "...."}, {2}, {"H..s", "...."}},
    };
    // Five seeds give two plants, eight give three and four give one, the same counts as for
    // level-ups. Draw 0 stands for an apple tree, 1 for corn and 2 for wheat.
    for (const auto& c : cases)
    {
        Build(c.Board);
        for (const int draw : c.Draws)
        {
            random.QueueInt(draw);
        }
        std::vector<std::shared_ptr<ICellItem>> produced;
        ScopedConnection sub =
            grid.ItemsProducedByMerge().Subscribe([&](const auto& items) { produced = items; });

        const int last = static_cast<int>(c.Board[0].size()) - 1;
        // With four seeds the group runs 1, 0, 2, 3 and its first three cells are emptied, so the
        // seed on cell 3 stays. A level-up of four would keep the item on cell 1 instead.
        const auto result = grid.TryMerge(At(last, 0), At(0, 0));

        EXPECT_EQ(Snapshot(c.Board), c.Expected) << c.Board[0];
        ASSERT_EQ(result.size(), c.Draws.size());
        // The event and the return value carry the same list, where a level-up returns just its
        // first item.
        EXPECT_EQ(produced, result);
        EXPECT_EQ(result[0], At(0, 0)->CellItem());
        for (const auto& plant : result)
        {
            EXPECT_TRUE(plant->HasAttribute<IDraggable>());
            EXPECT_TRUE(plant->HasAttribute<IStorehouseItem>());
        }
        // Each draw asks for one of three plants; the upper bound of 3 is not a possible result.
        EXPECT_THAT(random.RangeCalls(), ::testing::Each(std::pair<int32_t, int32_t>{0, 3}));
    }
}

TEST_F(MergeTest, ASeedPlantWithNoOpenCellTakesAnEmptiedSeedCell)
{
    // Seeds stand on cells the player cannot use yet: the plants still land on the board.
    Build({"sssss"});
    for (const auto& cell : grid.Cells())
    {
        // Level 9 closes the whole board to the searches for free cells, so they can offer no
        // place for the second plant.
        cell->SetOpenLevel(9);
    }
    random.QueueInts({1, 1});
    const auto result = grid.TryMerge(At(4, 0), At(0, 0));
    EXPECT_EQ(result.size(), 2u);
    // The second plant falls back to a cell that the merge has just emptied, next to the target,
    // so no plant is lost.
    EXPECT_EQ(Snapshot({"sssss"})[0], "CC...");
}

} // namespace
