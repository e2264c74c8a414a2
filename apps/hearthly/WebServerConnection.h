#pragma once

#include "Platform/GameServer/LoopGameServerClient.h"
#include "Platform/Web/FetchHttpTransport.h"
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

// The game server given in the page's address (?server=URL), as the desktop's --server: the
// client on the browser's Fetch API and the save system's view of it, logged in with the device id
// at once. The server key comes from HEARTHLY_SERVER_KEY, which the page sets from its deployment
// setting file (web/page.js). The analytics file's new lines follow to the server too. Without a
// server there is none of it and the game is offline.
class WebServerConnection
{
public:
    WebServerConnection(const std::optional<std::string>& url, const std::filesystem::path& saveFolder,
                        Platform::IKeyValueStore& store, Platform::Scheduler& loop, Platform::ILog& log,
                        const std::filesystem::path& dataFolder);
    ~WebServerConnection();
    WebServerConnection(const WebServerConnection&) = delete;
    WebServerConnection& operator=(const WebServerConnection&) = delete;

    // Null without a server.
    Save::ISaveMirror* Mirror() { return _services ? &_services->Mirror() : nullptr; }
    // For the page's script: {"user_id", "pending", "uploaded"}, or null without a server.
    std::string State() const;

private:
    std::unique_ptr<Platform::FetchHttpTransport> _transport;
    std::unique_ptr<Platform::LoopGameServerClient> _client;
    int64_t _uploaded = 0;
    Platform::Connection _uploads;
    std::unique_ptr<ServerServices> _services;
};

} // namespace Hearthly::Merge::App
