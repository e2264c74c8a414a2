/*
 * Builds the server settings and runs the two users of a server client: the save mirror, which is
 * there from construction, and the analytics uploader, which exists only with a data folder. The
 * uploader is driven by a timer that posts itself again on each tick, and UploadAnalytics can
 * start an upload between ticks.
 */
#include "ServerServices.h"

#include "Analytics/JsonLinesAnalytics.h"
#include "DeviceId.h"
#include "Platform/ILog.h"

#include <cstdlib>

namespace Hearthly::Merge::App
{

Platform::GameServerSettings ServerServices::Settings(const std::string& url, const std::filesystem::path& saveFolder,
                                                      Platform::ILog& log, const std::string& noKey)
{
    Platform::GameServerSettings settings;
    settings.Url = url;
    if (const char* key = std::getenv("HEARTHLY_SERVER_KEY"); key != nullptr)
        settings.ServerKey = key;
    // A variable set to an empty string counts as missing too. The error is only logged, and the
    // settings are returned without a key.
    if (settings.ServerKey.empty())
        log.Error("Game server " + url + ": " + noKey + "; the server will refuse the login");
    settings.PendingFile = saveFolder / "server-uploads.json";
    return settings;
}

ServerServices::ServerServices(Platform::IGameServerClient& client, const Platform::GameServerSettings& settings,
                               Platform::IKeyValueStore& store, Platform::Scheduler& loop, Platform::ILog& log,
                               const std::filesystem::path& dataFolder)
    : _loop(loop),
      // The credential is made and flushed before its first use.
      _mirror(std::make_unique<Save::GameServerSaveMirror>(client, loop, log, DeviceId::GetOrCreate(store)))
{
    if (dataFolder.empty())
        return;
    _analytics = std::make_unique<GameServerAnalyticsUploader>(
        client, loop, log, dataFolder / JsonLinesAnalytics::FileName,
        dataFolder / GameServerAnalyticsUploader::PositionFileName, settings.RetryBaseMs, settings.RetryMaxMs);
    _analyticsTimer = _loop.PostDelayed(AnalyticsEveryMs, [this] { AnalyticsTick(); });
}

ServerServices::~ServerServices()
{
    // The pending callback captures this and uses _analytics unchecked, so it is cancelled before
    // the uploader goes. Zero means no timer was ever posted.
    if (_analyticsTimer != 0)
        _loop.Cancel(_analyticsTimer);
    _analytics.reset();
    _mirror.reset();
}

void ServerServices::UploadAnalytics()
{
    if (_analytics)
        _analytics->Upload({}, nullptr);
}

void ServerServices::AnalyticsTick()
{
    _analytics->Upload({}, nullptr);
    // A posted call runs once, so each tick posts the next and stores its id for the destructor to
    // cancel.
    _analyticsTimer = _loop.PostDelayed(AnalyticsEveryMs, [this] { AnalyticsTick(); });
}

} // namespace Hearthly::Merge::App
