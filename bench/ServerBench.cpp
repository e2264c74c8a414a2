// The game server on loopback: storage writes per second and their latency with 1, 16, 64 and
// 256 clients at once, next to the raw ceiling of the same database in the same run, on SQLite (WAL, full
// sync) and on PostgreSQL (a throwaway cluster with fsync on). Each client is its own account writing a 4 KiB
// board object with rising revisions over its own keep-alive connection for two seconds.
#include "GameServer.h"
#include "PostgresServerStorage.h"
#include "RequestHandler.h"
#include "SqliteServerStorage.h"
#include "SystemServerClock.h"
#include "ThrowawayPostgres.h"

#include "Platform/Base64.h"
#include "Platform/ILog.h"
#include "Platform/Json.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace
{

using namespace Hearthly;
using Clock = std::chrono::steady_clock;

// Info lines are dropped so that log output does not slow the requests being measured. Errors
// still reach stderr, where they do not mix with the results on stdout.
class QuietLog final : public Platform::ILog
{
  public:
    void Info(std::string_view) override {}
    void Error(std::string_view line) override
    {
        // A string_view need not end in a null byte, so its length is passed as the precision.
        std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }
};

// Given to the request handler as its key and sent by the clients as the user name of their basic
// authorization, with an empty password. Both sides have to use the same value.
constexpr const char* Key = "benchkey1234";
constexpr double Seconds = 2.0;

Server::ThrowawayPostgres* SharedCluster(std::string& error)
{
    // The cluster is started once, at the first call, and lives until the program ends. The
    // outcome is kept as well: after a failed start later calls do not try again, but copy the
    // stored reason into their own error and return null.
    static Server::ThrowawayPostgres cluster;
    static std::string problem;
    static bool started = cluster.Start(true, problem);
    error = problem;
    return started ? &cluster : nullptr;
}

// HEARTHLY_BENCH_PG_POOL sets the server's pool; 0 (the default) is the server's default, a
// connection per core.
size_t PoolSize()
{
    const char* text = std::getenv("HEARTHLY_BENCH_PG_POOL");
    // Text that does not begin with a number also gives 0, so it has the same effect as leaving
    // the variable unset.
    return text ? static_cast<size_t>(std::strtoul(text, nullptr, 10)) : 0;
}

// Runs CLIENT(c, start) on a thread per client. Each calls start() once it is ready (connected,
// logged in) and returns from it when every client is ready, so that their time runs together.
template <class Client> void RunClients(int clients, const Client& client)
{
    // Two-step gate: the threads count themselves in through "ready", and the calling thread opens
    // "go" when the count reaches the number of clients. Both are captured by reference, which
    // holds because the threads are joined before this function returns.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(
            [&, c]
            {
                // Makes sure that a client which returns early is counted too. Without that, one
                // failed login would leave "ready" short and the others waiting forever. A client
                // must call start() at most once, since a second call would count it twice and
                // open the gate too soon.
                bool started = false;
                const auto start = [&]
                {
                    started = true;
                    ++ready;
                    // Yielding gives up the core on each turn; with 256 clients there are far more
                    // threads than cores, and those still connecting need the time.
                    while (!go)
                        std::this_thread::yield();
                };
                client(c, start);
                if (!started)
                    ++ready; // it gave up before starting
            });
    while (ready < clients)
        std::this_thread::yield();
    go = true;
    for (auto& thread : threads)
        thread.join();
}

// A new folder for one case's files; empty when none could be made.
std::filesystem::path TemporaryFolder()
{
    // mkdtemp replaces the six X characters in place, so the pattern is a writable string and
    // holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "hearthly-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Declared ahead because the overload below, which takes the benchmark state, calls this one. This
// one does the work and reports through "error"; the other turns a failure into a skipped case.
std::unique_ptr<Server::IServerStorage> OpenStorage(bool postgres, const std::filesystem::path& folder,
                                                    const std::string& name, std::string& error);

// The server's storage on a new database NAME of the shared cluster, or on a SQLite file in FOLDER;
// when it does not open, the case is skipped with the reason.
std::unique_ptr<Server::IServerStorage> OpenStorage(benchmark::State& state, bool postgres,
                                                    const std::filesystem::path& folder,
                                                    const std::string& name)
{
    std::string error;
    auto storage = OpenStorage(postgres, folder, name, error);
    // The caller just has to return when it gets null, as the skip has been recorded here.
    if (!storage)
        state.SkipWithError(error.c_str());
    return storage;
}

std::unique_ptr<Server::IServerStorage> OpenStorage(bool postgres, const std::filesystem::path& folder,
                                                    const std::string& name, std::string& error)
{
    // Checked for both backends, although just the SQLite file is put in the folder, so a case
    // fails the same way on either.
    if (folder.empty())
    {
        error = "no temporary folder";
        return nullptr;
    }
    if (postgres)
    {
        auto* cluster = SharedCluster(error);
        if (cluster == nullptr)
        {
            // The prefix tells in the skipped case's message that the cluster did not start, as
            // opposed to a database that could not be made or opened.
            error = "PostgreSQL: " + error;
            return nullptr;
        }
        auto pg = std::make_unique<Server::PostgresServerStorage>(PoolSize()); // --pg-pool
        // The database must exist before the storage connects to it. The || stops at the first
        // failure, so "error" holds the reason of the step that failed.
        if (!cluster->CreateDatabase(name, error) || !pg->Open(cluster->Uri(name), error))
            return nullptr;
        return pg;
    }
    auto sqlite = std::make_unique<Server::SqliteServerStorage>();
    if (!sqlite->Open((folder / (name + ".sqlite")).string(), error))
        return nullptr;
    return sqlite;
}

void Writes(benchmark::State& state, bool postgres)
{
    const int clients = static_cast<int>(state.range(0));
    QuietLog log;
    std::string error;
    const std::filesystem::path folder = TemporaryFolder();
    // Counted across calls and backends, so each case gets a fresh name, "bench1", "bench2" and so
    // on. The cluster is shared by the whole run, and a repeated name would clash with a database
    // made earlier.
    static int databases = 0;
    auto storage = OpenStorage(state, postgres, folder, "bench" + std::to_string(++databases));
    if (!storage)
        return;
    Server::SystemServerClock clock;
    // The handler is given the storage, and the server the handler, so they are built in this
    // order and must be taken down the other way round.
    Server::RequestHandler handler(*storage, clock, Server::HandlerSettings{Key}, log);
    // Port 0 lets the system choose a free port, which the clients read back from server.Port(). A
    // fixed one could collide with another process.
    Server::ListenOptions listen{"127.0.0.1", 0, "", "", 128};
    listen.MaxConnectionsPerAddress = 4096; // every client is on 127.0.0.1
    listen.IoThreads =
        std::getenv("HEARTHLY_BENCH_IO_THREADS") ? std::atoi(std::getenv("HEARTHLY_BENCH_IO_THREADS")) : 4;
    // Without the variable the field keeps the default of ListenOptions, whereas the I/O threads
    // above are set to 4.
    if (const char* threads = std::getenv("HEARTHLY_BENCH_THREADS"))
        listen.Threads = std::atoi(threads);
    Server::GameServer server(handler, listen, log);
    if (!server.Start(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }

    const std::string value(4096, 'x');
    // One list per client, created before the threads start. A thread appends to its own list
    // alone, so no lock is needed and none distorts the latencies; the failures, which all threads
    // share, are atomic.
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> failures{0};
    for (auto _ : state)
        RunClients(clients,
                   [&](int c, const auto& start)
                   {
                       // A connection per client, kept open from the login through all its writes,
                       // so that reconnecting is not part of the latency. TCP_NODELAY stops small
                       // packets from being held back to be joined with later ones.
                       httplib::Client http("127.0.0.1", server.Port());
                       http.set_keep_alive(true);
                       http.set_tcp_nodelay(true);
                       // The login happens before start(), so creating the account does not use up
                       // any of the two seconds. The client number in the device id gives each
                       // client an account of its own.
                       const auto login = http.Post(
                           "/v1/auth/device",
                           {{"Authorization", "Basic " + Platform::Base64::Encode(std::string(Key) + ":")}},
                           "{\"device_id\":\"bench-device-" + std::to_string(c) + "-" +
                               std::to_string(databases) + "\",\"create\":true}",
                           "application/json");
                       const auto body = login ? Platform::Json::Parse(login->body, "login") : std::nullopt;
                       // Covers a missing reply, a body that is not JSON and a refusal without a
                       // token. The client gives up without calling start(), and RunClients()
                       // counts it as ready all the same.
                       if (!body || !body->contains("token"))
                       {
                           ++failures;
                           return;
                       }
                       const httplib::Headers auth = {
                           {"Authorization", "Bearer " + (*body)["token"].get<std::string>()}};
                       start();
                       // Taken after the gate has opened, so the time spent waiting for the slower
                       // clients does not shorten the run. The end is checked between writes: one
                       // begun just before it is still completed.
                       const auto end = Clock::now() + std::chrono::duration<double>(Seconds);
                       for (int64_t revision = 1; Clock::now() < end; ++revision)
                       {
                           // The nested braces make "objects" an array holding a single object.
                           // The request is built before the clock is read, so serialising the 4
                           // KiB value is not part of the latency.
                           const std::string request =
                               Platform::Json::Dump(nlohmann::json{{"objects",
                                                                    {{{"collection", "Save"},
                                                                      {"key", "Grid"},
                                                                      {"value", value},
                                                                      {"revision", revision}}}}});
                           const auto sent = Clock::now();
                           const auto reply =
                               http.Post("/v1/storage/write", auth, request, "application/json");
                           if (!reply || reply->status != 200)
                               ++failures;
                           latencies[c].push_back(
                               std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                       }
                   });
    // The lists are merged before sorting, so the percentiles are taken over all requests and not
    // averaged over clients.
    std::vector<double> all;
    for (const auto& list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    // The index is p times the count, cut to a whole number: with 200 samples the median is index
    // 100 and p99 index 198. It is limited to the last element, and an empty list gives 0.
    const auto percentile = [&](double p)
    { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))]; };
    // Dividing by the length of one run is right because the cases are registered with a single
    // iteration. With more, the latencies would add up while the divisor stayed the same.
    state.counters["writes_per_s"] = static_cast<double>(all.size()) / Seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["failed"] = failures.load();
    // The server stops before the storage behind it is released, and the folder goes last, once
    // the database in it is closed.
    server.Stop();
    storage.reset();
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be deleted does not
    // end the benchmark run.
    std::filesystem::remove_all(folder, ignored);
}

// The storage alone, no HTTP: each client a thread calling the storage's token write directly, so
// the share of the time spent in the database and in the HTTP layer can be told apart.
void StorageWrites(benchmark::State& state, bool postgres)
{
    const int clients = static_cast<int>(state.range(0));
    std::string error;
    const std::filesystem::path folder = TemporaryFolder();
    static int stores = 0;
    auto storage = OpenStorage(state, postgres, folder, "store" + std::to_string(++stores));
    if (!storage)
        return;
    // A fixed time used for creating the sessions and again for all writes. The sessions expire
    // later than this value, so none can run out, however long the case takes.
    const int64_t now = 1'750'000'000'000;
    // Accounts and sessions are created one after another before any thread starts. Client 3 gets
    // "token3", the name its thread builds again below. The session needs the user id that the
    // first call fills in, which the || guarantees by stopping if that call fails.
    for (int c = 0; c < clients; ++c)
    {
        Server::Account account;
        bool found = false, created = false;
        const std::string id = std::to_string(c);
        if (!storage->FindOrCreateDeviceAccount("device" + id, true, "user" + id, "name" + id, now, account,
                                                found, created, error) ||
            !storage->InsertSession(
                {"token" + id, "refresh" + id, account.UserId, now + 3'600'000, now + 7'200'000}, now, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const std::string value(4096, 'x');
    std::atomic<int64_t> writes{0};
    std::atomic<int> failures{0};
    for (auto _ : state)
        RunClients(clients,
                   [&](int c, const auto& start)
                   {
                       // There is nothing to connect or log in to here, so the client is ready at
                       // once and the gate just lines up the threads.
                       start();
                       const auto end = Clock::now() + std::chrono::duration<double>(Seconds);
                       for (int64_t revision = 1; Clock::now() < end; ++revision)
                       {
                           Server::SessionRecord session;
                           Server::WriteOutcome outcome;
                           bool authorized = false;
                           std::string failure;
                           // A write counts if the call succeeded, the token was accepted and the
                           // object was really written; anything else is a failure. The revision
                           // rises after either outcome, so a refused one is not sent again.
                           if (storage->WriteObjectsWithToken("token" + std::to_string(c),
                                                              {{"Save", "Grid", value, revision}}, now,
                                                              session, authorized, outcome, failure) &&
                               authorized && outcome.Written)
                               ++writes;
                           else
                               ++failures;
                       }
                   });
    state.counters["writes_per_s"] = static_cast<double>(writes.load()) / Seconds;
    state.counters["failed"] = failures.load();
    storage.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The ceiling the server is measured against: the same database, the same sync settings, each
// client its own connection committing one 4 KiB row at a time, no HTTP and no server between.
void RawWrites(benchmark::State& state, bool postgres)
{
    const int clients = static_cast<int>(state.range(0));
    std::string error;
    std::string pattern = (std::filesystem::temp_directory_path() / "hearthly-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    std::string uri;
    static int raws = 0;
    if (postgres)
    {
        auto* cluster = SharedCluster(error);
        const std::string name = "raw" + std::to_string(++raws);
        if (cluster == nullptr || !cluster->CreateDatabase(name, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        uri = cluster->Uri(name);
        // A connection for the setup alone, closed before the clients open theirs, so the table is
        // in place by the time they insert.
        PGconn* setup = PQconnectdb(uri.c_str());
        PQclear(PQexec(setup, "CREATE TABLE raw (id BIGSERIAL PRIMARY KEY, client INT, value TEXT)"));
        PQfinish(setup);
    }
    else
    {
        uri = (folder / "raw.sqlite").string();
        sqlite3* setup = nullptr;
        sqlite3_open(uri.c_str(), &setup);
        // WAL mode is stored in the database file, so setting it once here also holds for the
        // connections opened later. With the client as primary key, a client's inserts replace its
        // one row and the table stays small; in PostgreSQL each insert adds a row.
        sqlite3_exec(setup,
                     "PRAGMA journal_mode=WAL; CREATE TABLE raw (client INTEGER PRIMARY KEY, value TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(setup);
    }
    const std::string value(4096, 'x');
    std::atomic<int64_t> writes{0};
    for (auto _ : state)
        RunClients(clients,
                   [&](int c, const auto& start)
                   {
                       // One group of handles stays null, depending on the backend. The clean-up
                       // at the end of the thread can still be written without branches, because
                       // SQLite and libpq both accept null there.
                       PGconn* pg = nullptr;
                       sqlite3* db = nullptr;
                       sqlite3_stmt* insert = nullptr;
                       if (postgres)
                           pg = PQconnectdb(uri.c_str());
                       else
                       {
                           sqlite3_open(uri.c_str(), &db);
                           // SQLite lets one connection write at a time. With this the others wait
                           // up to 60 seconds for the lock, where they would otherwise get a busy
                           // error at once and the ceiling would measure refusals.
                           sqlite3_busy_timeout(db, 60000);
                           // Unlike the journal mode, this setting belongs to the connection and
                           // is not stored in the file, so each client has to make it.
                           sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
                           sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO raw (client, value) VALUES (?, ?)",
                                              -1, &insert, nullptr);
                       }
                       const std::string id = std::to_string(c);
                       // Connecting and preparing the statement are finished by now, so the two
                       // seconds go to the inserts alone.
                       start();
                       const auto end = Clock::now() + std::chrono::duration<double>(Seconds);
                       while (Clock::now() < end)
                       {
                           bool ok = false;
                           if (postgres)
                           {
                               // Both values go as text. The null type list lets the server derive
                               // the types from the columns, and no lengths are needed because
                               // text parameters end at the null byte.
                               const char* values[] = {id.c_str(), value.c_str()};
                               PGresult* result =
                                   PQexecParams(pg, "INSERT INTO raw (client, value) VALUES ($1, $2)", 2,
                                                nullptr, values, nullptr, nullptr, 0);
                               ok = PQresultStatus(result) == PGRES_COMMAND_OK;
                               // A result is freed whether the insert succeeded or not; otherwise
                               // memory would grow with each pass.
                               PQclear(result);
                           }
                           else
                           {
                               sqlite3_bind_int(insert, 1, c);
                               // SQLITE_STATIC tells SQLite not to copy the text, so it must stay
                               // alive and unchanged while it is bound. It does: the string is
                               // constant and outlives all the threads.
                               sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()),
                                                 SQLITE_STATIC);
                               // No transaction is opened, so each insert commits by itself, and
                               // SQLITE_DONE comes back once that commit has gone through.
                               ok = sqlite3_step(insert) == SQLITE_DONE;
                               // Needed before the next pass, since SQLite refuses to bind to a
                               // statement that has been stepped and not reset.
                               sqlite3_reset(insert);
                           }
                           if (ok)
                               ++writes;
                       }
                       // The statement goes before its connection: sqlite3_close refuses to close,
                       // and leaves the connection open, while a statement on it remains.
                       sqlite3_finalize(insert);
                       sqlite3_close(db);
                       PQfinish(pg);
                   });
    state.counters["writes_per_s"] = static_cast<double>(writes.load()) / Seconds;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The registration below takes plain functions with the state as their one argument, so this
// wrapper and the five after it just fix the backend.
void SqliteRawWrites(benchmark::State& state)
{
    RawWrites(state, false);
}
void PostgresRawWrites(benchmark::State& state)
{
    RawWrites(state, true);
}

void PostgresStorageWrites(benchmark::State& state)
{
    StorageWrites(state, true);
}
void SqliteStorageWrites(benchmark::State& state)
{
    StorageWrites(state, false);
}

void SqliteWrites(benchmark::State& state)
{
    Writes(state, false);
}
void PostgresWrites(benchmark::State& state)
{
    Writes(state, true);
}

// Per backend and client count the raw ceiling, the storage alone and the server run back to
// back, so the figures of one row are measured under the same load of the machine.
const bool Registered = []
{
    // The order matters: three cases per backend, from the raw ceiling to the full server, because
    // the loops below step through the table in threes. A new case has to keep the groups whole,
    // with both steps adjusted.
    const std::pair<const char*, void (*)(benchmark::State&)> cases[] = {
        {"SqliteRawWrites", SqliteRawWrites},
        {"SqliteStorageWrites", SqliteStorageWrites},
        {"SqliteWrites", SqliteWrites},
        {"PostgresRawWrites", PostgresRawWrites},
        {"PostgresStorageWrites", PostgresStorageWrites},
        {"PostgresWrites", PostgresWrites}};
    // Gives 24 benchmarks: the three SQLite cases with 1 client, then with 16, 64 and 256, and
    // after them PostgreSQL likewise. One iteration is enough, as a pass already lasts two
    // seconds, and real time is used because the work is done on other threads than the one being
    // timed.
    for (size_t backend = 0; backend < std::size(cases); backend += 3)
        for (const int clients : {1, 16, 64, 256})
            for (size_t i = backend; i < backend + 3; ++i)
                benchmark::RegisterBenchmark(cases[i].first, cases[i].second)
                    ->Arg(clients)
                    ->Iterations(1)
                    ->UseRealTime()
                    ->Unit(benchmark::kSecond);
    // The value carries no meaning. Initialising this constant is what runs the registration,
    // before main() starts the benchmarks.
    return true;
}();

} // namespace
