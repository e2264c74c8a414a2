/*
 * Gives read access to the chest records without tying callers to the class that holds them.
 */
#pragma once

#include "Config/ChestConfig.h"

#include <vector>

namespace Hearthly::Merge::Config
{

class IChestsConfig
{
public:
    virtual ~IChestsConfig() = default;
    virtual const std::vector<ChestConfig>& Chests() const = 0;
};

} // namespace Hearthly::Merge::Config
