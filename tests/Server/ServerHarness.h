/*
 * Runs a whole server for each test and talks to it over HTTP. SetUp opens the storage that the
 * test parameter picks, then StartServer puts the handler on the storage and the server on the
 * handler. Post carries the requests, and LoginDevice, Write and Read build their JSON on top of
 * it. The clock and the log belong to the fixture and are handed to the handler, so a test moves
 * time itself and reads what was logged. PostgreSQL tests share one cluster, but each gets a
 * database of its own.
 */
#pragma once

// A real game server on 127.0.0.1 on a free port, over either backend, for the server tests.

#include "GameServer.h"
#include "IServerClock.h"
#include "Platform/Base64.h"
#include "PostgresServerStorage.h"
#include "RequestHandler.h"
#include "Secrets.h"
#include "SqliteServerStorage.h"
#include "ThrowawayPostgres.h"

#include "Platform/CapturingLog.h"
#include "Platform/Json.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Hearthly::Server::Testing
{

inline constexpr const char* TestServerKey = "testkey12345";

class FakeServerClock final : public IServerClock
{
  public:
    int64_t UnixMs() const override { return _now.load(); }
    void Advance(int64_t ms) { _now += ms; }

  private:
    // Atomic, so that a test can advance the time while another thread reads it.
    std::atomic<int64_t> _now{1'750'000'000'000};
};

enum class Backend
{
    Sqlite,
    Postgres
};

// GoogleTest puts this at the end of the test's name, where it takes only letters, digits and
// underscores.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// One cluster per test program, started on first use and removed at exit.
class SharedPostgres
{
  public:
    static SharedPostgres& Get()
    {
        static SharedPostgres instance;
        return instance;
    }
    bool Available() const { return _cluster.IsRunning(); }
    const std::string& Problem() const { return _problem; }
    bool Installed() const { return _installed; }
    // A fresh database for one test.
    std::string NewDatabase(std::string& error)
    {
        // Counts up before use, so the databases are t1, t2 and so on. The counter has no lock:
        // ask from one thread at a time. An empty result means that the database was not created.
        const std::string name = "t" + std::to_string(++_databases);
        return _cluster.CreateDatabase(name, error) ? _cluster.Uri(name) : std::string();
    }

  private:
    SharedPostgres()
    {
        // Keeps two cases apart: without binaries _installed stays false and SetUp skips the test,
        // while a cluster that was found but did not start makes it fail with _problem.
        _installed = ThrowawayPostgres::FindBinaries().has_value();
        if (_installed)
            _cluster.Start(false, _problem);
    }
    ThrowawayPostgres _cluster;
    std::string _problem;
    bool _installed = false;
    int _databases = 0;
};

struct Reply
{
    // Stays 0 when no HTTP answer came back, for example after a timeout.
    int Status = 0;
    nlohmann::json Body;
};

// The value of the one object a read returned, "" when it returned none; "!" for a failed read.
inline std::string ReadValue(const Reply& reply)
{
    // contains() is false on a null body too, so a 200 whose text was not JSON also gives "!".
    if (reply.Status != 200 || !reply.Body.contains("objects"))
        return "!";
    return reply.Body["objects"].empty() ? "" : reply.Body["objects"][0]["value"].get<std::string>();
}

// mkdtemp replaces the six X's in place, which is why it gets the string's own buffer. An empty
// path means failure.
inline std::filesystem::path MakeTempFolder(const char* name)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// The key is the user name and the password is empty, so the default encodes "testkey12345:".
inline std::string BasicKey(const std::string& key = TestServerKey)
{
    return "Basic " + Platform::Base64::Encode(key + ":");
}

class ServerFixture : public ::testing::TestWithParam<Backend>
{
  protected:
    void SetUp() override
    {
        _folder = MakeTempFolder("hearthly-server-test");
        ASSERT_FALSE(_folder.empty());
        std::string error;
        if (GetParam() == Backend::Sqlite)
        {
            auto storage = std::make_unique<SqliteServerStorage>();
            ASSERT_TRUE(storage->Open((_folder / "server.sqlite").string(), error)) << error;
            _storage = std::move(storage);
        }
        else
        {
            auto& shared = SharedPostgres::Get();
            // The skip returns from SetUp before a storage or server exists. GoogleTest then
            // leaves out the test's body but still calls TearDown.
            if (!shared.Installed())
                GTEST_SKIP() << "PostgreSQL binaries (initdb, pg_ctl) not found: install the postgresql "
                                "package to run this suite on PostgreSQL";
            ASSERT_TRUE(shared.Available())
                << "the throwaway PostgreSQL cluster did not start: " << shared.Problem();
            _postgresUri = shared.NewDatabase(error);
            ASSERT_FALSE(_postgresUri.empty()) << error;
            auto storage = std::make_unique<PostgresServerStorage>(8);
            ASSERT_TRUE(storage->Open(_postgresUri, error)) << error;
            _storage = std::move(storage);
        }
        StartServer();
    }

    // Reads _listen at the time of the call, so a test can reset _server, change _listen and start
    // again on the same data. Reset _server first: assigning _handler destroys the handler that
    // the old server was built on.
    void StartServer()
    {
        HandlerSettings settings{TestServerKey, SessionTtlMs, RefreshTtlMs};
        _handler = std::make_unique<RequestHandler>(*_storage, _clock, settings, _log);
        _server = std::make_unique<GameServer>(*_handler, _listen, _log);
        std::string error;
        ASSERT_TRUE(_server->Start(error)) << error;
    }

    void TearDown() override
    {
        // Goes from the top down, as each object was built on the next one, and removes the files
        // once the storage is closed. After a skip the pointers are null and reset does nothing.
        // The error code keeps a failed removal from throwing.
        _server.reset();
        _handler.reset();
        _storage.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Opens a new client for each call, so threads can post at the same time without sharing one.
    // An empty authorization sends no such header, and a body that is not JSON becomes null.
    Reply Post(const std::string& path, const std::string& authorization, const std::string& body)
    {
        httplib::Client client("127.0.0.1", _server->Port());
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(10, 0);
        httplib::Headers headers;
        if (!authorization.empty())
            headers.emplace("Authorization", authorization);
        auto result = client.Post(path.c_str(), headers, body, "application/json");
        Reply reply;
        if (!result)
            return reply;
        reply.Status = result->status;
        reply.Body = Platform::Json::Parse(result->body, "reply").value_or(nlohmann::json());
        return reply;
    }

    struct Login
    {
        std::string Token;
        std::string Refresh;
        std::string UserId;
        std::string Bearer() const { return "Bearer " + Token; }
    };

    Login LoginDevice(const std::string& deviceId)
    {
        const Reply reply = Post("/v1/auth/device", BasicKey(),
                                 nlohmann::json{{"device_id", deviceId}, {"create", true}}.dump());
        // EXPECT and not ASSERT, because ASSERT can only return from a void function. The early
        // return then avoids reading tokens out of an error body.
        EXPECT_EQ(reply.Status, 200) << reply.Body;
        if (reply.Status != 200)
            return {};
        return {reply.Body["token"], reply.Body["refresh_token"], reply.Body["user_id"]};
    }

    Reply Write(const std::string& authorization, const std::string& key, const std::string& value,
                int64_t revision, const std::string& collection = "Save")
    {
        // The braces matter: a list of pairs that start with a string becomes a JSON object, and
        // the list around it becomes an array, here with one object.
        return Post("/v1/storage/write", authorization,
                    nlohmann::json{{"objects",
                                    {{{"collection", collection},
                                      {"key", key},
                                      {"value", value},
                                      {"revision", revision},
                                      {"permission_read", 1},
                                      {"permission_write", 1}}}}}
                        .dump());
    }

    Reply Read(const std::string& authorization, const std::string& key, const std::string& userId = "",
               const std::string& collection = "Save")
    {
        nlohmann::json object{{"collection", collection}, {"key", key}};
        if (!userId.empty())
            object["user_id"] = userId;
        return Post("/v1/storage/read", authorization, nlohmann::json{{"objects", {object}}}.dump());
    }

    // Sets an object's stored revision behind the server's back, as an old database may hold it.
    bool ForceRevision(const std::string& userId, const std::string& key, int64_t revision)
    {
        // Goes through a connection of its own to the same database. True means that exactly one
        // row changed, so a missing object gives false. The collection is not part of the
        // condition, so the key should be in one collection only.
        const std::string sql = "UPDATE objects SET revision = " + std::to_string(revision) +
                                " WHERE user_id = '" + userId + "' AND object_key = '" + key + "'";
        if (GetParam() == Backend::Sqlite)
        {
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open((_folder / "server.sqlite").c_str(), &db) == SQLITE_OK &&
                            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                            sqlite3_changes(db) == 1;
            // Needed after a failed open too, as SQLite may still have handed out a handle.
            sqlite3_close(db);
            return ok;
        }
        PGconn* db = PQconnectdb(_postgresUri.c_str());
        PGresult* result = PQexec(db, sql.c_str());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK && std::string(PQcmdTuples(result)) == "1";
        PQclear(result);
        PQfinish(db);
        return ok;
    }

    // The storage's whole content as text; comparing two dumps shows whether the requests between
    // them changed anything.
    std::string Dump()
    {
        std::string text;
        std::string error;
        EXPECT_TRUE(_storage->DumpAll(text, error)) << error;
        return text;
    }

    // Both are measured on _clock, not in real time, so a test passes them with Advance instead of
    // waiting.
    static constexpr int64_t SessionTtlMs = 60'000;
    static constexpr int64_t RefreshTtlMs = 600'000;

    // Port 0 lets the system pick a free port; Post asks the server which one it got.
    ListenOptions _listen{"127.0.0.1", 0, "", "", 16};
    std::filesystem::path _folder;
    std::string _postgresUri;
    FakeServerClock _clock;
    Platform::CapturingLog _log;
    // Members are destroyed in reverse order, so keep storage, handler, server in this order: it
    // matches TearDown.
    std::unique_ptr<IServerStorage> _storage;
    std::unique_ptr<RequestHandler> _handler;
    std::unique_ptr<GameServer> _server;
};

} // namespace Hearthly::Server::Testing
