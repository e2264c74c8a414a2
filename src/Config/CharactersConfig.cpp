/*
 * Finds a character by scanning the list, the first match winning, and points each record back at
 * its owner.
 */
#include "Config/CharactersConfig.h"

namespace Hearthly::Merge::Config
{

const CharacterConfig* CharactersConfig::GetConfigFor(ItemId characterId) const
{
    for (const auto& character : Characters)
    {
        if (character.CharacterId == characterId)
        {
            return &character;
        }
    }
    return nullptr;
}

void CharactersConfig::LinkCharacters()
{
    for (auto& character : Characters)
    {
        // A copied object's records still point at the old owner until this runs on the copy.
        character._charactersConfig = this;
    }
}

} // namespace Hearthly::Merge::Config
