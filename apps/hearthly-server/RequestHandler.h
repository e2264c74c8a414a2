#pragma once

#include "IServerClock.h"
#include "IServerStorage.h"
#include "ServerRequest.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Hearthly::Platform
{
class ILog;
}

namespace Hearthly::Server
{

struct HandlerSettings
{
    // The key every game build carries; device login and refresh must present it.
    std::string ServerKey;
    int64_t SessionTtlMs = 2LL * 60 * 60 * 1000;
    int64_t RefreshTtlMs = 30LL * 24 * 60 * 60 * 1000;
};

// The game server's protocol (docs/SERVER.md), independent of the HTTP library: one request in,
// one JSON answer out. Every input is checked before the storage sees it; a refused request
// changes nothing. Safe to call from many threads; keeps no state between requests.
class RequestHandler
{
  public:
    RequestHandler(IServerStorage& storage, const IServerClock& clock, HandlerSettings settings,
                   Platform::ILog& log);

    ServerResponse Handle(const ServerRequest& request) const;

  private:
    ServerResponse AuthenticateDevice(const ServerRequest& request) const;
    ServerResponse Refresh(const ServerRequest& request) const;
    ServerResponse Logout(const ServerRequest& request) const;
    ServerResponse ReadObjects(const ServerRequest& request) const;
    ServerResponse WriteObjects(const ServerRequest& request) const;
    ServerResponse WriteAnalytics(const ServerRequest& request) const;

    ServerResponse Health() const;
    bool HasServerKey(const ServerRequest& request) const;
    // The session of the request's bearer token, or an answer to send instead (401, 503).
    // The hash of a well-formed bearer token, or a 401.
    std::optional<std::string> TokenHash(const ServerRequest& request, ServerResponse& refusal) const;
    std::optional<SessionRecord> Authorize(const ServerRequest& request, ServerResponse& refusal) const;
    ServerResponse IssueSession(const Account& account, bool created) const;
    ServerResponse StorageFailure(const std::string& error) const;

    IServerStorage& _storage;
    const IServerClock& _clock;
    HandlerSettings _settings;
    Platform::ILog& _log;
};

} // namespace Hearthly::Server
