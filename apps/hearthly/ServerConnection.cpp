/*
 * Sets up the optional link to the game server and tears it down again. With a URL, the
 * constructor builds the client first, then the save mirror and, given a data folder, the
 * analytics uploader, both on top of that client. Without a URL these pointers stay null and the
 * other methods have nothing to do. A timer on the loop drives the analytics uploads, and
 * FinishUploads pumps the same loop by hand while the game quits.
 */
#include "ServerConnection.h"

#include "Analytics/JsonLinesAnalytics.h"
#include "DeviceId.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"

#include <chrono>
#include <cstdlib>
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
    Platform::GameServerSettings settings;
    settings.Url = *url;
    if (const char* key = std::getenv("HEARTHLY_SERVER_KEY"); key != nullptr)
        settings.ServerKey = key;
    if (settings.ServerKey.empty())
        log.Error("Game server " + *url + ": HEARTHLY_SERVER_KEY is not set; the server will refuse the login");
    settings.PendingFile = saveFolder / "server-uploads.json";
    // Copied out now because settings is moved into the client below, while the analytics uploader
    // still needs the same retry limits.
    const int64_t retryBaseMs = settings.RetryBaseMs;
    const int64_t retryMaxMs = settings.RetryMaxMs;
    _client = std::make_unique<Platform::HttpGameServerClient>(loop, log, std::move(settings));
    // The credential is made and flushed before its first use.
    _mirror = std::make_unique<Save::GameServerSaveMirror>(*_client, loop, log, DeviceId::GetOrCreate(store));
    if (!dataFolder.empty())
    {
        _analytics = std::make_unique<GameServerAnalyticsUploader>(
            *_client, loop, log, dataFolder / JsonLinesAnalytics::FileName,
            dataFolder / GameServerAnalyticsUploader::PositionFileName, retryBaseMs, retryMaxMs);
        _analyticsTimer = _loop.PostDelayed(AnalyticsEveryMs, [this] { UploadAnalytics(); });
    }
}

void ServerConnection::UploadAnalytics()
{
    _analytics->Upload({}, nullptr);
    // The timer is armed anew after each pass, and the new id is kept so that the destructor
    // cancels the one still waiting.
    _analyticsTimer = _loop.PostDelayed(AnalyticsEveryMs, [this] { UploadAnalytics(); });
}

ServerConnection::~ServerConnection()
{
    // The callback holds this and uses _analytics, so it must be cancelled before anything is
    // released; 0 means no timer was posted.
    if (_analyticsTimer != 0)
        _loop.Cancel(_analyticsTimer);
    // The uploader and the mirror were built on the client, so it goes last.
    _analytics.reset();
    _mirror.reset();
    _client.reset();
}

void ServerConnection::FinishUploads()
{
    if (!_client)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FinishUploadsMs);
    // The events of the quit itself go along; what does not make it goes at the next start.
    if (_analytics)
        _analytics->Upload({}, nullptr);
    // Waiting ends at the first of three: nothing pending and the uploader idle, no session, or
    // the deadline. Without a session the loop is not entered.
    while ((_client->PendingUploadCount() > 0 || (_analytics && _analytics->Busy())) && _client->Session() &&
           std::chrono::steady_clock::now() < deadline)
    {
        _loop.RunDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Runs what came due during the last sleep.
    _loop.RunDue();
}

} // namespace Hearthly::Merge::App
