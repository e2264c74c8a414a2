/*
 * Checks the particle bursts and the lifting fog that answer changes of the board and the player.
 * Tests change the world, read the burst counters and particle positions, step time in frames with
 * Advance and look at the draw calls a NullRenderer recorded. The effects compare cells with what
 * they saw last, so the tests that lock a cell first raise StateChanged to have the lock noticed
 * before they unlock it.
 */
#include "Effects/BoardEffects.h"
#include "GameModel/Cell.h"
#include "Platform/NullRenderer.h"
#include "Platform/OrthoCamera.h"

#include "Support/GameModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Hearthly::Merge::Effects
{
namespace
{

using Platform::CellPosition;
using Platform::NullRenderer;
using Platform::Vector2;

constexpr Platform::Color Fog{236, 240, 246, 232};

// A 4 x 4 board whose top two rows open at level 1, under the scene's clouds.
class BoardEffectsTest : public ::testing::Test
{
  protected:
    BoardEffectsTest()
    {
        // Effects was constructed before this body runs, so it already watches the board while the
        // cells are added and given their levels.
        World.AddCells(4, 4);
        for (const auto& cell : World.Board.Cells())
        {
            if (cell->Row() >= 2)
            {
                cell->SetOpenLevel(1);
            }
        }
        World.Info();
    }

    Vector2 Centre(CellPosition cell) const { return Platform::ToVector2(World.TileMap.CellToWorld(cell)); }

    void Advance(float ms)
    {
        // Whole frames of about 16.7 ms until at least ms have passed, so it can overshoot by part
        // of a frame: Advance(20) runs two frames, about 33 ms.
        for (float t = 0; t < ms; t += 1000.0f / 60.0f)
        {
            Effects.Update(1000.0f / 60.0f);
        }
    }

    // The particles within half a cell of the cell's centre.
    size_t ParticlesAt(CellPosition cell) const
    {
        const Vector2 centre = Centre(cell);
        const float half = World.TileMap.CellSize() * 0.5f;
        const auto& all = Effects.Particles().Particles();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(),
                                                 [&](const Particle& p) {
                                                     // A square as wide as the cell, borders included, so
                                                     // a particle exactly on a border counts for both
                                                     // neighbours.
                                                     return std::abs(p.Position.x - centre.x) <= half &&
                                                            std::abs(p.Position.y - centre.y) <= half;
                                                 }));
    }

    void LevelUp()
    {
        World.Info().AddXP(World.Info().NextLevelThreshold());
        World.Info().AcceptLevelup();
    }

    Testing::GameModelWorld World;
    Platform::OrthoCamera Camera{400, 400, 2.0f, {2.0f, 2.0f, -10.0f}};
    // Takes parts of World and Camera, so both must stay declared above it. The first cloud tile
    // belongs to cells that open at level 1, the kind this fixture sets up.
    BoardEffects Effects{{.Board = World.Board,
                          .PlayerInfo = World.Info(),
                          .TileMap = World.TileMap,
                          .Camera = Camera,
                          .Fog = Fog,
                          .CloudLevelTiles = {"Cloud1", "Cloud2"}}};
};

TEST_F(BoardEffectsTest, AMergeBurstsOnTheNewItemsCellAndTheBurstEnds)
{
    World.Place({1, 0}, ItemId::Log, 1);
    World.Place({0, 1}, ItemId::Log, 1);
    World.Place({1, 1}, ItemId::Log, 1);
    ASSERT_TRUE(Effects.Particles().IsEmpty()) << "putting items down is no merge";
    // The three logs touch in an L shape. Moving one onto {1, 1} merges all of them there into a
    // single new item.
    const auto made = World.Board.TryMerge(World.CellAt({0, 1}), World.CellAt({1, 1}));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(Effects.MergeBursts(), 1u);
    const size_t spawned = Effects.Particles().ActiveCount();
    // The count on the merged cell equals the count of all particles, so none started anywhere
    // else.
    EXPECT_EQ(ParticlesAt({1, 1}), spawned) << "every particle starts on the merged cell";

    NullRenderer renderer;
    Effects.Draw(renderer);
    EXPECT_FALSE(renderer.Calls().empty());
    Advance(2000);
    EXPECT_TRUE(Effects.Particles().IsEmpty());
    // The renderer keeps earlier calls, so they are cleared to leave just those of the second
    // Draw.
    renderer.ClearCalls();
    Effects.Draw(renderer);
    EXPECT_TRUE(renderer.Calls().empty());
}

TEST_F(BoardEffectsTest, AnUnlockedCellShinesAndALockedOneDoesNot)
{
    Cell& cell = *World.CellAt({2, 1});
    cell.Lock();
    // Lets the effects take in the lock, which bursts nothing by itself. The unlock below is then
    // a change from a known locked state.
    World.Board.StateChanged().Raise();
    EXPECT_TRUE(Effects.Particles().IsEmpty());
    cell.Unlock(0);
    EXPECT_EQ(Effects.UnlockBursts(), 1u);
    EXPECT_GT(ParticlesAt({2, 1}), 0u);
    EXPECT_EQ(ParticlesAt({2, 1}), Effects.Particles().ActiveCount());
    // Other changes of the board burst nothing more.
    World.Place({0, 0}, ItemId::Log, 1);
    EXPECT_EQ(Effects.UnlockBursts(), 1u);
}

TEST_F(BoardEffectsTest, ALevelUpLiftsTheFogOffTheCellsItOpensInAWaveFromTheLowestRow)
{
    LevelUp();
    // Rows 2 and 3 with four cells each.
    EXPECT_EQ(Effects.RevealedCells(), 8u);
    for (const auto& cell : World.Board.Cells())
    {
        // Checked in both directions: the opened rows have particles and rows 0 and 1 have none.
        EXPECT_EQ(ParticlesAt(cell->Position()) > 0, cell->Row() >= 2)
            << cell->Column() << "," << cell->Row();
    }
    // Each opened cell still shows its fog with the cloud of its level while the popup's card
    // slides away; then the lower row fades first.
    NullRenderer renderer;
    // Stops short of the start of the fade, and the overshoot of less than one frame cannot carry
    // it past. Every cloud must still be fully opaque.
    Advance(BoardEffects::RevealStartMs - 50);
    Effects.Draw(renderer);
    auto clouds = renderer.SpriteCalls("Cloud1");
    ASSERT_EQ(clouds.size(), 8u);
    for (const auto& call : clouds)
    {
        EXPECT_FLOAT_EQ(call.Sprite.Alpha, 1.0f);
    }
    // Leads to at least 60 ms after the start of the fade: enough for row 2 to begin, too early
    // for row 3.
    Advance(110);
    renderer.ClearCalls();
    Effects.Draw(renderer);
    clouds = renderer.SpriteCalls("Cloud1");
    ASSERT_EQ(clouds.size(), 8u);
    // The low row starts at 1 and keeps its smallest alpha, the high row starts at 0 and keeps its
    // largest. The check thus compares the faintest cloud below with the strongest one above.
    float lowRowAlpha = 1;
    float highRowAlpha = 0;
    for (const auto& call : clouds)
    {
        // The draw calls carry no cell, so the row is found by turning the sprite's centre back
        // into world coordinates. The dividing line lies half a unit above the centre of row 2.
        const Platform::Vector3 world = Camera.ScreenToWorld({call.Rect.CenterX(), call.Rect.CenterY()});
        const bool lowRow = world.y < Centre({0, 2}).y + 0.5f;
        (lowRow ? lowRowAlpha : highRowAlpha) =
            lowRow ? std::min(lowRowAlpha, call.Sprite.Alpha) : std::max(highRowAlpha, call.Sprite.Alpha);
    }
    EXPECT_LT(lowRowAlpha, highRowAlpha);
    EXPECT_FLOAT_EQ(highRowAlpha, 1.0f) << "the wave has not reached the top row yet";
    Advance(3000);
    EXPECT_TRUE(Effects.Particles().IsEmpty());
    // A second change of the player opens nothing new.
    World.Info().AddCoins(5);
    EXPECT_EQ(Effects.RevealedCells(), 8u);
}

TEST_F(BoardEffectsTest, ANewBoardIsTakenAsItIsWithoutBursts)
{
    // A board built anew under fog and locks: its cells are first seen open and unlocked.
    World.Board.AddCell({4, 0, 0});
    // The new cell is seen once as open and unlocked. It is closed and locked after that, so the
    // effects' picture of it is out of date until Initialized is raised.
    World.Board.StateChanged().Raise();
    World.CellAt({4, 0})->SetOpenLevel(0);
    World.CellAt({4, 0})->Lock();
    // Makes the effects take the board as it stands now, without treating the differences as
    // events.
    World.Board.Initialized().Raise();
    EXPECT_TRUE(Effects.Particles().IsEmpty());
    // The locked state is now the starting point, so this unlock counts as one.
    World.CellAt({4, 0})->Unlock(0);
    EXPECT_EQ(Effects.UnlockBursts(), 1u);
}

TEST_F(BoardEffectsTest, ManyBurstsAtOnceStayWithinThePool)
{
    // Taken before the first burst and compared at the end: equal numbers mean that the particle
    // storage did not grow.
    const size_t reserved = Effects.Particles().ReservedCount();
    // 60 rounds over 16 cells make 960 unlocks, with two frames between rounds, so new bursts pile
    // up on those still running.
    for (int round = 0; round < 60; ++round)
    {
        for (const auto& cell : World.Board.Cells())
        {
            cell->Lock();
        }
        // Without this the cells would still be known as unlocked, and the unlocks of the round
        // would change nothing.
        World.Board.StateChanged().Raise();
        for (const auto& cell : World.Board.Cells())
        {
            cell->Unlock(0);
        }
        Advance(20);
    }
    EXPECT_LE(Effects.Particles().ActiveCount(), BoardEffects::Capacity);
    EXPECT_EQ(Effects.Particles().ReservedCount(), reserved);
    Advance(3000);
    EXPECT_TRUE(Effects.Particles().IsEmpty());
}

} // namespace
} // namespace Hearthly::Merge::Effects
