#pragma once

#include "GameModel/StorehouseItem.h"
#include "Storehouse/IStorehouse.h"

#include <vector>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Merge
{

class IAnalytics;
class IContentUnlocker;

// Learns of storable items through the storehouse-item factory and takes each in when its
// attribute collects it. Capacity: 5 slots plus the slots the content unlocker has opened.
class StoreHouse final : public IStorehouse
{
public:
    static constexpr int32_t InitialUnlockedSlotsCount = 5;
    // Slot purchases are reported only while the new total stays below this.
    static constexpr int32_t ReportedSlotsLimit = 200;

    // The factory announces every new storehouse attribute.
    StoreHouse(IAnalytics& analytics, IContentUnlocker& contentUnlocker, StorehouseItem::Factory& factory,
               Platform::ILog& log);
    StoreHouse(const StoreHouse&) = delete;
    StoreHouse& operator=(const StoreHouse&) = delete;
    ~StoreHouse() override;

    const ItemList& Resources() const override { return _resources; }
    void AddResource(std::shared_ptr<ICellItem> resource) override;
    void RemoveResource(const std::shared_ptr<ICellItem>& item) override;
    int32_t GetResourcesCnt(ItemId resourceId, int32_t level) const override;
    ItemList GetResources(ItemId itemId, int32_t level) const override;

    bool IsSkipped() const override { return _isSkipped; }
    void SetIsSkipped(bool isSkipped) override;
    void SetSkippedWithoutEvent(bool isSkipped) { _isSkipped = isSkipped; }

    void Update() override;
    int32_t AvailableSlotsCount() const override { return _availableSlotsCount; }
    int32_t FreeSlotsCount() const override { return _freeSlotsCount; }

    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemAdded() override { return _itemAdded; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemRemoved() override { return _itemRemoved; }
    Platform::Event<>& SlotUnlocked() override { return _slotUnlocked; }

    // Stops listening to the factory and to the attributes.
    void Dispose();

private:
    void Factory_Created(const std::shared_ptr<IStorehouseItem>& attribute);
    void StorehouseItem_CollectedToStore(IStorehouseItem& attribute);
    void ContentUnlocker_Changed();
    void ContentUnlocker_SlotBought(int32_t unlockedSlots);
    void PruneAttributeSubscriptions();

    IAnalytics& _analytics;
    IContentUnlocker& _contentUnlocker;
    Platform::ILog& _log;

    Platform::Event<> _changed;
    Platform::Event<std::shared_ptr<ICellItem>> _itemAdded;
    Platform::Event<std::shared_ptr<ICellItem>> _itemRemoved;
    Platform::Event<> _slotUnlocked;

    bool _isSkipped = false;
    int32_t _availableSlotsCount = InitialUnlockedSlotsCount;
    int32_t _freeSlotsCount = InitialUnlockedSlotsCount;
    ItemList _resources;

    Platform::ScopedConnection _factorySubscription;
    Platform::Subscriptions _unlockerSubscriptions;
    // One per storehouse attribute ever announced; connections of attributes that are gone are
    // pruned as the list grows.
    std::vector<Platform::ScopedConnection> _attributeSubscriptions;
    size_t _pruneAt = 64;
};

} // namespace Hearthly::Merge
