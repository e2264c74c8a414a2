#pragma once

#include "Core/HouseId.h"
#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// What the storage slots need of a house: which house it is, its level and when that changes.
// The house configuration with its live model offers it.
class IHouseLevel
{
  public:
    virtual ~IHouseLevel() = default;
    virtual HouseId GetHouseId() const = 0;
    virtual int32_t CurrentLevel() const = 0;
    // Raised whenever the level is set.
    virtual Platform::Event<>& LevelChanged() = 0;
};

} // namespace Hearthly::Merge
