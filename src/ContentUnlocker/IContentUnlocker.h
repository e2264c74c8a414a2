#pragma once

#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// Extra storage slots: sold for gems, and one free for every level the storage house gains.
class IContentUnlocker
{
  public:
    virtual ~IContentUnlocker() = default;

    virtual int32_t UnlockedStorageSlots() const = 0;
    // Takes CurrentPrice gems and adds a slot; without enough gems, the no-gems message.
    virtual void UnlockNextStorageSlot() = 0;
    // Gems for the next slot.
    virtual int32_t CurrentPrice() const = 0;
    virtual Platform::Event<>& Changed() = 0;
    // The new number of unlocked slots.
    virtual Platform::Event<int32_t>& SlotBought() = 0;
};

} // namespace Hearthly::Merge
