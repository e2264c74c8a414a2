#include "Platform/GameServer/LoopGameServerClient.h"

#include "Platform/Base64.h"
#include "Platform/Files.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <algorithm>
#include <chrono>

namespace Hearthly::Platform
{

using nlohmann::json;

namespace
{

// The server's own words for a refusal, else the HTTP status.
std::string ErrorText(int status, const std::string& body)
{
    if (status == 0)
        return body.empty() ? "no answer from the game server" : "no answer from the game server: " + body;
    if (const auto parsed = Json::Parse(body, "game server answer"); parsed && parsed->is_object())
        if (const auto it = parsed->find("error"); it != parsed->end() && it->is_string())
            return "game server: " + std::to_string(status) + " " + it->get<std::string>();
    return "game server: HTTP " + std::to_string(status);
}

const std::string* Text(const json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::optional<int64_t> Whole(const json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int64_t>();
}

bool Retryable(int status)
{
    return status == 0 || status == 401 || status == 408 || status == 429 || status >= 500;
}

} // namespace

LoopGameServerClient::LoopGameServerClient(Scheduler& scheduler, ILog& log, IHttpTransport& transport,
                                           GameServerSettings settings)
    : _scheduler(scheduler), _log(log), _transport(transport), _settings(std::move(settings)),
      _alive(std::make_shared<bool>(true)), _backoff(_settings.RetryBaseMs, _settings.RetryMaxMs),
      _random(std::random_device{}())
{
    if (!_settings.PendingFile.empty() && Files::Exists(_settings.PendingFile))
    {
        std::string error;
        const auto text = Files::ReadAll(_settings.PendingFile, &error);
        if (!text || !_pending.FromJson(*text, error))
        {
            // Never overwrite what can not be read: keep it aside and start without it.
            const auto aside = _settings.PendingFile.string() + ".broken-" +
                               std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
            Files::MoveAside(_settings.PendingFile, aside);
            _log.Error("Unreadable pending uploads kept aside as " + aside + ": " + error);
        }
    }
}

LoopGameServerClient::~LoopGameServerClient()
{
    *_alive = false;
    if (_retryTimer != 0)
        _scheduler.Cancel(_retryTimer);
}

void LoopGameServerClient::Persist()
{
    if (_settings.PendingFile.empty())
        return;
    std::string error;
    if (!Files::WriteAtomic(_settings.PendingFile, _pending.ToJson(), &error))
        _log.Error("Can not keep the pending uploads: " + error);
}

void LoopGameServerClient::Enqueue(Job job)
{
    _jobs.push_back(std::move(job));
    // Never inside the call: the caller's answer comes on a later turn.
    _scheduler.Post(
        [this, alive = _alive]
        {
            if (*alive)
                Pump();
        });
}

void LoopGameServerClient::Pump()
{
    if (_busy)
        return;
    auto finished = [this, alive = _alive]
    {
        if (!*alive)
            return;
        _busy = false;
        Pump();
    };
    if (!_jobs.empty())
    {
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        job(finished);
        return;
    }
    const bool canUpload = _pending.Count() > 0 && (!_tokens.Token.empty() || !_deviceId.empty());
    if (!canUpload)
        return;
    const int64_t now = _scheduler.NowMs();
    if (now < _nextUploadAtMs)
    {
        if (_retryTimer == 0)
            _retryTimer = _scheduler.PostDelayed(_nextUploadAtMs - now,
                                                 [this]
                                                 {
                                                     _retryTimer = 0;
                                                     Pump();
                                                 });
        return;
    }
    _busy = true;
    TryUpload(
        [this, finished](bool ok)
        {
            if (ok)
                _backoff.Reset();
            else
                _nextUploadAtMs = _scheduler.NowMs() + _backoff.NextDelayMs(_random);
            finished();
        });
}

void LoopGameServerClient::Send(const std::string& path, const std::string& authorization, const std::string& body,
                                std::function<void(HttpReply)> done)
{
    _transport.Post(path, authorization, body,
                    [alive = _alive, done = std::move(done)](HttpReply reply)
                    {
                        if (*alive)
                            done(std::move(reply));
                    });
}

void LoopGameServerClient::AuthenticateDevice(const std::string& deviceId, bool create,
                                              std::function<void(const GameServerAuthResult&)> done)
{
    _deviceId = deviceId;
    _create = create;
    Enqueue(
        [this, deviceId, create, done = std::move(done)](Finished finished)
        {
            Authenticate(deviceId, create,
                         [done, finished](const GameServerAuthResult& result)
                         {
                             if (done)
                                 done(result);
                             finished();
                         });
        });
}

void LoopGameServerClient::ReadObject(const std::string& collection, const std::string& key,
                                      const std::string& userId,
                                      std::function<void(const GameServerReadResult&)> done)
{
    Enqueue(
        [this, collection, key, userId, done = std::move(done)](Finished finished)
        {
            json object{{"collection", collection}, {"key", key}};
            if (!userId.empty())
                object["user_id"] = userId;
            SendWithSession(
                "/v1/storage/read", Json::Dump(json{{"objects", {object}}}),
                [this, collection, key, done, finished](const HttpReply& reply)
                {
                    GameServerReadResult result;
                    if (reply.Status != 200)
                        result.Error = {reply.Status, ErrorText(reply.Status, reply.Body)};
                    else if (const auto body = Json::Parse(reply.Body, "game server answer");
                             !body || !body->is_object() || !body->contains("objects") ||
                             !(*body)["objects"].is_array())
                        result.Error = {reply.Status, "game server: unreadable answer"};
                    else
                    {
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
                            if (c && k && value && revision && *c == collection && *k == key)
                            {
                                result.Object =
                                    GameServerObject{*c, *k, owner ? *owner : std::string(), *value, *revision};
                                _pending.RaiseAbove({*c, *k}, *revision);
                                Persist();
                            }
                        }
                    }
                    if (done)
                        done(result);
                    finished();
                });
        });
}

int64_t LoopGameServerClient::WriteObject(const GameServerWrite& object)
{
    const int64_t revision = _pending.Put(object);
    Persist();
    _scheduler.Post(
        [this, alive = _alive]
        {
            if (*alive)
                Pump();
        });
    return revision;
}

void LoopGameServerClient::UploadAnalytics(const std::string& batchId, const std::string& lines,
                                           std::function<void(const GameServerAnalyticsResult&)> done)
{
    Enqueue(
        [this, batchId, lines, done = std::move(done)](Finished finished)
        {
            SendWithSession("/v1/analytics/write", Json::Dump(json{{"batch_id", batchId}, {"lines", lines}}),
                            [done, finished](const HttpReply& reply)
                            {
                                GameServerAnalyticsResult result;
                                if (reply.Status != 200)
                                    result.Error = {reply.Status, ErrorText(reply.Status, reply.Body)};
                                else
                                {
                                    result.Ok = true;
                                    if (const auto body = Json::Parse(reply.Body, "game server answer");
                                        body && body->is_object())
                                        if (const auto it = body->find("repeat");
                                            it != body->end() && it->is_boolean())
                                            result.Repeat = it->get<bool>();
                                }
                                if (done)
                                    done(result);
                                finished();
                            });
        });
}

void LoopGameServerClient::Logout(std::function<void()> done)
{
    _deviceId.clear();
    Enqueue(
        [this, done = std::move(done)](Finished finished)
        {
            auto end = [this, done, finished](const HttpReply&)
            {
                _tokens = {};
                _session.reset();
                if (done)
                    done();
                finished();
            };
            if (_tokens.Token.empty())
                end({});
            else
                Send("/v1/auth/logout", "Bearer " + _tokens.Token, "{}", end);
        });
}

bool LoopGameServerClient::HasPendingUpload(const std::string& collection, const std::string& key) const
{
    return _pending.Has({collection, key});
}

size_t LoopGameServerClient::PendingUploadCount() const
{
    return _pending.Count();
}

void LoopGameServerClient::TryUpload(std::function<void(bool)> done)
{
    const auto upload = _pending.First();
    if (!upload)
        return done(true);
    const PendingUploads::ObjectId id{upload->Object.Collection, upload->Object.Key};
    const int64_t wireRevision = _pending.WireRevision(id);
    const GameServerWrite& object = upload->Object;
    const std::string body = Json::Dump(json{{"objects",
                                              {{{"collection", object.Collection},
                                                {"key", object.Key},
                                                {"value", object.Value},
                                                {"revision", wireRevision},
                                                {"permission_read", object.PermissionRead},
                                                {"permission_write", object.PermissionWrite}}}}});
    SendWithSession(
        "/v1/storage/write", body,
        [this, upload = *upload, id, wireRevision, done](const HttpReply& reply)
        {
            const GameServerWrite& object = upload.Object;
            if (reply.Status == 200)
            {
                _pending.Taken(id, wireRevision);
                _pending.Acknowledge(id, upload.Revision);
                Persist();
                _objectUploaded.Raise(GameServerUpload{object.Collection, object.Key, upload.Revision, true, {}});
                return done(true);
            }
            if (reply.Status == 409)
            {
                // The server holds another revision (another install of the account, or a counter
                // lost with the save folder). The device's newest text wins: it goes again as the
                // next one after that, after the same back-off as any refusal.
                std::optional<int64_t> held;
                if (const auto parsed = Json::Parse(reply.Body, "game server answer");
                    parsed && parsed->is_object() && parsed->contains("conflicts") &&
                    (*parsed)["conflicts"].is_array())
                    for (const json& conflict : (*parsed)["conflicts"])
                        if (conflict.is_object())
                            if (const auto revision = Whole(conflict, "revision"); revision && *revision >= 0)
                                held = std::max(held.value_or(0), *revision);
                if (held)
                {
                    _pending.RaiseAbove(id, *held);
                    Persist();
                }
                if (_pending.AtRevisionLimit(id) && _reportedStuck.insert(id).second)
                    _log.Error("Game server holds " + object.Collection + "/" + object.Key +
                               " at the largest revision; the device's copy replaces it");
                return done(false);
            }
            if (Retryable(reply.Status))
                return done(false);
            // Refused for good (too large, malformed): retrying can not help.
            const std::string why = ErrorText(reply.Status, reply.Body);
            _log.Error("Game server refused " + object.Collection + "/" + object.Key + ": " + why);
            _pending.Drop(id, upload.Revision);
            Persist();
            _objectUploaded.Raise(
                GameServerUpload{object.Collection, object.Key, upload.Revision, false, {reply.Status, why}});
            done(true);
        });
}

void LoopGameServerClient::Reauthenticate(std::function<void(std::optional<HttpReply>)> done)
{
    if (_deviceId.empty())
        return done(HttpReply{401, "no login"});
    Authenticate(_deviceId, _create,
                 [done](const GameServerAuthResult& auth)
                 {
                     if (!auth.Session)
                         done(HttpReply{auth.Error.Status == 0 ? 0 : 401, auth.Error.Message});
                     else
                         done(std::nullopt);
                 });
}

void LoopGameServerClient::SendWithSession(const std::string& path, const std::string& body,
                                           std::function<void(HttpReply)> done)
{
    // The second try, after a refresh or a new login.
    auto again = [this, path, body, done](std::optional<HttpReply> failed)
    {
        if (failed)
            return done(*failed);
        Send(path, "Bearer " + _tokens.Token, body, done);
    };
    auto first = [this, path, body, done, again](std::optional<HttpReply> failed)
    {
        if (failed)
            return done(*failed);
        Send(path, "Bearer " + _tokens.Token, body,
             [this, done, again](HttpReply reply)
             {
                 if (reply.Status != 401)
                     return done(std::move(reply));
                 // The session ran out: refresh it, and when the refresh is refused too, log in again.
                 RefreshSession(
                     [this, again](bool refreshed)
                     {
                         if (refreshed)
                             again(std::nullopt);
                         else
                             Reauthenticate(again);
                     });
             });
    };
    if (_tokens.Token.empty())
        Reauthenticate(first);
    else
        first(std::nullopt);
}

void LoopGameServerClient::Authenticate(const std::string& deviceId, bool create,
                                        std::function<void(GameServerAuthResult)> done)
{
    Send("/v1/auth/device", "Basic " + Base64::Encode(_settings.ServerKey + ":"),
         Json::Dump(json{{"device_id", deviceId}, {"create", create}}),
         [this, done](const HttpReply& reply)
         {
             GameServerAuthResult result;
             if (reply.Status != 200)
             {
                 result.Error = {reply.Status, ErrorText(reply.Status, reply.Body)};
                 return done(result);
             }
             const auto body = Json::Parse(reply.Body, "game server answer");
             const std::string* token = body && body->is_object() ? Text(*body, "token") : nullptr;
             const std::string* refresh = token ? Text(*body, "refresh_token") : nullptr;
             const std::string* userId = token ? Text(*body, "user_id") : nullptr;
             const std::string* userName = token ? Text(*body, "username") : nullptr;
             const auto refreshExpires = token ? Whole(*body, "refresh_expires_ms") : std::nullopt;
             if (!token || !refresh || !userId || !userName || !refreshExpires)
             {
                 result.Error = {reply.Status, "game server: unreadable login answer"};
                 return done(result);
             }
             const auto created = body->find("created");
             _tokens = {*token, *refresh};
             result.Session = GameServerSession{
                 *userId, *userName, created != body->end() && created->is_boolean() && created->get<bool>(),
                 *refreshExpires};
             _session = result.Session;
             done(result);
         });
}

void LoopGameServerClient::RefreshSession(std::function<void(bool)> done)
{
    if (_tokens.Refresh.empty())
        return done(false);
    Send("/v1/auth/refresh", "Basic " + Base64::Encode(_settings.ServerKey + ":"),
         Json::Dump(json{{"refresh_token", _tokens.Refresh}}),
         [this, done](const HttpReply& reply)
         {
             const auto body = reply.Status == 200 ? Json::Parse(reply.Body, "game server answer") : std::nullopt;
             const std::string* token = body && body->is_object() ? Text(*body, "token") : nullptr;
             const std::string* refresh = token ? Text(*body, "refresh_token") : nullptr;
             const auto refreshExpires = token ? Whole(*body, "refresh_expires_ms") : std::nullopt;
             if (!token || !refresh || !refreshExpires)
             {
                 _tokens = {};
                 return done(false);
             }
             _tokens = {*token, *refresh};
             if (_session)
                 _session->RefreshExpiresUnixMs = *refreshExpires;
             done(true);
         });
}

} // namespace Hearthly::Platform
