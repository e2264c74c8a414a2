#pragma once

#include "Platform/Event.h"
#include "Platform/AsyncScope.h"
#include "Platform/Task.h"

#include <string>

namespace Hearthly::Platform
{
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IClipboard;
class ISceneHost;
class IUserIdSource;

// The loader screen's logic: after the first frame it loads the interface scene, then the first
// game scene, makes the game scene active and offers Play; meanwhile it shows the load's progress
// and the player's user id. The front end draws the screen from the state here.
class GameLoader
{
public:
    static constexpr int InterfaceSceneIndex = 1;
    static constexpr int FirstGameSceneIndex = 2;

    GameLoader(ISceneHost& host, const IUserIdSource& userIds, IClipboard& clipboard, Platform::Scheduler& loop,
               Platform::ILog& log);
    GameLoader(const GameLoader&) = delete;
    GameLoader& operator=(const GameLoader&) = delete;

    // Starts loading at the end of the current frame.
    void Start();
    // Every frame: reads the user id while it is not known.
    void Update();

    // Copies the user id to the clipboard.
    void ButtonCopyClicked();
    // Hides the loader's interface.
    void ButtonPlayClicked();

    const std::string& UserIdText() const { return _userIdText; }
    // The user id became known (at start or later); analytics take it as the profile id.
    Platform::Event<const std::string&> UserIdLearned;
    // 0 .. 1 over the two scene loads.
    float Progress() const { return _progress; }
    bool IsProgressBarVisible() const { return _isProgressBarVisible; }
    bool IsPlayButtonVisible() const { return _isPlayButtonVisible; }
    bool IsInterfaceVisible() const { return _isInterfaceVisible; }
    bool IsLoaded() const { return _isLoaded; }

private:
    Platform::Task<void> LoadScenes();

    ISceneHost& _host;
    const IUserIdSource& _userIds;
    IClipboard& _clipboard;
    Platform::Scheduler& _loop;
    Platform::ILog& _log;
    std::string _userIdText;
    float _progress = 0.0f;
    bool _isProgressBarVisible = true;
    bool _isPlayButtonVisible = false;
    bool _isInterfaceVisible = true;
    bool _isLoaded = false;
    Platform::AsyncScope _scope;
};

} // namespace Hearthly::Merge
