#pragma once

#include "Platform/Event.h"

namespace Hearthly::Merge
{

// Switches from the running game scene to another one by its index.
class IScenesLoader
{
public:
    virtual ~IScenesLoader() = default;
    // Nothing while a change is under way.
    virtual void ChangeScene(int newSceneIndex) = 0;
    virtual bool IsChangingScene() const = 0;
    // Raised before anything changes (saving stops on it).
    virtual Platform::Event<>& SceneChangeStarted() = 0;
    // Raised once the new scene is loaded and active.
    virtual Platform::Event<>& SceneChangeFinished() = 0;
};

} // namespace Hearthly::Merge
