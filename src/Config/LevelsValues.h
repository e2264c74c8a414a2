#pragma once

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::Config
{

// Entry i is what a collectable of level i + 1 gives.
struct LevelsValues
{
    std::vector<int32_t> Values;
};

} // namespace Hearthly::Merge::Config
