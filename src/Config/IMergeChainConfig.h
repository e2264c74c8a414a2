#pragma once

#include "Config/MergeChain.h"

#include <optional>
#include <vector>

namespace Hearthly::Merge::Config
{

class IMergeChainConfig
{
public:
    virtual ~IMergeChainConfig() = default;
    // The part of the first chain holding the kind (and level, for levelled kinds) that a five-slot
    // panel shows, or none. Renumbers PositionInChain of every chain it visits.
    virtual std::optional<std::vector<Item>> GetChainFor(ItemId itemId, int32_t level) = 0;
};

} // namespace Hearthly::Merge::Config
