#pragma once

#include <cstdint>

namespace Hearthly::Merge
{

// Stored as a number in saved boards.
enum class WorkshopStates : int32_t
{
    Ready = 0,
    Producing = 1,
    Broken = 2,
};

} // namespace Hearthly::Merge
