#pragma once

#include "Core/ItemId.h"
#include "Platform/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Hearthly::Merge
{

class ICellItem;

// Items kept off the board, one slot each, in the order they were put in.
// The storehouse never refuses an item: callers check FreeSlotsCount first.
class IStorehouse
{
public:
    using ItemList = std::vector<std::shared_ptr<ICellItem>>;

    virtual ~IStorehouse() = default;

    virtual const ItemList& Resources() const = 0;
    // Appends, raises Changed then ItemAdded, then recomputes the slot counts.
    virtual void AddResource(std::shared_ptr<ICellItem> resource) = 0;
    // Removes that very item, raises Changed then ItemRemoved (even when it was not stored), then
    // recomputes the slot counts.
    virtual void RemoveResource(const std::shared_ptr<ICellItem>& item) = 0;
    // Stored items of the kind that have no mergable attribute (any level) or that mergable level.
    virtual int32_t GetResourcesCnt(ItemId resourceId, int32_t level) const = 0;
    // Stored items of the kind whose grid level (0 without a mergable attribute) is exactly level,
    // in insertion order; a snapshot, so callers may remove what they walk.
    virtual ItemList GetResources(ItemId itemId, int32_t level) const = 0;

    // The storage tutorial was skipped or finished.
    virtual bool IsSkipped() const = 0;
    virtual void SetIsSkipped(bool isSkipped) = 0;

    virtual void Update() = 0;
    virtual int32_t AvailableSlotsCount() const = 0;
    virtual int32_t FreeSlotsCount() const = 0;

    virtual Platform::Event<>& Changed() = 0;
    virtual Platform::Event<std::shared_ptr<ICellItem>>& ItemAdded() = 0;
    virtual Platform::Event<std::shared_ptr<ICellItem>>& ItemRemoved() = 0;
    virtual Platform::Event<>& SlotUnlocked() = 0;
};

} // namespace Hearthly::Merge
