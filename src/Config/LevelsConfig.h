#pragma once

#include "Config/SceneConfig.h"

#include <vector>

namespace Hearthly::Merge::Config
{

// The game scenes of the content.
struct LevelsConfig
{
    // The first game scene's index.
    static constexpr int32_t FirstGameSceneIndex = 2;

    std::vector<SceneConfig> Scenes;

    // The first scene with that index, or nullptr.
    const SceneConfig* FindByIndex(int32_t sceneIndex) const;
};

} // namespace Hearthly::Merge::Config
