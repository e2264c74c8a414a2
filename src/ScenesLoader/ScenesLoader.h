#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Task.h"
#include "ScenesLoader/IScenesLoader.h"

#include <cstdint>

namespace Hearthly::Platform
{
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class ISceneHost;

// A scene change: tell everyone (saving stops), wait half a second, unload the running game scene,
// wait a second, load the next one and make it active. A second request while one runs is ignored.
class ScenesLoader final : public IScenesLoader
{
public:
    static constexpr int64_t BeforeUnloadDelayMs = 500;
    static constexpr int64_t BeforeLoadDelayMs = 1000;

    ScenesLoader(ISceneHost& host, Platform::Scheduler& loop, Platform::ILog& log);
    ScenesLoader(const ScenesLoader&) = delete;
    ScenesLoader& operator=(const ScenesLoader&) = delete;

    void ChangeScene(int newSceneIndex) override;
    bool IsChangingScene() const override { return _isChanging || _isStarting; }
    Platform::Event<>& SceneChangeStarted() override { return _sceneChangeStarted; }
    Platform::Event<>& SceneChangeFinished() override { return _sceneChangeFinished; }

    // The scene being loaded, or -1.
    int PendingSceneIndex() const { return _newSceneIndex; }

private:
    Platform::Task<void> ChangeSceneAsync(int newSceneIndex);

    ISceneHost& _host;
    Platform::Scheduler& _loop;
    Platform::Event<> _sceneChangeStarted;
    Platform::Event<> _sceneChangeFinished;
    // Set from the request until the half-second wait ends, so a request during that wait is
    // ignored too.
    bool _isStarting = false;
    bool _isChanging = false;
    int _newSceneIndex = -1;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge
