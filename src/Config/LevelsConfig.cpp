/*
 * Finds a scene by its index with a linear scan; the returned pointer goes into Scenes, so
 * changing that vector can invalidate it.
 */
#include "Config/LevelsConfig.h"

namespace Hearthly::Merge::Config
{

const SceneConfig* LevelsConfig::FindByIndex(int32_t sceneIndex) const
{
    for (const auto& scene : Scenes)
    {
        if (scene.SceneIndex == sceneIndex)
        {
            return &scene;
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Config
