#pragma once

#include <string>

namespace Hearthly::Server
{

// What the request handler needs of an HTTP request, apart from any HTTP library.
struct ServerRequest
{
    std::string Method;
    std::string Path;
    std::string Authorization;
    std::string Body;
};

struct ServerResponse
{
    int Status = 200;
    std::string Body; // always a JSON object
};

} // namespace Hearthly::Server
