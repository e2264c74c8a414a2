#pragma once

#include "SaveSystem/CellItemJsonReader.h"
#include "SaveSystem/SavedCellItem.h"

#include <optional>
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

    // nullopt with error ("<source>: <place>: <what>") when the text is not a readable board.
    std::optional<std::vector<SavedCell>> Read(std::string_view text, std::string_view source,
                                               std::string& error) const;
    // Reads the board array out of the server's object {"grid": [...]}.
    std::optional<std::vector<SavedCell>> ReadServerObject(std::string_view text, std::string_view source,
                                                           std::string& error) const;

    // Adds the cells in file order and puts fresh items on them; cells that exist already are
    // reused. Flights under way land on their cell, or on the first free cell when it is taken.
    static void Build(const std::vector<SavedCell>& cells, Grid& grid, CellItemFactory& factory,
                      const CellItemJsonReader::PotRestored& potRestored = {});

private:
    std::optional<std::vector<SavedCell>> ReadArray(const nlohmann::json& array, std::string_view source,
                                                    const std::string& path, std::string& error) const;

    const CellItemJsonReader& _items;
};

} // namespace Hearthly::Merge::Save
