/*
 * Looks a sprite name up in each kind of item the content pack defines and gathers the matches in
 * a fixed order, without stopping at the first kind that fits, so that a caller can see when a
 * sprite is ambiguous. An unknown sprite gives an empty list.
 */
#include "Config/TileItems.h"

namespace Hearthly::Merge::Config
{

std::vector<std::pair<ItemId, std::optional<int32_t>>> TileItems::ItemsOfTile(const ContentPack& pack,
                                                                      const std::string& sprite)
{
    std::vector<std::pair<ItemId, std::optional<int32_t>>> items;
    const auto& game = pack.Game;
    for (const auto& resource : game.Resources)
    {
        if (resource.Sprite == sprite)
        {
            items.emplace_back(resource.Id, std::nullopt);
        }
    }
    for (const auto& chain : game.MergableSprites)
    {
        for (std::size_t k = 0; k < chain.Levels.size(); ++k)
        {
            if (chain.Levels[k] == sprite)
            {
                // Levels count from 1: a match at index 0 is level 1.
                items.emplace_back(chain.Id, static_cast<int32_t>(k) + 1);
                // A chain is listed once, at its lowest matching level.
                break;
            }
        }
    }
    for (const auto& obstacle : game._obstacles)
    {
        if (obstacle.Sprite == sprite)
        {
            items.emplace_back(obstacle.Id, std::nullopt);
            // Only the first matching obstacle is listed.
            break;
        }
    }
    for (const auto& chest : pack.Chests._chests)
    {
        for (std::size_t k = 0; k < chest.Grades.size(); ++k)
        {
            if (chest.Grades[k].Sprite == sprite)
            {
                items.emplace_back(chest.Id, static_cast<int32_t>(k) + 1);
            }
        }
    }
    for (const auto& character : game._characterSprites)
    {
        // Without the empty test, an empty sprite name would match every character that has no
        // tile.
        if (!character.CharacterTile.empty() && character.CharacterTile == sprite)
        {
            items.emplace_back(character.CharacterId, std::nullopt);
        }
    }
    return items;
}

} // namespace Hearthly::Merge::Config
