#pragma once

#include "Core/ItemId.h"
#include "Platform/LocalDateTime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Hearthly::Merge::Save
{

// The attribute classes a save may name, from the fixed table of type tags: nothing else is ever
// created from a saved file.
enum class SavedAttributeType
{
    Mergable,
    Draggable,
    MergableProduct,
    StorehouseItem,
    CollectableResource,
    PotAttribute,
    Character,
    MagicFlowerAttribute,
    CellLocker,
    Chest,
    Destroyable,
    Workshop,
};

struct SavedCellItem;

// What a saved attribute carries, checked: only the members of its type are meaningful.
struct SavedAttribute
{
    SavedAttributeType Type = SavedAttributeType::Draggable;
    int32_t Level = 1;           // Mergable
    int32_t DropStep = 0;        // Chest
    int32_t CurrentStep = 0;     // Destroyable
    Platform::LocalDateTime SaveTime; // Workshop
    int32_t ProductionsCounter = 0;
    int32_t State = 0;
    int32_t RemainUpgradeTime = 0;
    std::shared_ptr<SavedCellItem> LockedCellItem; // CellLocker; may be null
};

// A cell item as read from a save: a carrier of data only. The board is rebuilt from fresh items.
struct SavedCellItem
{
    ItemId Id = ItemId::Log;
    std::vector<SavedAttribute> Attributes;

    bool Has(SavedAttributeType type) const;
    const SavedAttribute* Find(SavedAttributeType type) const;
};

// A cell of the board file.
struct SavedCell
{
    int32_t Column = 0;
    int32_t Row = 0;
    int32_t OpenLevel = 0;
    bool IsLocked = false;
    std::shared_ptr<SavedCellItem> CellItem;
    // The item a flight was bringing to the cell when the game stopped.
    std::shared_ptr<SavedCellItem> OccupiedBy;
};

} // namespace Hearthly::Merge::Save
