/*
 * Turns a live Grid into JSON text, going down from cells to their items and from items to their
 * attributes. A CellLocker leads back from an attribute to the item it holds, so the output nests
 * as deep as the locks do. Snapshot collects everything in a JSON tree and Write needs only that
 * tree, so the text can be made after the grid has moved on. Members appear in the order they are
 * assigned, because ordered_json keeps insertion order.
 */
#include "SaveSystem/GridJsonWriter.h"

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

namespace Hearthly::Merge::Save
{

namespace
{

using Json = nlohmann::ordered_json;

// Puts the type tag in as the first member: "Chest" gives "Hearthly.Merge.Chest, GameModel". The
// name is plain text and part of the save format, so renaming a C++ class must not change it.
Json Tagged(const char* className)
{
    Json object = Json::object();
    object[GridJsonWriter::TypeMember] = std::string("Hearthly.Merge.") + className + ", GameModel";
    return object;
}

} // namespace

Json GridJsonWriter::Snapshot(const Grid& grid)
{
    Json cells = Json::array();
    for (const auto& cell : grid.Cells())
    {
        cells.push_back(CellToJson(*cell));
    }
    return cells;
}

std::string GridJsonWriter::Write(const Json& snapshot)
{
    return Platform::Json::Dump(snapshot, 2);
}

std::string GridJsonWriter::GetGridJson(const Grid& grid)
{
    return Write(Snapshot(grid));
}

Json GridJsonWriter::CellToJson(const Cell& cell)
{
    Json object = Json::object();
    object["IsInteractive"] = cell.IsInteractive();
    object["OpenLevel"] = cell.OpenLevel();
    object["IsEmmpty"] = cell.IsEmpty(); // the saved member's spelling
    // Left out when there is no item, as OccupiedBy is below; GridJsonReader takes a missing
    // member as none.
    if (cell.CellItem())
    {
        object["CellItem"] = CellItemToJson(*cell.CellItem());
    }
    object["Column"] = cell.Column();
    object["Row"] = cell.Row();
    const auto position = cell.Position();
    // Repeats the cell's place for the file only: GridJsonReader takes it from Column and Row, and
    // does not look at Position, IsInteractive or IsBusy.
    object["Position"] = Json{{"x", position.x}, {"y", position.y}, {"z", position.z}};
    object["IsBusy"] = cell.IsBusy();
    if (cell.OccupiedBy())
    {
        object["OccupiedBy"] = CellItemToJson(*cell.OccupiedBy());
    }
    object["IsLocked"] = cell.IsLocked();
    return object;
}

Json GridJsonWriter::CellItemToJson(const ICellItem& item, bool withTypeTag)
{
    Json object = Json::object();
    if (withTypeTag)
    {
        object[TypeMember] = CellItemType;
    }
    // Saved as a number, so renumbering ItemId would change what existing saves mean.
    object["Id"] = static_cast<int32_t>(item.Id());
    object["IsVisible"] = item.IsVisible();
    Json attributes = Json::array();
    for (const auto& attribute : item.Attributes())
    {
        if (!attribute)
        {
            continue;
        }
        Json written = AttributeToJson(*attribute);
        // Null stands for an attribute of a class AttributeToJson does not know; it is skipped so
        // that the array holds tagged objects only.
        if (!written.is_null())
        {
            attributes.push_back(std::move(written));
        }
    }
    // Written even when empty: GridJsonReader::Build recognises an unfinished flight by its lack
    // of attributes.
    object["Attributes"] = std::move(attributes);
    return object;
}

// Tries one class after another and returns at the first match, or null when none fits. A new
// attribute class needs a branch here to be saved at all, and a class derived from one tested here
// must be tested before its base.
Json GridJsonWriter::AttributeToJson(ICellItemAttribute& attribute)
{
    // Concrete classes first: a Destroyable is also a producer, so the checks go by class.
    if (auto* mergable = dynamic_cast<Mergable*>(&attribute))
    {
        Json object = Tagged("Mergable");
        object["Level"] = mergable->Level();
        return object;
    }
    if (dynamic_cast<Draggable*>(&attribute))
    {
        return Tagged("Draggable");
    }
    if (dynamic_cast<MergableProduct*>(&attribute))
    {
        return Tagged("MergableProduct");
    }
    if (dynamic_cast<StorehouseItem*>(&attribute))
    {
        return Tagged("StorehouseItem");
    }
    if (dynamic_cast<CollectableResource*>(&attribute))
    {
        return Tagged("CollectableResource");
    }
    if (dynamic_cast<PotAttribute*>(&attribute))
    {
        return Tagged("PotAttribute");
    }
    if (dynamic_cast<Character*>(&attribute))
    {
        return Tagged("Character");
    }
    if (dynamic_cast<MagicFlowerAttribute*>(&attribute))
    {
        return Tagged("MagicFlowerAttribute");
    }
    if (auto* locker = dynamic_cast<CellLocker*>(&attribute))
    {
        Json object = Tagged("CellLocker");
        // A locker holding nothing is written with its tag alone.
        if (auto kept = locker->LockedCellItem())
        {
            object["LockedCellItem"] = CellItemToJson(*kept);
        }
        return object;
    }
    if (auto* chest = dynamic_cast<Chest*>(&attribute))
    {
        Json object = Tagged("Chest");
        object["_dropStep"] = chest->DropStep();
        object["IsOpened"] = chest->IsOpened();
        return object;
    }
    if (auto* destroyable = dynamic_cast<Destroyable*>(&attribute))
    {
        Json object = Tagged("Destroyable");
        // The same step goes out under two names, both from one getter, so they cannot disagree.
        object["_currentStep"] = destroyable->CurrentDestroyStep();
        object["CurrentDestroyStep"] = destroyable->CurrentDestroyStep();
        object["StepsCount"] = destroyable->StepsCount();
        object["IsDestroyedCompletely"] = destroyable->IsDestroyedCompletely();
        return object;
    }
    if (auto* workshop = dynamic_cast<Workshop*>(&attribute))
    {
        Json object = Tagged("Workshop");
        // Written as it stands, not stamped here, so it must be up to date before the snapshot: on
        // restore the workshop's time away is counted from it.
        object["SaveTime"] = workshop->SaveTime().ToIsoString();
        object["_productionsCounter"] = workshop->ProductionsCounter();
        object["State"] = static_cast<int32_t>(workshop->State());
        object["RemainUpgradeTime"] = workshop->RemainUpgradeTime();
        object["RequiredEnergy"] = Platform::Json::FloatValue(workshop->RequiredEnergy());
        object["ItemsCountToBeProduced"] = workshop->ItemsCountToBeProduced();
        object["SpeedupPrice"] = workshop->SpeedupPrice();
        return object;
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Save
