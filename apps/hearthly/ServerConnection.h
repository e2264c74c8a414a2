#pragma once

#include "Platform/GameServer/HttpGameServerClient.h"
#include "ServerServices.h"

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

    ServerConnection(const std::optional<std::string>& url, const std::filesystem::path& saveFolder,
                     Platform::IKeyValueStore& store, Platform::Scheduler& loop, Platform::ILog& log,
                     const std::filesystem::path& dataFolder = {});
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Null without a server.
    Save::ISaveMirror* Mirror() { return _services ? &_services->Mirror() : nullptr; }
    // Runs the loop until nothing is left to upload, at most FinishUploadsMs of real time.
    void FinishUploads();

private:
    Platform::Scheduler& _loop;
    std::unique_ptr<Platform::HttpGameServerClient> _client;
    std::unique_ptr<ServerServices> _services;
};

} // namespace Hearthly::Merge::App
