/*
 * Serves HTTP/1.1, over TLS when a certificate is set, on a pool of I/O threads, and runs the
 * request handler on a separate worker pool. The acceptor admits a socket if the counter has room
 * and hands it to a Connection, which loops through wait, header, body, dispatch, answer and back
 * to wait. Each Connection lives only through the callbacks that hold it; when the last one goes,
 * its destructor gives its place in the counter back. Options, counter and workers sit in one
 * Shared object. Binding must succeed before the I/O threads are started, since the pending accept
 * is what keeps them running.
 */
#include "GameServer.h"

#include "ServerLimits.h"

#include "Platform/ILog.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace Hearthly::Server
{

namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Milliseconds = std::chrono::milliseconds;

// All request headers together; a JSON API needs a few hundred bytes.
constexpr uint32_t MaxHeaderBytes = 16 * 1024;
// What a connection reads ahead of the request it parses (a pipelined next request).
constexpr size_t MaxReadAheadBytes = 64 * 1024;

// Quotes, backslashes and control characters are dropped, not escaped, so the result needs no
// escaping: the message a"b\c becomes {"error":"abc"}. The cast to unsigned char matters where
// char is signed: bytes from 0x80 up would compare as negative and UTF-8 text would be lost.
std::string JsonError(const std::string& message)
{
    std::string text = "{\"error\":\"";
    for (char c : message)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
            text += c;
    return text + "\"}";
}

// Connections counted in all and per address; a connection over either cap is closed at once.
class ConnectionCounter
{
  public:
    ConnectionCounter(int maxTotal, int maxPerAddress) : _maxTotal(maxTotal), _maxPerAddress(maxPerAddress) {}

    // Takes a place for one connection. Each true must be matched by exactly one Remove with the
    // same string; a false must not be.
    bool TryAdd(const std::string& address)
    {
        std::lock_guard lock(_mutex);
        // Creates a zero entry for a new address. With a cap of 2 per address, the third
        // connection finds 2 here and is refused, and the count stays 2.
        int& count = _perAddress[address];
        if (_total >= _maxTotal || count >= _maxPerAddress)
        {
            // A zero here means the entry was made just above, by a refused connection. Without
            // the erase, refused addresses would pile up in the map.
            if (count == 0)
                _perAddress.erase(address);
            return false;
        }
        ++count;
        ++_total;
        return true;
    }
    void Remove(const std::string& address)
    {
        std::lock_guard lock(_mutex);
        const auto it = _perAddress.find(address);
        // An address that is not counted must leave the total alone as well, or the two counts
        // would drift apart.
        if (it == _perAddress.end())
            return;
        --_total;
        if (--it->second == 0)
            _perAddress.erase(it);
    }

  private:
    std::mutex _mutex;
    int _maxTotal;
    int _maxPerAddress;
    int _total = 0;
    std::map<std::string, int> _perAddress;
};

// What every connection shares; kept alive by the connections themselves.
struct Shared
{
    // The handler is held by reference and must outlive the server's work, while the options are
    // copied. Caps and thread counts of zero or less are raised to 1; a negative thread count cast
    // to size_t would otherwise become huge.
    Shared(const RequestHandler& handler, const ListenOptions& options, Platform::ILog& log)
        : Handler(handler), Options(options), Log(log),
          Connections(std::max(1, options.MaxConnections), std::max(1, options.MaxConnectionsPerAddress)),
          Workers(static_cast<size_t>(std::max(1, options.Threads)))
    {
    }

    // The CORS origin to answer for a request's Origin header; empty when it is not allowed.
    std::string AllowedOrigin(std::string_view origin) const
    {
        // Origins are compared as exact text, and the first match in list order wins: with "*"
        // listed first, a later exact entry is not reached and the answer is "*".
        if (origin.empty())
            return {};
        for (const std::string& allowed : Options.AllowedOrigins)
        {
            if (allowed == "*")
                return "*";
            if (allowed == origin)
                return allowed;
        }
        return {};
    }

    const RequestHandler& Handler;
    ListenOptions Options;
    Platform::ILog& Log;
    ConnectionCounter Connections;
    asio::thread_pool Workers;
};

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// One client connection. Reads one request at a time, so pipelined requests wait in the read
// buffer and are answered in order. Every wait has a deadline.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>>
{
  public:
    // The address must already have been counted by TryAdd, because the destructor takes it off
    // again however the connection ends.
    Connection(std::shared_ptr<Shared> shared, Stream stream, std::string address)
        : _shared(std::move(shared)), _stream(std::move(stream)), _address(std::move(address)),
          _buffer(MaxReadAheadBytes)
    {
    }
    ~Connection() { _shared->Connections.Remove(_address); }

    // Kept out of the constructor because shared_from_this needs an owning shared_ptr to exist.
    // From here on the pending callback holds the only lasting reference, so a step that starts no
    // new operation ends the connection.
    void Start()
    {
        if constexpr (IsTls)
        {
            // The TLS handshake gets the header time. If it fails, the callback starts nothing,
            // and the connection is destroyed with it.
            Lowest().expires_after(Milliseconds(_shared->Options.HeaderTimeoutMs));
            _stream.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec)
                                    {
                                        if (!ec)
                                            self->WaitForRequest();
                                    });
        }
        else
            WaitForRequest();
    }

  private:
    static constexpr bool IsTls = !std::is_same_v<Stream, beast::tcp_stream>;

    // The deadline timer belongs to the tcp_stream, also when TLS is layered on top. When it runs
    // out, the pending operation finishes with a timeout error, so every callback has to check its
    // error code.
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(_stream); }

    // Between requests a connection may stay silent for the idle time; once a request has begun
    // its headers have the (shorter) header time.
    void WaitForRequest()
    {
        // Bytes left from the previous read are the start of a pipelined request. Waiting for the
        // socket here could stall, since the client may have nothing more to send.
        if (_buffer.size() > 0)
            return ReadHeader();
        Lowest().expires_after(Milliseconds(_shared->Options.IdleTimeoutMs));
        _stream.async_read_some(_buffer.prepare(4096),
                                [self = this->shared_from_this()](beast::error_code ec, size_t bytes)
                                {
                                    if (ec || bytes == 0)
                                        return self->Close();
                                    // Makes the received bytes part of the readable buffer; the
                                    // header parser starts with them before it reads more from the
                                    // socket.
                                    self->_buffer.commit(bytes);
                                    self->ReadHeader();
                                });
    }

    void ReadHeader()
    {
        // A Beast parser handles a single message, so each request gets a new one. The limits must
        // be set again each time, before reading starts.
        _parser.emplace();
        _parser->header_limit(MaxHeaderBytes);
        _parser->body_limit(ServerLimits::MaxBodyBytes);
        Lowest().expires_after(Milliseconds(_shared->Options.HeaderTimeoutMs));
        http::async_read_header(_stream, _buffer, *_parser,
                                [self = this->shared_from_this()](beast::error_code ec, size_t)
                                { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec)
    {
        if (ec)
            return RefuseRead(ec);
        const auto& header = _parser->get();
        // Copied out now because the parser gives its message away in Dispatch, while the origin
        // is still needed when the answer is sent.
        _origin = std::string(header[http::field::origin]);
        // Bodies are taken as sent: inflating one would let a small request claim any amount of
        // memory before its size could be checked.
        const auto encoding = header[http::field::content_encoding];
        if (!encoding.empty() && !beast::iequals(encoding, "identity"))
            return Fail(http::status::unsupported_media_type, "compressed bodies are not accepted");
        const auto transfer = header[http::field::transfer_encoding];
        if (!transfer.empty() && !beast::iequals(transfer, "chunked"))
            return Fail(http::status::not_implemented, "transfer coding not supported");
        // Such a client holds its body back until it is told to go on. The encoding checks come
        // first, so a request they refuse is answered before its body is sent.
        if (beast::iequals(header[http::field::expect], "100-continue"))
        {
            // The write takes the message by reference, so the callback holds the shared_ptr to
            // keep it alive until the write ends. The 11 stands for HTTP/1.1.
            auto going = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            Lowest().expires_after(Milliseconds(_shared->Options.WriteTimeoutMs));
            http::async_write(_stream, *going,
                              [self = this->shared_from_this(), going](beast::error_code writeError, size_t)
                              {
                                  if (writeError)
                                      return self->Close();
                                  self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody()
    {
        // Starts a fresh time limit for the whole body; the read continues with the same parser,
        // which already holds the headers.
        Lowest().expires_after(Milliseconds(_shared->Options.BodyTimeoutMs));
        http::async_read(_stream, _buffer, *_parser,
                         [self = this->shared_from_this()](beast::error_code ec, size_t)
                         {
                             if (ec)
                                 return self->RefuseRead(ec);
                             self->Dispatch();
                         });
    }

    // A request that could not be read whole: answered when that helps the client, then closed.
    void RefuseRead(beast::error_code ec)
    {
        if (ec == http::error::body_limit)
            return Fail(http::status::payload_too_large, "request body too large");
        if (ec == http::error::header_limit)
            return Fail(http::status::request_header_fields_too_large, "request headers too large");
        if (ec == http::error::buffer_overflow)
            return Fail(http::status::request_header_fields_too_large, "request line too long");
        // A parse error leaves the stream unreadable, but the client still hears why.
        if (ec.category() == beast::error_code(http::error::bad_target).category() && ec != http::error::end_of_stream &&
            ec != http::error::partial_message)
            return Fail(http::status::bad_request, "malformed request");
        // Timeouts, resets and clients that leave between or in the middle of requests end here
        // without an answer.
        Close();
    }

    void Dispatch()
    {
        // No socket operation is pending while the handler works, so the deadline is lifted; Send
        // sets the next one.
        Lowest().expires_never();
        Request request = _parser->release();
        _keepAlive = request.keep_alive();
        // Every OPTIONS request is answered here, whatever its path, and does not reach the
        // handler.
        if (request.method() == http::verb::options)
            return Preflight(request);
        // Moving the body out comes last and leaves the request without it; the other parts are
        // copied. The path is then cut at the first question mark, so "/a?b=1" reaches the handler
        // as "/a".
        ServerRequest in{std::string(request.method_string()), std::string(request.target()),
                         std::string(request[http::field::authorization]), std::move(request.body())};
        // A query string is not part of any path.
        if (const size_t query = in.Path.find('?'); query != std::string::npos)
            in.Path.resize(query);
        // The handler runs on a worker so that a slow call does not hold up an I/O thread and the
        // other connections it serves. Handler calls of different connections can overlap when
        // there is more than one worker.
        asio::post(_shared->Workers,
                   [self = this->shared_from_this(), in = std::move(in)]() mutable
                   {
                       // Stands as the answer if the handler throws: the assignment in the try
                       // block then does not happen and the client gets this 500.
                       ServerResponse out{500, JsonError("internal error")};
                       try
                       {
                           out = self->_shared->Handler.Handle(in);
                       }
                       catch (const std::exception&)
                       {
                           // Out of memory and the like: this request fails, the server goes on.
                       }
                       // The stream may only be used on its own strand, so the answer goes back
                       // there before anything is written.
                       asio::post(self->_stream.get_executor(),
                                  [self, out = std::move(out)]() mutable
                                  { self->Answer(static_cast<http::status>(out.Status), std::move(out.Body)); });
                   });
    }

    void Preflight(const Request& request)
    {
        auto response = std::make_shared<Response>(http::status::no_content, 11);
        // Without an Origin header this is a plain OPTIONS request: it gets 204 with the Allow
        // line. An origin that is not on the list gets 403.
        if (!_origin.empty())
        {
            if (AllowedOrigin().empty())
                return Answer(http::status::forbidden, JsonError("origin not allowed"));
            response->set(http::field::access_control_allow_methods, "GET, POST");
            response->set(http::field::access_control_allow_headers, "Authorization, Content-Type");
            response->set(http::field::access_control_max_age, "600");
        }
        response->set(http::field::allow, "GET, POST, OPTIONS");
        (void)request;
        Send(std::move(response));
    }

    std::string AllowedOrigin() const { return _shared->AllowedOrigin(_origin); }

    void Answer(http::status status, std::string body)
    {
        auto response = std::make_shared<Response>(status, 11);
        response->set(http::field::content_type, "application/json");
        response->set(http::field::cache_control, "no-store");
        response->body() = std::move(body);
        Send(std::move(response));
    }

    // An answer to a request that was not read whole: the connection closes after it.
    void Fail(http::status status, const std::string& message)
    {
        // Bytes of the refused request may still be on their way and would be taken for the next
        // request, so the connection can not be used again.
        _keepAlive = false;
        Answer(status, JsonError(message));
    }

    // The common exit for all final answers. It adds the CORS headers, so refusals and errors
    // carry them too and a browser page from an allowed origin can read them.
    void Send(std::shared_ptr<Response> response)
    {
        if (const std::string origin = AllowedOrigin(); !origin.empty())
        {
            response->set(http::field::access_control_allow_origin, origin);
            // Tells caches that the answer depends on the Origin header, so that one site's copy
            // is not given to another.
            response->set(http::field::vary, "Origin");
        }
        // Must precede the write: this sets the Connection header the client goes by, and
        // prepare_payload sets Content-Length from the finished body.
        response->keep_alive(_keepAlive);
        response->prepare_payload();
        Lowest().expires_after(Milliseconds(_shared->Options.WriteTimeoutMs));
        http::async_write(_stream, *response,
                          [self = this->shared_from_this(), response](beast::error_code ec, size_t)
                          {
                              if (ec)
                                  return self->Close();
                              // False after Fail, and also when the client itself asked for the
                              // connection to be closed.
                              if (!self->_keepAlive)
                                  return self->Linger();
                              self->WaitForRequest();
                          });
    }

    // After an answer to a request that was not read whole, the client may still be sending;
    // closing at once would reset the connection and lose the answer. What comes in is read and
    // dropped for a while (bounded in time and bytes, in one small buffer), then the connection ends.
    void Linger()
    {
        beast::error_code ignored;
        // On plain TCP the client sees the end of the answer at once while it can still send.
        // Under TLS this step is left out and the connection is only drained.
        if constexpr (!IsTls)
            Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once and not renewed in Drain, so the two seconds cover the whole draining, however
        // steadily the client sends.
        Lowest().expires_after(Milliseconds(2000));
        _lingered = 0;
        Drain();
    }

    void Drain()
    {
        // Throws away the last piece, so the buffer does not grow. At up to 16 KiB a read, passing
        // the 8 MiB bound takes at least 513 reads.
        _buffer.clear();
        _stream.async_read_some(_buffer.prepare(16 * 1024),
                                [self = this->shared_from_this()](beast::error_code ec, size_t bytes)
                                {
                                    self->_lingered += bytes;
                                    if (ec || bytes == 0 || self->_lingered > 8 * 1024 * 1024)
                                        return self->Close();
                                    self->Drain();
                                });
    }

    // No new operation is started after this, so the object goes once the running callback lets go
    // of it.
    void Close()
    {
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
        Lowest().close();
    }

    std::shared_ptr<Shared> _shared;
    Stream _stream;
    // Must stay the very string given to TryAdd, since it is the key under which the place is
    // given back.
    std::string _address;
    // Outlives single requests on purpose: what was read beyond one request is the beginning of
    // the next.
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::string _origin;
    bool _keepAlive = true;
    size_t _lingered = 0;
};

} // namespace

// Owns the I/O context, the acceptor and the threads. Members are destroyed in reverse order, so
// their declaration order is part of the design.
class GameServer::Impl
{
  public:
    Impl(const RequestHandler& handler, const ListenOptions& options, Platform::ILog& log)
        : _shared(std::make_shared<Shared>(handler, options, log)), _acceptor(_io)
    {
    }

    // Opens the listening socket and queues the first accept. On failure it fills error and
    // returns false; on success port holds the port really bound.
    bool Bind(int& port, std::string& error)
    {
        const ListenOptions& options = _shared->Options;
        // Without a certificate file the server speaks plain HTTP, and the empty _tls tells Admit
        // so.
        if (!options.TlsCertFile.empty())
        {
            _tls.emplace(asio::ssl::context::tls_server);
            beast::error_code ec;
            _tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                  asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                                  asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use,
                              ec);
            _tls->use_certificate_chain_file(options.TlsCertFile, ec);
            if (!ec)
                _tls->use_private_key_file(options.TlsKeyFile, asio::ssl::context::pem, ec);
            if (ec)
            {
                error = "can not use the TLS certificate " + options.TlsCertFile + " and key " + options.TlsKeyFile;
                return false;
            }
        }
        beast::error_code ec;
        // Takes a numeric IPv4 or IPv6 address; a host name is not looked up and gives an error.
        // Each later step runs only if the one before succeeded, so ec keeps the first failure for
        // the message.
        const auto address = asio::ip::make_address(options.Host, ec);
        if (!ec)
        {
            const tcp::endpoint endpoint(address, static_cast<unsigned short>(options.Port));
            _acceptor.open(endpoint.protocol(), ec);
            // Lets a restarted server bind again while connections of the previous run are still
            // in TIME_WAIT on the port.
            if (!ec)
                _acceptor.set_option(asio::socket_base::reuse_address(true), ec);
            if (!ec)
                _acceptor.bind(endpoint, ec);
            if (!ec)
                _acceptor.listen(asio::socket_base::max_listen_connections, ec);
        }
        if (ec)
        {
            error = "can not listen on " + options.Host + ":" + std::to_string(options.Port) + ": " + ec.message();
            return false;
        }
        // Read back from the socket because for port 0 the system picks a free one.
        port = _acceptor.local_endpoint().port();
        Accept();
        return true;
    }

    void RunThreads(bool onCaller)
    {
        const int count = std::max(1, _shared->Options.IoThreads);
        // The caller counts as one of the threads: with IoThreads at 4, three are started when the
        // caller joins in and four when it does not.
        for (int i = onCaller ? 1 : 0; i < count; ++i)
            _threads.emplace_back([this] { _io.run(); });
        if (onCaller)
            _io.run();
    }

    void Stop()
    {
        asio::post(_io,
                   [this]
                   {
                       beast::error_code ignored;
                       _acceptor.close(ignored);
                   });
        // Requests under way finish; queued ones are dropped (nothing was answered for them).
        _shared->Workers.stop();
        // Waits for handler calls already running, so none of them is still using the handler when
        // Stop returns.
        _shared->Workers.join();
        // Makes run() return on every I/O thread, including a caller blocked in Run; the joins
        // below depend on it.
        _io.stop();
        for (std::thread& thread : _threads)
            if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
                thread.join();
        _threads.clear();
    }

  private:
    void Accept()
    {
        // Gives each accepted socket its own strand. Callbacks of one connection thus never
        // overlap, even with several I/O threads, and Connection needs no lock for its fields.
        _acceptor.async_accept(asio::make_strand(_io),
                               [this](beast::error_code ec, tcp::socket socket)
                               {
                                   if (ec == asio::error::operation_aborted || !_acceptor.is_open())
                                       return;
                                   if (!ec)
                                       Admit(std::move(socket));
                                   // The next accept is queued only after this socket is dealt
                                   // with, so one is pending at a time. A failed accept does not
                                   // end the loop.
                                   Accept();
                               });
    }

    void Admit(tcp::socket socket)
    {
        beast::error_code ec;
        const auto remote = socket.remote_endpoint(ec);
        // The client is already gone; returning destroys the socket, and nothing has been counted
        // yet.
        if (ec)
            return;
        // Holds the address without the port, so all connections from one host share a single
        // count.
        std::string address = remote.address().to_string();
        if (!_shared->Connections.TryAdd(address))
        {
            socket.close(ec);
            return;
        }
        // Turns off Nagle's algorithm, so small answers are not held back to be joined with later
        // data. A failure here is ignored, as the connection works without it.
        socket.set_option(tcp::no_delay(true), ec);
        beast::tcp_stream stream(std::move(socket));
        if (_tls)
            std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
                _shared, beast::ssl_stream<beast::tcp_stream>(std::move(stream), *_tls), std::move(address))
                ->Start();
        else
            std::make_shared<Connection<beast::tcp_stream>>(_shared, std::move(stream), std::move(address))->Start();
    }

    // Declared so that the connections (destroyed with the I/O context) go before the TLS context.
    std::shared_ptr<Shared> _shared;
    std::optional<asio::ssl::context> _tls;
    asio::io_context _io;
    tcp::acceptor _acceptor;
    std::vector<std::thread> _threads;
};

GameServer::GameServer(const RequestHandler& handler, ListenOptions options, Platform::ILog& log)
    : _options(std::move(options)), _impl(std::make_unique<Impl>(handler, _options, log))
{
}

GameServer::~GameServer()
{
    // The threads use the members of Impl, so they have to be stopped before those are destroyed.
    // After an earlier Stop this finds the workers joined and no threads left.
    Stop();
}

// Returns as soon as the I/O threads are running; the caller's thread stays free.
bool GameServer::Start(std::string& error)
{
    if (!_impl->Bind(_port, error))
        return false;
    _impl->RunThreads(false);
    return true;
}

// Blocks, with the calling thread serving I/O too, until Stop is called. False means that
// listening never began.
bool GameServer::Run(std::string& error)
{
    if (!_impl->Bind(_port, error))
        return false;
    _impl->RunThreads(true);
    return true;
}

void GameServer::Stop()
{
    if (_impl)
        _impl->Stop();
}

} // namespace Hearthly::Server
