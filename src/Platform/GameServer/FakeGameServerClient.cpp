/*
 * Plays both the client and the server in memory, with maps for accounts, objects and analytics
 * batches. A request with a callback is posted to the scheduler and looks at the online switch and
 * the session only when it runs there. Writes go into the pending uploads first; ScheduleDelivery
 * then posts a single Deliver, which moves them into the object map while the server is online and
 * a session exists. Posted work holds a copy of the alive flag and checks it before touching the
 * client, so a destroyed or moved client is not reached by old work.
 */
#include "Platform/GameServer/FakeGameServerClient.h"

#include "Platform/Scheduler.h"

#include <tuple>

namespace Hearthly::Platform
{

FakeGameServerClient::FakeGameServerClient(Scheduler& scheduler)
    : _scheduler(&scheduler), _alive(std::make_shared<bool>(true))
{
}

void FakeGameServerClient::MoveTo(Scheduler& scheduler)
{
    // Answers still queued on the old loop never run: that loop and its game are gone.
    *_alive = false;
    // A fresh flag is needed because queued lambdas still hold the old one; setting that back to
    // true would revive them.
    _alive = std::make_shared<bool>(true);
    _scheduler = &scheduler;
    // The Deliver that would have cleared this is dead with the old loop, so leaving it true would
    // block later deliveries. Session and waiting uploads carry over.
    _deliveryScheduled = false;
    ScheduleDelivery();
}

FakeGameServerClient::~FakeGameServerClient()
{
    *_alive = false;
}

void FakeGameServerClient::AuthenticateDevice(const std::string& deviceId, bool create,
                                              std::function<void(const GameServerAuthResult&)> done)
{
    _scheduler->Post(
        [this, alive = _alive, deviceId, create, done = std::move(done)]
        {
            if (!*alive)
                return;
            GameServerAuthResult result;
            if (!_online)
                result.Error = {0, "no answer from the game server"};
            else if (_loginError)
                result.Error = *_loginError;
            else
            {
                _calls.push_back("auth");
                bool created = false;
                auto it = _accounts.find(deviceId);
                if (it == _accounts.end() && create)
                {
                    // The id comes from the map's size before the insert: the first device gets
                    // user-1, the second user-2. Accounts are not erased, so no id is given twice.
                    it = _accounts.emplace(deviceId, "user-" + std::to_string(_accounts.size() + 1)).first;
                    created = true;
                }
                // Still at the end only for an unknown device with create false. A session from an
                // earlier login then stays as it was.
                if (it == _accounts.end())
                    result.Error = {404, "game server: 404 no account for this device"};
                else
                {
                    result.Session =
                        GameServerSession{it->second, "player-" + it->second, created, INT64_MAX};
                    _session = result.Session;
                    // Writes made before the login had no session to go to, so they are started
                    // here.
                    ScheduleDelivery();
                }
            }
            if (done)
                done(result);
        });
}

void FakeGameServerClient::ReadObject(const std::string& collection, const std::string& key,
                                      const std::string& userId,
                                      std::function<void(const GameServerReadResult&)> done)
{
    _scheduler->Post(
        [this, alive = _alive, collection, key, userId, done = std::move(done)]
        {
            if (!*alive)
                return;
            GameServerReadResult result;
            if (!_online)
                result.Error = {0, "no answer from the game server"};
            else if (!_session)
                result.Error = {401, "game server: 401 session expired or unknown"};
            else
            {
                _calls.push_back("read " + collection + "/" + key);
                result.Ok = true;
                // An empty user id means the logged-in user. Another user's object gives Ok
                // without an object, just like one that does not exist.
                if (userId.empty() || userId == _session->UserId)
                    result.Object = ServerObject(_session->UserId, collection, key);
                if (result.Object)
                    _pending.RaiseAbove({collection, key}, result.Object->Revision);
            }
            if (done)
                done(result);
        });
}

int64_t FakeGameServerClient::WriteObject(const GameServerWrite& object)
{
    // The revision is handed out at once, even offline or before login. Deliver may still store
    // the text under a higher one.
    const int64_t revision = _pending.Put(object);
    ScheduleDelivery();
    return revision;
}

void FakeGameServerClient::UploadAnalytics(const std::string& batchId, const std::string& lines,
                                           std::function<void(const GameServerAnalyticsResult&)> done)
{
    _scheduler->Post(
        [this, alive = _alive, batchId, lines, done = std::move(done)]
        {
            if (!*alive)
                return;
            GameServerAnalyticsResult result;
            if (!_online)
                result.Error = {0, "no answer from the game server"};
            else if (!_session)
                result.Error = {401, "game server: 401 session expired or unknown"};
            else if (_analyticsError)
                result.Error = *_analyticsError;
            else
            {
                _calls.push_back("analytics " + batchId);
                result.Ok = true;
                // emplace keeps an existing entry and returns false, so a batch sent twice is
                // reported as a repeat and keeps its first lines.
                result.Repeat = !_analytics[_session->UserId].emplace(batchId, lines).second;
            }
            if (done)
                done(result);
        });
}

const std::map<std::string, std::string>& FakeGameServerClient::AnalyticsBatches(const std::string& userId) const
{
    // Static, because the method returns a reference that must outlive the call.
    static const std::map<std::string, std::string> none;
    const auto it = _analytics.find(userId);
    return it == _analytics.end() ? none : it->second;
}

void FakeGameServerClient::Logout(std::function<void()> done)
{
    _scheduler->Post(
        [this, alive = _alive, done = std::move(done)]
        {
            if (!*alive)
                return;
            // Offline the session still ends, but nothing is recorded since the server was not
            // reached. Waiting uploads stay for the next login.
            if (_online && _session)
                _calls.push_back("logout");
            _session.reset();
            if (done)
                done();
        });
}

bool FakeGameServerClient::HasPendingUpload(const std::string& collection, const std::string& key) const
{
    return _pending.Has({collection, key});
}

void FakeGameServerClient::SetOnline(bool online)
{
    _online = online;
    ScheduleDelivery();
}

void FakeGameServerClient::SetServerObject(const GameServerObject& object)
{
    // Replaces what is held without comparing revisions, so a test can also set a lower one.
    _objects[{object.UserId, object.Collection, object.Key}] = object;
}

std::optional<GameServerObject> FakeGameServerClient::ServerObject(const std::string& userId,
                                                                   const std::string& collection,
                                                                   const std::string& key) const
{
    const auto it = _objects.find({userId, collection, key});
    if (it == _objects.end())
        return std::nullopt;
    return it->second;
}

void FakeGameServerClient::ScheduleDelivery()
{
    // With a delivery already posted, another is not needed: Deliver empties the whole queue.
    // Whoever changes one of the other conditions has to call this again, as login, write,
    // SetOnline and MoveTo do.
    if (_deliveryScheduled || !_online || !_session || _pending.Count() == 0)
        return;
    _deliveryScheduled = true;
    _scheduler->Post(
        [this, alive = _alive]
        {
            if (*alive)
                Deliver();
        });
}

void FakeGameServerClient::Deliver()
{
    _deliveryScheduled = false;
    while (_online && _session && _pending.Count() > 0)
    {
        // A copy, because its fields are still needed after Acknowledge has changed the queue.
        auto upload = *_pending.First();
        const std::string& user = _session->UserId;
        const PendingUploads::ObjectId id{upload.Object.Collection, upload.Object.Key};
        if (const auto held = ServerObject(user, id.first, id.second);
            held && held->Revision >= upload.Revision)
        {
            // The same rule as the real client: the device's newest text goes above the server's.
            _pending.RaiseAbove(id, held->Revision);
            // Takes the queue's first upload afresh. With 5 held and 3 pending, the raised number
            // has to be above 5, or this loop would not end.
            continue;
        }
        _calls.push_back("write " + id.first + "/" + id.second + " " + std::to_string(upload.Revision));
        _objects[{user, id.first, id.second}] =
            GameServerObject{id.first, id.second, user, upload.Object.Value, upload.Revision};
        // Acknowledged before the event, so a handler that asks HasPendingUpload gets the state
        // after the upload.
        _pending.Acknowledge(id, upload.Revision);
        ++_uploadsTaken;
        _objectUploaded.Raise(GameServerUpload{id.first, id.second, upload.Revision, true, {}});
    }
}

} // namespace Hearthly::Platform
