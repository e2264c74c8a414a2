#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge::Config
{

// One line of a drop table: Count units of ResourceId at Level, each created with probability Chance.
struct DropResource
{
    ItemId ResourceId = ItemId::Log;
    int32_t Count = 0;
    int32_t Level = 1;
    float Chance = 1.0f;
};

} // namespace Hearthly::Merge::Config
