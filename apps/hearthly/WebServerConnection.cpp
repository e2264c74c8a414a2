/*
 * Connects the browser game to a game server when an address is given, and does nothing otherwise.
 * The transport carries the client's requests, and the services work on top of the client, so they
 * are built in that order and released in reverse. State sums up the connection as JSON text for
 * the page's script.
 */
#include "WebServerConnection.h"

#include "Platform/Json.h"

namespace Hearthly::Merge::App
{

WebServerConnection::WebServerConnection(const std::optional<std::string>& url,
                                         const std::filesystem::path& saveFolder, Platform::IKeyValueStore& store,
                                         Platform::Scheduler& loop, Platform::ILog& log,
                                         const std::filesystem::path& dataFolder)
{
    // With no address the members stay empty, and State takes the missing client as the sign of an
    // offline game.
    if (!url)
        return;
    const Platform::GameServerSettings settings =
        ServerServices::Settings(*url, saveFolder, log, "no server key (hearthly-server.json beside the page)");
    _transport = std::make_unique<Platform::FetchHttpTransport>(loop, *url, settings.RequestTimeoutMs);
    _client = std::make_unique<Platform::LoopGameServerClient>(loop, log, *_transport, settings);
    _uploads = _client->ObjectUploaded().Subscribe(
        [this](const Platform::GameServerUpload& upload)
        {
            // Refused uploads are not counted: three results with one refused add 2. The callback
            // keeps this, so the object must stay at one address.
            if (upload.Accepted)
                ++_uploaded;
        });
    _services = std::make_unique<ServerServices>(*_client, settings, store, loop, log, dataFolder);
}

std::string WebServerConnection::State() const
{
    if (!_client)
        return "null";
    const auto& session = _client->Session();
    // Before there is a session, user_id is an empty string and not null.
    return Platform::Json::Dump(nlohmann::json{{"user_id", session ? session->UserId : std::string()},
                                               {"pending", _client->PendingUploadCount()},
                                               {"uploaded", _uploaded}},
                                -1);
}

WebServerConnection::~WebServerConnection()
{
    _services.reset();
    _client.reset();
    _transport.reset();
}

} // namespace Hearthly::Merge::App
