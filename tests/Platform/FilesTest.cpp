/*
 * Exercises the file helpers, the line log and the choice of data folder, the first two against a
 * real temporary folder. A fixture gives each file test an empty folder of its own and deletes it
 * afterwards, so a test can compare whole folder listings and notice a stray temporary file. The
 * log tests count bytes exactly, because the line length decides when the log turns over. The data
 * folder test touches no disk: it passes in a lookup function in place of the process environment.
 */
#include "Platform/DataFolder.h"
#include "Platform/FileLog.h"
#include "Platform/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <csignal>
#include <sys/resource.h>
#include <map>
#include <unistd.h>

namespace Hearthly::Platform
{
namespace
{

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place with a unique ending, so it needs a writable
        // string, and the pattern holds the real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "hearthly-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override
    {
        // The overload taking an error code does not throw on a file system error, so a failed
        // clean-up does not turn into a test failure.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    fs::path _folder;
};

TEST_F(FilesTest, WriteAtomicCreatesFoldersReplacesContentAndLeavesNoTemporaryFile)
{
    const fs::path path = _folder / "Saves" / "1.07" / "Farm.json";
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(path, "first", &error)) << error;
    EXPECT_EQ(Files::ReadAll(path), "first");

    // The length is given because the text holds a zero byte; without it the string would end
    // after the "a".
    const std::string binary("a\0b\n\xff", 5);
    ASSERT_TRUE(Files::WriteAtomic(path, binary, &error)) << error;
    EXPECT_EQ(Files::ReadAll(path), binary);
    ASSERT_TRUE(Files::WriteAtomic(path, "", &error)) << error;
    EXPECT_EQ(Files::ReadAll(path), "");

    EXPECT_THAT(Files::ListFiles(path.parent_path()), ElementsAre("Farm.json"));
}

TEST_F(FilesTest, AWriteNeverStumblesOnTheLeftoversOfAnEarlierProcessWithTheSameId)
{
    // What a process of the same id left after a crash, for every counter this process can have used.
    const fs::path path = _folder / "teststore-journal.json";
    // The leftovers are copies of this one file, placed by copy_file under exactly the names
    // wanted, which WriteAtomic would not allow for its own temporary files.
    ASSERT_TRUE(Files::WriteAtomic(_folder / "spare", ""));
    for (int counter = 0; counter < 4096; ++counter)
    {
        std::error_code ignored;
        fs::copy_file(_folder / "spare",
                      _folder / (".teststore-journal.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter)),
                      ignored);
    }
    for (int write = 0; write < 3; ++write)
    {
        std::string error;
        ASSERT_TRUE(Files::WriteAtomic(path, "write " + std::to_string(write), &error)) << error;
        EXPECT_EQ(Files::ReadAll(path), "write " + std::to_string(write));
    }
    // The three writes above must have cleaned up their own temporary files, or the count would be
    // higher than 4096.
    EXPECT_EQ(Files::RemoveTemporaries(path), 4096) << "the leftovers, and only they";
    EXPECT_THAT(Files::ListFiles(_folder), ElementsAre("spare", "teststore-journal.json"));
}

TEST_F(FilesTest, RemoveTemporariesTakesOnlyTheLeftoversOfThatFile)
{
    const fs::path path = _folder / "pending.json";
    // Only the first two names have the leading dot, the full file name and the ".tmp-" part
    // together. The others each lack one of these or belong to another file, so two are removed
    // and four stay.
    for (const char* name : {".pending.json.tmp-1-2", ".pending.json.tmp-7-0-00ff00ff00ff00ff", ".other.json.tmp-1-2",
                             "pending.json", ".pending.json", "notes.txt"})
        ASSERT_TRUE(Files::WriteAtomic(_folder / name, "x"));
    EXPECT_EQ(Files::RemoveTemporaries(path), 2);
    EXPECT_THAT(Files::ListFiles(_folder), ElementsAre(".other.json.tmp-1-2", ".pending.json", "notes.txt", "pending.json"));
    EXPECT_EQ(Files::RemoveTemporaries(_folder / "missing" / "x.json"), 0) << "a folder that is not there";
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndNamesThePath)
{
    const fs::path path = _folder / "board.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));

    // A file-size limit makes the write of the temporary file fail half way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead, and WriteAtomic can report it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // 4096 bytes against a limit of 1024: the start of the content fits and the rest does not.
    const bool written = Files::WriteAtomic(path, std::string(4096, 'n'), &error);
    // The limit holds for the whole process, so it is lifted before any check runs or reads files,
    // and before the signal gets its old handler back.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_EQ(Files::ReadAll(path), "old");
    EXPECT_THAT(Files::ListFiles(_folder), ElementsAre("board.json"));
}

TEST_F(FilesTest, WriteOntoAFolderFails)
{
    ASSERT_TRUE(Files::CreateDirectories(_folder / "taken"));
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(_folder / "taken", "x", &error));
    EXPECT_FALSE(error.empty());
    // ListFiles leaves out folders, so "taken" itself is not listed; an empty result means the
    // failed write left no temporary file behind.
    EXPECT_THAT(Files::ListFiles(_folder), IsEmpty());
}

TEST_F(FilesTest, ReadAllReportsMissingFilesAndFolders)
{
    std::string error;
    EXPECT_FALSE(Files::ReadAll(_folder / "absent.json", &error));
    EXPECT_NE(error.find("absent.json"), std::string::npos);
    EXPECT_FALSE(Files::ReadAll(_folder, &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST_F(FilesTest, ListsFoldersAndFilesApartAndSorted)
{
    ASSERT_TRUE(Files::CreateDirectories(_folder / "b"));
    ASSERT_TRUE(Files::CreateDirectories(_folder / "a" / "inner"));
    ASSERT_TRUE(Files::WriteAtomic(_folder / "z.txt", "1"));
    ASSERT_TRUE(Files::WriteAtomic(_folder / "c.txt", "1"));

    EXPECT_THAT(Files::ListDirectories(_folder), ElementsAre("a", "b"));
    EXPECT_THAT(Files::ListFiles(_folder), ElementsAre("c.txt", "z.txt"));
    // A folder that is missing, or a path that is a file, gives an empty list and no exception.
    EXPECT_THAT(Files::ListDirectories(_folder / "absent"), IsEmpty());
    EXPECT_THAT(Files::ListDirectories(_folder / "z.txt"), IsEmpty());
}

TEST_F(FilesTest, CreateDirectoriesFailsWhenAFileIsInTheWay)
{
    ASSERT_TRUE(Files::WriteAtomic(_folder / "file", "x"));
    std::string error;
    // The file blocks both ways: as the folder asked for and as the parent of one.
    EXPECT_FALSE(Files::CreateDirectories(_folder / "file", &error));
    EXPECT_FALSE(Files::CreateDirectories(_folder / "file" / "sub", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FilesTest, RemoveAndMoveAside)
{
    const fs::path path = _folder / "prefs.sqlite";
    ASSERT_TRUE(Files::WriteAtomic(path, "data"));
    ASSERT_TRUE(Files::WriteAtomic(_folder / "taken", "other"));

    std::string error;
    // An existing target is refused, not overwritten. The source must survive the refusal too,
    // since the next move still finds its data.
    EXPECT_FALSE(Files::MoveAside(path, _folder / "taken", &error));
    EXPECT_EQ(Files::ReadAll(_folder / "taken"), "other");
    EXPECT_TRUE(Files::MoveAside(path, _folder / "aside", &error)) << error;
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAll(_folder / "aside"), "data");

    EXPECT_TRUE(Files::Remove(_folder / "aside"));
    EXPECT_FALSE(Files::Exists(_folder / "aside"));
    // Removing what is already gone counts as success, so Remove can be repeated. A folder with
    // something in it is a failure.
    EXPECT_TRUE(Files::Remove(_folder / "aside"));
    ASSERT_TRUE(Files::WriteAtomic(_folder / "full" / "x", "1"));
    EXPECT_FALSE(Files::Remove(_folder / "full", &error));
}

TEST_F(FilesTest, FileLogAppendsLinesAcrossRuns)
{
    const fs::path path = _folder / "logs" / "game.log";
    {
        FileLog log(path);
        ASSERT_TRUE(log.IsOpen());
        log.Info("started");
        log.Error("Can not find config for Apple");
    }
    {
        FileLog log(path);
        log.Info("again");
    }
    EXPECT_EQ(Files::ReadAll(path), "INFO  started\nERROR Can not find config for Apple\nINFO  again\n");

    // A folder can not be opened as a log file. The log object still exists, and writing to it
    // does nothing.
    FileLog broken(_folder);
    EXPECT_FALSE(broken.IsOpen());
    broken.Error("dropped quietly");
}

// "INFO  line NN\n": 14 bytes each (up to 90 lines).
std::string LogLines(int from, int to)
{
    std::string lines;
    // The range is half open, and 10 + i keeps the number at two digits while i is below 90. Each
    // line is then 6 + 5 + 2 + 1 = 14 bytes, which the limits in the tests below rely on.
    for (int i = from; i < to; ++i)
        lines += "INFO  line " + std::to_string(10 + i) + "\n";
    return lines;
}

TEST_F(FilesTest, FileLogWithALimitTurnsOverAndKeepsTheNewestLines)
{
    const fs::path path = _folder / "game.log";
    const fs::path older = FileLog::OlderFile(path);
    EXPECT_EQ(older, _folder / "game.log.1");
    {
        FileLog log(path, 100);
        for (int i = 0; i < 20; ++i)
            log.Info("line " + std::to_string(10 + i));
    }
    // 7 lines fit in 100 bytes: the file turned over twice, and the first 7 lines are gone.
    EXPECT_EQ(Files::ReadAll(older), LogLines(7, 14));
    EXPECT_EQ(Files::ReadAll(path), LogLines(14, 20));
    {
        // A later run appends below the limit and turns over at it as well.
        FileLog log(path, 100);
        for (int i = 20; i < 23; ++i)
            log.Info("line " + std::to_string(10 + i));
    }
    EXPECT_EQ(Files::ReadAll(older), LogLines(14, 21));
    EXPECT_EQ(Files::ReadAll(path), LogLines(21, 23));
}

TEST_F(FilesTest, FileLogFoundOverItsLimitKeepsOnlyItsLastWholeLines)
{
    const struct
    {
        std::uintmax_t limit;
        std::string kept;
    } cases[] = {
        {100, LogLines(73, 80)}, // the tail starts inside a line: that line is left out
        {98, LogLines(73, 80)},  // the tail starts on a line: it is kept whole
        {13, ""},                  // not one whole line fits
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.limit);
        // Each case has its own file name, so the older file left by one case can not satisfy the
        // check of the next.
        const fs::path path = _folder / ("game-" + std::to_string(c.limit) + ".log");
        ASSERT_TRUE(Files::WriteAtomic(path, LogLines(0, 80)));
        {
            FileLog log(path, c.limit);
            // Both files are checked before anything is logged: opening the log is what moves the
            // tail away and empties the file.
            EXPECT_EQ(Files::ReadAll(FileLog::OlderFile(path)), c.kept);
            EXPECT_EQ(Files::ReadAll(path), "");
            log.Error("after");
        }
        EXPECT_EQ(Files::ReadAll(path), "ERROR after\n");
    }
}

TEST(DataFolderTest, ChoosesOverrideThenXdgThenHome)
{
    struct Case
    {
        const char* name;
        std::optional<fs::path> overridePath;
        std::map<std::string, std::string> environment;
        fs::path expected;
    };
    // The override is taken as it stands, while the other two bases get a folder of their own
    // below them. With nothing to go by, the result is a relative path.
    const Case cases[] = {
        {"override wins", fs::path("/tmp/mine"), {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/tmp/mine"},
        {"xdg", std::nullopt, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/hearthly"},
        {"home", std::nullopt, {{"HOME", "/h"}}, "/h/.local/share/hearthly"},
        {"empty xdg is ignored", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/hearthly"},
        {"relative xdg is ignored", std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
         "/h/.local/share/hearthly"},
        {"empty override is no override", fs::path(), {{"HOME", "/h"}}, "/h/.local/share/hearthly"},
        {"nothing set", std::nullopt, {}, "hearthly-data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Gives no value for a name that is not set and an empty string for one set to nothing, so
        // Resolve has to handle both.
        auto lookup = [&](const char* name) -> std::optional<std::string> {
            auto found = c.environment.find(name);
            if (found == c.environment.end())
                return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(DataFolder::Resolve(c.overridePath, lookup), c.expected);
    }
}

} // namespace
} // namespace Hearthly::Platform
