#pragma once

#include "Config/ICharactersConfig.h"

#include <vector>

namespace Hearthly::Merge::Config
{

class CharactersConfig : public ICharactersConfig
{
public:
    std::vector<CharacterConfig> Characters;

    const CharacterConfig* GetConfigFor(ItemId characterId) const override;
    // Points every record's _charactersConfig at this object; call once the object has its place.
    void LinkCharacters();
};

} // namespace Hearthly::Merge::Config
