/*
 * An in-memory IStorehouse for tests that need storage but not the rules of slots. Items sit in
 * one list; adding and removing change it first and raise the events afterwards, so listeners
 * already see the new contents and free count. Lookups walk the same list in storage order.
 */
#pragma once

#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "Storehouse/IStorehouse.h"

#include <algorithm>

namespace Hearthly::Merge::Testing
{

// A storehouse without slots or tutorial: keeps what it is given, in order.
class FakeStorehouse final : public IStorehouse
{
public:
    const ItemList& Resources() const override { return _items; }
    void AddResource(std::shared_ptr<ICellItem> resource) override
    {
        // Neither duplicates nor a full store are refused, so the same pointer can be kept twice.
        _items.push_back(resource);
        _changed.Raise();
        _itemAdded.Raise(resource);
    }
    void RemoveResource(const std::shared_ptr<ICellItem>& item) override
    {
        // Compares pointers and drops each entry holding this one. Both events follow even when
        // nothing matched.
        std::erase(_items, item);
        _changed.Raise();
        _itemRemoved.Raise(item);
    }
    int32_t GetResourcesCnt(ItemId resourceId, int32_t level) const override
    {
        return static_cast<int32_t>(GetResources(resourceId, level).size());
    }
    ItemList GetResources(ItemId itemId, int32_t level) const override
    {
        ItemList result;
        for (const auto& item : _items)
        {
            // Dereferences each entry, so a null item must not be stored. Kind and level must both
            // match exactly.
            if (item->Id() == itemId && CellHelper::GetLevel(*item) == level)
            {
                result.push_back(item);
            }
        }
        return result;
    }
    bool IsSkipped() const override { return true; }
    void SetIsSkipped(bool) override {}
    void Update() override {}
    int32_t AvailableSlotsCount() const override { return 100; }
    // Derived from the list: 3 items leave 97, and 101 items give -1, as there is no lower bound.
    int32_t FreeSlotsCount() const override { return 100 - static_cast<int32_t>(_items.size()); }
    Platform::Event<>& Changed() override { return _changed; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemAdded() override { return _itemAdded; }
    Platform::Event<std::shared_ptr<ICellItem>>& ItemRemoved() override { return _itemRemoved; }
    Platform::Event<>& SlotUnlocked() override { return _slotUnlocked; }

private:
    ItemList _items;
    Platform::Event<> _changed;
    Platform::Event<std::shared_ptr<ICellItem>> _itemAdded;
    Platform::Event<std::shared_ptr<ICellItem>> _itemRemoved;
    Platform::Event<> _slotUnlocked;
};

} // namespace Hearthly::Merge::Testing
