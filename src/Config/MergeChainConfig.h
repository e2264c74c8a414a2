/*
 * Stores the merge chains; its lookup is not const because it renumbers entries in them.
 */
#pragma once

#include "Config/IMergeChainConfig.h"

namespace Hearthly::Merge::Config
{

class MergeChainConfig : public IMergeChainConfig
{
public:
    std::vector<MergeChain> Chains;

    std::optional<std::vector<Item>> GetChainFor(ItemId itemId, int32_t level) override;
};

} // namespace Hearthly::Merge::Config
