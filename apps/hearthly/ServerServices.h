#pragma once

#include "Analytics/GameServerAnalyticsUploader.h"
#include "Platform/GameServer/HttpGameServerClient.h"
#include "Platform/Scheduler.h"
#include "SaveSystem/GameServerSaveMirror.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Hearthly::Platform
{
class IGameServerClient;
class IKeyValueStore;
class ILog;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::App
{

// What the game does with its server, whichever client carries it (its own thread on the desktop,
// the browser's Fetch API): the save system's view of it, logged in with the device id at once,
// and with a data folder the analytics file's new lines every AnalyticsEveryMs.
class ServerServices
{
public:
    // How often the analytics file is looked at for new lines.
    static constexpr int64_t AnalyticsEveryMs = 30000;

    // The settings for the server at url: its key from HEARTHLY_SERVER_KEY (a deployment setting,
    // never built in; without one an error says noKey, how it is missing), the pending uploads in
    // the save folder.
    static Platform::GameServerSettings Settings(const std::string& url, const std::filesystem::path& saveFolder,
                                                 Platform::ILog& log, const std::string& noKey);

    // The client outlives this; settings as the client got them.
    ServerServices(Platform::IGameServerClient& client, const Platform::GameServerSettings& settings,
                   Platform::IKeyValueStore& store, Platform::Scheduler& loop, Platform::ILog& log,
                   const std::filesystem::path& dataFolder);
    ~ServerServices();
    ServerServices(const ServerServices&) = delete;
    ServerServices& operator=(const ServerServices&) = delete;

    Save::ISaveMirror& Mirror() { return *_mirror; }
    // Sends the analytics file's new lines now (none without a data folder).
    void UploadAnalytics();
    bool AnalyticsBusy() const { return _analytics && _analytics->Busy(); }

private:
    Platform::Scheduler& _loop;
    std::unique_ptr<Save::GameServerSaveMirror> _mirror;
    std::unique_ptr<GameServerAnalyticsUploader> _analytics;
    Platform::TimerId _analyticsTimer = 0;

    void AnalyticsTick();
};

} // namespace Hearthly::Merge::App
