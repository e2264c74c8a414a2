#pragma once

#include <cstdint>

namespace Hearthly::Merge::Config
{

enum class CharacterEmotions : int32_t
{
    Idle = 0,
};

// The side a speaker stands on in the dialog window.
enum class CharacterPositions : int32_t
{
    Left = 0,
    Right = 1,
};

} // namespace Hearthly::Merge::Config
