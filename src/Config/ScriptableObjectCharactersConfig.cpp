/*
 * Finds a character's record by its id and points the records back at this config.
 */
#include "Config/ScriptableObjectCharactersConfig.h"

namespace Hearthly::Merge::Config
{

const CharacterConfig* ScriptableObjectCharactersConfig::GetConfigFor(ItemId charactedId) const
{
    for (const auto& character : Characters)
    {
        if (character.CharacterId == charactedId)
        {
            return &character;
        }
    }
    return nullptr;
}

void ScriptableObjectCharactersConfig::LinkCharacters()
{
    for (auto& character : Characters)
    {
        // The record keeps this object's address; one added later stays unlinked until the next
        // call.
        character._charactersConfig = this;
    }
}

} // namespace Hearthly::Merge::Config
