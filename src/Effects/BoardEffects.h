#pragma once

#include "Effects/BurstMaker.h"
#include "Effects/ParticlePool.h"
#include "Platform/Event.h"
#include "Platform/IRenderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class ITileMap;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class Cell;
class Grid;
class ICellItem;
class IPlayerInfo;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Effects
{

// What the board shows of the player's moves beyond the items themselves: a burst on the cell of
// every item a merge makes, a shine when a locked cell opens, the fog lifting in a wave off the
// cells a level-up opens. It only watches the board and the player: it never changes the game,
// never takes the pointer, and its particles come from a pool of fixed size, so a frame with
// bursts running allocates nothing.
class BoardEffects
{
  public:
    // Enough for a fog wave over a large part of the board with merges on top.
    static constexpr size_t Capacity = 640;
    // The fog lifts once the level-up's card has slid out of the way, row after row from the
    // lowest cell it leaves, a little later along each row.
    static constexpr float RevealStartMs = 450.0f;
    static constexpr float RevealRowMs = 90.0f;
    static constexpr float RevealColumnMs = 25.0f;
    static constexpr float RevealLongestMs = 900.0f;

    struct Services
    {
        Grid& Board;
        IPlayerInfo& PlayerInfo;
        const Platform::ITileMap& TileMap;
        const Platform::ICamera& Camera;
        // The colour of the fog over cells not open yet, and the scene's cloud pictures: entry k
        // is the fog's picture over cells that open at level k + 1.
        Platform::Color Fog;
        std::vector<std::string> CloudLevelTiles;
    };

    explicit BoardEffects(Services services);
    BoardEffects(const BoardEffects&) = delete;
    BoardEffects& operator=(const BoardEffects&) = delete;

    void Update(float dtMs);
    // Over the board's items, under the interface.
    void Draw(Platform::IRenderer& renderer) const;
    // Stops listening (the scene is going); what is in the air ends with the object.
    void Dispose();

    const ParticlePool& Particles() const { return _particles; }
    // Bursts started since the effects were made.
    size_t MergeBursts() const { return _mergeBursts; }
    size_t UnlockBursts() const { return _unlockBursts; }
    size_t RevealedCells() const { return _revealedCells; }

  private:
    // Bits of a cell's last seen state.
    static constexpr uint8_t Open = 1;
    static constexpr uint8_t Locked = 2;

    void Merged(const std::vector<std::shared_ptr<ICellItem>>& items);
    // Compares every cell with its last seen state and bursts where a lock went or fog lifted.
    void Compare(bool bursts);
    uint8_t StateOf(const Cell& cell) const;
    std::string_view CloudOf(int32_t openLevel) const;

    Services _s;
    ParticlePool _particles;
    BurstMaker _bursts;
    std::vector<uint8_t> _cells;
    size_t _mergeBursts = 0;
    size_t _unlockBursts = 0;
    size_t _revealedCells = 0;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Effects
