#pragma once

#include "Platform/Vector.h"

namespace Hearthly::Merge::Config
{

// An axis-aligned box in world units: centre and half sizes.
struct CameraBounds
{
    Platform::Vector3 Center;
    Platform::Vector3 Extents;
};

} // namespace Hearthly::Merge::Config
