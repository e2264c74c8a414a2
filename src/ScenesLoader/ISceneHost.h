#pragma once

#include "Platform/Task.h"

namespace Hearthly::Merge
{

// The front end's side of scene changes: it creates and destroys the scene objects. Scenes are
// known by index: 0 the loader, 1 the interface, 2 and up the game scenes. Each task completes
// when the work is done (at once for a front end that builds scenes in one go).
class ISceneHost
{
public:
    virtual ~ISceneHost() = default;
    virtual int ActiveSceneIndex() const = 0;
    // Destroys the scene (its board controller clears the grid); the other scenes stay.
    virtual Platform::Task<void> UnloadScene(int sceneIndex) = 0;
    // Creates the scene next to the ones already loaded.
    virtual Platform::Task<void> LoadSceneAdditive(int sceneIndex) = 0;
    // The scene whose board is shown and played.
    virtual void SetActiveScene(int sceneIndex) = 0;
};

} // namespace Hearthly::Merge
