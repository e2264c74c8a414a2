/*
 * Builds the JSON requests of the game server and turns its replies into result structs, without
 * sending anything or keeping state. A client sends what a builder returns and hands the reply to
 * the matching answer function. For logins, refreshes, reads and analytics the status is checked
 * first and then the body's fields by type, so a bad field gives an error, a default or a skipped
 * entry. The tokens belong to the caller and are changed through the reference by the login and
 * refresh answers.
 */
#include "Platform/GameServer/GameServerProtocol.h"

#include "Platform/Base64.h"
#include "Platform/Json.h"

#include <algorithm>

namespace Hearthly::Platform
{

using nlohmann::json;

namespace
{

// The pointer goes into the given json, so it is good only while that document lives. Null covers
// both an absent field and one of another type.
const std::string* Text(const json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::optional<int64_t> Whole(const json& object, const char* name)
{
    const auto it = object.find(name);
    // A number written as 3.0 is parsed as a real, so it counts as absent here, just like text.
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int64_t>();
}

std::string Basic(const std::string& serverKey)
{
    // HTTP Basic carries name:password; the key is the name and the password is empty, hence the
    // trailing colon.
    return "Basic " + Base64::Encode(serverKey + ":");
}

} // namespace

std::string GameServerProtocol::ErrorText(const HttpReply& reply)
{
    // Status 0 means no HTTP answer came, so the body is the transport's own reason and not JSON.
    if (reply.Status == 0)
        return reply.Body.empty() ? "no answer from the game server" : "no answer from the game server: " + reply.Body;
    // A 404 whose error field is the text no account gives "game server: 404 no account"; without
    // such a text it becomes "game server: HTTP 404".
    if (const auto parsed = Json::Parse(reply.Body, "game server answer"); parsed && parsed->is_object())
        if (const auto it = parsed->find("error"); it != parsed->end() && it->is_string())
            return "game server: " + std::to_string(reply.Status) + " " + it->get<std::string>();
    return "game server: HTTP " + std::to_string(reply.Status);
}

bool GameServerProtocol::Retryable(int status)
{
    // 408 is a timed-out request and 429 means too many of them. Other 4xx statuses, such as 400
    // or 404, give false.
    return status == 0 || status == 401 || status == 408 || status == 429 || status >= 500;
}

GameServerProtocol::Request GameServerProtocol::Authenticate(const std::string& serverKey,
                                                             const std::string& deviceId, bool create)
{
    return {"/v1/auth/device", Basic(serverKey), Json::Dump(json{{"device_id", deviceId}, {"create", create}})};
}

GameServerAuthResult GameServerProtocol::AuthenticateAnswer(const HttpReply& reply, Tokens& tokens)
{
    GameServerAuthResult result;
    if (reply.Status != 200)
    {
        result.Error = {reply.Status, ErrorText(reply)};
        return result;
    }
    const auto body = Json::Parse(reply.Body, "game server answer");
    const std::string* token = body && body->is_object() ? Text(*body, "token") : nullptr;
    // token is set only when the body is a JSON object, so testing it first keeps these lookups
    // from dereferencing an empty body.
    const std::string* refresh = token ? Text(*body, "refresh_token") : nullptr;
    const std::string* userId = token ? Text(*body, "user_id") : nullptr;
    const std::string* userName = token ? Text(*body, "username") : nullptr;
    const auto refreshExpires = token ? Whole(*body, "refresh_expires_ms") : std::nullopt;
    if (!token || !refresh || !userId || !userName || !refreshExpires)
    {
        // The status here is 200, so callers must tell success by Session and not by the error's
        // status.
        result.Error = {reply.Status, "game server: unreadable login answer"};
        return result;
    }
    const auto created = body->find("created");
    tokens = {*token, *refresh};
    // created is optional: absent or not a boolean, it counts as false and the login still
    // succeeds.
    result.Session = GameServerSession{
        *userId, *userName, created != body->end() && created->is_boolean() && created->get<bool>(), *refreshExpires};
    return result;
}

GameServerProtocol::Request GameServerProtocol::Refresh(const std::string& serverKey, const Tokens& tokens)
{
    return {"/v1/auth/refresh", Basic(serverKey), Json::Dump(json{{"refresh_token", tokens.Refresh}})};
}

std::optional<int64_t> GameServerProtocol::RefreshAnswer(const HttpReply& reply, Tokens& tokens)
{
    const auto body = reply.Status == 200 ? Json::Parse(reply.Body, "game server answer") : std::nullopt;
    const std::string* token = body && body->is_object() ? Text(*body, "token") : nullptr;
    const std::string* refresh = token ? Text(*body, "refresh_token") : nullptr;
    const auto refreshExpires = token ? Whole(*body, "refresh_expires_ms") : std::nullopt;
    if (!token || !refresh || !refreshExpires)
    {
        // Reached for a status other than 200, 0 included, as well as for an unreadable body. With
        // empty tokens the next request has to log in anew instead of sending the old refresh
        // token again.
        tokens = {};
        return std::nullopt;
    }
    tokens = {*token, *refresh};
    return refreshExpires;
}

std::string GameServerProtocol::ReadBody(const std::string& collection, const std::string& key,
                                         const std::string& userId)
{
    json object{{"collection", collection}, {"key", key}};
    if (!userId.empty())
        object["user_id"] = userId;
    // The inner braces make an array with one element, the form ReadAnswer also expects back.
    return Json::Dump(json{{"objects", {object}}});
}

GameServerReadResult GameServerProtocol::ReadAnswer(const HttpReply& reply, const std::string& collection,
                                                    const std::string& key)
{
    GameServerReadResult result;
    if (reply.Status != 200)
    {
        result.Error = {reply.Status, ErrorText(reply)};
        return result;
    }
    const auto body = Json::Parse(reply.Body, "game server answer");
    if (!body || !body->is_object() || !body->contains("objects") || !(*body)["objects"].is_array())
    {
        result.Error = {reply.Status, "game server: unreadable answer"};
        return result;
    }
    // Ok only says that the server gave a readable answer. When it does not hold the object, Ok is
    // true and Object stays empty.
    result.Ok = true;
    for (const json& found : (*body)["objects"])
    {
        if (!found.is_object())
            continue;
        const std::string* c = Text(found, "collection");
        const std::string* k = Text(found, "key");
        const std::string* value = Text(found, "value");
        const std::string* owner = Text(found, "user_id");
        const auto revision = Whole(found, "revision");
        // An entry without user_id is kept with an empty owner, while one lacking another field is
        // skipped. If several entries match, the last one wins.
        if (c && k && value && revision && *c == collection && *k == key)
            result.Object = GameServerObject{*c, *k, owner ? *owner : std::string(), *value, *revision};
    }
    return result;
}

std::string GameServerProtocol::WriteBody(const GameServerWrite& object, int64_t wireRevision)
{
    // The brace levels matter: the innermost pairs become one object, and the braces around it the
    // array that holds it.
    return Json::Dump(json{{"objects",
                            {{{"collection", object.Collection},
                              {"key", object.Key},
                              {"value", object.Value},
                              {"revision", wireRevision},
                              {"permission_read", object.PermissionRead},
                              {"permission_write", object.PermissionWrite}}}}});
}

std::optional<int64_t> GameServerProtocol::HeldRevision(const HttpReply& reply)
{
    // Starts empty so that no usable conflict differs from a held revision of 0. Conflicts with 4,
    // 9 and -1 give 9, since negative ones are skipped.
    std::optional<int64_t> held;
    if (const auto parsed = Json::Parse(reply.Body, "game server answer");
        parsed && parsed->is_object() && parsed->contains("conflicts") && (*parsed)["conflicts"].is_array())
        for (const json& conflict : (*parsed)["conflicts"])
            if (conflict.is_object())
                if (const auto revision = Whole(conflict, "revision"); revision && *revision >= 0)
                    held = std::max(held.value_or(0), *revision);
    return held;
}

std::string GameServerProtocol::AnalyticsBody(const std::string& batchId, const std::string& lines)
{
    return Json::Dump(json{{"batch_id", batchId}, {"lines", lines}});
}

GameServerAnalyticsResult GameServerProtocol::AnalyticsAnswer(const HttpReply& reply)
{
    GameServerAnalyticsResult result;
    if (reply.Status != 200)
    {
        result.Error = {reply.Status, ErrorText(reply)};
        return result;
    }
    // Status 200 alone makes the upload a success. The body only adds whether the batch was a
    // repeat, so an unreadable one does not undo it.
    result.Ok = true;
    if (const auto body = Json::Parse(reply.Body, "game server answer"); body && body->is_object())
        if (const auto it = body->find("repeat"); it != body->end() && it->is_boolean())
            result.Repeat = it->get<bool>();
    return result;
}

} // namespace Hearthly::Platform
