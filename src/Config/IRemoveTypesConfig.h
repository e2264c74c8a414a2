/*
 * Maps a remove type to a sprite name; the string must outlive the call.
 */
#pragma once

#include "Config/RemoveType.h"

#include <string>

namespace Hearthly::Merge::Config
{

class IRemoveTypesConfig
{
public:
    virtual ~IRemoveTypesConfig() = default;
    virtual const std::string& GetRemoveTypeSprite(RemoveType removeType) const = 0;
};

} // namespace Hearthly::Merge::Config
