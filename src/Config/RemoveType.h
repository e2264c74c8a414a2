#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

// Which removal a task asks for; chooses the icon the task panels show.
enum class RemoveType : int32_t
{
    Sale = 0,
    Trash = 1,
    Unpack = 2,
    Profile = 3,
    MoveToStorage = 4,
    MoveFromStorage = 5,
};

} // namespace Hearthly::Merge::Config
