#pragma once

#include "Platform/GameServer/PendingUploads.h"
#include "Platform/IGameServerClient.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Hearthly::Platform
{

class Scheduler;

// An in-memory game server and its client for other modules' tests: the same promises as the
// real client (answers come on a later turn of the run loop, uploads newest-only per object,
// revisions only rise), with switches to take the server down or make logins fail.
class FakeGameServerClient final : public IGameServerClient
{
  public:
    explicit FakeGameServerClient(Scheduler& scheduler);
    ~FakeGameServerClient() override;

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
    size_t PendingUploadCount() const override { return _pending.Count(); }
    Event<const GameServerUpload&>& ObjectUploaded() override { return _objectUploaded; }

    // The server outlives a run of the game: from now on it answers on the next run's loop.
    void MoveTo(Scheduler& scheduler);
    // Offline: logins and reads fail with no answer (status 0) and uploads wait.
    void SetOnline(bool online);
    // Logins fail with this error until cleared.
    void SetLoginError(std::optional<GameServerError> error) { _loginError = std::move(error); }
    // What the server holds, per user id (the account of a device is "user-<n>").
    void SetServerObject(const GameServerObject& object);
    std::optional<GameServerObject> ServerObject(const std::string& userId, const std::string& collection,
                                                 const std::string& key) const;
    // Analytics batches the server keeps for a user, by batch id.
    const std::map<std::string, std::string>& AnalyticsBatches(const std::string& userId) const;
    // Analytics uploads fail with this error until cleared (status 0 for no answer).
    void SetAnalyticsError(std::optional<GameServerError> error) { _analyticsError = std::move(error); }
    // Uploads the server took.
    int UploadsTaken() const { return _uploadsTaken; }
    // Every call that reached the server, in order ("auth", "read Save/Grid", "write Save/Grid 3", "logout").
    const std::vector<std::string>& Calls() const { return _calls; }

  private:
    void ScheduleDelivery();
    void Deliver();

    Scheduler* _scheduler;
    std::shared_ptr<bool> _alive;
    bool _online = true;
    std::optional<GameServerError> _loginError;
    std::optional<GameServerError> _analyticsError;
    std::map<std::string, std::map<std::string, std::string>> _analytics; // user -> batch id -> lines
    std::optional<GameServerSession> _session;
    std::map<std::string, std::string> _accounts; // device id -> user id
    std::map<std::tuple<std::string, std::string, std::string>, GameServerObject> _objects;
    PendingUploads _pending;
    bool _deliveryScheduled = false;
    int _uploadsTaken = 0;
    std::vector<std::string> _calls;
    Event<const GameServerUpload&> _objectUploaded;
};

} // namespace Hearthly::Platform
