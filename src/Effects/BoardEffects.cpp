/*
 * Turns changes of the board and the player's level into particle bursts. Merges arrive as a list
 * of produced items and burst directly. Unlocked and newly opened cells are found by comparison
 * instead: Compare keeps one byte of state per cell and reacts to the difference from the last
 * call. The events therefore only say when to look, not what changed, and Update and Draw merely
 * pass the shared particle pool along.
 */
#include "Effects/BoardEffects.h"

#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "Platform/ICamera.h"
#include "Platform/ITileMap.h"
#include "PlayerInfo/IPlayerInfo.h"

#include <algorithm>
#include <limits>

namespace Hearthly::Merge::Effects
{

BoardEffects::BoardEffects(Services services) : _s(std::move(services)), _particles(Capacity)
{
    _subscriptions +=
        _s.Board.ItemsProducedByMerge().Subscribe([this](const Grid::CellItemList& items) { Merged(items); });
    // A lock ends with the board's change; a new board is seen as it is, without bursts.
    _subscriptions += _s.Board.StateChanged().Subscribe([this] { Compare(true); });
    _subscriptions += _s.Board.Initialized().Subscribe([this] { Compare(false); });
    // Several events may report the same level-up. That is harmless, because the first comparison
    // stores the new state and the next finds no difference.
    _subscriptions += _s.PlayerInfo.Changed().Subscribe([this] { Compare(true); });
    _subscriptions += _s.PlayerInfo.LevelupAccepted().Subscribe([this] { Compare(true); });
    // Records the starting state, so cells already open or unlocked do not burst at the first
    // change.
    Compare(false);
}

void BoardEffects::Dispose()
{
    _subscriptions.Clear();
}

void BoardEffects::Update(float dtMs)
{
    _particles.Update(dtMs);
}

void BoardEffects::Draw(Platform::IRenderer& renderer) const
{
    _particles.Draw(renderer, &_s.Camera);
}

void BoardEffects::Merged(const Grid::CellItemList& items)
{
    const float cell = _s.TileMap.CellSize();
    for (const auto& item : items)
    {
        // An item may be null or may have left the board by now; without a cell there is no place
        // for a burst.
        const Cell* at = item != nullptr ? item->Cell() : nullptr;
        if (at == nullptr)
        {
            continue;
        }
        const auto mergable = item->GetAttribute<IMergable>();
        // Items that cannot merge further up a chain may lack the attribute and burst like level
        // 1.
        _bursts.Merge(_particles, Platform::ToVector2(_s.TileMap.CellToWorld(at->Position())), cell,
                      mergable != nullptr ? mergable->Level() : 1);
        ++_mergeBursts;
    }
}

uint8_t BoardEffects::StateOf(const Cell& cell) const
{
    uint8_t state = 0;
    // A cell opens at exactly its level: OpenLevel 5 is open for a player of level 5.
    if (_s.PlayerInfo.PlayerLevel() >= cell.OpenLevel())
    {
        state |= Open;
    }
    if (cell.IsLocked())
    {
        state |= Locked;
    }
    return state;
}

std::string_view BoardEffects::CloudOf(int32_t openLevel) const
{
    // Levels count from 1 and entries from 0, so level 1 takes entry 0. A level without a picture
    // gives an empty view.
    if (openLevel < 1 || static_cast<size_t>(openLevel) > _s.CloudLevelTiles.size())
    {
        return {};
    }
    return _s.CloudLevelTiles[static_cast<size_t>(openLevel) - 1];
}

void BoardEffects::Compare(bool bursts)
{
    const auto& cells = _s.Board.Cells();
    if (cells.size() != _cells.size())
    {
        // Another board: nothing of it was seen before.
        _cells.assign(cells.size(), 0);
        // Only a different cell count is noticed here. A new board of the same size relies on
        // Initialized passing false.
        bursts = false;
    }
    const float side = _s.TileMap.CellSize();
    // Where the fog's wave starts: the lowest row and leftmost column it leaves now.
    int32_t firstRow = std::numeric_limits<int32_t>::max();
    int32_t firstColumn = std::numeric_limits<int32_t>::max();
    // This pass must finish before the loop below overwrites _cells, since the wave's origin
    // depends on every cell that opens in this call.
    if (bursts)
    {
        for (size_t i = 0; i < cells.size(); ++i)
        {
            if ((_cells[i] & Open) == 0 && (StateOf(*cells[i]) & Open) != 0)
            {
                firstRow = std::min(firstRow, cells[i]->Row());
                firstColumn = std::min(firstColumn, cells[i]->Column());
            }
        }
    }
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const Cell& cell = *cells[i];
        const uint8_t now = StateOf(cell);
        const uint8_t was = _cells[i];
        // Stored even when bursts are off; otherwise a silent change would burst at some later
        // call.
        _cells[i] = now;
        if (!bursts || now == was)
        {
            continue;
        }
        const Platform::Vector2 centre = Platform::ToVector2(_s.TileMap.CellToWorld(cell.Position()));
        // Opening goes before unlocking, so a cell that does both at once shows only the fog. A
        // lock that ends under fog shows nothing.
        if ((was & Open) == 0 && (now & Open) != 0)
        {
            // A cell 3 rows and 3 columns from the start waits 450 + 270 + 75 = 795 ms. The cap
            // limits the wait to 450 + 900 = 1350 ms, however large the board is.
            const float delay =
                RevealStartMs +
                std::min(RevealLongestMs,
                         RevealRowMs * static_cast<float>(cell.Row() - firstRow) +
                             RevealColumnMs * static_cast<float>(cell.Column() - firstColumn));
            _bursts.Reveal(_particles, centre, side, _s.Fog, CloudOf(cell.OpenLevel()), delay);
            ++_revealedCells;
        }
        else if ((was & Locked) != 0 && (now & Locked) == 0 && (now & Open) != 0)
        {
            _bursts.Unlock(_particles, centre, side);
            ++_unlockBursts;
        }
    }
}

} // namespace Hearthly::Merge::Effects
