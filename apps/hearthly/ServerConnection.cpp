#include "ServerConnection.h"

#include "DeviceId.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace Hearthly::Merge::App
{

ServerConnection::ServerConnection(const std::optional<std::string>& url, const std::filesystem::path& saveFolder,
                                   Platform::IKeyValueStore& store, Platform::Scheduler& loop, Platform::ILog& log)
    : _loop(loop)
{
    if (!url)
        return;
    Platform::GameServerSettings settings;
    settings.Url = *url;
    if (const char* key = std::getenv("HEARTHLY_SERVER_KEY"); key != nullptr)
        settings.ServerKey = key;
    if (settings.ServerKey.empty())
        log.Error("Game server " + *url + ": HEARTHLY_SERVER_KEY is not set; the server will refuse the login");
    settings.PendingFile = saveFolder / "server-uploads.json";
    _client = std::make_unique<Platform::HttpGameServerClient>(loop, log, std::move(settings));
    // The credential is made and flushed before its first use.
    _mirror = std::make_unique<Save::GameServerSaveMirror>(*_client, loop, log, DeviceId::GetOrCreate(store));
}

ServerConnection::~ServerConnection()
{
    _mirror.reset();
    _client.reset();
}

void ServerConnection::FinishUploads()
{
    if (!_client)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FinishUploadsMs);
    while (_client->PendingUploadCount() > 0 && _client->Session() && std::chrono::steady_clock::now() < deadline)
    {
        _loop.RunDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _loop.RunDue();
}

} // namespace Hearthly::Merge::App
