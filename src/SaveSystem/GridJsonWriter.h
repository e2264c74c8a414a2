#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Hearthly::Merge
{
class Cell;
class Grid;
class ICellItem;
class ICellItemAttribute;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// Writes the board as the board file holds it: an indented array of cell objects in the grid's
// cell order. Member order is part of the format (readers of older builds rely on it), so
// everything is built as ordered_json. Values that are none are left out; objects held through an
// interface carry a "$type" tag naming their class and module.
//
// Snapshot runs on the main thread and copies what it needs into the JSON value; Write only turns
// that value into text and may run on a worker.
class GridJsonWriter
{
public:
    GridJsonWriter() = delete;

    static constexpr const char* TypeMember = "$type";
    static constexpr const char* CellItemType = "Hearthly.Merge.CellItem, GameModel";

    static nlohmann::ordered_json Snapshot(const Grid& grid);
    static std::string Write(const nlohmann::ordered_json& snapshot);
    // Snapshot and Write in one.
    static std::string GetGridJson(const Grid& grid);

    static nlohmann::ordered_json CellToJson(const Cell& cell);
    // withTypeTag: the item is held through its interface (a cell, a locker) rather than in a list
    // of items (the storehouse record), so it carries its class name.
    static nlohmann::ordered_json CellItemToJson(const ICellItem& item, bool withTypeTag = true);
    // A null value for an attribute class this writer does not know; callers leave it out.
    // Not const: a workshop looks its configuration up on first use.
    static nlohmann::ordered_json AttributeToJson(ICellItemAttribute& attribute);
};

} // namespace Hearthly::Merge::Save
