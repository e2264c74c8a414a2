/*
 * Copies the board into three flat lists and later turns those lists into the board file's JSON
 * text. Take walks the cells and calls AddItem for each cell's CellItem and OccupiedBy; AddItem
 * recurses into the items that lockers keep, and records refer to each other by index, not by
 * pointer. The values the text needs, including those a workshop works out, are fetched during
 * Take, so Write and ItemToJson read nothing but the copy. Take must not run again while a Write
 * on the same snapshot is in progress.
 */
#include "SaveSystem/BoardSnapshot.h"

#include "GameModel/Cell.h"
#include "GameModel/CellLocker.h"
#include "GameModel/Character.h"
#include "GameModel/Chest.h"
#include "GameModel/CollectableResource.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Draggable.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/MagicFlowerAttribute.h"
#include "GameModel/Mergable.h"
#include "GameModel/MergableProduct.h"
#include "GameModel/PotAttribute.h"
#include "GameModel/StorehouseItem.h"
#include "GameModel/Workshop.h"
#include "Platform/Json.h"
#include "SaveSystem/GridJsonWriter.h"

namespace Hearthly::Merge::Save
{

namespace
{

using Json = nlohmann::ordered_json;

// Starts an attribute object with its type member. The name given here must yield exactly a tag in
// CellItemJsonReader's table, or the saved item is rejected when it is read back.
Json Tagged(const char* className)
{
    Json object = Json::object();
    object[GridJsonWriter::TypeMember] = std::string("Hearthly.Merge.") + className + ", GameModel";
    return object;
}

} // namespace

void BoardSnapshot::Take(const Grid& grid)
{
    // clear keeps the capacity of the vectors, which is what lets later snapshots reuse their
    // buffers. All three go together, since cells hold indices into _items and items hold ranges
    // of _attributes.
    _cells.clear();
    _items.clear();
    _attributes.clear();
    for (const auto& source : grid.Cells())
    {
        const Merge::Cell& cell = *source;
        Cell copy;
        copy.Interactive = cell.IsInteractive();
        copy.OpenLevel = cell.OpenLevel();
        copy.Empty = cell.IsEmmpty();
        copy.Busy = cell.IsBusy();
        copy.Locked = cell.IsLocked();
        copy.Column = cell.Column();
        copy.Row = cell.Row();
        // The position written is the cell's own: its column and row.
        copy.Z = cell.Position().z;
        if (cell.CellItem())
            copy.Item = AddItem(*cell.CellItem());
        if (cell.OccupiedBy())
            copy.OccupiedBy = AddItem(*cell.OccupiedBy());
        _cells.push_back(copy);
    }
}

// Appends the item with its attributes and returns its index in _items. The first pass records the
// attributes as one unbroken range; the second adds the items kept by lockers and links them. For
// a first item with a Mergable and a filled CellLocker, the item gets index 0 and attribute range
// 0 to 1, the kept item gets index 1 with attributes from 2 on, and _attributes[1].Item becomes 1.
int32_t BoardSnapshot::AddItem(const ICellItem& item)
{
    const auto index = static_cast<int32_t>(_items.size());
    Item copy;
    copy.Id = static_cast<int32_t>(item.Id());
    copy.Visible = item.IsVisible();
    copy.FirstAttribute = static_cast<uint32_t>(_attributes.size());
    // Stored before any attribute is read, so a kept item always gets a higher index than its
    // keeper. Further changes go through the index, as copy is no longer the record in the list.
    _items.push_back(copy);
    // The item's own attributes first, side by side; the items lockers keep come after them.
    bool keepsItems = false;
    for (const auto& attribute : item.Attributes())
    {
        if (!attribute)
            continue;
        ICellItemAttribute& a = *attribute;
        Attribute written;
        // Concrete classes first: a Destroyable is also a producer, so the checks go by class.
        if (auto* mergable = dynamic_cast<Mergable*>(&a))
        {
            written.Type = Kind::Mergable;
            written.First = mergable->Level();
        }
        else if (dynamic_cast<Draggable*>(&a))
            written.Type = Kind::Draggable;
        else if (dynamic_cast<MergableProduct*>(&a))
            written.Type = Kind::MergableProduct;
        else if (dynamic_cast<StorehouseItem*>(&a))
            written.Type = Kind::StorehouseItem;
        else if (dynamic_cast<CollectableResource*>(&a))
            written.Type = Kind::CollectableResource;
        else if (dynamic_cast<PotAttribute*>(&a))
            written.Type = Kind::PotAttribute;
        else if (dynamic_cast<Character*>(&a))
            written.Type = Kind::Character;
        else if (dynamic_cast<MagicFlowerAttribute*>(&a))
            written.Type = Kind::MagicFlowerAttribute;
        else if (auto* locker = dynamic_cast<CellLocker*>(&a))
        {
            written.Type = Kind::CellLocker;
            // Only notes that a second pass is needed. Adding the kept item here would put its
            // attributes in the middle of this item's range.
            keepsItems = keepsItems || locker->LockedCellItem() != nullptr;
        }
        else if (auto* chest = dynamic_cast<Chest*>(&a))
        {
            written.Type = Kind::Chest;
            written.First = chest->DropStep();
            written.Flag = chest->IsOpened();
        }
        else if (auto* destroyable = dynamic_cast<Destroyable*>(&a))
        {
            written.Type = Kind::Destroyable;
            written.First = destroyable->CurrentDestroyStep();
            written.Second = destroyable->StepsCount();
            written.Flag = destroyable->IsDestroyedCompletely();
        }
        else if (auto* workshop = dynamic_cast<Workshop*>(&a))
        {
            // Not const: a workshop looks its configuration up on first use.
            written.Type = Kind::Workshop;
            written.SaveTime = workshop->SaveTime();
            written.First = workshop->ProductionsCounter();
            written.State = workshop->State();
            written.Second = workshop->RemainUpgradeTime();
            written.Energy = workshop->RequiredEnergy();
            written.Third = workshop->ItemsCountToBeProduced();
            written.Fourth = workshop->SpeedupPrice();
        }
        else
            continue; // a class the board file does not know
        // Appending and counting go together: a skipped attribute does neither, so FirstAttribute
        // and AttributeCount still describe a range without gaps.
        _attributes.push_back(written);
        ++_items[static_cast<size_t>(index)].AttributeCount;
    }
    if (!keepsItems)
        return index;
    uint32_t slot = _items[static_cast<size_t>(index)].FirstAttribute;
    // The end is fixed before the recursion, which appends records of other items behind this
    // range.
    const uint32_t end = slot + _items[static_cast<size_t>(index)].AttributeCount;
    for (const auto& attribute : item.Attributes())
    {
        if (!attribute)
            continue;
        auto* locker = dynamic_cast<CellLocker*>(attribute.get());
        // The records above, in the same order: find this locker's.
        while (slot < end && _attributes[slot].Type != Kind::CellLocker)
            ++slot;
        // For an attribute that is not a locker, slot simply waits at the next locker record.
        if (locker == nullptr || slot >= end)
            continue;
        if (auto kept = locker->LockedCellItem())
        {
            // The recursive call may move the storage of _attributes, so the record is looked up
            // by slot once the call has returned, and no reference to it is held across the call.
            const int32_t keptIndex = AddItem(*kept);
            _attributes[slot].Item = keptIndex;
        }
        // Advances for an empty locker too; otherwise the next locker's item would be linked to
        // this one's record.
        ++slot;
    }
    return index;
}

// Rebuilds the JSON of one item from its attribute range and calls itself for an item kept by a
// locker. The recursion ends because a kept item's index is higher than its keeper's. Members
// appear in the text in the order they are assigned, since ordered_json keeps insertion order, so
// moving a line changes the file.
Json BoardSnapshot::ItemToJson(int32_t index) const
{
    const Item& item = _items[static_cast<size_t>(index)];
    Json object = Json::object();
    object[GridJsonWriter::TypeMember] = GridJsonWriter::CellItemType;
    object["Id"] = item.Id;
    object["IsVisible"] = item.Visible;
    Json attributes = Json::array();
    for (uint32_t i = item.FirstAttribute; i < item.FirstAttribute + item.AttributeCount; ++i)
    {
        const Attribute& a = _attributes[i];
        switch (a.Type)
        {
        case Kind::Mergable:
        {
            Json written = Tagged("Mergable");
            written["Level"] = a.First;
            attributes.push_back(std::move(written));
            break;
        }
        case Kind::Draggable:
            attributes.push_back(Tagged("Draggable"));
            break;
        case Kind::MergableProduct:
            attributes.push_back(Tagged("MergableProduct"));
            break;
        case Kind::StorehouseItem:
            attributes.push_back(Tagged("StorehouseItem"));
            break;
        case Kind::CollectableResource:
            attributes.push_back(Tagged("CollectableResource"));
            break;
        case Kind::PotAttribute:
            attributes.push_back(Tagged("PotAttribute"));
            break;
        case Kind::Character:
            attributes.push_back(Tagged("Character"));
            break;
        case Kind::MagicFlowerAttribute:
            attributes.push_back(Tagged("MagicFlowerAttribute"));
            break;
        case Kind::CellLocker:
        {
            Json written = Tagged("CellLocker");
            // An empty locker gets no LockedCellItem member, which the reader takes as a locker
            // that keeps nothing.
            if (a.Item != None)
                written["LockedCellItem"] = ItemToJson(a.Item);
            attributes.push_back(std::move(written));
            break;
        }
        case Kind::Chest:
        {
            Json written = Tagged("Chest");
            written["_dropStep"] = a.First;
            written["IsOpened"] = a.Flag;
            attributes.push_back(std::move(written));
            break;
        }
        case Kind::Destroyable:
        {
            Json written = Tagged("Destroyable");
            // The same step goes out under two names; CellItemJsonReader prefers _currentStep and
            // falls back to CurrentDestroyStep.
            written["_currentStep"] = a.First;
            written["CurrentDestroyStep"] = a.First;
            written["StepsCount"] = a.Second;
            written["IsDestroyedCompletely"] = a.Flag;
            attributes.push_back(std::move(written));
            break;
        }
        case Kind::Workshop:
        {
            Json written = Tagged("Workshop");
            written["SaveTime"] = a.SaveTime.ToIsoString();
            written["_productionsCounter"] = a.First;
            // Written as a number, so the numeric values of WorkshopStates are part of the file
            // format; the reader accepts 0 to 2.
            written["State"] = static_cast<int32_t>(a.State);
            written["RemainUpgradeTime"] = a.Second;
            written["RequiredEnergy"] = Platform::Json::FloatValue(a.Energy);
            written["ItemsCountToBeProduced"] = a.Third;
            written["SpeedupPrice"] = a.Fourth;
            attributes.push_back(std::move(written));
            break;
        }
        }
    }
    object["Attributes"] = std::move(attributes);
    return object;
}

// Builds the array of cells in the order Take met them. CellItem and OccupiedBy are left out, not
// written as null, when their index is None.
std::string BoardSnapshot::Write() const
{
    Json cells = Json::array();
    for (const Cell& cell : _cells)
    {
        Json object = Json::object();
        object["IsInteractive"] = cell.Interactive;
        object["OpenLevel"] = cell.OpenLevel;
        object["IsEmmpty"] = cell.Empty;
        if (cell.Item != None)
            object["CellItem"] = ItemToJson(cell.Item);
        object["Column"] = cell.Column;
        object["Row"] = cell.Row;
        object["Position"] = Json{{"x", cell.Column}, {"y", cell.Row}, {"z", cell.Z}};
        object["IsBusy"] = cell.Busy;
        if (cell.OccupiedBy != None)
            object["OccupiedBy"] = ItemToJson(cell.OccupiedBy);
        object["IsLocked"] = cell.Locked;
        cells.push_back(std::move(object));
    }
    return GridJsonWriter::Write(cells);
}

} // namespace Hearthly::Merge::Save
