/*
 * Keeps the sprite list together with an index from name to position. Because the index stores
 * positions rather than pointers, it stays right when the object is copied or moved.
 */
#include "Config/SpriteDefinitions.h"

namespace Hearthly::Merge::Config
{

SpriteDefinitions::SpriteDefinitions(std::vector<SpriteDefinition> sprites) : _sprites(std::move(sprites))
{
    _byName.reserve(_sprites.size());
    for (std::size_t i = 0; i < _sprites.size(); ++i)
    {
        // emplace leaves an existing key alone, so the first of two equal names stays findable.
        _byName.emplace(_sprites[i].Name, i);
    }
}

const SpriteDefinition* SpriteDefinitions::Find(std::string_view name) const
{
    auto it = _byName.find(std::string(name));
    return it != _byName.end() ? &_sprites[it->second] : nullptr;
}

std::vector<Platform::PictureLook> SpriteDefinitions::Pictures() const
{
    std::vector<Platform::PictureLook> pictures;
    pictures.reserve(_sprites.size());
    for (const SpriteDefinition& sprite : _sprites)
    {
        pictures.push_back(ToPicture(sprite));
    }
    return pictures;
}

} // namespace Hearthly::Merge::Config
