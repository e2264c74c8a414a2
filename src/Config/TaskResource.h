#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge::Config
{

// An amount of items of one kind and level: task requirements and rewards, level-up and dish rewards.
struct TaskResource
{
    Merge::ItemId ItemId = Merge::ItemId::Log;
    int32_t Count = 1;
    // Ignored wherever the kind has no levels.
    int32_t Level = 1;

    friend bool operator==(const TaskResource&, const TaskResource&) = default;
};

} // namespace Hearthly::Merge::Config
