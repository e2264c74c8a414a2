/*
 * Sends POST requests through the page's script and pairs each answer with its caller by a number.
 * Post stores the callback in a shared map under a fresh id and hands that id to the script. The
 * answer comes back through hearthly_fetched to Answered, which takes the entry out and queues the
 * callback on the scheduler. The destructor removes its own entries, so a later answer finds
 * nothing.
 */
#include "Platform/Web/FetchHttpTransport.h"

#include "Platform/Scheduler.h"

#include <emscripten.h>

#include <cstdlib>

extern "C"
{
void hearthly_js_fetch(int id, const char* url, const char* authorization, const char* body, int timeoutMs,
                       int maxBytes);

// Takes ownership of text: it is released with free, so it must be null or come from malloc.
EMSCRIPTEN_KEEPALIVE void hearthly_fetched(int id, int status, char* text)
{
    Hearthly::Platform::FetchHttpTransport::Answered(id, status, text);
    std::free(text);
}
}

namespace Hearthly::Platform
{

namespace
{

// A read of the largest object, escaped, fits well within this.
constexpr int MaxAnswerBytes = 8 * 1024 * 1024;

struct InFlight
{
    const FetchHttpTransport* Owner = nullptr;
    Scheduler* Loop = nullptr;
    std::function<void(HttpReply)> Done;
};

// The page has one run loop and no threads: the requests in flight, by id.
std::map<int, InFlight>& Requests()
{
    static std::map<int, InFlight> requests;
    return requests;
}

int NextId()
{
    static int id = 0;
    return ++id;
}

} // namespace

FetchHttpTransport::FetchHttpTransport(Scheduler& scheduler, std::string url, int timeoutMs)
    : _scheduler(scheduler), _url(std::move(url)), _timeoutMs(timeoutMs)
{
    while (!_url.empty() && _url.back() == '/')
        _url.pop_back();
}

FetchHttpTransport::~FetchHttpTransport()
{
    auto& requests = Requests();
    for (auto it = requests.begin(); it != requests.end();)
        it = it->second.Owner == this ? requests.erase(it) : std::next(it);
}

void FetchHttpTransport::Post(const std::string& path, const std::string& authorization, const std::string& body,
                              std::function<void(HttpReply)> done)
{
    const int id = NextId();
    // Stored before the script is called, so the entry exists however early the answer comes.
    Requests()[id] = InFlight{this, &_scheduler, std::move(done)};
    const std::string url = _url + path;
    hearthly_js_fetch(id, url.c_str(), authorization.c_str(), body.c_str(), _timeoutMs, MaxAnswerBytes);
}

void FetchHttpTransport::Answered(int id, int status, const char* text)
{
    auto& requests = Requests();
    const auto it = requests.find(id);
    if (it == requests.end())
        return;
    InFlight request = std::move(it->second);
    // Once erased, a second answer with the same id is ignored.
    requests.erase(it);
    request.Loop->Post([done = std::move(request.Done), reply = HttpReply{status, text ? text : ""}]
                       { done(reply); });
}

} // namespace Hearthly::Platform
