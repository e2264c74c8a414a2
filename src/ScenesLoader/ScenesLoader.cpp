/*
 * Runs a scene change as one coroutine in the scope, with two flags covering it from start to end
 * so that requests cannot overlap.
 */
#include "ScenesLoader/ScenesLoader.h"

#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "ScenesLoader/ISceneHost.h"

namespace Hearthly::Merge
{

ScenesLoader::ScenesLoader(ISceneHost& host, Platform::Scheduler& loop, Platform::ILog& log)
    : _host(host), _loop(loop), _scope(&log)
{
}

void ScenesLoader::ChangeScene(int newSceneIndex)
{
    if (IsChangingScene())
    {
        return;
    }
    _scope.Spawn(ChangeSceneAsync(newSceneIndex));
}

Platform::Task<void> ScenesLoader::ChangeSceneAsync(int newSceneIndex)
{
    _isStarting = true;
    // The starting flag is already set, so a handler that asks for another change is ignored.
    _sceneChangeStarted.Raise();
    co_await _loop.Delay(BeforeUnloadDelayMs);
    _isChanging = true;
    _isStarting = false;
    _newSceneIndex = newSceneIndex;
    try
    {
        co_await _host.UnloadScene(_host.ActiveSceneIndex());
        co_await _loop.Delay(BeforeLoadDelayMs);
        co_await _host.LoadSceneAdditive(_newSceneIndex);
        // Activation must follow loading, and the next change unloads whichever scene is active
        // then.
        _host.SetActiveScene(_newSceneIndex);
    }
    catch (...)
    {
        // A scene that failed to load must not leave every later change refused.
        _isChanging = false;
        _newSceneIndex = -1;
        throw;
    }
    // Cleared before the event, so a handler of it may start the next change.
    _isChanging = false;
    _newSceneIndex = -1;
    _sceneChangeFinished.Raise();
}

} // namespace Hearthly::Merge
