/*
 * Runs game-server requests on the run loop, one chain of callbacks at a time. Public calls queue
 * a job or store an upload and then post a Pump. Pump starts the next job, or an upload when no
 * job waits, and holds _busy until that chain calls finished. Requests that need a login go
 * through SendWithSession, which renews the tokens after a 401 and tries once more. A chain that
 * didn't call finished would block everything behind it, so a new job has to end there on each of
 * its paths.
 */
#include "Platform/GameServer/LoopGameServerClient.h"

#include "Platform/ILog.h"

namespace Hearthly::Platform
{

// _uploads and _backoff read _settings, not the parameter, which has been moved from by then;
// _settings must stay declared before them. Nothing is sent from here: Pump first runs after a
// public call.
LoopGameServerClient::LoopGameServerClient(Scheduler& scheduler, ILog& log, IHttpTransport& transport,
                                           GameServerSettings settings)
    : _scheduler(scheduler), _log(log), _transport(transport), _settings(std::move(settings)),
      _alive(std::make_shared<bool>(true)), _uploads(_settings.PendingFile, _log),
      _backoff(_settings.RetryBaseMs, _settings.RetryMaxMs), _random(std::random_device{}())
{
}

LoopGameServerClient::~LoopGameServerClient()
{
    *_alive = false;
    // The timer's callback captures this without the alive flag, so it has to be cancelled here.
    if (_retryTimer != 0)
        _scheduler.Cancel(_retryTimer);
}

void LoopGameServerClient::Persist()
{
    _uploads.Write();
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
    // A job calls its caller's done before finished, and done may destroy the client, so the flag
    // is checked before a member is touched.
    auto finished = [this, alive = _alive]
    {
        if (!*alive)
            return;
        _busy = false;
        Pump();
    };
    if (!_jobs.empty())
    {
        // Taken off the queue and marked busy before it runs, because a logout without a token
        // finishes inside the call and pumps again. Popping later would let that nested Pump meet
        // the same entry, and setting _busy later would leave it set for good.
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        job(finished);
        return;
    }
    // Uploads need a token, or a device id to log in with. With neither they stay pending until
    // the Pump that follows a login.
    const bool canUpload = _uploads.Pending().Count() > 0 && (!_tokens.Token.empty() || !_deviceId.empty());
    if (!canUpload)
        return;
    const int64_t now = _scheduler.NowMs();
    // Only uploads wait out the back-off; jobs were handled above. With now at 10000 and the next
    // try at 10750, one timer is set for 750 ms, and other Pumps in the meantime leave it alone.
    if (now < _nextUploadAtMs)
    {
        if (_retryTimer == 0)
            _retryTimer = _scheduler.PostDelayed(_nextUploadAtMs - now,
                                                 [this]
                                                 {
                                                     // Cleared before Pump, which may have to set a new
                                                     // timer.
                                                     _retryTimer = 0;
                                                     Pump();
                                                 });
        return;
    }
    _busy = true;
    TryUpload(
        [this, finished](bool ok)
        {
            // A failure only moves the next allowed time. finished then pumps at once, which runs
            // a waiting job or sets the timer.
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

void LoopGameServerClient::Send(const GameServerProtocol::Request& request, std::function<void(HttpReply)> done)
{
    Send(request.Path, request.Authorization, request.Body, std::move(done));
}

void LoopGameServerClient::AuthenticateDevice(const std::string& deviceId, bool create,
                                              std::function<void(const GameServerAuthResult&)> done)
{
    // Kept now rather than inside the job, so a job queued earlier that has to log in again
    // already uses this device.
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
            SendWithSession(
                "/v1/storage/read", GameServerProtocol::ReadBody(collection, key, userId),
                [this, collection, key, done, finished](const HttpReply& reply)
                {
                    const GameServerReadResult result = GameServerProtocol::ReadAnswer(reply, collection, key);
                    if (result.Object)
                    {
                        // Done before the caller hears the result, so a write made inside done is
                        // numbered after the server's copy: if the server holds 7, it gets at
                        // least 8.
                        _uploads.Pending().RaiseAbove({collection, key}, result.Object->Revision);
                        Persist();
                    }
                    if (done)
                        done(result);
                    finished();
                });
        });
}

int64_t LoopGameServerClient::WriteObject(const GameServerWrite& object)
{
    // Stored and written to the file before a request starts. No job is queued: Pump finds the
    // upload itself, and a newer write for the same object replaces one still waiting.
    const int64_t revision = _uploads.Pending().Put(object);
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
            // Unlike object uploads, a batch is not kept or retried with back-off here; the result
            // goes to done, and sending it again is up to the caller.
            SendWithSession("/v1/analytics/write", GameServerProtocol::AnalyticsBody(batchId, lines),
                            [done, finished](const HttpReply& reply)
                            {
                                if (done)
                                    done(GameServerProtocol::AnalyticsAnswer(reply));
                                finished();
                            });
        });
}

void LoopGameServerClient::Logout(std::function<void()> done)
{
    // Cleared here and not in the job: a login requested right after this call sets a new id,
    // which the logout job would otherwise erase. Pending uploads stay for the next login.
    _deviceId.clear();
    Enqueue(
        [this, done = std::move(done)](Finished finished)
        {
            // The reply is ignored: the local session ends even when the server gave no answer.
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
                Send("/v1/auth/logout", GameServerProtocol::BearerOf(_tokens), "{}", end);
        });
}

bool LoopGameServerClient::HasPendingUpload(const std::string& collection, const std::string& key) const
{
    return _uploads.Pending().Has({collection, key});
}

size_t LoopGameServerClient::PendingUploadCount() const
{
    return _uploads.Pending().Count();
}

void LoopGameServerClient::TryUpload(std::function<void(bool)> done)
{
    auto attempt = _uploads.Next();
    if (!attempt)
        return done(true);
    // Copied because attempt is moved into the callback below, in the same call that passes the
    // body.
    const std::string body = attempt->Body;
    SendWithSession("/v1/storage/write", body,
                    [this, attempt = std::move(*attempt), done](const HttpReply& reply)
                    {
                        // A change is written to the file before listeners are told. outcome.Done
                        // then decides between resetting the back-off and waiting for another try.
                        UploadQueue::Outcome outcome = _uploads.Answer(attempt, reply);
                        if (outcome.Changed)
                            Persist();
                        if (outcome.Announce)
                            _objectUploaded.Raise(*outcome.Announce);
                        done(outcome.Done);
                    });
}

void LoopGameServerClient::Reauthenticate(std::function<void(std::optional<HttpReply>)> done)
{
    if (_deviceId.empty())
        return done(HttpReply{401, "no login"});
    Authenticate(_deviceId, _create,
                 [done](const GameServerAuthResult& auth)
                 {
                     // No answer stays 0, so callers can tell a lost connection from a refusal;
                     // another failed status, such as 500, is passed on as 401.
                     if (!auth.Session)
                         done(HttpReply{auth.Error.Status == 0 ? 0 : 401, auth.Error.Message});
                     else
                         done(std::nullopt);
                 });
}

// With a token the path is send, 401, refresh, send again; when the refresh fails, a new login
// takes its place. Without a token it logs in first. The request itself goes out at most twice.
void LoopGameServerClient::SendWithSession(const std::string& path, const std::string& body,
                                           std::function<void(HttpReply)> done)
{
    // The second try, after a refresh or a new login.
    auto again = [this, path, body, done](std::optional<HttpReply> failed)
    {
        if (failed)
            return done(*failed);
        // The token is read at this point because the refresh or login has just replaced it. This
        // reply is final, even another 401, so the chain can't loop.
        Send(path, GameServerProtocol::BearerOf(_tokens), body, done);
    };
    auto first = [this, path, body, done, again](std::optional<HttpReply> failed)
    {
        if (failed)
            return done(*failed);
        Send(path, GameServerProtocol::BearerOf(_tokens), body,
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
    Send(GameServerProtocol::Authenticate(_settings.ServerKey, deviceId, create),
         [this, done](const HttpReply& reply)
         {
             GameServerAuthResult result = GameServerProtocol::AuthenticateAnswer(reply, _tokens);
             // Set before done runs, so the callback already sees the new session. A failed login
             // leaves the previous one in view.
             if (result.Session)
                 _session = result.Session;
             done(result);
         });
}

void LoopGameServerClient::RefreshSession(std::function<void(bool)> done)
{
    // False sends SendWithSession on to a full login, so a missing refresh token costs no request.
    if (_tokens.Refresh.empty())
        return done(false);
    Send(GameServerProtocol::Refresh(_settings.ServerKey, _tokens),
         [this, done](const HttpReply& reply)
         {
             const auto refreshExpires = GameServerProtocol::RefreshAnswer(reply, _tokens);
             if (!refreshExpires)
                 return done(false);
             // Only the expiry changes; the rest of the session stays as the login gave it.
             if (_session)
                 _session->RefreshExpiresUnixMs = *refreshExpires;
             done(true);
         });
}

} // namespace Hearthly::Platform
