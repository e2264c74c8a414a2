#include "WebServerConnection.h"

#include "Analytics/JsonLinesAnalytics.h"
#include "DeviceId.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"
#include "Platform/Scheduler.h"

#include <cstdlib>

namespace Hearthly::Merge::App
{

WebServerConnection::WebServerConnection(const std::optional<std::string>& url,
                                         const std::filesystem::path& saveFolder, Platform::IKeyValueStore& store,
                                         Platform::Scheduler& loop, Platform::ILog& log,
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
        log.Error("Game server " + *url + ": no server key (hearthly-server.json beside the page); the server "
                  "will refuse the login");
    settings.PendingFile = saveFolder / "server-uploads.json";
    const int64_t retryBaseMs = settings.RetryBaseMs;
    const int64_t retryMaxMs = settings.RetryMaxMs;
    _transport = std::make_unique<Platform::FetchHttpTransport>(loop, *url, settings.RequestTimeoutMs);
    _client = std::make_unique<Platform::LoopGameServerClient>(loop, log, *_transport, std::move(settings));
    _uploads = _client->ObjectUploaded().Subscribe(
        [this](const Platform::GameServerUpload& upload)
        {
            if (upload.Accepted)
                ++_uploaded;
        });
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

std::string WebServerConnection::State() const
{
    if (!_client)
        return "null";
    const auto& session = _client->Session();
    return Platform::Json::Dump(nlohmann::json{{"user_id", session ? session->UserId : std::string()},
                                               {"pending", _client->PendingUploadCount()},
                                               {"uploaded", _uploaded}},
                                -1);
}

void WebServerConnection::UploadAnalytics()
{
    _analytics->Upload({}, nullptr);
    _analyticsTimer = _loop.PostDelayed(AnalyticsEveryMs, [this] { UploadAnalytics(); });
}

WebServerConnection::~WebServerConnection()
{
    if (_analyticsTimer != 0)
        _loop.Cancel(_analyticsTimer);
    _analytics.reset();
    _mirror.reset();
    _client.reset();
    _transport.reset();
}

} // namespace Hearthly::Merge::App
