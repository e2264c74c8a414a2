#pragma once

#include "Config/ContentProblems.h"

namespace Hearthly::Merge::Config
{

class ContentPack;
struct SceneConfig;

// Checks the "places" of a scene's map: each house stands at most once and has its basket display
// (but the storage, which has no product), a basket display belongs to a placed house, clouds name
// defined pictures, and every placed house has its pictures (ruins, building site, three grades) in
// the game configuration's Buildings. A map without places shows no houses.
class LevelPlacesChecker
{
public:
    LevelPlacesChecker() = delete;

    static void Check(const ContentPack& pack, const SceneConfig& scene, ContentProblems& problems);
};

} // namespace Hearthly::Merge::Config
