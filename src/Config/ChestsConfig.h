/*
 * Keeps the chests in a public list and returns it by reference, in stored order.
 */
#pragma once

#include "Config/IChestsConfig.h"

namespace Hearthly::Merge::Config
{

class ChestsConfig : public IChestsConfig
{
public:
    std::vector<ChestConfig> _chests;

    const std::vector<ChestConfig>& Chests() const override { return _chests; }
};

} // namespace Hearthly::Merge::Config
