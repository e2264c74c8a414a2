#pragma once

#include "Platform/GameServer/IHttpTransport.h"
#include "Platform/IGameServerClient.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Hearthly::Platform
{

// The game server's requests and answers (docs/SERVER.md), for every client whatever carries the
// bytes: the request bodies, and what an answer means. Answers are untrusted: anything unreadable
// is an error, never a crash.
class GameServerProtocol
{
  public:
    GameServerProtocol() = delete;

    // The session's tokens; they stay inside the client.
    struct Tokens
    {
        std::string Token;
        std::string Refresh;
    };
    struct Request
    {
        std::string Path;
        std::string Authorization; // the whole header value
        std::string Body;
    };

    // The server's own words for a refusal, else the HTTP status.
    static std::string ErrorText(const HttpReply& reply);
    // Worth trying again later: no answer, an expired session, a busy or failing server.
    static bool Retryable(int status);
    static std::string BearerOf(const Tokens& tokens) { return "Bearer " + tokens.Token; }

    static Request Authenticate(const std::string& serverKey, const std::string& deviceId, bool create);
    // The login, and its tokens into tokens; else the error (tokens untouched).
    static GameServerAuthResult AuthenticateAnswer(const HttpReply& reply, Tokens& tokens);

    static Request Refresh(const std::string& serverKey, const Tokens& tokens);
    // The new refresh expiry, and the new tokens into tokens; else nothing and the tokens cleared.
    static std::optional<int64_t> RefreshAnswer(const HttpReply& reply, Tokens& tokens);

    static std::string ReadBody(const std::string& collection, const std::string& key, const std::string& userId);
    // The object asked for when the server holds it (other objects in the answer are ignored).
    static GameServerReadResult ReadAnswer(const HttpReply& reply, const std::string& collection,
                                           const std::string& key);

    static std::string WriteBody(const GameServerWrite& object, int64_t wireRevision);
    // The largest revision the server says it holds in a 409's conflicts.
    static std::optional<int64_t> HeldRevision(const HttpReply& reply);

    static std::string AnalyticsBody(const std::string& batchId, const std::string& lines);
    static GameServerAnalyticsResult AnalyticsAnswer(const HttpReply& reply);
};

} // namespace Hearthly::Platform
