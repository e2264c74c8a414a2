/*
 * Owns the optional link to the game server: a client and, on top of it, the services that use it.
 * Without a URL both pointers stay null, which is the offline state the other methods test for. At
 * quit, FinishUploads drives the scheduler by hand so that callbacks still run while it waits.
 */
#include "ServerConnection.h"

#include "Platform/Scheduler.h"

#include <chrono>
#include <thread>

namespace Hearthly::Merge::App
{

ServerConnection::ServerConnection(const std::optional<std::string>& url, const std::filesystem::path& saveFolder,
                                   Platform::IKeyValueStore& store, Platform::Scheduler& loop, Platform::ILog& log,
                                   const std::filesystem::path& dataFolder)
    : _loop(loop)
{
    if (!url)
        return;
    const Platform::GameServerSettings settings =
        ServerServices::Settings(*url, saveFolder, log, "HEARTHLY_SERVER_KEY is not set");
    _client = std::make_unique<Platform::HttpGameServerClient>(loop, log, settings);
    _services = std::make_unique<ServerServices>(*_client, settings, store, loop, log, dataFolder);
}

ServerConnection::~ServerConnection()
{
    // The services were built on a reference to the client, so they go first.
    _services.reset();
    _client.reset();
}

void ServerConnection::FinishUploads()
{
    if (!_client)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FinishUploadsMs);
    // The events of the quit itself go along; what does not make it goes at the next start.
    _services->UploadAnalytics();
    // Without a session there is no wait at all. With one, each pass sleeps 10 ms, so 3000 ms
    // allows at most about 300 passes.
    while ((_client->PendingUploadCount() > 0 || _services->AnalyticsBusy()) && _client->Session() &&
           std::chrono::steady_clock::now() < deadline)
    {
        _loop.RunDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Runs what came due during the last sleep.
    _loop.RunDue();
}

} // namespace Hearthly::Merge::App
