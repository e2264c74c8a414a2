#pragma once

#include <functional>
#include <string>

namespace Hearthly::Platform
{

struct HttpReply
{
    int Status = 0; // 0: no answer (no network, server down, refused by the browser)
    std::string Body;
};

// POSTs JSON to the game server without waiting: the answer comes later on the run loop, never
// inside the call. The browser's Fetch API is one; tests script another.
class IHttpTransport
{
  public:
    virtual ~IHttpTransport() = default;
    // authorization is the whole header value ("Basic ...", "Bearer ..."), empty for none.
    virtual void Post(const std::string& path, const std::string& authorization, const std::string& body,
                      std::function<void(HttpReply)> done) = 0;
};

} // namespace Hearthly::Platform
