/*
 * Loads two scenes in turn inside a coroutine, while Update polls for a user id that was not known
 * at the start. Both paths only change fields and raise UserIdLearned; the screen reads the
 * results through the getters.
 */
#include "GameLoader/GameLoader.h"

#include "GameLoader/IClipboard.h"
#include "GameLoader/IUserIdSource.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "ScenesLoader/ISceneHost.h"

namespace Hearthly::Merge
{

GameLoader::GameLoader(ISceneHost& host, const IUserIdSource& userIds, IClipboard& clipboard,
                       Platform::Scheduler& loop, Platform::ILog& log)
    : _host(host), _userIds(userIds), _clipboard(clipboard), _loop(loop), _log(log), _scope(&log)
{
}

void GameLoader::Start()
{
    _userIdText = _userIds.GetUserId();
    if (!_userIdText.empty())
    {
        // Raised inside Start, so a listener must subscribe before Start to hear an id that is
        // known at once.
        UserIdLearned.Raise(_userIdText);
    }
    _scope.Spawn(LoadScenes());
}

Platform::Task<void> GameLoader::LoadScenes()
{
    co_await _loop.Yield(); // the end of the first frame
    co_await _host.LoadSceneAdditive(InterfaceSceneIndex);
    _progress = 0.5f;
    co_await _host.LoadSceneAdditive(FirstGameSceneIndex);
    _progress = 1.0f;
    // Runs after the second await, because the scene has to be loaded before it is made active.
    _host.SetActiveScene(FirstGameSceneIndex);
    _isProgressBarVisible = false;
    _isPlayButtonVisible = true;
    _isLoaded = true;
}

void GameLoader::Update()
{
    if (!_userIdText.empty())
    {
        return;
    }
    // The stored id is empty here, so this holds only for a non-empty id, and the check above then
    // ends the polling.
    if (std::string id = _userIds.GetUserId(); id != _userIdText)
    {
        _userIdText = std::move(id);
        UserIdLearned.Raise(_userIdText);
    }
}

void GameLoader::ButtonCopyClicked()
{
    _clipboard.SetText(_userIdText);
    _log.Info("User name " + _userIdText + " copied");
}

void GameLoader::ButtonPlayClicked()
{
    _isInterfaceVisible = false;
}

} // namespace Hearthly::Merge
