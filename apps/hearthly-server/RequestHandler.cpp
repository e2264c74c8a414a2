/*
 * Turns one request into one JSON answer. Handle matches path and method against a route table and
 * calls the endpoint's method, which as a rule checks credentials, then the body, then calls the
 * storage; a check that fails fills a refusal that goes back to the caller. Device login and
 * refresh ask for the server key and hand out tokens, the other routed endpoints ask for a session
 * token. Tokens go out in the clear in the answer, while the storage is given their hashes. The
 * handler keeps no state between requests, so whatever must happen as one step is left to a single
 * storage call.
 */
#include "RequestHandler.h"

#include "Platform/Base64.h"
#include "Secrets.h"
#include "ServerLimits.h"

#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Hearthly::Server
{

using nlohmann::json;

namespace
{

ServerResponse Answer(int status, const json& body)
{
    return {status, Platform::Json::Dump(body)};
}

ServerResponse Refuse(int status, std::string message)
{
    return Answer(status, json{{"error", std::move(message)}});
}

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Shared by collection names, object keys and analytics batch ids, so loosening it here loosens
// all three. Their refusal texts spell out the alphabet and the length, and have to change along
// with it.
bool IsValidName(const std::string& name)
{
    return !name.empty() && name.size() <= ServerLimits::MaxNameLength &&
           std::all_of(name.begin(), name.end(), IsNameCharacter);
}

bool IsValidDeviceId(const std::string& id)
{
    // Keeps to visible ASCII: space and control characters fail the first comparison and DEL the
    // second. A byte of 0x80 or more fails as well, being negative where char is signed and above
    // 0x7f where it is not.
    return id.size() >= ServerLimits::MinDeviceIdLength && id.size() <= ServerLimits::MaxDeviceIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool IsValidToken(const std::string& token)
{
    // Checks the form alone, which bounds what gets hashed afterwards; whether the token is known
    // is for the storage to say.
    return !token.empty() && token.size() <= ServerLimits::MaxTokenLength &&
           std::all_of(token.begin(), token.end(),
                       [](char c)
                       {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == '_';
                       });
}

// Thrown by the parse callback to stop at the first fault of shape.
struct ShapeFault
{
    std::string Message;
};

// The body as a JSON object, or a 400 answer. Nesting beyond MaxJsonDepth and a member named
// twice in one object are refused: readers differ on which of two equal keys counts.
std::optional<json> ParseBody(const ServerRequest& request, ServerResponse& refusal)
{
    // One set of member names for each open object, the innermost last. Arrays push nothing, since
    // a key belongs to the nearest object around it. In {"a":{"a":1}} the inner name goes into a
    // second set and passes; in {"a":1,"a":2} the second insert finds the name taken and throws.
    std::vector<std::set<std::string>> keys;
    std::optional<json> body;
    try
    {
        body = json::parse(request.Body,
                           [&keys](int depth, json::parse_event_t event, json& parsed)
                           {
                               // The outermost value reports depth 0, so under a limit of 2 the
                               // depths 0 and 1 pass and a third nested bracket throws. Objects
                               // and arrays count alike, and the throw ends the parse before
                               // anything deeper is built.
                               if ((event == json::parse_event_t::object_start ||
                                    event == json::parse_event_t::array_start) &&
                                   depth >= ServerLimits::MaxJsonDepth)
                                   throw ShapeFault{"request body: nested deeper than " +
                                                    std::to_string(ServerLimits::MaxJsonDepth) + " levels"};
                               if (event == json::parse_event_t::object_start)
                                   keys.emplace_back();
                               else if (event == json::parse_event_t::object_end && !keys.empty())
                                   keys.pop_back();
                               else if (event == json::parse_event_t::key && !keys.empty() &&
                                        !keys.back().insert(parsed.get<std::string>()).second)
                                   throw ShapeFault{"request body: the member \"" +
                                                    parsed.get<std::string>() + "\" appears twice"};
                               // False would make the parser drop the value from the result
                               // without any error.
                               return true;
                           });
    }
    catch (const ShapeFault& fault)
    {
        // ShapeFault does not derive from std::exception, so it needs this handler of its own. Its
        // text may quote a member name chosen by the client, which can be nearly as long as the
        // body; past 200 bytes a text without the name is sent.
        refusal =
            Refuse(400, fault.Message.size() > 200 ? "request body: a member appears twice" : fault.Message);
        return std::nullopt;
    }
    catch (const std::exception& e)
    {
        refusal = Refuse(400, std::string("request body: ") + e.what());
        return std::nullopt;
    }
    // Bodies such as 5 or [] parse without error, so the outer type is checked apart; the
    // endpoints look up members by name and count on an object.
    if (!body->is_object())
    {
        refusal = Refuse(400, "request body: expected an object");
        return std::nullopt;
    }
    return body;
}

// The pointer leads into the parsed body and is good only while that body lives. Null stands both
// for a missing member and for one of another type, so callers give one answer for the two.
const std::string* StringMember(const json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Owner-only is the one permission the game uses; anything else is refused rather than guessed.
bool ReadPermission(const json& object, const char* name, int& value)
{
    const auto it = object.find(name);
    if (it == object.end())
    {
        value = 1;
        return true;
    }
    // Only the whole number 1 passes. A null, true or 1.0 is refused, unlike a missing member, and
    // value is then left as it was.
    if (!it->is_number_integer() || it->get<int64_t>() != 1)
        return false;
    value = 1;
    return true;
}

// The "objects" array of a storage request, with 1..MaxObjectsPerRequest objects.
const json* ObjectsMember(const json& body, ServerResponse& refusal)
{
    const auto it = body.find("objects");
    if (it == body.end() || !it->is_array())
    {
        refusal = Refuse(400, "objects: expected an array");
        return nullptr;
    }
    if (it->empty() || it->size() > ServerLimits::MaxObjectsPerRequest)
    {
        refusal = Refuse(400, "objects: expected 1 to " + std::to_string(ServerLimits::MaxObjectsPerRequest) +
                                  " objects");
        return nullptr;
    }
    // Done for the whole array up front, so callers can look up members in each entry without
    // checking its type again.
    for (const json& object : *it)
    {
        if (!object.is_object())
        {
            refusal = Refuse(400, "objects: expected objects");
            return nullptr;
        }
    }
    // Points into body: the caller has to keep its parsed body alive while it walks the array.
    return &*it;
}

// Sets key only when both names pass. The index counts from 0 and goes into the refusal, so a bad
// key in the third entry is reported as objects/2/key.
bool ReadObjectKey(const json& object, size_t index, ObjectKey& key, ServerResponse& refusal)
{
    const std::string* collection = StringMember(object, "collection");
    const std::string* name = StringMember(object, "key");
    const std::string where = "objects/" + std::to_string(index);
    if (collection == nullptr || !IsValidName(*collection))
    {
        refusal = Refuse(400, where + "/collection: expected 1 to 128 of A-Z a-z 0-9 _ - .");
        return false;
    }
    if (name == nullptr || !IsValidName(*name))
    {
        refusal = Refuse(400, where + "/key: expected 1 to 128 of A-Z a-z 0-9 _ - .");
        return false;
    }
    key = {*collection, *name};
    return true;
}

} // namespace

RequestHandler::RequestHandler(IServerStorage& storage, const IServerClock& clock, HandlerSettings settings,
                               Platform::ILog& log)
    : _storage(storage), _clock(clock), _settings(std::move(settings)), _log(log)
{
}

// Health is answered first, then the body size is checked, then the route. An oversized body sent
// to an unknown path therefore gets 413, not 404, and a known path with the wrong method gets 405.
ServerResponse RequestHandler::Handle(const ServerRequest& request) const
{
    struct Route
    {
        const char* Method;
        const char* Path;
        ServerResponse (RequestHandler::*Handler)(const ServerRequest&) const;
    };
    // Each path is listed once, and the loop in this method relies on it: the first entry with a
    // matching path decides, so a second entry for the same path with another method would never
    // be reached.
    static const Route Routes[] = {
        {"POST", "/v1/auth/device", &RequestHandler::AuthenticateDevice},
        {"POST", "/v1/auth/refresh", &RequestHandler::Refresh},
        {"POST", "/v1/auth/logout", &RequestHandler::Logout},
        {"POST", "/v1/storage/read", &RequestHandler::ReadObjects},
        {"POST", "/v1/storage/write", &RequestHandler::WriteObjects},
        {"POST", "/v1/analytics/write", &RequestHandler::WriteAnalytics},
    };
    if (request.Path == "/v1/health")
        return request.Method == "GET" ? Health() : Refuse(405, "method not allowed");
    if (request.Body.size() > ServerLimits::MaxBodyBytes)
        return Refuse(413, "request body too large");
    // Comes on top of the general limit above, so it has an effect only while it is the smaller of
    // the two.
    if (request.Path == "/v1/analytics/write" && request.Body.size() > ServerLimits::MaxAnalyticsBodyBytes)
        return Refuse(413, "analytics batch larger than " +
                               std::to_string(ServerLimits::MaxAnalyticsBodyBytes) + " bytes");
    for (const Route& route : Routes)
    {
        if (request.Path != route.Path)
            continue;
        if (request.Method != route.Method)
            return Refuse(405, "method not allowed");
        try
        {
            return (this->*route.Handler)(request);
        }
        catch (const std::exception& e)
        {
            // Only out-of-memory and the like get here; the request is refused, the server goes on.
            _log.Error(std::string("request failed: ") + e.what());
            return Refuse(500, "internal error");
        }
    }
    return Refuse(404, "no such endpoint");
}

// Expects "Basic " followed by the Base64 form of "key:password" and compares just the part before
// the first colon: credentials of abc:xyz are compared as abc. An empty configured key refuses
// every request instead of matching an empty credential.
bool RequestHandler::HasServerKey(const ServerRequest& request) const
{
    static constexpr std::string_view Scheme = "Basic ";
    if (_settings.ServerKey.empty() || request.Authorization.size() <= Scheme.size() ||
        request.Authorization.compare(0, Scheme.size(), Scheme) != 0)
        return false;
    const auto decoded =
        Platform::Base64::Decode(std::string_view(request.Authorization).substr(Scheme.size()));
    if (!decoded)
        return false;
    const std::string_view credentials = *decoded;
    const size_t colon = credentials.find(':');
    // Without a colon find gives npos, and substr then takes the whole text as the key.
    return Secrets::ConstantTimeEquals(credentials.substr(0, colon), _settings.ServerKey);
}

// Looks only at the form of the header and asks no storage, so WriteObjects can call it before it
// reads the body. When it returns nothing, refusal holds the 401 to send.
std::optional<std::string> RequestHandler::TokenHash(const ServerRequest& request,
                                                     ServerResponse& refusal) const
{
    static constexpr std::string_view Scheme = "Bearer ";
    const std::string& header = request.Authorization;
    if (header.size() <= Scheme.size() || header.compare(0, Scheme.size(), Scheme) != 0 ||
        !IsValidToken(header.substr(Scheme.size())))
    {
        refusal = Refuse(401, "missing or malformed session token");
        return std::nullopt;
    }
    return Secrets::Sha256Hex(header.substr(Scheme.size()));
}

std::optional<SessionRecord> RequestHandler::Authorize(const ServerRequest& request,
                                                       ServerResponse& refusal) const
{
    const auto tokenHash = TokenHash(request, refusal);
    if (!tokenHash)
        return std::nullopt;
    SessionRecord session;
    bool found = false;
    std::string error;
    // A failed lookup becomes 503 and not 401, so a client can tell an outage from a session it
    // has lost.
    if (!_storage.FindSessionByToken(*tokenHash, session, found, error))
    {
        refusal = StorageFailure(error);
        return std::nullopt;
    }
    // The lookup is not given the time, so expiry is judged here. The end is exclusive: a token
    // that expires at 1000 is already refused at 1000.
    if (!found || session.TokenExpiresMs <= _clock.UnixMs())
    {
        refusal = Refuse(401, "session expired or unknown");
        return std::nullopt;
    }
    return session;
}

ServerResponse RequestHandler::Health() const
{
    // A balancer's check: a process whose database does not answer takes no requests.
    std::string error;
    if (!_storage.Ping(error))
    {
        _log.Error("health check: " + error);
        return Answer(503, json{{"status", "unavailable"}, {"database", "unavailable"}});
    }
    return Answer(200, json{{"status", "ok"}, {"database", "ok"}});
}

// The detail goes to the log alone; the client gets a fixed text that tells nothing about the
// database.
ServerResponse RequestHandler::StorageFailure(const std::string& error) const
{
    _log.Error("storage error: " + error);
    return Refuse(503, "storage unavailable");
}

// Last step of a device login. The row is inserted before the answer is built, so no token is
// handed out that the storage failed to keep. The answer is the one place the plain tokens appear;
// they cannot be worked out again from the stored hashes.
ServerResponse RequestHandler::IssueSession(const Account& account, bool created) const
{
    const int64_t now = _clock.UnixMs();
    const std::string token = Secrets::NewToken();
    const std::string refresh = Secrets::NewToken();
    if (token.empty() || refresh.empty())
        return Refuse(500, "no randomness");
    // Filled by position: the two hashes are both texts and the two expiries both numbers, so a
    // swap would still compile. Both expiries count from the same now; at 1000 with a lifetime of
    // 500 the token ends at 1500.
    SessionRecord session{Secrets::Sha256Hex(token), Secrets::Sha256Hex(refresh), account.UserId,
                          now + _settings.SessionTtlMs, now + _settings.RefreshTtlMs};
    std::string error;
    if (!_storage.InsertSession(session, now, error))
        return StorageFailure(error);
    return Answer(200, json{{"token", token},
                            {"refresh_token", refresh},
                            {"user_id", account.UserId},
                            {"username", account.UserName},
                            {"created", created},
                            {"token_expires_ms", session.TokenExpiresMs},
                            {"refresh_expires_ms", session.RefreshExpiresMs}});
}

// Finds the account of a device, or makes one if the client asked for it, then opens a session. A
// missing "create" counts as false, so an unknown device gets 404 and no account appears unasked.
ServerResponse RequestHandler::AuthenticateDevice(const ServerRequest& request) const
{
    if (!HasServerKey(request))
        return Refuse(401, "missing or wrong server key");
    ServerResponse refusal;
    const auto body = ParseBody(request, refusal);
    if (!body)
        return refusal;
    const std::string* deviceId = StringMember(*body, "device_id");
    if (deviceId == nullptr || !IsValidDeviceId(*deviceId))
        return Refuse(400, "device_id: expected 10 to 128 printable characters");
    bool create = false;
    if (const auto it = body->find("create"); it != body->end())
    {
        if (!it->is_boolean())
            return Refuse(400, "create: expected true or false");
        create = it->get<bool>();
    }
    // The device id is a credential: only its hash is kept.
    const std::string deviceHash = Secrets::Sha256Hex(*deviceId);
    Account account;
    bool found = false;
    bool created = false;
    std::string error;
    // A fresh random name that happens to be taken already: try another.
    for (int attempt = 0; attempt < 3 && !found; ++attempt)
    {
        const std::string userId = Secrets::NewUserId();
        const std::string userName = Secrets::NewUserName();
        if (userId.empty() || userName.empty())
            return Refuse(500, "no randomness");
        // A true result with found still false is no storage failure. With create set it means
        // that this id or name could not be used, and the loop draws new ones, three tries in all
        // before the 500.
        if (!_storage.FindOrCreateDeviceAccount(deviceHash, create, userId, userName, _clock.UnixMs(),
                                                account, found, created, error))
            return StorageFailure(error);
        // A new name matters only to a new account, so without create another try could not change
        // the result.
        if (!create)
            break;
    }
    if (!found)
        return create ? Refuse(500, "could not create an account")
                      : Refuse(404, "no account for this device");
    return IssueSession(account, created);
}

// Trades a refresh token for a new pair of tokens. It asks for the server key and not for a
// session token, since the session token may have run out by the time a client refreshes.
ServerResponse RequestHandler::Refresh(const ServerRequest& request) const
{
    if (!HasServerKey(request))
        return Refuse(401, "missing or wrong server key");
    ServerResponse refusal;
    const auto body = ParseBody(request, refusal);
    if (!body)
        return refusal;
    const std::string* refresh = StringMember(*body, "refresh_token");
    if (refresh == nullptr || !IsValidToken(*refresh))
        return Refuse(400, "refresh_token: expected a token");
    const int64_t now = _clock.UnixMs();
    const std::string token = Secrets::NewToken();
    const std::string nextRefresh = Secrets::NewToken();
    if (token.empty() || nextRefresh.empty())
        return Refuse(500, "no randomness");
    // The user id starts empty because the request names no user. RotateSession takes the record
    // by reference and has to fill the id in, as the answer below reads it from there.
    SessionRecord replacement{Secrets::Sha256Hex(token),
                              Secrets::Sha256Hex(nextRefresh),
                              {},
                              now + _settings.SessionTtlMs,
                              now + _settings.RefreshTtlMs};
    bool rotated = false;
    std::string error;
    if (!_storage.RotateSession(Secrets::Sha256Hex(*refresh), now, replacement, rotated, error))
        return StorageFailure(error);
    if (!rotated)
        return Refuse(401, "refresh token expired or unknown");
    return Answer(200, json{{"token", token},
                            {"refresh_token", nextRefresh},
                            {"user_id", replacement.UserId},
                            {"token_expires_ms", replacement.TokenExpiresMs},
                            {"refresh_expires_ms", replacement.RefreshExpiresMs}});
}

ServerResponse RequestHandler::Logout(const ServerRequest& request) const
{
    ServerResponse refusal;
    const auto session = Authorize(request, refusal);
    if (!session)
        return refusal;
    std::string error;
    // Reached only with a session that is still valid: a token that has expired gets its 401 from
    // Authorize and nothing is deleted here.
    if (!_storage.DeleteSessionByToken(session->TokenHash, error))
        return StorageFailure(error);
    return Answer(200, json::object());
}

ServerResponse RequestHandler::ReadObjects(const ServerRequest& request) const
{
    ServerResponse refusal;
    const auto session = Authorize(request, refusal);
    if (!session)
        return refusal;
    const auto body = ParseBody(request, refusal);
    if (!body)
        return refusal;
    const json* objects = ObjectsMember(*body, refusal);
    if (objects == nullptr)
        return refusal;
    std::vector<ObjectKey> keys;
    for (size_t i = 0; i < objects->size(); ++i)
    {
        const json& object = (*objects)[i];
        ObjectKey key;
        if (!ReadObjectKey(object, i, key, refusal))
            return refusal;
        // A missing or null user_id stands for the caller; any other type than a text is refused.
        const auto owner = object.find("user_id");
        if (owner != object.end() && !owner->is_string() && !owner->is_null())
            return Refuse(400, "objects/" + std::to_string(i) + "/user_id: expected a text");
        // Objects are owner-only: asking for another user's object finds nothing, whether it
        // exists or not.
        if (owner != object.end() && owner->is_string() && owner->get<std::string>() != session->UserId)
            continue;
        keys.push_back(std::move(key));
    }
    std::vector<StoredObject> found;
    std::string error;
    // The user id comes from the session, never from the body. The key list may be empty here,
    // when each entry named another user, and the call is made all the same.
    if (!_storage.ReadObjects(session->UserId, keys, found, error))
        return StorageFailure(error);
    // Holds what the storage found, and entries for other users were skipped before that, so the
    // list can be shorter than the request. Clients have to match by collection and key, not by
    // position.
    json list = json::array();
    for (const StoredObject& object : found)
        list.push_back(json{{"collection", object.Collection},
                            {"key", object.Key},
                            {"user_id", object.UserId},
                            {"value", object.Value},
                            {"revision", object.Revision},
                            {"permission_read", object.PermissionRead},
                            {"permission_write", object.PermissionWrite}});
    return Answer(200, json{{"objects", std::move(list)}});
}

ServerResponse RequestHandler::WriteObjects(const ServerRequest& request) const
{
    ServerResponse refusal;
    const auto tokenHash = TokenHash(request, refusal);
    if (!tokenHash)
        return refusal;
    // The body is read before the session is looked up, so that a good write takes the database
    // once (session and write together); a bad body is still answered 401 first for a bad token.
    std::vector<ObjectWrite> writes;
    // Fills writes, or sets refusal and returns false at the first bad entry, so no part of a
    // faulty request reaches the storage. The returns with a comma do both at once: they assign
    // refusal, then yield false.
    const auto readWrites = [&]() -> bool
    {
        const auto body = ParseBody(request, refusal);
        if (!body)
            return false;
        const json* objects = ObjectsMember(*body, refusal);
        if (objects == nullptr)
            return false;
        std::set<std::pair<std::string, std::string>> seen;
        for (size_t i = 0; i < objects->size(); ++i)
        {
            const json& object = (*objects)[i];
            const std::string where = "objects/" + std::to_string(i);
            ObjectKey key;
            if (!ReadObjectKey(object, i, key, refusal))
                return false;
            // The pair counts, not the key alone: the same key in two collections is two objects.
            if (!seen.emplace(key.Collection, key.Key).second)
                return (refusal = Refuse(400, where + ": the same object twice"), false);
            const std::string* value = StringMember(object, "value");
            if (value == nullptr)
                return (refusal = Refuse(400, where + "/value: expected a text"), false);
            // Counts the bytes of the decoded text, not its characters: an é takes two, an escaped
            // line break one.
            if (value->size() > ServerLimits::MaxValueBytes)
                return (refusal = Refuse(413, where + "/value: larger than " +
                                                  std::to_string(ServerLimits::MaxValueBytes) + " bytes"),
                        false);
            // JSON can carry a NUL as an escape, but a PostgreSQL text cannot hold one, so it is
            // answered here as the client's mistake.
            if (value->find('\0') != std::string::npos)
                return (refusal = Refuse(400, where + "/value: holds a NUL character"), false);
            const auto revision = object.find("revision");
            // A number of 2^63 or more is held unsigned and turns negative in get<int64_t>, so the
            // lower bound refuses it: 18446744073709551615 reads as -1. A fraction, or 3.0, is not
            // an integer to the parser and is refused too.
            if (revision == object.end() || !revision->is_number_integer() || revision->get<int64_t>() < 1 ||
                revision->get<int64_t>() > ServerLimits::MaxRevision)
                return (refusal = Refuse(400, where + "/revision: expected a whole number from 1 to 2^53-1"),
                        false);
            // Each write takes the next revision; the storage refuses any other (409).
            ObjectWrite write{key.Collection, key.Key, *value, revision->get<int64_t>(), 1, 1};
            if (!ReadPermission(object, "permission_read", write.PermissionRead) ||
                !ReadPermission(object, "permission_write", write.PermissionWrite))
                return (refusal = Refuse(400, where + ": only owner permissions (1) are supported"), false);
            writes.push_back(std::move(write));
        }
        return true;
    };
    if (!readWrites())
    {
        // Authorize gets a response of its own so that the fault of the body is still at hand.
        // That fault is sent only if the session holds; otherwise the 401 or 503 from Authorize
        // goes out in its place.
        ServerResponse unauthorized;
        return Authorize(request, unauthorized) ? refusal : unauthorized;
    }
    WriteOutcome outcome;
    SessionRecord session;
    bool authorized = false;
    std::string error;
    if (!_storage.WriteObjectsWithToken(*tokenHash, writes, _clock.UnixMs(), session, authorized, outcome,
                                        error))
        return StorageFailure(error);
    // Has to be looked at before outcome, which says something about the writes only once the
    // session was accepted.
    if (!authorized)
        return Refuse(401, "session expired or unknown");
    if (!outcome.Written)
    {
        json conflicts = json::array();
        // The index is a position in writes, which has one entry per requested object in the same
        // order. The revision sent back is the one held: if that is 7 and the client sent 9, it
        // learns to go on from 8.
        for (const auto& [index, held] : outcome.Conflicts)
            conflicts.push_back(json{
                {"collection", writes[index].Collection}, {"key", writes[index].Key}, {"revision", held}});
        return Answer(
            409, json{{"error", "not the next revision of the object"}, {"conflicts", std::move(conflicts)}});
    }
    json acks = json::array();
    // One entry per write in the order of the request, each with the revision the client sent;
    // nothing is read back from the storage.
    for (const ObjectWrite& write : writes)
        acks.push_back(json{{"collection", write.Collection},
                            {"key", write.Key},
                            {"user_id", session.UserId},
                            {"revision", write.Revision}});
    return Answer(200, json{{"acks", std::move(acks)}});
}

// Checks a batch line by line but stores the text just as it came, not a form written anew from
// the parsed lines. Whether the batch is a repeat is for the storage to say, and a repeat is still
// answered 200, so a client can send a batch again without treating that as an error.
ServerResponse RequestHandler::WriteAnalytics(const ServerRequest& request) const
{
    ServerResponse refusal;
    const auto session = Authorize(request, refusal);
    if (!session)
        return refusal;
    const auto body = ParseBody(request, refusal);
    if (!body)
        return refusal;
    const std::string* batchId = StringMember(*body, "batch_id");
    if (batchId == nullptr || !IsValidName(*batchId))
        return Refuse(400, "batch_id: expected 1 to 128 of A-Z a-z 0-9 _ - .");
    const std::string* lines = StringMember(*body, "lines");
    if (lines == nullptr || lines->empty())
        return Refuse(400, "lines: expected JSON lines");
    if (lines->find('\0') != std::string::npos)
        return Refuse(400, "lines: holds a NUL character");
    // The loop below rests on this: with a line break as the last character each find succeeds, so
    // end is never npos and end + 1 never wraps round to 0.
    if (lines->back() != '\n')
        return Refuse(400, "lines: the last line is not ended");
    // Each line one JSON object, so what is stored can always be read back line by line.
    int64_t count = 0;
    // For two lines of {} the text has 6 characters: the first break is at 2 and start moves to 3,
    // the second is at 5 and start becomes 6, which ends the loop with a count of 2.
    for (size_t start = 0; start < lines->size();)
    {
        const size_t end = lines->find('\n', start);
        const std::string where = "lines/" + std::to_string(count);
        // The name in where is built before the count goes up, so the first line is lines/0. The
        // count is compared before the line is parsed: under a limit of 2 the third line makes it
        // 3 and is refused unread.
        if (static_cast<size_t>(++count) > ServerLimits::MaxAnalyticsLines)
            return Refuse(400,
                          "lines: more than " + std::to_string(ServerLimits::MaxAnalyticsLines) + " lines");
        std::string error;
        const auto line = Platform::Json::Parse(std::string_view(*lines).substr(start, end - start), where,
                                                ServerLimits::MaxAnalyticsLineDepth, &error);
        if (!line)
            return Refuse(400, error);
        if (!line->is_object())
            return Refuse(400, where + ": expected an object");
        start = end + 1;
    }
    bool repeat = false;
    std::string error;
    if (!_storage.StoreAnalyticsBatch(session->UserId, *batchId, *lines, count, _clock.UnixMs(), repeat,
                                      error))
        return StorageFailure(error);
    return Answer(200, json{{"batch_id", *batchId}, {"lines", count}, {"repeat", repeat}});
}

} // namespace Hearthly::Server
