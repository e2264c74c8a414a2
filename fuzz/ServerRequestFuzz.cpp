// The server's request handling: any bytes as one request to the handler over a private
// in-memory SQLite database. The input is "METHOD PATH\nAUTHORIZATION\nBODY"; in the
// authorization line "$TOKEN" becomes a valid session token and "$KEY" the server key, so the
// fuzzer reaches the storage paths and not only the refusals.
#include "RequestHandler.h"
#include "Secrets.h"
#include "Platform/Base64.h"
#include "SqliteServerStorage.h"

#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace
{

using namespace Hearthly;

class FixedClock final : public Server::IServerClock
{
public:
    int64_t UnixMs() const override { return 1'750'000'000'000; }
};

class NoLog final : public Platform::ILog
{
public:
    void Info(std::string_view) override {}
    void Error(std::string_view) override {}
};

struct Fixture
{
    Server::SqliteServerStorage Storage;
    FixedClock Clock;
    NoLog Log;
    std::unique_ptr<Server::RequestHandler> Handler;
    std::string Token;
    std::string KeyHeader;

    Fixture()
    {
        std::string error;
        if (!Storage.Open(":memory:", error))
            std::abort();
        Handler = std::make_unique<Server::RequestHandler>(Storage, Clock, Server::HandlerSettings{"fuzzkey12345"}, Log);
        KeyHeader = "Basic " + Platform::Base64::Encode("fuzzkey12345:");
        const auto answer = Handler->Handle({"POST", "/v1/auth/device", KeyHeader,
                                             R"({"device_id":"fuzz-device-0001","create":true})"});
        auto body = Platform::Json::Parse(answer.Body, "fuzz");
        if (answer.Status != 200 || !body)
            std::abort();
        Token = (*body)["token"].get<std::string>();
    }
};

void ReplaceAll(std::string& text, std::string_view from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh database now and then, so the accounts and sessions that inputs make do not pile up.
    static std::unique_ptr<Fixture> holder;
    static size_t runs = 0;
    if (!holder || ++runs % 20000 == 0)
        holder = std::make_unique<Fixture>();
    Fixture& fixture = *holder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t firstEnd = input.find('\n');
    const std::string_view first = input.substr(0, firstEnd);
    const std::string_view rest = firstEnd == std::string_view::npos ? std::string_view() : input.substr(firstEnd + 1);
    const size_t secondEnd = rest.find('\n');
    std::string authorization(rest.substr(0, secondEnd));
    const std::string_view body = secondEnd == std::string_view::npos ? std::string_view() : rest.substr(secondEnd + 1);

    const size_t space = first.find(' ');
    Server::ServerRequest request;
    request.Method = std::string(first.substr(0, space));
    request.Path = space == std::string_view::npos ? std::string() : std::string(first.substr(space + 1));
    ReplaceAll(authorization, "$TOKEN", "Bearer " + fixture.Token);
    ReplaceAll(authorization, "$KEY", fixture.KeyHeader);
    request.Authorization = std::move(authorization);
    request.Body = std::string(body);

    const Server::ServerResponse response = fixture.Handler->Handle(request);
    // Every answer is a status of the protocol and a JSON object.
    if (response.Status < 200 || response.Status > 599)
        std::abort();
    const auto parsed = Platform::Json::Parse(response.Body, "answer");
    if (!parsed || !parsed->is_object())
        std::abort();
    return 0;
}
