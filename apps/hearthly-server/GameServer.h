#pragma once

#include "RequestHandler.h"

#include <memory>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

namespace Hearthly::Server
{

struct ListenOptions
{
    std::string Host = "127.0.0.1";
    int Port = 0; // 0: any free port (read it with Port())
    std::string TlsCertFile;
    std::string TlsKeyFile;
    // Each keep-alive connection holds a thread while it is open.
    int Threads = 64;
};

// The HTTP(S) front of the request handler on cpp-httplib, listening on a thread of its own.
class GameServer
{
public:
    GameServer(const RequestHandler& handler, ListenOptions options, Platform::ILog& log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds and starts listening in the background. False with a reason when it can not.
    bool Start(std::string& error);
    // Binds and serves on the calling thread until Stop.
    bool Run(std::string& error);
    void Stop();
    int Port() const { return _port; }
    bool IsTls() const { return !_options.TlsCertFile.empty(); }

private:
    bool Bind(std::string& error);

    const RequestHandler& _handler;
    ListenOptions _options;
    Platform::ILog& _log;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

} // namespace Hearthly::Server
