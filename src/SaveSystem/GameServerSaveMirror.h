#pragma once

#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "SaveSystem/ISaveMirror.h"

#include <cstdint>
#include <map>
#include <string>

namespace Hearthly::Platform
{
class IGameServerClient;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Save
{

// The save system's view of the game-server client: device authentication at once (the account
// is made when missing), objects of the collection "Save", and confirmations of the very text the
// save system sent. The device id is a credential: it goes to the client and nowhere else.
class GameServerSaveMirror final : public ISaveMirror
{
public:
    static constexpr const char* Collection = "Save";
    // How often a wait looks again whether the answer came (the client posts it to the run loop).
    static constexpr int64_t PollMs = 20;

    GameServerSaveMirror(Platform::IGameServerClient& client, Platform::Scheduler& loop, Platform::ILog& log,
                         const std::string& deviceId);

    bool IsLoggedIn() const override;
    std::string UserId() const override;
    Platform::Task<ReadResult> Read(std::string key, int64_t timeoutMs) override;
    void Write(std::string key, std::string value, int64_t localRevision) override;
    Platform::Event<std::string, int64_t, int64_t>& Confirmed() override { return _confirmed; }

private:
    struct Sent
    {
        int64_t ClientRevision = 0;
        int64_t LocalRevision = 0;
    };

    Platform::IGameServerClient& _client;
    Platform::Scheduler& _loop;
    Platform::ILog& _log;
    bool _authenticating = false;
    std::map<std::string, Sent> _sent;
    Platform::Event<std::string, int64_t, int64_t> _confirmed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Save
