/*
 * Checks three logs: one that keeps its lines in memory for tests, one that writes to two streams
 * by level, and one that passes lines on to several others. The in-memory log also serves as the
 * receiver when the forwarding log is tested.
 */
#include "Platform/CapturingLog.h"
#include "Platform/ConsoleLog.h"
#include "Platform/TeeLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace Hearthly::Platform
{
namespace
{

using ::testing::ElementsAre;

TEST(CapturingLogTest, KeepsLinesInOrderAndSplitsThemByLevel)
{
    CapturingLog log;
    log.Info("first");
    log.Error("Can not find config for Apple");
    log.Info("second");

    EXPECT_THAT(log.Lines(), ElementsAre("first", "Can not find config for Apple", "second"));
    EXPECT_THAT(log.Infos(), ElementsAre("first", "second"));
    EXPECT_THAT(log.Errors(), ElementsAre("Can not find config for Apple"));
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[1].level, CapturingLog::Level::Error);

    log.Clear();
    EXPECT_TRUE(log.Empty());
}

TEST(CapturingLogTest, ContainsMatchesWholeLinesAndContainsPartMatchesFragments)
{
    CapturingLog log;
    log.Error("Unable to deserialize grid. parse error at line 1");

    // A true prefix of the stored line is still no match, as Contains compares whole lines.
    EXPECT_FALSE(log.Contains("Unable to deserialize grid. "));
    EXPECT_TRUE(log.Contains("Unable to deserialize grid. parse error at line 1"));
    EXPECT_TRUE(log.ContainsPart("Unable to deserialize grid. "));
    EXPECT_FALSE(log.ContainsPart("board"));
}

TEST(CapturingLogTest, TakesLinesFromSeveralThreads)
{
    CapturingLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log] {
            for (int i = 0; i < 500; ++i)
                log.Info("line");
        });
    // All writers must have ended before the lines are counted.
    for (auto& thread : threads)
        thread.join();
    // 4 threads with 500 lines each; a lost line would lower the count.
    EXPECT_EQ(log.Lines().size(), 2000u);
}

TEST(ConsoleLogTest, WritesInfoToOutAndErrorsToErr)
{
    // String streams stand in for the console, so the split can be read back.
    std::ostringstream out;
    std::ostringstream err;
    ConsoleLog log(out, err);
    log.Info("hello");
    log.Error("broken");
    log.Info("again");
    EXPECT_EQ(out.str(), "hello\nagain\n");
    EXPECT_EQ(err.str(), "broken\n");
}

TEST(TeeLogTest, SendsEveryLineToEachLog)
{
    CapturingLog first;
    CapturingLog second;
    // The null entry must be skipped, and the log after it still gets its lines.
    TeeLog tee({&first, nullptr, &second});
    tee.Info("i");
    tee.Error("e");
    for (const CapturingLog* log : {&first, &second})
    {
        EXPECT_THAT(log->Infos(), ElementsAre("i"));
        EXPECT_THAT(log->Errors(), ElementsAre("e"));
    }
}

} // namespace
} // namespace Hearthly::Platform
