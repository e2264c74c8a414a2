/*
 * Mirrors save records to the game server. The constructor subscribes to upload results and starts
 * the login, which Read waits for by polling on the scheduler. Write remembers the revisions of
 * the last upload for each key in _sent, and the upload callback checks the server's answers
 * against them before raising _confirmed.
 */
#include "SaveSystem/GameServerSaveMirror.h"

#include "Platform/ILog.h"
#include "Platform/IGameServerClient.h"
#include "Platform/Scheduler.h"

#include <memory>

namespace Hearthly::Merge::Save
{

GameServerSaveMirror::GameServerSaveMirror(Platform::IGameServerClient& client, Platform::Scheduler& loop,
                                           Platform::ILog& log, const std::string& deviceId)
    : _client(client), _loop(loop), _log(log)
{
    _subscriptions += _client.ObjectUploaded().Subscribe(
        [this](const Platform::GameServerUpload& upload)
        {
            auto sent = _sent.find(upload.Key);
            if (upload.Collection != Collection || sent == _sent.end() || !upload.Accepted)
                return;
            // Only the text sent last: an older upload says nothing of the newest save point.
            if (upload.Revision >= sent->second.ClientRevision)
                _confirmed.Raise(upload.Key, sent->second.LocalRevision, upload.Revision);
        });
    // Set before the call, so that a callback arriving at once can clear it; in the other order
    // the flag would stay true after a failed login and Read would wait out its timeout.
    _authenticating = true;
    _client.AuthenticateDevice(deviceId, true,
                               [this](const Platform::GameServerAuthResult& result)
                               {
                                   _authenticating = false;
                                   if (result.Session)
                                       _log.Info("Authenticated with Device ID");
                                   else
                                       _log.Error("Error authenticating with Device ID: " + result.Error.Message);
                               });
}

bool GameServerSaveMirror::IsLoggedIn() const
{
    return _client.Session().has_value();
}

std::string GameServerSaveMirror::UserId() const
{
    return _client.Session() ? _client.Session()->UserId : std::string();
}

Platform::Task<ISaveMirror::ReadResult> GameServerSaveMirror::Read(std::string key, int64_t timeoutMs)
{
    // One deadline covers both waits: of 5000 ms, a login taking 2000 leaves 3000 for the answer.
    const int64_t deadline = _loop.NowMs() + timeoutMs;
    // The login started at launch may still be on its way.
    while (!_client.Session() && _authenticating && _loop.NowMs() < deadline)
        co_await _loop.Delay(PollMs);
    if (!_client.Session())
        co_return ReadResult{};
    struct Answer
    {
        bool Done = false;
        Platform::GameServerReadResult Result;
    };
    // Shared with the callback, since the answer may come after the deadline, when this coroutine
    // has already finished.
    auto answer = std::make_shared<Answer>();
    _client.ReadObject(Collection, key, _client.Session()->UserId,
                       [answer](const Platform::GameServerReadResult& result)
                       {
                           answer->Done = true;
                           answer->Result = result;
                       });
    while (!answer->Done && _loop.NowMs() < deadline)
        co_await _loop.Delay(PollMs);
    if (!answer->Done || !answer->Result.Ok)
        co_return ReadResult{};
    ReadResult read;
    // Set even when the server holds no object, which tells an empty answer from a failed read.
    read.Known = true;
    if (answer->Result.Object)
    {
        read.Value = answer->Result.Object->Value;
        read.Revision = answer->Result.Object->Revision;
    }
    co_return read;
}

void GameServerSaveMirror::Write(std::string key, std::string value, int64_t localRevision)
{
    const int64_t revision = _client.WriteObject({Collection, key, std::move(value)});
    // A later write replaces the entry for its key, so _sent describes only the newest text.
    _sent[key] = Sent{revision, localRevision};
}

} // namespace Hearthly::Merge::Save
