#pragma once

#include "Config/SpriteDefinition.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Hearthly::Merge::Config
{

// Every sprite definition of the content, in authored order, with a lookup by name.
class SpriteDefinitions
{
public:
    SpriteDefinitions() = default;
    // Later duplicates of a name are kept in the list but not found by name.
    explicit SpriteDefinitions(std::vector<SpriteDefinition> sprites);

    const std::vector<SpriteDefinition>& All() const { return _sprites; }
    // nullptr when no sprite has that name.
    const SpriteDefinition* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Every sprite as the renderer paints it, in the same order.
    std::vector<Platform::PictureLook> Pictures() const;

private:
    std::vector<SpriteDefinition> _sprites;
    std::unordered_map<std::string, std::size_t> _byName;
};

} // namespace Hearthly::Merge::Config
