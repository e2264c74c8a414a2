#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge::Config
{

// An item a tutorial step points at.
struct ItemElement
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    int32_t Level = 1;
    // Selecting an item of this kind and level during the step shows no item information panel.
    bool DontShowPanel = false;
};

} // namespace Hearthly::Merge::Config
