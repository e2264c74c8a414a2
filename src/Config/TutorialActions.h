#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

// The gesture the tutorial hand shows on a step's items.
enum class TutorialActions : int32_t
{
    DoubleTap = 0,
    Merge = 1,
    SingleTap = 2,
    None = 3,
};

// Which panel a tutorial step shows.
enum class TutorialTaskInfoTypes : int32_t
{
    None = 0,
    ShowTask = 1,
    ShowInfo = 2,
};

} // namespace Hearthly::Merge::Config
