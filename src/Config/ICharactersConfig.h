#pragma once

#include "Config/CharacterConfig.h"

namespace Hearthly::Merge::Config
{

class ICharactersConfig
{
public:
    virtual ~ICharactersConfig() = default;
    // The first record of that character; nullptr for an unconfigured one (the content checker
    // requires all five).
    virtual const CharacterConfig* GetConfigFor(ItemId characterId) const = 0;
};

} // namespace Hearthly::Merge::Config
