#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge::Ui
{

// What the item panel asks the tutorial before it opens. The tutorial comes later;
// NullPanelTutorialGate never holds the panel back.
class IPanelTutorialGate
{
  public:
    virtual ~IPanelTutorialGate() = default;
    // The open tutorial task keeps the panel closed for this item.
    virtual bool DontShowPanelFor(ItemId itemId, int32_t level) const = 0;
};

} // namespace Hearthly::Merge::Ui
