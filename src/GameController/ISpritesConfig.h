#pragma once

#include "Config/RemoveType.h"
#include "Core/ItemId.h"

#include <cstdint>
#include <string>

namespace Hearthly::Merge
{

// Sprite lookup for everything drawn on and around the board. Sprites are names the renderer
// resolves; an empty name means "no sprite" and draws nothing.
class ISpritesConfig
{
public:
    virtual ~ISpritesConfig() = default;
    // The tile of a kind at a level (levels below 2 give the first entry).
    virtual const std::string& GetTile(ItemId itemId, int32_t level) const = 0;
    // The portrait of a character.
    virtual const std::string& GetCharacterSprite(ItemId characterId) const = 0;
    // The level count of a kind: 1 for an obstacle, the chain's levels, the chest's grades, else 0.
    virtual int32_t GetTileLevels(ItemId itemId) const = 0;
    // Drawn on a cell reserved for an item in flight.
    virtual const std::string& GetOccupiedCellTile() const = 0;
    virtual const std::string& GetSpriteForRemoveType(Config::RemoveType removeType) const = 0;
};

} // namespace Hearthly::Merge
