/*
 * Builds a board item and changes what it can do by adding, replacing and removing attributes. The
 * kind is set first with Init; MakeAttributes, or single Make and Convert calls, then add the
 * attributes, and Remake is the shared path that keeps one attribute of a type. Attributes are
 * shared pointers that point back to the item with a raw pointer, so the ones that run by
 * themselves are stopped when they leave the list or the item dies. Changes reach listeners
 * through StateChanged, and removals also reach the grid.
 */
#include "GameModel/CellItem.h"

#include "Core/WorkshopKinds.h"

#include "Config/ConfigLookups.h"
#include "Config/IChestsConfig.h"
#include "Config/IConfig.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{

bool IsProduct(ItemId id)
{
    return id == ItemId::Apple || id == ItemId::Corn || id == ItemId::Wheat;
}

// Relies on the numeric values of ItemId with both ends included: 8 and 16 are obstacles, 7 and 17
// are not. Renumbering the enum changes the answer.
bool IsObstacleKind(ItemId id)
{
    auto value = static_cast<int32_t>(id);
    return value >= 8 && value <= 16;
}

bool IsCollectableKind(ItemId id)
{
    return id == ItemId::Coin || id == ItemId::Gem || id == ItemId::StarXp || id == ItemId::EnergyBall;
}

// Chests 17 to 21 and ChestEnergy.
bool IsPlainChestKind(ItemId id)
{
    auto value = static_cast<int32_t>(id);
    return (value >= 17 && value <= 21) || id == ItemId::ChestEnergy;
}

// Attributes that keep running after they leave their item unless told to stop.
void Stop(ICellItemAttribute& attribute)
{
    if (auto* workshop = dynamic_cast<Workshop*>(&attribute))
    {
        workshop->Dispose();
    }
    else if (auto* flower = dynamic_cast<MagicFlowerAttribute*>(&attribute))
    {
        flower->Dispose();
    }
}

} // namespace

CellItem::CellItem(GameModelFactories& factories, Grid& grid, const Config::IChestsConfig& chestsConfig,
                   const Config::IConfig& gameConfig, Platform::ILog& log)
    : _factories(factories), _grid(grid), _chestsConfig(chestsConfig), _gameConfig(gameConfig), _log(log)
{
}

// An attribute may be shared with other holders and outlive the item, so a workshop or flower is
// stopped here before its raw parent pointer goes stale.
CellItem::~CellItem()
{
    for (auto& attribute : _attributes)
    {
        Stop(*attribute);
    }
}

// Empty when no shared pointer owns the item, which includes the time inside its constructor and
// destructor.
std::shared_ptr<ICellItem> CellItem::Self()
{
    return weak_from_this().lock();
}

void CellItem::RaiseStateChanged()
{
    _stateChanged.Raise(Self());
}

void CellItem::Append(std::shared_ptr<ICellItemAttribute> attribute)
{
    _attributes.push_back(std::move(attribute));
}

// Splits the list in one pass, keeping the order of the attributes that stay. The removed ones are
// moved to a local list and erased before they are stopped, so code reached from Stop already sees
// the item without them.
void CellItem::RemoveAttributes(const std::function<bool(const ICellItemAttribute&)>& predicate)
{
    AttributeList removed;
    auto kept = std::stable_partition(_attributes.begin(), _attributes.end(),
                                      [&](const auto& attribute) { return !predicate(*attribute); });
    removed.assign(std::make_move_iterator(kept), std::make_move_iterator(_attributes.end()));
    _attributes.erase(kept, _attributes.end());
    for (auto& attribute : removed)
    {
        Stop(*attribute);
    }
    // The grid is told even when nothing matched; StateChanged is left to the callers.
    _grid.OnStateChanged();
}

void CellItem::Tap()
{
    // Attributes may change the list, or take the item off the board, while they handle the tap.
    auto keepAlive = Self();
    // The loop runs over a copy: an attribute added during the tap has to wait for the next one,
    // and one removed during it is still processed.
    auto attributes = _attributes;
    for (auto& attribute : attributes)
    {
        attribute->ProcessTap();
    }
}

// Sets the kind, and gives an attribute to products only. Other kinds stay bare until
// MakeAttributes or the Make calls run.
void CellItem::Init(ItemId id)
{
    _id = id;
    if (IsProduct(id))
    {
        MakeMergableProduct();
    }
}

// Rebuilds the attributes through this item's own factories instead of sharing the other's, so
// each new one points back to this item. A product may pass MakeMergableProduct twice, which is
// harmless because Remake replaces the first.
void CellItem::Init(const ICellItem& other)
{
    _id = other.Id();
    if (IsProduct(_id))
    {
        MakeMergableProduct();
    }
    if (other.HasAttribute<Draggable>())
    {
        MakeDraggable();
    }
    if (auto otherMergable = other.GetAttribute<Mergable>())
    {
        MakeMergable();
        // Copied as it is: a merge or a saved item knows its level.
        GetAttribute<Mergable>()->SetLevelDirectly(otherMergable->Level());
    }
    if (other.HasAttribute<PotAttribute>())
    {
        MakePot();
    }
    if (other.HasAttribute<MergableProduct>())
    {
        MakeMergableProduct();
    }
    if (other.HasAttribute<Destroyable>())
    {
        MakeDestroyable();
    }
    if (other.HasAttribute<CollectableResource>())
    {
        MakeCollectableResource();
    }
    if (other.HasAttribute<StorehouseItem>())
    {
        MakeStorehouseItem();
    }
    if (other.HasAttribute<MagicFlowerAttribute>())
    {
        ConvertToMagicFlower();
    }
    // Comes after the mergable step because ConvertToWorkshop removes IMergable; in the other
    // order a workshop would end up mergable.
    auto producer = other.GetAttribute<IProducible>();
    if (dynamic_cast<Chest*>(producer.get()) != nullptr)
    {
        ConvertToChest();
    }
    else if (dynamic_cast<Workshop*>(producer.get()) != nullptr)
    {
        ConvertToWorkshop();
    }
}

ItemId CellItem::WorkshopKindFor(ItemId id)
{
    return Merge::WorkshopKindFor(id);
}

// Changes the kind before anything is raised, so handlers of StateChanged see the workshop's id
// together with its new attribute.
std::shared_ptr<Workshop> CellItem::ConvertToWorkshop()
{
    _id = WorkshopKindFor(_id);
    RemoveAttribute<IMergable>();
    auto workshop = _factories.Workshops.Create();
    workshop->SetParentCellItem(this);
    Append(workshop);
    RaiseStateChanged();
    return workshop;
}

// Caps a level at the number of levels configured for the kind, looking at the sprites first and
// at the chest grades only without them. With 5 configured levels, 7 becomes 5 and 3 stays 3.
// There is no lower bound: zero and negative levels pass through.
int32_t CellItem::CorrectLevel(int32_t level)
{
    if (const auto* sprites = _gameConfig.GetMergableSpritesConfig(_id))
    {
        return std::min(level, static_cast<int32_t>(sprites->Levels.size()));
    }
    if (const auto* chest = Config::ConfigLookups::FindChest(_chestsConfig, _id))
    {
        return std::min(level, static_cast<int32_t>(chest->Grades.size()));
    }
    _log.Error(Platform::Format("Unable to correct level {0} for item with id {1}", level, ItemIdToName(_id)));
    return level;
}

// Strips the item down to a mergable and a draggable. The old attributes live in the local list
// until the end of the call, so one of them may be the caller. The old level is not carried over.
void CellItem::ConvertToMergable()
{
    auto removed = std::move(_attributes);
    _attributes.clear();
    for (auto& attribute : removed)
    {
        Stop(*attribute);
    }
    MakeMergable();
    MakeDraggable();
    RaiseStateChanged();
}

void CellItem::ConvertToMagicFlower()
{
    auto flower = _factories.MagicFlowers.Create();
    flower->SetParentCellItem(this);
    Append(flower);
    RaiseStateChanged();
}

// Appends without removing an earlier chest, unlike Remake. StateChanged is raised several times
// on the way, so its handlers must cope with an item that has its chest but not yet its storehouse
// attribute.
std::shared_ptr<Chest> CellItem::ConvertToChest()
{
    auto chest = _factories.Chests.Create();
    chest->SetParentCellItem(this);
    Append(chest);
    RaiseStateChanged();
    MakeStorehouseItem();
    RaiseStateChanged();
    return chest;
}

// The parent is set and the attribute is in the list before StateChanged is raised, so handlers
// can find it and use it. Pointers to the earlier T no longer belong to this item afterwards.
template <typename T, typename Factory>
std::shared_ptr<T> CellItem::Remake(Factory& factory)
{
    RemoveAttribute<T>();
    auto attribute = factory.Create();
    attribute->SetParentCellItem(this);
    Append(attribute);
    RaiseStateChanged();
    return attribute;
}

void CellItem::MakeStorehouseItem()
{
    Remake<StorehouseItem>(_factories.StorehouseItems);
}

// Levels count only when both items have one: the same kind at levels 2 and 3 differs, but if
// either lacks IMergable the kind alone decides.
bool CellItem::IsEqualTo(const ICellItem& other) const
{
    if (_id != other.Id())
    {
        return false;
    }
    auto mine = GetAttribute<IMergable>();
    auto theirs = other.GetAttribute<IMergable>();
    if (mine && theirs)
    {
        return mine->Level() == theirs->Level();
    }
    return true;
}

std::shared_ptr<IDraggable> CellItem::MakeDraggable()
{
    return Remake<Draggable>(_factories.Draggables);
}

std::shared_ptr<IPot> CellItem::MakePot()
{
    return Remake<PotAttribute>(_factories.Pots);
}

std::shared_ptr<IMergable> CellItem::MakeMergable()
{
    return Remake<Mergable>(_factories.Mergables);
}

std::shared_ptr<IMergableProduct> CellItem::MakeMergableProduct()
{
    return Remake<MergableProduct>(_factories.MergableProducts);
}

std::shared_ptr<IDestroyable> CellItem::MakeDestroyable()
{
    return Remake<Destroyable>(_factories.Destroyables);
}

// Removes any producer, a chest included. Unlike ConvertToWorkshop it keeps the item's kind and
// its mergable attribute.
std::shared_ptr<IWorkshop> CellItem::MakeProducible()
{
    RemoveAttribute<IProducible>();
    auto workshop = _factories.Workshops.Create();
    workshop->SetParentCellItem(this);
    Append(workshop);
    RaiseStateChanged();
    return workshop;
}

std::shared_ptr<ICollectableResource> CellItem::MakeCollectableResource()
{
    return Remake<CollectableResource>(_factories.CollectableResources);
}

// Raises no StateChanged for the new attribute, and neither does MakeCellLocker; a caller that
// needs listeners to know must see to it.
std::shared_ptr<ICharacter> CellItem::MakeCharacter()
{
    RemoveAttribute<Character>();
    auto character = _factories.Characters.Create();
    character->SetParentCellItem(this);
    Append(character);
    return character;
}

std::shared_ptr<ICellLocker> CellItem::MakeCellLocker()
{
    RemoveAttribute<CellLocker>();
    auto locker = _factories.CellLockers.Create();
    Append(locker);
    locker->SetParentCellItem(this);
    return locker;
}

// Does not set the item's kind, so Init must already have run with the same id. The first matching
// branch decides, and the level is used only in branches that make a mergable.
void CellItem::MakeAttributes(ItemId itemId, int32_t level)
{
    if (IsObstacleKind(itemId))
    {
        MakeDestroyable();
        return;
    }
    if (IsCollectableKind(itemId))
    {
        MakeCollectableResource();
        // MakeMergable raises StateChanged before SetLevel runs, so handlers of that event do not
        // see the requested level yet.
        MakeMergable()->SetLevel(level);
        MakeDraggable();
        MakeStorehouseItem();
        return;
    }
    if (IsPlainChestKind(itemId) || itemId == ItemId::FlyingStar)
    {
        MakeMergable()->SetLevel(level);
        MakeDraggable();
        // Adds the storehouse attribute as well, which is why this branch does not ask for it.
        ConvertToChest();
        return;
    }
    if (IsProduct(itemId))
    {
        MakeMergableProduct();
        MakeDraggable();
        MakeStorehouseItem();
        return;
    }
    if (itemId == ItemId::PaintedPlank || itemId == ItemId::Brick3 || itemId == ItemId::Cement3)
    {
        MakeDraggable();
        MakeStorehouseItem();
        return;
    }
    MakeMergable()->SetLevel(level);
    MakeDraggable();
    MakeStorehouseItem();
}

// Called by whoever builds the item, once its attributes are complete.
void CellItem::InvokeCreationCompleted()
{
    _creationCompleted.Raise(Self());
}

} // namespace Hearthly::Merge
