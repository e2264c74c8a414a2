/*
 * Finds an item kind's sprites by scanning the authored list.
 */
#include "Config/GameConfig.h"

namespace Hearthly::Merge::Config
{

const Config::MergableSprites* GameConfig::GetMergableSpritesConfig(ItemId itemId) const
{
    for (const auto& sprites : MergableSprites)
    {
        if (sprites.Id == itemId)
        {
            // Points into the vector, so resizing it can invalidate the result.
            return &sprites;
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Config
