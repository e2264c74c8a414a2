#pragma once

#include "Core/ItemId.h"

#include <string>

namespace Hearthly::Merge::Config
{

// A product that goes to the storehouse, with its picture.
struct CollectableResource
{
    ItemId Id = ItemId::Log;
    std::string Sprite;
};

} // namespace Hearthly::Merge::Config
