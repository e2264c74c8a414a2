/*
 * Stores items as shared pointers and keeps the slot counts that go with them. Items arrive by a
 * chain of events: the factory announces an attribute, the store subscribes to it, and once it is
 * collected its parent item goes through AddResource, which can also be called directly. The
 * content unlocker supplies the extra capacity, and Update combines it with the number of stored
 * items, so it has to run after either one changes.
 */
#include "Storehouse/StoreHouse.h"

#include "Analytics/IAnalytics.h"
#include "ContentUnlocker/IContentUnlocker.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "GameModel/IStorehouseItem.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

#include <algorithm>

namespace Hearthly::Merge
{

StoreHouse::StoreHouse(IAnalytics& analytics, IContentUnlocker& contentUnlocker, StorehouseItem::Factory& factory,
                       Platform::ILog& log)
    : _analytics(analytics), _contentUnlocker(contentUnlocker), _log(log)
{
    _factorySubscription = factory.CollectableResourceCreated.Subscribe(
        [this](const std::shared_ptr<IStorehouseItem>& attribute) { Factory_Created(attribute); });
    _unlockerSubscriptions += _contentUnlocker.Changed().Subscribe([this] { ContentUnlocker_Changed(); });
    _unlockerSubscriptions +=
        _contentUnlocker.SlotBought().Subscribe([this](int32_t unlocked) { ContentUnlocker_SlotBought(unlocked); });
}

StoreHouse::~StoreHouse()
{
    // Dispose leaves the unlocker subscriptions alone, so they are cleared separately; their
    // callbacks capture this and must not outlive the object.
    Dispose();
    _unlockerSubscriptions.Clear();
}

void StoreHouse::Dispose()
{
    _factorySubscription.Disconnect();
    _attributeSubscriptions.clear();
}

void StoreHouse::Factory_Created(const std::shared_ptr<IStorehouseItem>& attribute)
{
    if (attribute == nullptr)
    {
        return;
    }
    if (_attributeSubscriptions.size() >= _pruneAt)
    {
        PruneAttributeSubscriptions();
    }
    _attributeSubscriptions.emplace_back(attribute->CollectedToStore().Subscribe(
        [this](IStorehouseItem& collected, bool /*needToAnimateFlying*/) { StorehouseItem_CollectedToStore(collected); }));
}

void StoreHouse::PruneAttributeSubscriptions()
{
    std::erase_if(_attributeSubscriptions, [](const Platform::ScopedConnection& c) { return !c.Connected(); });
    // The next pruning waits until the list has doubled, which keeps the scan rare: 50 live
    // connections set the mark to 100, while 10 leave it at 64.
    _pruneAt = std::max<size_t>(64, _attributeSubscriptions.size() * 2);
}

void StoreHouse::StorehouseItem_CollectedToStore(IStorehouseItem& attribute)
{
    ICellItem* parent = attribute.ParentCellItem();
    if (parent == nullptr)
    {
        _log.Error("Storehouse: the collected storehouse item belongs to no item");
        return;
    }
    std::shared_ptr<ICellItem> item;
    try
    {
        // The attribute gives only a raw pointer, but a slot must share ownership of the item.
        // shared_from_this throws bad_weak_ptr when no shared_ptr owns the parent, and the item is
        // then refused.
        item = parent->shared_from_this();
    }
    catch (const std::bad_weak_ptr&)
    {
        _log.Error(Platform::Format("Storehouse: item {0} is not shared and can not be stored",
                                    ItemIdToName(parent->Id())));
        return;
    }
    AddResource(std::move(item));
}

void StoreHouse::AddResource(std::shared_ptr<ICellItem> resource)
{
    if (resource == nullptr)
    {
        _log.Error("Storehouse: can not store an empty item");
        return;
    }
    // The same item in two slots could later be taken out onto two cells at once.
    if (std::find(_resources.begin(), _resources.end(), resource) != _resources.end())
    {
        _log.Error(Platform::Format("Storehouse: item {0} is already stored", ItemIdToName(resource->Id())));
        return;
    }
    _resources.push_back(resource);
    _changed.Raise();
    _itemAdded.Raise(resource);
    Update();
}

void StoreHouse::RemoveResource(const std::shared_ptr<ICellItem>& item)
{
    if (auto it = std::find(_resources.begin(), _resources.end(), item); it != _resources.end())
    {
        _resources.erase(it);
    }
    _changed.Raise();
    _itemRemoved.Raise(item);
    Update();
}

int32_t StoreHouse::GetResourcesCnt(ItemId resourceId, int32_t level) const
{
    int32_t count = 0;
    for (const auto& item : _resources)
    {
        if (item->Id() != resourceId)
        {
            continue;
        }
        const auto mergable = item->GetAttribute<IMergable>();
        // Without a mergable attribute the requested level is ignored. Such an item counts here
        // when level 3 is asked for, while GetResources skips it because its level there is 0.
        if (mergable == nullptr || mergable->Level() == level)
        {
            ++count;
        }
    }
    return count;
}

IStorehouse::ItemList StoreHouse::GetResources(ItemId itemId, int32_t level) const
{
    ItemList found;
    for (const auto& item : _resources)
    {
        if (item->Id() == itemId && CellHelper::GetLevel(*item) == level)
        {
            found.push_back(item);
        }
    }
    return found;
}

void StoreHouse::SetIsSkipped(bool isSkipped)
{
    if (isSkipped == _isSkipped)
    {
        return;
    }
    _isSkipped = isSkipped;
    _changed.Raise();
}

void StoreHouse::Update()
{
    _availableSlotsCount = InitialUnlockedSlotsCount + _contentUnlocker.UnlockedStorageSlots();
    // Can go negative, because AddResource does not check capacity: 5 initial and 2 unlocked slots
    // with 8 items stored give 7 - 8 = -1.
    _freeSlotsCount = _availableSlotsCount - static_cast<int32_t>(_resources.size());
}

void StoreHouse::ContentUnlocker_Changed()
{
    // Counts come first, so listeners of both events already read the new capacity.
    Update();
    _slotUnlocked.Raise();
    _changed.Raise();
}

void StoreHouse::ContentUnlocker_SlotBought(int32_t unlockedSlots)
{
    // Widened to 64 bits so the addition cannot overflow. With 3 unlocked the total is 8 and
    // slot_8_unlocked is sent; with 195 it is 200 and nothing is sent.
    const int64_t total = static_cast<int64_t>(unlockedSlots) + InitialUnlockedSlotsCount;
    if (total < ReportedSlotsLimit)
    {
        _analytics.Send("Monetization", "Storehouse", Platform::Format("slot_{0}_unlocked", total));
    }
}

} // namespace Hearthly::Merge
