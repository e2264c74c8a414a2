#pragma once

#include "RequestHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace Hearthly::Server
{

struct ListenOptions
{
    std::string Host = "127.0.0.1";
    int Port = 0; // 0: any free port (read it with Port())
    std::string TlsCertFile;
    std::string TlsKeyFile;
    // Threads that run requests (and wait on the database). Connections do not hold them.
    int Threads = 32;
    // Threads that read and write sockets; none of them ever waits on the database.
    int IoThreads = 4;
    // Open connections at most, in all and from one address; more are closed at once.
    int MaxConnections = 8192;
    int MaxConnectionsPerAddress = 256;
    // A request's headers must be in within this time of its first byte, and its body after them.
    int HeaderTimeoutMs = 10000;
    int BodyTimeoutMs = 20000;
    // A keep-alive connection with no request under way is closed after this (and so is a new
    // connection that sends nothing).
    int IdleTimeoutMs = 30000;
    int WriteTimeoutMs = 20000;
    // Browser pages allowed to call the server (CORS), e.g. "https://play.example.com"; "*" for
    // any page. Empty: no cross-origin calls.
    std::vector<std::string> AllowedOrigins;
};

// The HTTP(S) front of the request handler on Boost.Beast: a few I/O threads serve every
// connection; requests run on a pool of their own, so a slow or silent client holds no thread.
class GameServer
{
  public:
    GameServer(const RequestHandler& handler, ListenOptions options, Platform::ILog& log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds and starts serving in the background. False with a reason when it can not.
    bool Start(std::string& error);
    // Binds and serves on the calling thread (and the others) until Stop.
    bool Run(std::string& error);
    void Stop();
    int Port() const { return _port; }
    bool IsTls() const { return !_options.TlsCertFile.empty(); }

  private:
    class Impl;

    ListenOptions _options;
    std::unique_ptr<Impl> _impl;
    int _port = 0;
};

} // namespace Hearthly::Server
