#pragma once

#include "Core/ItemId.h"

#include <cstdint>

namespace Hearthly::Merge
{

// What a produce-with task needs of the feeding system: feed a character the dishes gathered for it.
class ITaskFeeding
{
public:
    virtual ~ITaskFeeding() = default;
    virtual void FeedCharacter(ItemId characterId, ItemId dish, int32_t count) = 0;
};

} // namespace Hearthly::Merge
