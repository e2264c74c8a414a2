/*
 * Turns the JSON of a saved item into a live one in two stages. Read and ReadAttribute check the
 * JSON and fill a plain SavedCellItem, calling each other for items kept inside lockers; the first
 * problem found is described with its path and rejects the whole item. Restore then builds the
 * game item from that record through the factory and does no range checks of its own, so it relies
 * on records that went through Read. No game object is created until Restore is called, so a
 * damaged text can be refused without side effects.
 */
#include "SaveSystem/CellItemJsonReader.h"

#include "Config/ConfigLookups.h"
#include "Core/ItemIdHelpers.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/CellLocker.h"
#include "GameModel/Chest.h"
#include "GameModel/Destroyable.h"
#include "GameModel/Mergable.h"
#include "GameModel/Workshop.h"

#include <array>
#include <limits>
#include <utility>

namespace Hearthly::Merge::Save
{

namespace
{

using Json = nlohmann::json;

// The tags are compared as whole strings and must agree with those BoardSnapshot writes. A new
// attribute class needs an entry here, a case in ReadAttribute if it has values to read, and one
// in Restore.
constexpr std::array<std::pair<std::string_view, SavedAttributeType>, 12> TypeTags{{
    {"Hearthly.Merge.Mergable, GameModel", SavedAttributeType::Mergable},
    {"Hearthly.Merge.Draggable, GameModel", SavedAttributeType::Draggable},
    {"Hearthly.Merge.MergableProduct, GameModel", SavedAttributeType::MergableProduct},
    {"Hearthly.Merge.StorehouseItem, GameModel", SavedAttributeType::StorehouseItem},
    {"Hearthly.Merge.CollectableResource, GameModel", SavedAttributeType::CollectableResource},
    {"Hearthly.Merge.PotAttribute, GameModel", SavedAttributeType::PotAttribute},
    {"Hearthly.Merge.Character, GameModel", SavedAttributeType::Character},
    {"Hearthly.Merge.MagicFlowerAttribute, GameModel", SavedAttributeType::MagicFlowerAttribute},
    {"Hearthly.Merge.CellLocker, GameModel", SavedAttributeType::CellLocker},
    {"Hearthly.Merge.Chest, GameModel", SavedAttributeType::Chest},
    {"Hearthly.Merge.Destroyable, GameModel", SavedAttributeType::Destroyable},
    {"Hearthly.Merge.Workshop, GameModel", SavedAttributeType::Workshop},
}};

constexpr std::string_view CellItemTag = "Hearthly.Merge.CellItem, GameModel";

// Limits far beyond anything the game makes, so that a number out of them is damage.
constexpr int64_t MaxLevel = 1000;
// Bounds drop steps, destroy steps and production counters alike.
constexpr int64_t MaxSteps = 100'000;
// Ten years of 365 days, 315,360,000 seconds, which still fits the int32_t that ReadInt fills.
constexpr int64_t MaxTimerSeconds = 10LL * 365 * 24 * 3600;

// Returns false so that a check can report and leave in one statement. An empty path, the item at
// the root, is shown as "/"; path "/Id" with "missing" gives "/Id: missing".
bool Fail(std::string& problem, const std::string& path, std::string_view what)
{
    problem = (path.empty() ? std::string("/") : path) + ": " + std::string(what);
    return false;
}

// A whole number within [min, max]; integral reals ("5.0") are accepted, as the writers of other
// builds may produce them.
bool ReadInt(const Json& object, std::string_view member, const std::string& path, int64_t min, int64_t max,
             int32_t& out, std::string& problem)
{
    const std::string where = path + "/" + std::string(member);
    const auto found = object.find(member);
    if (found == object.end())
        return Fail(problem, where, "missing");
    int64_t value = 0;
    if (found->is_number_integer())
    {
        // Checked before the conversion to a signed type: 18446744073709551615 would turn into -1
        // there and pass for RemainUpgradeTime, whose range includes negative numbers. The cast of
        // max needs max to be zero or more, as it is in every call here.
        if (found->is_number_unsigned() && found->get<uint64_t>() > static_cast<uint64_t>(max))
            return Fail(problem, where, "out of range");
        value = found->get<int64_t>();
    }
    else if (found->is_number_float())
    {
        const double real = found->get<double>();
        // The range is tested first, because converting a double that does not fit int64_t is
        // undefined. The negated form also turns away NaN. Of the values in range, 5.0 passes,
        // while 5.5 is cut to 5, differs and fails.
        if (!(real >= static_cast<double>(min) && real <= static_cast<double>(max)) ||
            real != static_cast<double>(static_cast<int64_t>(real)))
            return Fail(problem, where, "expected a whole number in range");
        value = static_cast<int64_t>(real);
    }
    else
        return Fail(problem, where, "expected integer");
    if (value < min || value > max)
        return Fail(problem, where, "out of range");
    // Loses nothing as long as callers pass bounds within int32_t.
    out = static_cast<int32_t>(value);
    return true;
}

bool ReadDate(const Json& object, std::string_view member, const std::string& path, Platform::LocalDateTime& out,
              std::string& problem)
{
    const std::string where = path + "/" + std::string(member);
    const auto found = object.find(member);
    if (found == object.end())
        return Fail(problem, where, "missing");
    if (!found->is_string())
        return Fail(problem, where, "expected a date");
    const auto& text = found->get_ref<const std::string&>();
    // The prefix alone picks the parser; any other text has to be an ISO date, the form
    // BoardSnapshot writes.
    auto date = text.starts_with("new Date(") ? Platform::LocalDateTime::ParseScriptDate(text)
                                              : Platform::LocalDateTime::ParseIso(text);
    if (!date)
        return Fail(problem, where, "not a date");
    out = *date;
    return true;
}

} // namespace

CellItemJsonReader::CellItemJsonReader(const Config::IConfig& config, const Config::IChestsConfig& chests)
    : _config(config), _chests(chests)
{
}

std::optional<SavedAttributeType> CellItemJsonReader::TypeFromTag(std::string_view tag)
{
    for (const auto& [text, type] : TypeTags)
    {
        if (text == tag)
            return type;
    }
    return std::nullopt;
}

// Checks one item and returns its record, or nullptr with problem filled. The path grows with each
// step down, so a fault in a locked item reads like "/Attributes/1/LockedCellItem/Id: missing".
std::shared_ptr<SavedCellItem> CellItemJsonReader::Read(const Json& item, const std::string& path,
                                                        std::string& problem, int depth) const
{
    // Tested before the item is looked at, which bounds the recursion through lockers however deep
    // the JSON goes.
    if (depth > MaxLockDepth)
    {
        Fail(problem, path, "locked items nested too deep");
        return nullptr;
    }
    if (!item.is_object())
    {
        Fail(problem, path, "expected an item object");
        return nullptr;
    }
    // The item's own tag may be absent, but a wrong one is refused. Attributes differ: theirs is
    // required, as it decides how they are read.
    if (const auto tag = item.find("$type"); tag != item.end())
    {
        if (!tag->is_string() || tag->get_ref<const std::string&>() != CellItemTag)
        {
            Fail(problem, path + "/$type", "unknown type");
            return nullptr;
        }
    }
    auto saved = std::make_shared<SavedCellItem>();
    int32_t id = 0;
    // The full int32_t range is let through, since the check for a known kind below is what
    // decides.
    if (!ReadInt(item, "Id", path, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), id,
                 problem))
        return nullptr;
    if (!IsNamedItemId(static_cast<ItemId>(id)))
    {
        Fail(problem, path + "/Id", "unknown kind " + std::to_string(id));
        return nullptr;
    }
    saved->Id = static_cast<ItemId>(id);
    const auto attributes = item.find("Attributes");
    // Missing or null attributes are not damage: the item is simply returned without any.
    if (attributes == item.end() || attributes->is_null())
        return saved;
    if (!attributes->is_array())
    {
        Fail(problem, path + "/Attributes", "expected array");
        return nullptr;
    }
    if (attributes->size() > MaxAttributes)
    {
        Fail(problem, path + "/Attributes", "too many attributes");
        return nullptr;
    }
    for (size_t i = 0; i < attributes->size(); ++i)
    {
        SavedAttribute attribute;
        // One bad attribute rejects the item; skipping it would restore an item that differs from
        // the saved one.
        if (!ReadAttribute((*attributes)[i], path + "/Attributes/" + std::to_string(i), saved->Id, attribute,
                           problem, depth))
            return nullptr;
        saved->Attributes.push_back(std::move(attribute));
    }
    return saved;
}

// Reads the values Restore needs for the tagged type and leaves the other fields of out at their
// defaults. Members such as IsOpened, StepsCount or SpeedupPrice are written by BoardSnapshot but
// ignored here.
bool CellItemJsonReader::ReadAttribute(const Json& attribute, const std::string& path, ItemId id,
                                       SavedAttribute& out, std::string& problem, int depth) const
{
    if (!attribute.is_object())
        return Fail(problem, path, "expected an attribute object");
    const auto tag = attribute.find("$type");
    if (tag == attribute.end() || !tag->is_string())
        return Fail(problem, path + "/$type", "missing type");
    const auto type = TypeFromTag(tag->get_ref<const std::string&>());
    if (!type)
        return Fail(problem, path + "/$type", "unknown type");
    out.Type = *type;
    switch (*type)
    {
    case SavedAttributeType::Mergable:
    {
        // Kinds with levels keep within them; others have a level of their own only by a rule
        // the game may add later, so they keep within a generous bound.
        const int32_t levels = Config::ConfigLookups::GetTileLevels(_config, _chests, id);
        // With 8 levels configured, Level may be 1 to 8; with none configured, 1 to 1000.
        return ReadInt(attribute, "Level", path, 1, levels > 0 ? levels : MaxLevel, out.Level, problem);
    }
    case SavedAttributeType::Chest:
        return ReadInt(attribute, "_dropStep", path, 0, MaxSteps, out.DropStep, problem);
    case SavedAttributeType::Destroyable:
        // The device's file has both; the server's readers take CurrentDestroyStep.
        if (attribute.contains("_currentStep"))
            return ReadInt(attribute, "_currentStep", path, 0, MaxSteps, out.CurrentStep, problem);
        return ReadInt(attribute, "CurrentDestroyStep", path, 0, MaxSteps, out.CurrentStep, problem);
    case SavedAttributeType::Workshop:
        // The chain stops at the first failure, so problem names the first bad member. The bound
        // of 0 to 2 on State matters because Restore casts the number to WorkshopStates unchecked.
        return ReadDate(attribute, "SaveTime", path, out.SaveTime, problem) &&
               ReadInt(attribute, "_productionsCounter", path, 0, MaxSteps, out.ProductionsCounter, problem) &&
               ReadInt(attribute, "State", path, 0, 2, out.State, problem) &&
               ReadInt(attribute, "RemainUpgradeTime", path, -MaxTimerSeconds, MaxTimerSeconds,
                       out.RemainUpgradeTime, problem);
    case SavedAttributeType::CellLocker:
    {
        const auto kept = attribute.find("LockedCellItem");
        if (kept == attribute.end() || kept->is_null())
            return true;
        out.LockedCellItem = Read(*kept, path + "/LockedCellItem", problem, depth + 1);
        // On failure the nested Read has already described the problem with its longer path.
        return out.LockedCellItem != nullptr;
    }
    // For the remaining types the tag says everything, so there is nothing more to read.
    default: return true;
    }
}

// Builds the live item, calling itself with the same factory and callback for items kept in
// lockers. Attributes are added in list order, with their saved values set straight after each is
// made.
std::shared_ptr<CellItem> CellItemJsonReader::Restore(const SavedCellItem& saved, CellItemFactory& factory,
                                                      const PotRestored& potRestored)
{
    auto item = factory.Create();
    item->Init(saved.Id);
    using Type = SavedAttributeType;
    // In the saved order, so the restored item is written back exactly as it was read. Each maker
    // replaces an attribute of its kind that is there already; an obstacle never becomes a producer.
    const bool destroyable = saved.Has(Type::Destroyable);
    std::shared_ptr<Workshop> producing;
    for (const auto& attribute : saved.Attributes)
    {
        switch (attribute.Type)
        {
        case Type::Draggable: item->MakeDraggable(); break;
        case Type::Mergable:
            item->MakeMergable();
            item->GetAttribute<Mergable>()->SetLevelDirectly(attribute.Level);
            break;
        case Type::CellLocker:
        {
            auto locker = item->MakeCellLocker();
            if (attribute.LockedCellItem)
                locker->SetLockedCellItem(Restore(*attribute.LockedCellItem, factory, potRestored));
            break;
        }
        case Type::PotAttribute:
            // The callback is optional and runs before MakePot, so it receives the item with just
            // the attributes restored so far.
            if (potRestored)
                potRestored(item);
            item->MakePot();
            break;
        case Type::Character: item->MakeCharacter(); break;
        case Type::MergableProduct: item->MakeMergableProduct(); break;
        case Type::Destroyable:
            item->MakeDestroyable();
            item->GetAttribute<Destroyable>()->SetCurrentStep(attribute.CurrentStep);
            break;
        case Type::CollectableResource: item->MakeCollectableResource(); break;
        case Type::StorehouseItem: item->MakeStorehouseItem(); break;
        case Type::MagicFlowerAttribute: item->ConvertToMagicFlower(); break;
        case Type::Chest:
            // destroyable was taken from the whole list beforehand, so the outcome is the same
            // whether the Destroyable entry stands before or after this one. If the item already
            // has a chest, that chest keeps its drop step.
            if (!destroyable && !item->HasAttribute<Chest>())
                item->ConvertToChest()->SetDropStep(attribute.DropStep);
            break;
        case Type::Workshop:
            // A workshop also gives way to a chest that is already on the item.
            if (!destroyable && !item->HasAttribute<Workshop>() && !item->HasAttribute<Chest>())
            {
                auto workshop = item->ConvertToWorkshop();
                workshop->SetState(static_cast<WorkshopStates>(attribute.State));
                workshop->SetSaveTime(attribute.SaveTime);
                workshop->SetRemainUpgradeTime(attribute.RemainUpgradeTime);
                workshop->SetProductionsCounter(attribute.ProductionsCounter);
                // Only remembered here, because attributes later in the list are not on the item
                // yet.
                if (workshop->State() == WorkshopStates::Producing)
                    producing = workshop;
            }
            break;
        }
    }
    // Chests dropped by stars and chests were once saved without their chest attribute, and could
    // never be opened again: such a chest is mended as it is read.
    if (ItemIdHelpers::IsChest(saved.Id) && !destroyable && item->HasAttribute<Mergable>() &&
        !item->HasAttribute<Chest>() && !item->HasAttribute<Workshop>())
        item->ConvertToChest();
    // Once the item is whole: a producing workshop goes on, its time away counted.
    if (producing)
        producing->ContinueProducing();
    return item;
}

} // namespace Hearthly::Merge::Save
