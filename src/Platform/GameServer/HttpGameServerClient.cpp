#include "Platform/GameServer/HttpGameServerClient.h"

#include "Platform/Base64.h"
#include "Platform/Files.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"
#include "Platform/Scheduler.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

namespace Hearthly::Platform
{

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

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

// A read of the largest object, escaped, fits well within this.
constexpr size_t MaxAnswerBytes = 8 * 1024 * 1024;

bool Retryable(int status)
{
    return status == 0 || status == 401 || status == 408 || status == 429 || status >= 500;
}

} // namespace

HttpGameServerClient::HttpGameServerClient(Scheduler& scheduler, ILog& log, GameServerSettings settings)
    : _scheduler(scheduler), _log(log), _settings(std::move(settings)), _alive(std::make_shared<bool>(true)),
      _backoff(_settings.RetryBaseMs, _settings.RetryMaxMs), _random(std::random_device{}())
{
    // Writes cut off by a crash leave temporary files that nothing reads.
    if (!_settings.PendingFile.empty())
        Files::RemoveTemporaries(_settings.PendingFile);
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
    _worker = std::thread([this] { WorkerLoop(); });
}

HttpGameServerClient::~HttpGameServerClient()
{
    *_alive = false;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        if (_http)
            _http->stop();
    }
    _wake.notify_all();
    _worker.join();
    // A text queued just before quitting still reaches the file.
    if (_dirty && !_settings.PendingFile.empty())
        Files::WriteAtomic(_settings.PendingFile, _pending.ToJson());
}

void HttpGameServerClient::Post(std::function<void()> onRunLoop)
{
    _scheduler.PostFromAnyThread(
        [alive = _alive, onRunLoop = std::move(onRunLoop)]
        {
            if (*alive)
                onRunLoop();
        });
}

void HttpGameServerClient::AuthenticateDevice(const std::string& deviceId, bool create,
                                              std::function<void(const GameServerAuthResult&)> done)
{
    {
        std::lock_guard lock(_mutex);
        _deviceId = deviceId;
        _create = create;
        _jobs.push_back(
            [this, deviceId, create, done = std::move(done)]
            {
                const GameServerAuthResult result = Authenticate(deviceId, create);
                if (done)
                    Post([done, result] { done(result); });
            });
    }
    _wake.notify_all();
}

void HttpGameServerClient::ReadObject(const std::string& collection, const std::string& key,
                                      const std::string& userId,
                                      std::function<void(const GameServerReadResult&)> done)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(
            [this, collection, key, userId, done = std::move(done)]
            {
                json object{{"collection", collection}, {"key", key}};
                if (!userId.empty())
                    object["user_id"] = userId;
                const Reply reply =
                    SendWithSession("/v1/storage/read", Json::Dump(json{{"objects", {object}}}));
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
                            std::lock_guard lock(_mutex);
                            _pending.RaiseAbove({*c, *k}, *revision);
                            _dirty = true;
                        }
                    }
                }
                if (done)
                    Post([done, result] { done(result); });
            });
    }
    _wake.notify_all();
}

int64_t HttpGameServerClient::WriteObject(const GameServerWrite& object)
{
    int64_t revision = 0;
    {
        std::lock_guard lock(_mutex);
        revision = _pending.Put(object);
        _dirty = true;
    }
    _wake.notify_all();
    return revision;
}

void HttpGameServerClient::UploadAnalytics(const std::string& batchId, const std::string& lines,
                                           std::function<void(const GameServerAnalyticsResult&)> done)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(
            [this, batchId, lines, done = std::move(done)]
            {
                const Reply reply = SendWithSession("/v1/analytics/write",
                                                    Json::Dump(json{{"batch_id", batchId}, {"lines", lines}}));
                GameServerAnalyticsResult result;
                if (reply.Status != 200)
                    result.Error = {reply.Status, ErrorText(reply.Status, reply.Body)};
                else
                {
                    result.Ok = true;
                    if (const auto body = Json::Parse(reply.Body, "game server answer"); body && body->is_object())
                        if (const auto it = body->find("repeat"); it != body->end() && it->is_boolean())
                            result.Repeat = it->get<bool>();
                }
                if (done)
                    Post([done, result] { done(result); });
            });
    }
    _wake.notify_all();
}

void HttpGameServerClient::Logout(std::function<void()> done)
{
    {
        std::lock_guard lock(_mutex);
        _deviceId.clear();
        _jobs.push_back(
            [this, done = std::move(done)]
            {
                if (!_tokens.Token.empty())
                    Send("/v1/auth/logout", "Bearer " + _tokens.Token, "{}");
                _tokens = {};
                PublishSession(std::nullopt);
                if (done)
                    Post(done);
            });
    }
    _wake.notify_all();
}

bool HttpGameServerClient::HasPendingUpload(const std::string& collection, const std::string& key) const
{
    std::lock_guard lock(_mutex);
    return _pending.Has({collection, key});
}

size_t HttpGameServerClient::PendingUploadCount() const
{
    std::lock_guard lock(_mutex);
    return _pending.Count();
}

void HttpGameServerClient::WorkerLoop()
{
    std::unique_lock lock(_mutex);
    auto nextUploadAt = SteadyClock::now();
    while (!_stopping)
    {
        PersistIfDirty(lock);
        if (_stopping)
            break;
        if (!_jobs.empty())
        {
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        const bool canUpload = _pending.Count() > 0 && (!_tokens.Token.empty() || !_deviceId.empty());
        if (canUpload && SteadyClock::now() >= nextUploadAt)
        {
            if (TryUpload(lock))
                _backoff.Reset();
            else
                nextUploadAt = SteadyClock::now() + std::chrono::milliseconds(_backoff.NextDelayMs(_random));
            continue;
        }
        if (canUpload)
            _wake.wait_until(lock, nextUploadAt);
        else
            _wake.wait(lock);
    }
}

void HttpGameServerClient::PersistIfDirty(std::unique_lock<std::mutex>& lock)
{
    if (!_dirty || _settings.PendingFile.empty())
        return;
    const std::string text = _pending.ToJson();
    _dirty = false;
    lock.unlock();
    std::string error;
    const bool written = Files::WriteAtomic(_settings.PendingFile, text, &error);
    lock.lock();
    if (!written)
        _log.Error("Can not keep the pending uploads: " + error);
}

bool HttpGameServerClient::TryUpload(std::unique_lock<std::mutex>& lock)
{
    const auto upload = _pending.First();
    if (!upload)
        return true;
    const PendingUploads::ObjectId id{upload->Object.Collection, upload->Object.Key};
    const int64_t wireRevision = _pending.WireRevision(id);
    lock.unlock();
    const GameServerWrite& object = upload->Object;
    const std::string body = Json::Dump(json{{"objects",
                                              {{{"collection", object.Collection},
                                                {"key", object.Key},
                                                {"value", object.Value},
                                                {"revision", wireRevision},
                                                {"permission_read", object.PermissionRead},
                                                {"permission_write", object.PermissionWrite}}}}});
    const Reply reply = SendWithSession("/v1/storage/write", body);
    lock.lock();
    if (reply.Status == 200)
    {
        _pending.Taken(id, wireRevision);
        _pending.Acknowledge(id, upload->Revision);
        _dirty = true;
        Post([this, upload = GameServerUpload{object.Collection, object.Key, upload->Revision, true, {}}]
             { _objectUploaded.Raise(upload); });
        return true;
    }
    if (reply.Status == 409)
    {
        // The server holds another revision (another install of the account, or a counter lost
        // with the data folder). The device's newest text wins: it goes again as the next one
        // after that, after the same back-off as any refusal, so a disagreement never spins.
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
            _dirty = true;
        }
        if (_pending.AtRevisionLimit(id) && _reportedStuck.insert(id).second)
            _log.Error("Game server holds " + object.Collection + "/" + object.Key +
                       " at the largest revision; the device's copy replaces it");
        return false;
    }
    if (Retryable(reply.Status))
        return false;
    // Refused for good (too large, malformed): retrying can not help.
    const std::string why = ErrorText(reply.Status, reply.Body);
    _log.Error("Game server refused " + object.Collection + "/" + object.Key + ": " + why);
    _pending.Drop(id, upload->Revision);
    _dirty = true;
    Post([this,
          upload =
              GameServerUpload{object.Collection, object.Key, upload->Revision, false, {reply.Status, why}}]
         { _objectUploaded.Raise(upload); });
    return true;
}

HttpGameServerClient::Reply
HttpGameServerClient::Send(const std::string& path, const std::string& authorization, const std::string& body)
{
    httplib::Client* http = nullptr;
    {
        std::lock_guard lock(_mutex);
        if (_stopping)
            return {0, "stopping"};
        if (!_http)
        {
            _http = std::make_unique<httplib::Client>(_settings.Url);
            _http->set_connection_timeout(std::chrono::milliseconds(_settings.ConnectTimeoutMs));
            _http->set_read_timeout(std::chrono::milliseconds(_settings.RequestTimeoutMs));
            _http->set_write_timeout(std::chrono::milliseconds(_settings.RequestTimeoutMs));
            _http->set_keep_alive(true);
            // Headers and body go out as two writes; without this each request waits for a delayed ACK.
            _http->set_tcp_nodelay(true);
            _http->enable_server_certificate_verification(true);
            if (!_settings.CaCertFile.empty())
                _http->set_ca_cert_path(_settings.CaCertFile.c_str());
        }
        http = _http.get();
    }
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    request.set_header("Content-Type", "application/json");
    if (!authorization.empty())
        request.set_header("Authorization", authorization);
    // The answer is untrusted: a server that sends without end is cut off.
    std::string answer;
    bool tooLarge = false;
    request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t)
    {
        if (answer.size() + length > MaxAnswerBytes)
        {
            tooLarge = true;
            return false;
        }
        answer.append(data, length);
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    if (!http->send(request, response, error))
        return {0, tooLarge ? "answer too large" : httplib::to_string(error)};
    return {response.status, std::move(answer)};
}

HttpGameServerClient::Reply HttpGameServerClient::SendWithSession(const std::string& path,
                                                                  const std::string& body)
{
    auto reauthenticate = [this]() -> std::optional<Reply>
    {
        std::string deviceId;
        bool create = false;
        {
            std::lock_guard lock(_mutex);
            deviceId = _deviceId;
            create = _create;
        }
        if (deviceId.empty())
            return Reply{401, "no login"};
        const GameServerAuthResult auth = Authenticate(deviceId, create);
        if (!auth.Session)
            return Reply{auth.Error.Status == 0 ? 0 : 401, auth.Error.Message};
        return std::nullopt;
    };
    if (_tokens.Token.empty())
        if (auto failed = reauthenticate())
            return *failed;
    Reply reply = Send(path, "Bearer " + _tokens.Token, body);
    if (reply.Status != 401)
        return reply;
    // The session ran out: refresh it, and when the refresh is refused too, log in again.
    if (!RefreshSession())
        if (auto failed = reauthenticate())
            return *failed;
    return Send(path, "Bearer " + _tokens.Token, body);
}

GameServerAuthResult HttpGameServerClient::Authenticate(const std::string& deviceId, bool create)
{
    GameServerAuthResult result;
    const Reply reply = Send("/v1/auth/device", "Basic " + Base64::Encode(_settings.ServerKey + ":"),
                             Json::Dump(json{{"device_id", deviceId}, {"create", create}}));
    if (reply.Status != 200)
    {
        result.Error = {reply.Status, ErrorText(reply.Status, reply.Body)};
        return result;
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
        return result;
    }
    const auto created = body->find("created");
    _tokens = {*token, *refresh};
    result.Session = GameServerSession{
        *userId, *userName, created != body->end() && created->is_boolean() && created->get<bool>(),
        *refreshExpires};
    PublishSession(result.Session);
    return result;
}

bool HttpGameServerClient::RefreshSession()
{
    if (_tokens.Refresh.empty())
        return false;
    const Reply reply = Send("/v1/auth/refresh", "Basic " + Base64::Encode(_settings.ServerKey + ":"),
                             Json::Dump(json{{"refresh_token", _tokens.Refresh}}));
    const auto body = reply.Status == 200 ? Json::Parse(reply.Body, "game server answer") : std::nullopt;
    const std::string* token = body && body->is_object() ? Text(*body, "token") : nullptr;
    const std::string* refresh = token ? Text(*body, "refresh_token") : nullptr;
    const auto refreshExpires = token ? Whole(*body, "refresh_expires_ms") : std::nullopt;
    if (!token || !refresh || !refreshExpires)
    {
        _tokens = {};
        return false;
    }
    _tokens = {*token, *refresh};
    Post(
        [this, refreshExpires = *refreshExpires]
        {
            if (_session)
                _session->RefreshExpiresUnixMs = refreshExpires;
        });
    return true;
}

void HttpGameServerClient::PublishSession(std::optional<GameServerSession> session)
{
    Post([this, session = std::move(session)] { _session = session; });
}

} // namespace Hearthly::Platform
