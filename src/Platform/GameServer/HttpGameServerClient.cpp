/*
 * Talks to the game server over HTTP from one worker thread, so the public calls return without
 * waiting for the network. Requests are queued as jobs; the worker runs them in order without the
 * lock and posts the answers to the run loop. Object writes go to the upload queue instead, which
 * the worker saves to the pending file and sends when no job waits, pausing after a failure. The
 * mutex guards jobs, login data, uploads and the dirty flag; the tokens are used by the worker
 * alone, and the session is changed only on the run loop.
 */
#include "Platform/GameServer/HttpGameServerClient.h"

#include "Platform/ILog.h"
#include "Platform/Scheduler.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

namespace Hearthly::Platform
{

using SteadyClock = std::chrono::steady_clock;

namespace
{

// A read of the largest object, escaped, fits well within this.
constexpr size_t MaxAnswerBytes = 8 * 1024 * 1024;

} // namespace

HttpGameServerClient::HttpGameServerClient(Scheduler& scheduler, ILog& log, GameServerSettings settings)
    : _scheduler(scheduler), _log(log), _settings(std::move(settings)), _alive(std::make_shared<bool>(true)),
      _uploads(_settings.PendingFile, _log), _backoff(_settings.RetryBaseMs, _settings.RetryMaxMs),
      _random(std::random_device{}())
{
    // Started last, since WorkerLoop uses the members set up above.
    _worker = std::thread([this] { WorkerLoop(); });
}

HttpGameServerClient::~HttpGameServerClient()
{
    *_alive = false;
    {
        // Setting the flag under the lock keeps the worker from missing it between its check and
        // its wait. Stopping the HTTP client breaks off a running request, so the join need not
        // sit out its timeout.
        std::lock_guard lock(_mutex);
        _stopping = true;
        if (_http)
            _http->stop();
    }
    _wake.notify_all();
    // Jobs still queued are dropped without calling done. After the join no other thread uses the
    // uploads, so the final write needs no lock.
    _worker.join();
    // A text queued just before quitting still reaches the file.
    if (_dirty)
        _uploads.Write();
}

void HttpGameServerClient::Post(std::function<void()> onRunLoop)
{
    // The flag is a plain bool read on the run loop, so the client must be destroyed on that
    // thread too.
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
        // Remembered before the outcome is known, because SendWithSession logs in with it whenever
        // there is no usable session. Waiting uploads can therefore bring about a login even after
        // this one failed.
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
                // Jobs run without the lock. SendWithSession takes it itself, and the mutex is not
                // recursive.
                const GameServerReadResult result = GameServerProtocol::ReadAnswer(
                    SendWithSession("/v1/storage/read", GameServerProtocol::ReadBody(collection, key, userId)),
                    collection, key);
                if (result.Object)
                {
                    // WriteObject may change the uploads from the run loop at the same moment.
                    // Raising can change a waiting upload, so the file is marked for another save.
                    std::lock_guard lock(_mutex);
                    _uploads.Pending().RaiseAbove({collection, key}, result.Object->Revision);
                    _dirty = true;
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
        // Only the queue is changed here; the worker saves the text before it tries to send it.
        std::lock_guard lock(_mutex);
        revision = _uploads.Pending().Put(object);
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
        // Unlike an object write, a batch is not kept for later: after a failure the caller has to
        // send it again.
        _jobs.push_back(
            [this, batchId, lines, done = std::move(done)]
            {
                const GameServerAnalyticsResult result = GameServerProtocol::AnalyticsAnswer(
                    SendWithSession("/v1/analytics/write", GameServerProtocol::AnalyticsBody(batchId, lines)));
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
        // Cleared at the call and not in the job, so from now on no request can log in again by
        // itself, not even one queued earlier. Without a session those end with 401.
        _deviceId.clear();
        _jobs.push_back(
            [this, done = std::move(done)]
            {
                // The reply is ignored: the session ends on this side even if the server cannot be
                // reached.
                if (!_tokens.Token.empty())
                    Send("/v1/auth/logout", GameServerProtocol::BearerOf(_tokens), "{}");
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
    return _uploads.Pending().Has({collection, key});
}

size_t HttpGameServerClient::PendingUploadCount() const
{
    std::lock_guard lock(_mutex);
    return _uploads.Pending().Count();
}

void HttpGameServerClient::WorkerLoop()
{
    std::unique_lock lock(_mutex);
    auto nextUploadAt = SteadyClock::now();
    while (!_stopping)
    {
        // Each round saves first, then runs one job, and turns to uploads only when no job is
        // left.
        PersistIfDirty(lock);
        // Saving releases the lock, so the destructor may have set the flag and sent its wake-up
        // meanwhile. Without this check the worker could sleep through it and the join would hang.
        if (_stopping)
            break;
        if (!_jobs.empty())
        {
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            // The job may wait on the network and takes the lock itself, so holding it here would
            // deadlock.
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        // A device id is enough without a token, because the upload then logs in first. With
        // neither, the worker sleeps until a call wakes it.
        const bool canUpload = _uploads.Pending().Count() > 0 && (!_tokens.Token.empty() || !_deviceId.empty());
        // After a success nextUploadAt already lies in the past, so the next upload follows at
        // once. After a failure only uploads wait; jobs still run.
        if (canUpload && SteadyClock::now() >= nextUploadAt)
        {
            if (TryUpload(lock))
                _backoff.Reset();
            else
                nextUploadAt = SteadyClock::now() + std::chrono::milliseconds(_backoff.NextDelayMs(_random));
            continue;
        }
        // Waking early is harmless: the loop finds the time not yet reached and waits for the same
        // moment, so a new write does not shorten the pause.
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
    // Expects the lock held and returns with it held. Text and flag are taken together, so a
    // change made during the file write sets the flag again and leads to another save.
    const std::string text = _uploads.Text();
    _dirty = false;
    lock.unlock();
    _uploads.Write(text);
    lock.lock();
}

bool HttpGameServerClient::TryUpload(std::unique_lock<std::mutex>& lock)
{
    const auto attempt = _uploads.Next();
    // Nothing to send counts as done, so no pause follows.
    if (!attempt)
        return true;
    lock.unlock();
    const HttpReply reply = SendWithSession("/v1/storage/write", attempt->Body);
    lock.lock();
    // The queue may have changed while the request was out, so the answer is matched with the
    // attempt that was sent.
    UploadQueue::Outcome outcome = _uploads.Answer(*attempt, reply);
    if (outcome.Changed)
        _dirty = true;
    if (outcome.Announce)
        Post([this, upload = std::move(*outcome.Announce)] { _objectUploaded.Raise(upload); });
    return outcome.Done;
}

HttpReply HttpGameServerClient::Send(const GameServerProtocol::Request& request)
{
    return Send(request.Path, request.Authorization, request.Body);
}

HttpReply HttpGameServerClient::Send(const std::string& path, const std::string& authorization,
                                     const std::string& body)
{
    httplib::Client* http = nullptr;
    {
        std::lock_guard lock(_mutex);
        // Status 0 makes this look like a request without an answer.
        if (_stopping)
            return {0, "stopping"};
        if (!_http)
        {
            _http = std::make_unique<httplib::Client>(_settings.Url);
            _http->set_connection_timeout(std::chrono::milliseconds(_settings.ConnectTimeoutMs));
            // These limit each wait on the socket, not the whole request, which can take longer in
            // total.
            _http->set_read_timeout(std::chrono::milliseconds(_settings.RequestTimeoutMs));
            _http->set_write_timeout(std::chrono::milliseconds(_settings.RequestTimeoutMs));
            _http->set_keep_alive(true);
            // Headers and body go out as two writes; without this each request waits for a delayed ACK.
            _http->set_tcp_nodelay(true);
            _http->enable_server_certificate_verification(true);
            if (!_settings.CaCertFile.empty())
                _http->set_ca_cert_path(_settings.CaCertFile.c_str());
        }
        // Used below without the lock. Held through the request, it would block WriteObject on the
        // run loop and keep the destructor from calling stop.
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
        // Checked before appending, so answer stays within the limit: exactly 8388608 bytes pass,
        // one more ends the transfer.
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
    // A false return means no full answer came; 4xx and 5xx replies go out below with their
    // status. tooLarge tells our own cut-off from a network error.
    if (!http->send(request, response, error))
        return {0, tooLarge ? "answer too large" : httplib::to_string(error)};
    return {response.status, std::move(answer)};
}

HttpReply HttpGameServerClient::SendWithSession(const std::string& path, const std::string& body)
{
    auto reauthenticate = [this]() -> std::optional<HttpReply>
    {
        std::string deviceId;
        bool create = false;
        {
            // The run loop may change both in AuthenticateDevice or Logout, so they are copied
            // together.
            std::lock_guard lock(_mutex);
            deviceId = _deviceId;
            create = _create;
        }
        if (deviceId.empty())
            return HttpReply{401, "no login"};
        const GameServerAuthResult auth = Authenticate(deviceId, create);
        // Only a missing answer stays 0; other login failures become 401. An unreadable login with
        // status 200 would otherwise pass for a successful request.
        if (!auth.Session)
            return HttpReply{auth.Error.Status == 0 ? 0 : 401, auth.Error.Message};
        return std::nullopt;
    };
    if (_tokens.Token.empty())
        if (auto failed = reauthenticate())
            return *failed;
    HttpReply reply = Send(path, GameServerProtocol::BearerOf(_tokens), body);
    if (reply.Status != 401)
        return reply;
    // The session ran out: refresh it, and when the refresh is refused too, log in again.
    if (!RefreshSession())
        if (auto failed = reauthenticate())
            return *failed;
    // Sent only once more: a second 401 goes back to the caller, so this cannot loop.
    return Send(path, GameServerProtocol::BearerOf(_tokens), body);
}

GameServerAuthResult HttpGameServerClient::Authenticate(const std::string& deviceId, bool create)
{
    GameServerAuthResult result = GameServerProtocol::AuthenticateAnswer(
        Send(GameServerProtocol::Authenticate(_settings.ServerKey, deviceId, create)), _tokens);
    if (result.Session)
        PublishSession(result.Session);
    return result;
}

bool HttpGameServerClient::RefreshSession()
{
    if (_tokens.Refresh.empty())
        return false;
    // On failure the tokens are cleared, so SendWithSession must log in. The published session
    // stays until a login or logout replaces it.
    const auto refreshExpires = GameServerProtocol::RefreshAnswer(
        Send(GameServerProtocol::Refresh(_settings.ServerKey, _tokens)), _tokens);
    if (!refreshExpires)
        return false;
    Post(
        [this, refreshExpires = *refreshExpires]
        {
            // A refresh keeps the same user, so only the expiry changes.
            if (_session)
                _session->RefreshExpiresUnixMs = refreshExpires;
        });
    return true;
}

void HttpGameServerClient::PublishSession(std::optional<GameServerSession> session)
{
    // Posted, because the run loop reads the session. Login and logout jobs call this before they
    // post done, so the new session is queued ahead of the callback.
    Post([this, session = std::move(session)] { _session = session; });
}

} // namespace Hearthly::Platform
