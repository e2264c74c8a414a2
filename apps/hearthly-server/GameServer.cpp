/*
 * Puts a cpp-httplib server, plain or TLS, in front of the request handler: a request is copied
 * into a ServerRequest, passed to Handle, and the answer goes back as JSON. Binding comes first
 * for both ways of serving, so a bad certificate or a taken port is reported before any request is
 * served. Start then listens on a thread the object owns, while Run listens on the calling thread
 * and returns when listening ends. Stop ends the listening and joins the owned thread, and the
 * destructor calls it.
 */
#include "GameServer.h"

#include "ServerLimits.h"

#include "Platform/ILog.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Hearthly::Server
{

namespace
{

// cpp-httplib 0.11 listens with a backlog of 5, fixed when the library was built: a burst of
// clients connecting at once then waits a second for the SYN to be sent again. Listening again
// on the same socket raises the backlog; the socket is found among our own descriptors by port.
void RaiseListenBacklog(int port)
{
    // With the error code, a /proc that can not be opened gives an empty loop instead of an
    // exception, and the backlog stays as it was.
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", code))
    {
        int fd = -1;
        try
        {
            fd = std::stoi(entry.path().filename().string());
        }
        catch (...)
        {
            continue;
        }
        int listening = 0;
        socklen_t length = sizeof(listening);
        // Skips descriptors that are not sockets, where the call fails, and sockets that do not
        // listen: an accepted connection has the same local port and would pass the port test
        // below.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || listening == 0)
            continue;
        sockaddr_storage address{};
        socklen_t addressLength = sizeof(address);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0)
            continue;
        int boundPort = 0;
        if (address.ss_family == AF_INET)
            boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        else if (address.ss_family == AF_INET6)
            boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        if (boundPort == port)
            ::listen(fd, SOMAXCONN);
    }
}

} // namespace

GameServer::GameServer(const RequestHandler& handler, ListenOptions options, Platform::ILog& log)
    : _handler(handler), _options(std::move(options)), _log(log)
{
}

GameServer::~GameServer()
{
    Stop();
}

bool GameServer::Bind(std::string& error)
{
    if (IsTls())
    {
        auto server = std::make_unique<httplib::SSLServer>(_options.TlsCertFile.c_str(), _options.TlsKeyFile.c_str());
        if (!server->is_valid())
        {
            error = "can not use the TLS certificate " + _options.TlsCertFile + " and key " + _options.TlsKeyFile;
            return false;
        }
        _server = std::move(server);
    }
    else
        _server = std::make_unique<httplib::Server>();

    const int threads = _options.Threads > 0 ? _options.Threads : 1;
    // The library owns the queue this returns, hence the bare new. The count is captured by value
    // because the factory runs later, when listening starts.
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    _server->set_payload_max_length(ServerLimits::MaxBodyBytes);
    _server->set_keep_alive_max_count(1000);
    _server->set_read_timeout(10, 0);
    _server->set_write_timeout(10, 0);
    _server->set_tcp_nodelay(true);

    // Runs on the pool's threads, several at once, so Handle has to allow calls in parallel.
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        // Without an Authorization header this field is empty, which both header checks in the
        // handler refuse.
        ServerRequest in{request.method, request.path, request.get_header_value("Authorization"), request.body};
        const ServerResponse out = _handler.Handle(in);
        response.status = out.Status;
        response.set_content(out.Body, "application/json");
    };
    _server->Get(".*", serve);
    _server->Post(".*", serve);
    _server->Put(".*", serve);
    _server->Delete(".*", serve);
    _server->Patch(".*", serve);

    if (_options.Port == 0)
        _port = _server->bind_to_any_port(_options.Host);
    else
        _port = _server->bind_to_port(_options.Host.c_str(), _options.Port) ? _options.Port : -1;
    // Both branches give -1 on failure, so one test covers them.
    if (_port <= 0)
    {
        error = "can not listen on " + _options.Host + ":" + std::to_string(_options.Port);
        return false;
    }
    RaiseListenBacklog(_port);
    return true;
}

bool GameServer::Start(std::string& error)
{
    if (!Bind(error))
        return false;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    return true;
}

bool GameServer::Run(std::string& error)
{
    if (!Bind(error))
        return false;
    return _server->listen_after_bind();
}

void GameServer::Stop()
{
    // A stop before the listening thread got going would be lost: wait for it first (bounded).
    for (int i = 0; i < 2000 && _thread.joinable() && _server && !_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Has to come before the join: the thread leaves listen_after_bind only once the server stops.
    if (_server)
        _server->stop();
    if (_thread.joinable())
        _thread.join();
}

} // namespace Hearthly::Server
