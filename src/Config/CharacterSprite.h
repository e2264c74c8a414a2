#pragma once

#include "Core/ItemId.h"

#include <string>

namespace Hearthly::Merge::Config
{

struct CharacterSprite
{
    // ItemId of the character, Sheriff to Cat.
    ItemId CharacterId = ItemId::Sheriff;
    std::string PortraitSprite;
    // Empty when the character has no tile on the board.
    std::string CharacterTile;
};

} // namespace Hearthly::Merge::Config
