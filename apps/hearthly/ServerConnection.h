#pragma once

#include "Analytics/GameServerAnalyticsUploader.h"
#include "Platform/GameServer/HttpGameServerClient.h"
#include "SaveSystem/GameServerSaveMirror.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::App
{

// The game server given with --server: the client on its own thread and the save system's view of
// it, logged in with the device id at once. The server key comes from HEARTHLY_SERVER_KEY (a
// deployment setting, never built in). With a data folder, the analytics file's new lines follow
// to the server too. Without --server there is none of it and the game is offline.
class ServerConnection
{
public:
    // How long quitting waits for the last uploads; they stay pending for the next start anyway.
    static constexpr int FinishUploadsMs = 3000;
    // How often the analytics file is looked at for new lines.
    static constexpr int64_t AnalyticsEveryMs = 30000;

    ServerConnection(const std::optional<std::string>& url, const std::filesystem::path& saveFolder,
                     Platform::IKeyValueStore& store, Platform::Scheduler& loop, Platform::ILog& log,
                     const std::filesystem::path& dataFolder = {});
    ~ServerConnection();

    // Null without a server.
    Save::ISaveMirror* Mirror() { return _mirror.get(); }
    // Runs the loop until nothing is left to upload, at most FinishUploadsMs of real time.
    void FinishUploads();

private:
    Platform::Scheduler& _loop;
    std::unique_ptr<Platform::HttpGameServerClient> _client;
    std::unique_ptr<Save::GameServerSaveMirror> _mirror;
    std::unique_ptr<GameServerAnalyticsUploader> _analytics;
    Platform::TimerId _analyticsTimer = 0;

    void UploadAnalytics();
};

} // namespace Hearthly::Merge::App
