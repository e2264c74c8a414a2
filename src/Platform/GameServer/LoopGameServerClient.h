#pragma once

#include "Platform/GameServer/GameServerProtocol.h"
#include "Platform/GameServer/HttpGameServerClient.h"
#include "Platform/GameServer/IHttpTransport.h"
#include "Platform/GameServer/RetryBackoff.h"
#include "Platform/GameServer/UploadQueue.h"
#include "Platform/IGameServerClient.h"
#include "Platform/Scheduler.h"

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace Hearthly::Platform
{

class ILog;

// The game-server client for a run loop without threads (the browser): the same requests and
// answers as HttpGameServerClient, over a transport that answers later on the run loop. One
// request chain is in flight at a time, so a login, a refresh and the uploads never race for the
// tokens. Uploads are kept per object, newest text only, in the pending file, and retried with
// jittered back-off (a 409 too) until the server takes them. Destroying the client drops answers
// still on their way.
class LoopGameServerClient final : public IGameServerClient
{
  public:
    // Only Url-less fields of the settings matter: the transport knows where the server is.
    LoopGameServerClient(Scheduler& scheduler, ILog& log, IHttpTransport& transport, GameServerSettings settings);
    ~LoopGameServerClient() override;
    LoopGameServerClient(const LoopGameServerClient&) = delete;
    LoopGameServerClient& operator=(const LoopGameServerClient&) = delete;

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
    using Finished = std::function<void()>;
    using Job = std::function<void(Finished)>;

    void Enqueue(Job job);
    void Pump();
    void Persist();
    void TryUpload(std::function<void(bool)> done);
    void Send(const std::string& path, const std::string& authorization, const std::string& body,
              std::function<void(HttpReply)> done);
    void Send(const GameServerProtocol::Request& request, std::function<void(HttpReply)> done);
    void SendWithSession(const std::string& path, const std::string& body, std::function<void(HttpReply)> done);
    // Logs in again with the kept device id: nothing when it worked, else the reply to give.
    void Reauthenticate(std::function<void(std::optional<HttpReply>)> done);
    void Authenticate(const std::string& deviceId, bool create, std::function<void(GameServerAuthResult)> done);
    void RefreshSession(std::function<void(bool)> done);

    Scheduler& _scheduler;
    ILog& _log;
    IHttpTransport& _transport;
    GameServerSettings _settings;
    std::shared_ptr<bool> _alive;
    std::optional<GameServerSession> _session;
    Event<const GameServerUpload&> _objectUploaded;

    std::deque<Job> _jobs;
    bool _busy = false;
    UploadQueue _uploads;
    std::string _deviceId; // kept for authenticating again; never logged or written
    bool _create = false;
    GameServerProtocol::Tokens _tokens;
    RetryBackoff _backoff;
    std::mt19937 _random;
    int64_t _nextUploadAtMs = 0;
    TimerId _retryTimer = 0;
};

} // namespace Hearthly::Platform
