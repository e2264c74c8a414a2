#pragma once

#include "GameModel/WorkshopStates.h"
#include "Platform/LocalDateTime.h"
#include "SaveSystem/SavedCellItem.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Merge
{
class Grid;
class ICellItem;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Save
{

// The board as the board file holds it, copied into plain records: Take runs on the main thread
// and, once its buffers have grown to the board, allocates nothing; Write turns the copy into the
// very text GridJsonWriter::GetGridJson gives for the board as it was, and may run on a worker
// while the board changes. One snapshot serves one save point at a time.
class BoardSnapshot
{
public:
    void Take(const Grid& grid);
    std::string Write() const;
    size_t CellCount() const { return _cells.size(); }

private:
    // The attribute classes the board file knows: the same table the reader creates from.
    using Kind = SavedAttributeType;

    static constexpr int32_t None = -1;

    struct Attribute
    {
        Kind Type = Kind::Draggable;
        // Mergable: level; Chest: drop step; Destroyable: current step; Workshop: productions.
        int32_t First = 0;
        // Destroyable: steps; Workshop: remaining upgrade time.
        int32_t Second = 0;
        // Workshop: items to produce.
        int32_t Third = 0;
        // Workshop: speed-up price.
        int32_t Fourth = 0;
        // Chest: opened; Destroyable: destroyed completely.
        bool Flag = false;
        // CellLocker: the kept item, an index into _items, or None.
        int32_t Item = None;
        WorkshopStates State{};
        float Energy = 0;
        Platform::LocalDateTime SaveTime;
    };

    struct Item
    {
        int32_t Id = 0;
        bool Visible = false;
        uint32_t FirstAttribute = 0;
        uint32_t AttributeCount = 0;
    };

    struct Cell
    {
        bool Interactive = true;
        int32_t OpenLevel = 0;
        bool Empty = true;
        bool Busy = false;
        bool Locked = false;
        int32_t Column = 0;
        int32_t Row = 0;
        int32_t Z = 0;
        int32_t Item = None;
        int32_t OccupiedBy = None;
    };

    int32_t AddItem(const ICellItem& item);
    nlohmann::ordered_json ItemToJson(int32_t index) const;

    std::vector<Cell> _cells;
    std::vector<Item> _items;
    std::vector<Attribute> _attributes;
};

} // namespace Hearthly::Merge::Save
