/*
 * Checks the string and integer stores. A shared contract runs against both the memory and the
 * SQLite store, and further tests cover what only a file can show: flushing, reopening, damage and
 * locking. Writes are visible in their own store at once but reach the file only with a flush or
 * when the store is destroyed. An unreadable file is moved aside and replaced, while a place that
 * can not be opened leaves the store working in memory. The tests use real files in temporary
 * folders and read the captured log to check what was reported.
 */
#include "Platform/CapturingLog.h"
#include "Platform/Files.h"
#include "Platform/MemoryKeyValueStore.h"
#include "Platform/SqliteKeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace Hearthly::Platform
{
namespace
{

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The behaviour every store shares, run against both.
class KeyValueStoreContract : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "hearthly-kv-XXXXXX").string();
        // mkdtemp replaces the X letters in place and creates the folder, so it needs a writable
        // buffer, and each test gets a folder of its own.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        if (std::string_view(GetParam()) == "sqlite")
            _store = std::make_unique<SqliteKeyValueStore>(_folder / "prefs.sqlite", _log);
        else
            _store = std::make_unique<MemoryKeyValueStore>();
    }
    void TearDown() override
    {
        // The SQLite store still flushes while it is destroyed, so it has to go before its folder
        // does.
        _store.reset();
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    fs::path _folder;
    CapturingLog _log;
    std::unique_ptr<IKeyValueStore> _store;
};

TEST_P(KeyValueStoreContract, StoresStringsAndIntsUnderOneKindEach)
{
    IKeyValueStore& store = *_store;
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", 15), 15);
    EXPECT_EQ(store.GetString("Name", "none"), "none");

    store.SetInt("Coins", -42);
    store.SetString("Storehouse_1.07", "[\n  {}\n]");
    // An empty key is a key like others, not a sign of a missing one.
    store.SetString("", "empty key");
    EXPECT_TRUE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins"), -42);
    EXPECT_EQ(store.GetString("Storehouse_1.07"), "[\n  {}\n]");
    EXPECT_EQ(store.GetString(""), "empty key");

    // Read as the other kind: the default.
    EXPECT_EQ(store.GetString("Coins", "d"), "d");
    EXPECT_EQ(store.GetInt("Storehouse_1.07", 3), 3);

    // A key changes kind when set as the other kind.
    store.SetString("Coins", "many");
    EXPECT_EQ(store.GetInt("Coins", 1), 1);
    EXPECT_EQ(store.GetString("Coins"), "many");

    store.DeleteKey("Coins");
    // Deleting a key that was never set does nothing and, as the check on the log shows, reports
    // nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_TRUE(store.Flush());
    EXPECT_THAT(_log.Lines(), IsEmpty());
}

// The names reach SetUp through GetParam, where any name but "sqlite" gives the memory store.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract, ::testing::Values("memory", "sqlite"));

class SqliteKeyValueStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "hearthly-sqlite-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _file = _folder / "prefs.sqlite";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    // Finds files moved aside by their prefix; a moved journal carries the same prefix and is
    // counted too.
    std::vector<std::string> BrokenFiles() const
    {
        std::vector<std::string> names;
        for (const std::string& name : Files::ListFiles(_folder))
            if (name.starts_with("prefs.sqlite.broken-"))
                names.push_back(name);
        return names;
    }

    // Runs SQL on the file behind the store's back.
    void Sql(const char* sql)
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(_file.c_str(), &database), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
        sqlite3_close(database);
    }

    fs::path _folder;
    fs::path _file;
    CapturingLog _log;
};

TEST_F(SqliteKeyValueStoreTest, FlushedValuesSurviveReopening)
{
    // The explicit length carries the text past the embedded zero byte, where a plain C string
    // would end. Together with the quotes this shows that values are stored by length and not
    // pasted into SQL.
    const std::string awkward("quote ' \" ; DROP TABLE entries; --\0tail", 38);
    {
        SqliteKeyValueStore store(_file, _log);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("Level", 7);
        store.SetString("Robert'); DROP TABLE entries;--", awkward);
        store.SetString("gone", "soon");
        ASSERT_TRUE(store.Flush());
        // This key is already in the file, so the second flush has to remove a row and overwrite
        // another, not just add new ones.
        store.DeleteKey("gone");
        store.SetInt("Level", 8);
        ASSERT_TRUE(store.Flush());
    }
    SqliteKeyValueStore store(_file, _log);
    EXPECT_EQ(store.GetInt("Level"), 8);
    EXPECT_EQ(store.GetString("Robert'); DROP TABLE entries;--"), awkward);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_THAT(_log.Lines(), IsEmpty());
}

TEST_F(SqliteKeyValueStoreTest, OnlyFlushedWritesReachTheFile)
{
    SqliteKeyValueStore store(_file, _log);
    store.SetInt("flushed", 1);
    ASSERT_TRUE(store.Flush());
    store.SetInt("pending", 2);
    store.DeleteKey("flushed");

    // Another reader of the file (as after a crash) sees the last flush only.
    SqliteKeyValueStore other(_file, _log);
    EXPECT_EQ(other.GetInt("flushed", -1), 1);
    EXPECT_FALSE(other.HasKey("pending"));

    ASSERT_TRUE(store.Flush());
    SqliteKeyValueStore third(_file, _log);
    EXPECT_FALSE(third.HasKey("flushed"));
    EXPECT_EQ(third.GetInt("pending"), 2);
}

TEST_F(SqliteKeyValueStoreTest, UsesTheWriteAheadJournal)
{
    {
        SqliteKeyValueStore store(_file, _log);
        store.SetInt("x", 1);
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* database = nullptr;
    // Write-ahead mode is recorded in the database file itself, so a plain connection that sets
    // nothing still reports it.
    ASSERT_EQ(sqlite3_open(_file.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(database);
}

TEST_F(SqliteKeyValueStoreTest, DestroyingTheStoreFlushes)
{
    {
        SqliteKeyValueStore store(_file, _log);
        // No Flush follows: the end of the block destroys the store, and that alone must write the
        // value.
        store.SetString("quit", "kept");
    }
    SqliteKeyValueStore store(_file, _log);
    EXPECT_EQ(store.GetString("quit"), "kept");
}

TEST_F(SqliteKeyValueStoreTest, FileThatIsNotAStoreIsMovedAsideAndReported)
{
    struct Case
    {
        const char* name;
        // Runs after the folder for its case is set up. It captures the fixture and not the path,
        // so it works on the _file of that moment. Returning void is what allows ASSERT macros
        // inside it.
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"garbage bytes", [this] {
             ASSERT_TRUE(Files::WriteAtomic(_file, std::string(8192, 'x')));
         }},
        {"a database of something else", [this] {
             // A sound SQLite database that even has a table called entries, but with other
             // columns. Opening without an error is therefore not enough to accept a file.
             Sql("CREATE TABLE entries (name TEXT, size INTEGER)");
         }},
        {"a damaged database", [this] {
             {
                 // The inner block closes the store, so its rows are flushed and the file is
                 // complete before the bytes are read.
                 SqliteKeyValueStore store(_file, _log);
                 for (int i = 0; i < 200; ++i)
                     store.SetString("key" + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = Files::ReadAll(_file).value_or("");
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes stay intact, so the file still begins with a valid SQLite
             // header and the damage lies further in.
             for (std::size_t i = 4096; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(i * 7);
             ASSERT_TRUE(Files::WriteAtomic(_file, bytes));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, or files moved aside by the case before would be
        // counted as well. The framework's own TearDown removes the last folder.
        TearDown();
        SetUp();
        _log.Clear();
        c.spoil();
        // Taken before the store opens the file, to compare with the copy that is moved aside.
        const std::string spoiled = Files::ReadAll(_file).value_or("");

        {
            SqliteKeyValueStore store(_file, _log);
            EXPECT_TRUE(store.IsPersistent());
            // The damaged file did hold key1, so this shows that the replacement starts empty.
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Flush());
        }

        const auto broken = BrokenFiles();
        ASSERT_EQ(broken.size(), 1u);
        // Compared with == inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
        EXPECT_TRUE(Files::ReadAll(_folder / broken[0]) == spoiled) << "the old file is kept as it was";
        ASSERT_EQ(_log.Errors().size(), 1u);
        EXPECT_THAT(_log.Errors()[0], StartsWith("Key-value store " + _file.string() + " is not a readable store"));
        EXPECT_TRUE(_log.ContainsPart(broken[0]));

        SqliteKeyValueStore reopened(_file, _log);
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
        // The count is still one: the replacement file opens cleanly, with no second report.
        EXPECT_EQ(_log.Errors().size(), 1u);
    }
}

TEST_F(SqliteKeyValueStoreTest, StaleJournalIsMovedAsideWithTheBrokenFile)
{
    ASSERT_TRUE(Files::WriteAtomic(_file, "not a database at all, just text"));
    // SQLite pairs a journal with its database by file name alone, so one left behind would end up
    // beside the new store's file.
    ASSERT_TRUE(Files::WriteAtomic(_file.string() + "-wal", "stale journal"));
    SqliteKeyValueStore store(_file, _log);
    EXPECT_TRUE(store.IsPersistent());
    const auto broken = BrokenFiles();
    ASSERT_EQ(broken.size(), 2u) << ::testing::PrintToString(Files::ListFiles(_folder));
    // The journal keeps its suffix after the new name, so the moved pair still belongs together.
    // The check relies on ListFiles giving the database, the shorter name, first.
    EXPECT_EQ(Files::ReadAll(_folder / (broken[0] + "-wal")), "stale journal");
}

TEST_F(SqliteKeyValueStoreTest, UnusablePlaceRunsInMemoryAndLeavesFilesAlone)
{
    // A folder where the file should be: nothing to move aside, nothing to overwrite.
    ASSERT_TRUE(Files::CreateDirectories(_file));
    SqliteKeyValueStore store(_file, _log);
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("session", 3);
    EXPECT_EQ(store.GetInt("session"), 3);
    // Values work for the session, but Flush must admit that nothing was saved.
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_THAT(_log.Errors()[0], StartsWith("Key-value store " + _file.string() + " can not be opened"));
    EXPECT_THAT(BrokenFiles(), IsEmpty());
}

TEST_F(SqliteKeyValueStoreTest, FailedFlushKeepsTheChangesForTheNextOne)
{
    SqliteKeyValueStore store(_file, _log, 0);
    store.SetInt("a", 1);

    // Another connection holds the write lock past the busy timeout.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
    // flush below meets a locked file.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(blocker, 0);
    store.SetInt("b", 2);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(_log.ContainsPart("the changes are kept for the next flush"));
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    // With the lock released, one flush must write both values: "a", set before the lock, and "b",
    // set during it.
    EXPECT_TRUE(store.Flush());
    SqliteKeyValueStore other(_file, _log);
    EXPECT_EQ(other.GetInt("a"), 1);
    EXPECT_EQ(other.GetInt("b"), 2);
}

TEST(MemoryKeyValueStoreTest, SimulatesCrashesAndFailingFlushes)
{
    MemoryKeyValueStore store;
    store.SetInt("kept", 1);
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());
    store.SetInt("lost", 2);
    store.DeleteKey("kept");

    // Returns to the state of the last good flush: the deleted "kept" comes back and the new
    // "lost" disappears.
    store.LoseUnflushed();
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("lost"));

    store.SetFlushFails(true);
    store.SetInt("lost", 2);
    EXPECT_FALSE(store.Flush());
    // A failed flush must not move the point that a simulated crash returns to, so "lost" is gone
    // again.
    store.LoseUnflushed();
    EXPECT_FALSE(store.HasKey("lost"));
    // The failed attempt counts as well: one good flush and one failed make two.
    EXPECT_EQ(store.FlushCount(), 2);
}

} // namespace
} // namespace Hearthly::Platform
