#include "GiftsGiver/ChestsGiver.h"

#include "GameModel/IMergable.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "Support/GameModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Hearthly::Merge::Testing
{
namespace
{

using ::testing::ElementsAre;

class ChestsGiverTest : public GameModelFixture
{
  protected:
    ChestsGiverTest()
    {
        World.AddCells(4, 3);
        // Level 1 brings two logs when it is left.
        Config::LevelReward first;
        first.Rewards = {{ItemId::Log, 2, 1}};
        World.Content().LevelupRewards.LevelsRewards = {first, first};
        World.Random.UseScripted().QueueInt(2);
        Giver = std::make_unique<ChestsGiver>(World.Info(), World.Board, World.Factories.CellItems,
                                              World.Pack().LevelupRewards, World.Random);
    }

    // Kinds on the board, in cell order (None for an empty cell).
    std::vector<std::string> Kinds()
    {
        std::vector<std::string> kinds;
        for (const auto& cell : World.Board.Cells())
        {
            kinds.push_back(cell->CellItem() ? ItemIdToName(cell->CellItem()->Id()) : "-");
        }
        return kinds;
    }

    std::unique_ptr<ChestsGiver> Giver;
};

TEST_F(ChestsGiverTest, AnAcceptedLevelUpBringsThreeChestsAfterTheRewardsCells)
{
    World.Info().AddXP(5);
    World.Info().AcceptLevelup();
    // The first two free cells are the rewards'; then a random chest (a draw of 2: a jug), gold, energy.
    EXPECT_THAT(Kinds(), ElementsAre("-", "-", "Jug", "ChestGold", "ChestEnergy", "-", "-", "-", "-", "-", "-", "-"));
    const auto chest = World.Board.Cells()[2]->CellItem();
    ASSERT_NE(chest->GetAttribute<IMergable>(), nullptr);
    EXPECT_EQ(chest->GetAttribute<IMergable>()->Level(), 1);
}

TEST_F(ChestsGiverTest, ALevelRestoredFromASaveBringsNothing)
{
    World.Stats.SetPlayerLevel(6);
    World.Loop.AdvanceBy(1000);
    EXPECT_THAT(Kinds(), ::testing::Each("-"));
}

TEST_F(ChestsGiverTest, AFullBoardGivesOnlyTheChestsThatFit)
{
    World.FillBoardLeaving(3);
    World.Info().AddXP(5);
    World.Info().AcceptLevelup();
    // Two cells for the rewards, one for the random chest; gold and energy are lost.
    EXPECT_EQ(World.Board.FreeCellsCount(), 2);
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::Jug, 1), 1);
    EXPECT_EQ(World.Board.GetCellItemsCount(ItemId::ChestGold, 1), 0);
}

TEST(ChestsGiverRandomTest, TheDrawPicksTheChest)
{
    EXPECT_EQ(ChestsGiver::RandomChest(0), ItemId::ChestWood);
    EXPECT_EQ(ChestsGiver::RandomChest(1), ItemId::ChestStone);
    EXPECT_EQ(ChestsGiver::RandomChest(2), ItemId::Jug);
    EXPECT_EQ(ChestsGiver::RandomChest(3), ItemId::SeedsBag);
}

} // namespace
} // namespace Hearthly::Merge::Testing
