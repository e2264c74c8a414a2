#pragma once

#include "Core/Item.h"

#include <vector>

namespace Hearthly::Merge::Config
{

// The kinds and levels a star merge draws the items it locks onto the board from.
class IAsteroidsConfig
{
public:
    virtual ~IAsteroidsConfig() = default;
    virtual const std::vector<Item>& AvailableItems() const = 0;
};

} // namespace Hearthly::Merge::Config
