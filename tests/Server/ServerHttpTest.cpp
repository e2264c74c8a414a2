// The HTTP layer against clients that do not play by the rules: raw bytes on a socket.
#include "ServerHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace Hearthly::Server::Testing
{
namespace
{

using nlohmann::json;

struct RawAnswer
{
    int Status = 0;
    std::string Headers; // lower-cased
    std::string Body;
};

// Writes requests byte for byte, because an HTTP client library would correct or refuse the
// malformed ones. Exchange does a whole round: connect, send, read the answers, close. Tests that
// must hold a connection open call Connect, SendAll and ReadAnswers themselves and close the
// descriptor.
class ServerHttpTest : public ServerFixture
{
  protected:
    int Connect()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(_server->Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Ten seconds without data make recv fail, so a server that never answers fails the test
        // instead of hanging it.
        timeval timeout{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static bool SendAll(int fd, const std::string& bytes)
    {
        for (size_t sent = 0; sent < bytes.size();)
        {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
            // a closed connection into an error; without it SIGPIPE would end the whole test
            // program, and here the server often closes early.
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads answers until `count` are whole or the server closes.
    static std::vector<RawAnswer> ReadAnswers(int fd, size_t count)
    {
        std::string data;
        std::vector<RawAnswer> answers;
        char chunk[65536];
        for (;;)
        {
            // Take every whole answer in the data.
            for (;;)
            {
                // The blank line ends the headers. Until it has arrived there is nothing to take,
                // and the outer loop receives more.
                const size_t end = data.find("\r\n\r\n");
                if (end == std::string::npos)
                    break;
                RawAnswer answer;
                answer.Headers = data.substr(0, end);
                for (char& c : answer.Headers)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // In "http/1.1 413 ..." the status is the three characters from offset 9.
                answer.Status = std::atoi(answer.Headers.substr(9, 3).c_str());
                // An answer without a Content-Length, such as a 204, counts as having no body and
                // is whole at its blank line. The 16 below is the length of "content-length: ".
                size_t length = 0;
                if (const size_t at = answer.Headers.find("content-length: "); at != std::string::npos)
                    length = std::stoul(answer.Headers.substr(at + 16));
                // The body has not fully arrived. Nothing was erased, so the next round parses the
                // same headers again with more data behind them.
                if (data.size() < end + 4 + length)
                    break;
                answer.Body = data.substr(end + 4, length);
                data.erase(0, end + 4 + length);
                answers.push_back(std::move(answer));
            }
            // Can return more than count answers when the last bytes received held several.
            if (answers.size() >= count)
                return answers;
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
            // Zero is a close by the server, a negative value a timeout or a reset. Either way the
            // caller gets the whole answers so far, perhaps none.
            if (n <= 0)
                return answers;
            data.append(chunk, static_cast<size_t>(n));
        }
    }

    std::vector<RawAnswer> Exchange(const std::string& bytes, size_t count = 1)
    {
        const int fd = Connect();
        if (fd < 0)
            return {};
        // The result is ignored on purpose: a server that refuses a request by its headers may
        // close before taking the body, and its answer can still be read.
        SendAll(fd, bytes);
        auto answers = ReadAnswers(fd, count);
        ::close(fd);
        return answers;
    }

    // Unlike the fixture's Write, this sends no permission fields.
    static std::string WriteBody(const std::string& value, int64_t revision)
    {
        return json{{"objects", {{{"collection", "Save"}, {"key", "Grid"}, {"value", value}, {"revision", revision}}}}}
            .dump();
    }

    // Each extra header must bring its own \r\n. Content-Length comes from the body, so a request
    // with a false length has to be written by hand.
    static std::string PostRequest(const std::string& path, const std::string& bearer, const std::string& body,
                                   const std::string& extraHeaders = "")
    {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + bearer +
               "\r\nContent-Type: application/json\r\n" + extraHeaders +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
};

TEST_P(ServerHttpTest, HostileRequestsAreRefusedBeforeTheyCostMemoryAndChangeNothing)
{
    const Login login = LoginDevice("device-http-00001");
    ASSERT_EQ(Write(login.Bearer(), "Grid", "kept", 1).Status, 200);
    const std::string bearer = login.Bearer();
    // Three chunks of 0x100000 bytes, 3 MiB in all. Chunk sizes are written in hexadecimal, so
    // "100000" announces 1 MiB.
    std::string chunked;
    for (int i = 0; i < 3; ++i)
        chunked += "100000\r\n" + std::string(0x100000, ' ') + "\r\n";
    // 400 headers of about 115 bytes each, some 45 KB: each one is small and only the total is too
    // much.
    std::string headerFlood;
    for (int i = 0; i < 400; ++i)
        headerFlood += "X-Flood-" + std::to_string(i) + ": " + std::string(100, 'f') + "\r\n";
    struct Case
    {
        const char* Name;
        std::string Request;
        int Status;
    };
    // The gzip body is built with an explicit length of 4, as a plain C string would stop at its
    // zero byte. The 3 GB case sends a single byte of its body, so the server has to answer from
    // the headers alone; waiting for the rest would end in the timeout with no answer. In the last
    // case "10" is hexadecimal for the 16 braces that follow.
    const std::vector<Case> cases = {
        {"a compressed body (a gzip bomb is never inflated)",
         PostRequest("/v1/storage/write", bearer, std::string("\x1f\x8b\x08\x00", 4) + std::string(1000, 'z'),
                     "Content-Encoding: gzip\r\n"),
         415},
        {"compressed without a token", PostRequest("/v1/storage/write", "", "xxxx", "Content-Encoding: deflate\r\n"),
         415},
        {"a body claiming 3 GB", "POST /v1/storage/write HTTP/1.1\r\nHost: h\r\nAuthorization: " + bearer +
                                     "\r\nContent-Length: 3000000000\r\n\r\n{",
         413},
        {"a chunked body over the limit",
         "POST /v1/storage/write HTTP/1.1\r\nHost: h\r\nAuthorization: " + bearer +
             "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked + "0\r\n\r\n",
         413},
        {"a transfer coding other than chunked",
         "POST /v1/storage/write HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 501},
        {"a header flood", "GET /v1/health HTTP/1.1\r\nHost: h\r\n" + headerFlood + "\r\n", 431},
        {"a request line of 100 KiB", "GET /" + std::string(100 * 1024, 'a') + " HTTP/1.1\r\nHost: h\r\n\r\n", 431},
        {"not HTTP", "HELLO\r\n\r\n", 400},
        {"a small write over the limit of its value, chunked",
         "POST /v1/storage/write HTTP/1.1\r\nHost: h\r\nAuthorization: " + bearer +
             "\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + std::string(16, '{') + "\r\n0\r\n\r\n",
         400},
    };
    // Taken after the valid write, so the comparison after the loop covers the stored "kept" as
    // well.
    const std::string before = Dump();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const auto answers = Exchange(c.Request);
        // Also fails when a refused body is read as a further request and its answer arrives with
        // the first.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Status, c.Status) << answers[0].Body;
        // Refusals must be JSON too, including those given before a request is fully read.
        EXPECT_TRUE(Platform::Json::Parse(answers[0].Body, "answer").has_value()) << answers[0].Body;
    }
    EXPECT_EQ(Dump(), before);
    // A chunked write of the right size is an ordinary write.
    const std::string body = WriteBody("chunked", 2);
    // The chunk size goes out in hexadecimal without a prefix: a body of 74 bytes would be
    // announced as 4a.
    char size[16];
    std::snprintf(size, sizeof(size), "%zx", body.size());
    const auto taken = Exchange("POST /v1/storage/write HTTP/1.1\r\nHost: h\r\nAuthorization: " + bearer +
                                "\r\nTransfer-Encoding: chunked\r\n\r\n" + size + "\r\n" + body + "\r\n0\r\n\r\n");
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Status, 200) << taken[0].Body;
}

TEST_P(ServerHttpTest, AnswersAreWholeWhateverRangeIsAsked)
{
    const Login login = LoginDevice("device-http-00002");
    ASSERT_EQ(Write(login.Bearer(), "Grid", std::string(4096, 'r'), 1).Status, 200);
    // Grows to "bytes=0-0,1-1,...,999-999", a thousand ranges of one byte each, which would make a
    // very large multipart answer if they were honoured.
    std::string ranges = "bytes=0-0";
    for (int i = 1; i < 1000; ++i)
        ranges += "," + std::to_string(i) + "-" + std::to_string(i);
    const std::string read = json{{"objects", {{{"collection", "Save"}, {"key", "Grid"}}}}}.dump();
    for (const std::string& range : {std::string("bytes=0-9"), ranges})
    {
        const auto answers = Exchange(PostRequest("/v1/storage/read", login.Bearer(), read, "Range: " + range + "\r\n"));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Status, 200);
        // Together with the 200, this shows that the Range header was ignored and not answered in
        // part.
        EXPECT_EQ(answers[0].Headers.find("content-range"), std::string::npos);
        const auto body = Platform::Json::Parse(answers[0].Body, "answer");
        ASSERT_TRUE(body.has_value()) << answers[0].Body.substr(0, 100);
        // The full 4096 characters must come back, not the ten bytes that the first range asks
        // for.
        EXPECT_EQ((*body)["objects"][0]["value"], std::string(4096, 'r'));
    }
}

TEST_P(ServerHttpTest, PipelinedRequestsAreAllAnsweredInOrder)
{
    const Login login = LoginDevice("device-http-00003");
    std::string requests;
    constexpr int Count = 50;
    // All fifty requests are joined and sent before any answer is read. Each writes the next
    // revision of the same object, so they only succeed when handled in order.
    for (int revision = 1; revision <= Count; ++revision)
        requests += PostRequest("/v1/storage/write", login.Bearer(), WriteBody("v" + std::to_string(revision), revision));
    const auto answers = Exchange(requests, Count);
    ASSERT_EQ(answers.size(), static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[i].Status, 200) << answers[i].Body;
        const auto body = Platform::Json::Parse(answers[i].Body, "answer");
        ASSERT_TRUE(body.has_value());
        // The revision identifies the request: answer 0 must acknowledge revision 1, and answer 49
        // revision 50.
        EXPECT_EQ((*body)["acks"][0]["revision"], i + 1);
    }
    EXPECT_EQ(ReadValue(Read(login.Bearer(), "Grid")), "v50");
}

TEST_P(ServerHttpTest, ConnectionsOverTheCapOfOneAddressAreClosed)
{
    // The limit is read when the server starts, so the running one is dropped and a new one
    // started on the same storage. Connect asks for the port each time and so finds the new
    // server.
    _server.reset();
    _listen.MaxConnectionsPerAddress = 2;
    StartServer();
    const std::string health = "GET /v1/health HTTP/1.1\r\nHost: h\r\n\r\n";
    std::vector<int> held;
    for (int i = 0; i < 2; ++i)
    {
        held.push_back(Connect());
        ASSERT_TRUE(SendAll(held.back(), health));
        // Waiting for the answer makes sure that the server has counted this connection before the
        // next one is opened. The descriptor stays open in held and keeps its place.
        const auto answers = ReadAnswers(held.back(), 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Status, 200);
        EXPECT_NE(answers[0].Body.find("\"database\":\"ok\""), std::string::npos) << answers[0].Body;
    }
    const int third = Connect();
    // The server may have closed the connection already, so a failed send is fine here.
    SendAll(third, health);
    EXPECT_TRUE(ReadAnswers(third, 1).empty()) << "a third connection from one address is closed unanswered";
    ::close(third);
    ::close(held[0]);
    // A place freed is a place taken again; the count is per connection, not per request.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The server notices the close of held[0] in its own time, so the first tries may still be
        // turned away and come back empty. held[1] stays open meanwhile, which leaves exactly one
        // place to win.
        const auto answers = Exchange(health);
        if (!answers.empty())
        {
            EXPECT_EQ(answers[0].Status, 200);
            break;
        }
    }
    ::close(held[1]);
}

TEST_P(ServerHttpTest, OnlyAllowedOriginsGetCorsAnswers)
{
    _server.reset();
    _listen.AllowedOrigins = {"https://play.example.com"};
    StartServer();
    struct Case
    {
        const char* Name;
        std::string Request;
        int Status;
        const char* AllowOrigin; // nullptr: no CORS header at all
    };
    // Stops in the middle of the Origin header; each case adds the origin and the blank line that
    // ends the request.
    const std::string preflight = "OPTIONS /v1/storage/write HTTP/1.1\r\nHost: h\r\nOrigin: ";
    // A foreign page's preflight is refused with 403, but its plain GET still gets 200, only
    // without the CORS header: it is the browser that then keeps the answer from the page.
    const std::vector<Case> cases = {
        {"preflight from the game's page",
         preflight + "https://play.example.com\r\nAccess-Control-Request-Method: POST\r\n\r\n", 204,
         "https://play.example.com"},
        {"preflight from another page", preflight + "https://evil.example.com\r\n\r\n", 403, nullptr},
        {"a call from the game's page",
         "GET /v1/health HTTP/1.1\r\nHost: h\r\nOrigin: https://play.example.com\r\n\r\n", 200,
         "https://play.example.com"},
        {"a call from another page", "GET /v1/health HTTP/1.1\r\nHost: h\r\nOrigin: https://evil.example.com\r\n\r\n",
         200, nullptr},
        {"a call with no origin (the game itself)", "GET /v1/health HTTP/1.1\r\nHost: h\r\n\r\n", 200, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const auto answers = Exchange(c.Request);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].Status, c.Status);
        // ReadAnswers lower-cases the headers with their values, so both the name sought here and
        // the expected origins must be in lower case.
        const size_t at = answers[0].Headers.find("access-control-allow-origin: ");
        if (c.AllowOrigin == nullptr)
        {
            EXPECT_EQ(at, std::string::npos);
        }
        else
        {
            // ASSERT, because the position is used next: the origin starts 29 characters on, the
            // length of "access-control-allow-origin: ".
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(answers[0].Headers.substr(at + 29, std::strlen(c.AllowOrigin)), c.AllowOrigin);
        }
        // Checked in all cases, so an allowed origin is not offered credentials either.
        EXPECT_EQ(answers[0].Headers.find("access-control-allow-credentials"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerHttpTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

} // namespace
} // namespace Hearthly::Server::Testing
