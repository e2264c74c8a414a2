#pragma once

#include "GameModel/ICellItemAttribute.h"
#include "Platform/Event.h"

#include <cstdint>

namespace Hearthly::Merge
{

// An item that merges with equal items into the next level.
class IMergable : public virtual ICellItemAttribute
{
public:
    virtual int32_t Level() const = 0;
    // Stores the level corrected by the item (capped at the kind's level count).
    virtual void SetLevel(int32_t level) = 0;
    // One level up, unchecked; raises LevelUpped.
    virtual void LevelUp() = 0;
    virtual Platform::Event<IMergable&>& LevelUpped() = 0;
};

} // namespace Hearthly::Merge
