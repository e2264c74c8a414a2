#pragma once

#include "Platform/GameServer/GameServerProtocol.h"
#include "Platform/GameServer/RetryBackoff.h"
#include "Platform/GameServer/UploadQueue.h"
#include "Platform/IGameServerClient.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace httplib
{
class Client;
}

namespace Hearthly::Platform
{

class ILog;
class Scheduler;

struct GameServerSettings
{
    // "https://host" (port 443) or "http://127.0.0.1:7350" for a local server.
    std::string Url;
    // The server key of this build (a deployment setting, never built in).
    std::string ServerKey;
    // Trust this certificate authority (PEM) instead of the system's, for a self-signed server.
    std::string CaCertFile;
    // Where pending uploads are kept ("server-uploads.json" in the data folder).
    std::filesystem::path PendingFile;
    int ConnectTimeoutMs = 5000;
    int RequestTimeoutMs = 10000;
    // Retries wait a random time between half and all of base * 2^(failures - 1), at most max.
    int RetryBaseMs = 500;
    int RetryMaxMs = 30000;
};

// The game-server client on cpp-httplib. One thread of its own does every request; answers are
// posted to the run loop (Scheduler::PostFromAnyThread). Uploads are kept per object, newest
// text only, in a file written atomically, and retried with jittered back-off until the server
// takes them. A 401 refreshes the session, and when that fails too, authenticates the device
// again. Destroying the client drops answers not yet delivered and aborts a request in flight.
class HttpGameServerClient final : public IGameServerClient
{
  public:
    HttpGameServerClient(Scheduler& scheduler, ILog& log, GameServerSettings settings);
    ~HttpGameServerClient() override;
    HttpGameServerClient(const HttpGameServerClient&) = delete;
    HttpGameServerClient& operator=(const HttpGameServerClient&) = delete;

    void AuthenticateDevice(const std::string& deviceId, bool create,
                            std::function<void(const GameServerAuthResult&)> done) override;
    void ReadObject(const std::string& collection, const std::string& key, const std::string& userId,
                    std::function<void(const GameServerReadResult&)> done) override;
    int64_t WriteObject(const GameServerWrite& object) override;
    void UploadAnalytics(const std::string& batchId, const std::string& lines,
                         std::function<void(const GameServerAnalyticsResult&)> done) override;
    void Logout(std::function<void()> done) override;

    const std::optional<GameServerSession>& Session() const override { return _session; }
    bool HasPendingUpload(const std::string& collection, const std::string& key) const override;
    size_t PendingUploadCount() const override;
    Event<const GameServerUpload&>& ObjectUploaded() override { return _objectUploaded; }

  private:
    void WorkerLoop();
    void Post(std::function<void()> onRunLoop);
    void PersistIfDirty(std::unique_lock<std::mutex>& lock);
    bool TryUpload(std::unique_lock<std::mutex>& lock);

    // Worker thread only.
    HttpReply Send(const std::string& path, const std::string& authorization, const std::string& body);
    HttpReply Send(const GameServerProtocol::Request& request);
    HttpReply SendWithSession(const std::string& path, const std::string& body);
    GameServerAuthResult Authenticate(const std::string& deviceId, bool create);
    bool RefreshSession();
    void PublishSession(std::optional<GameServerSession> session);

    Scheduler& _scheduler;
    ILog& _log;
    GameServerSettings _settings;
    std::shared_ptr<bool> _alive;              // read and cleared on the run loop only
    std::optional<GameServerSession> _session; // run loop's view
    Event<const GameServerUpload&> _objectUploaded;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::deque<std::function<void()>> _jobs; // run on the worker, in order
    UploadQueue _uploads;
    bool _dirty = false;
    std::string _deviceId; // kept for authenticating again; never logged or written
    bool _create = false;
    std::unique_ptr<httplib::Client> _http;

    // Worker thread only.
    GameServerProtocol::Tokens _tokens;
    RetryBackoff _backoff;
    std::mt19937 _random;
    std::thread _worker;
};

} // namespace Hearthly::Platform
