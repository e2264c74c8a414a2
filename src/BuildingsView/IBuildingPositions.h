#pragma once

#include "Core/HouseId.h"
#include "Platform/Vector.h"

#include <optional>

namespace Hearthly::Merge
{

// Where the scene's houses stand.
class IBuildingPositions
{
  public:
    virtual ~IBuildingPositions() = default;
    // The world position of the first house with that id, or none when the scene has none.
    virtual std::optional<Platform::Vector3> GetBuildingPosition(HouseId houseId) const = 0;
};

} // namespace Hearthly::Merge
