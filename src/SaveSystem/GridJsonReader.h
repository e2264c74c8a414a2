#pragma once

#include "SaveSystem/CellItemJsonReader.h"
#include "SaveSystem/SavedCellItem.h"

#include "Platform/CellPosition.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Merge
{
class Grid;
}

namespace Hearthly::Merge::Save
{

// Turns a board file (or the board array of the server's copy) back into cells and items. The
// whole text is read and checked first; a text with any problem builds nothing, so a damaged
// file never leaves half a board. Restores what the board needs to play on as it was: each cell's
// opening level and lock, characters and magic flowers, and the item of a flight that was under
// way (its OccupiedBy), which is put on the cell it was flying to so nothing in the air is lost.
class GridJsonReader
{
public:
    // The board files the game writes are a few dozen kilobytes; far bigger is not ours.
    static constexpr size_t MaxTextSize = 16u << 20;
    static constexpr size_t MaxCells = 10'000;
    // Array, cell, item, attributes, attribute, then locked items.
    static constexpr int MaxDepth = 24;
    static constexpr int32_t MaxCoordinate = 10'000;

    explicit GridJsonReader(const CellItemJsonReader& items) : _items(items) {}

    // nullopt with error ("<source>: <place>: <what>") when the text is not a readable board. An
    // item that cannot be read (an unknown kind, a level its chain does not have, a member
    // missing) is left out on its own, its cell kept: its problem goes to dropped when given.
    std::optional<std::vector<SavedCell>> Read(std::string_view text, std::string_view source, std::string& error,
                                               std::vector<std::string>* dropped = nullptr) const;
    // Reads the board array out of the server's object {"grid": [...]}.
    std::optional<std::vector<SavedCell>> ReadServerObject(std::string_view text, std::string_view source,
                                                           std::string& error,
                                                           std::vector<std::string>* dropped = nullptr) const;

    // True when the cells are exactly the map's cells (each once); else false with the problem
    // ("<source>: ..."). An empty map fits every board.
    static bool Fits(const std::vector<SavedCell>& cells, const std::set<Platform::CellPosition>& mapCells,
                     std::string_view source, std::string& problem);

    // Adds the cells in file order and puts fresh items on them; cells that exist already are
    // reused. Flights under way land on their cell, or on the first free cell when it is taken.
    // A flight's item is whole from its start, except a star's before it lands: a bare star (or
    // the bare item of kind 0 that stood for one in older saves) lands as a level-1 star; any
    // other bare flight is dropped (logged once).
    static void Build(const std::vector<SavedCell>& cells, Grid& grid, CellItemFactory& factory,
                      const CellItemJsonReader::PotRestored& potRestored = {});

private:
    std::optional<std::vector<SavedCell>> ReadArray(const nlohmann::json& array, std::string_view source,
                                                    const std::string& path, std::string& error,
                                                    std::vector<std::string>* dropped) const;

    const CellItemJsonReader& _items;
};

} // namespace Hearthly::Merge::Save
