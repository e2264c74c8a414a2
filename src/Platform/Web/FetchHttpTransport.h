#pragma once

#include "Platform/GameServer/IHttpTransport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Hearthly::Platform
{

class Scheduler;

// The game server through the browser's Fetch API. The browser answers between frames; the
// answer is handed to the run loop, so callers hear of it on a later turn as with any transport.
// Answers that come after the transport is gone are dropped.
class FetchHttpTransport final : public IHttpTransport
{
  public:
    // url: "http://127.0.0.1:7350" or "https://host", without a trailing slash.
    FetchHttpTransport(Scheduler& scheduler, std::string url, int timeoutMs);
    ~FetchHttpTransport() override;
    FetchHttpTransport(const FetchHttpTransport&) = delete;
    FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

    void Post(const std::string& path, const std::string& authorization, const std::string& body,
              std::function<void(HttpReply)> done) override;

    // From the page's script: the answer to request id.
    static void Answered(int id, int status, const char* text);

  private:
    Scheduler& _scheduler;
    std::string _url;
    int _timeoutMs;
};

} // namespace Hearthly::Platform
