// The analytics file's lines reach the game server through the client, on the manual clock.
#include "Analytics/GameServerAnalyticsUploader.h"

#include "Analytics/JsonLinesAnalytics.h"
#include "Analytics/NullAnalyticsUploader.h"
#include "Platform/CapturingLog.h"
#include "Platform/Files.h"
#include "Platform/GameServer/FakeGameServerClient.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>

namespace Hearthly::Merge
{
namespace
{

class GameServerAnalyticsUploaderTest : public ::testing::Test
{
  protected:
    GameServerAnalyticsUploaderTest()
    {
        std::random_device seed;
        Folder = std::filesystem::temp_directory_path() / ("hearthly-upload-" + std::to_string(seed()));
        std::filesystem::create_directories(Folder);
        Client.AuthenticateDevice("device-analytics-1", true, nullptr);
        Loop.RunDue();
    }
    ~GameServerAnalyticsUploaderTest() override
    {
        Uploader.reset();
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
    }

    std::filesystem::path File() const { return Folder / JsonLinesAnalytics::FileName; }
    // A start of the game: a new uploader reading the same data folder.
    void Start(size_t maxBatchLines = 3, size_t maxBatchBytes = GameServerAnalyticsUploader::DefaultMaxBatchBytes)
    {
        Uploader.reset();
        Uploader = std::make_unique<GameServerAnalyticsUploader>(
            Client, Loop, Log, File(), Folder / GameServerAnalyticsUploader::PositionFileName, 100, 1000,
            maxBatchBytes, maxBatchLines);
    }
    void Append(const std::string& lines)
    {
        std::ofstream out(File(), std::ios::app | std::ios::binary);
        out << lines;
    }
    void Kick()
    {
        Uploader->Upload({}, nullptr);
    }
    // The lines the server holds, in the order the batches were sent; repeats count once.
    std::string ServerLines() const
    {
        std::string lines;
        std::set<std::string> seen;
        const auto& batches = Client.AnalyticsBatches("user-1");
        for (const std::string& call : Client.Calls())
        {
            if (call.rfind("analytics ", 0) != 0)
                continue;
            const std::string id = call.substr(10);
            if (seen.insert(id).second)
                lines += batches.at(id);
        }
        return lines;
    }
    size_t AnalyticsCalls() const
    {
        size_t count = 0;
        for (const std::string& call : Client.Calls())
            count += call.rfind("analytics ", 0) == 0 ? 1 : 0;
        return count;
    }
    static std::string Lines(int from, int to)
    {
        std::string lines;
        for (int i = from; i < to; ++i)
            lines += R"({"seq":)" + std::to_string(i) + R"(,"type":"Open"})" + "\n";
        return lines;
    }
    std::string FileText() const { return Platform::Files::ReadAll(File()).value_or(""); }

    std::filesystem::path Folder;
    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    Platform::FakeGameServerClient Client{Loop};
    std::unique_ptr<GameServerAnalyticsUploader> Uploader;
};

TEST_F(GameServerAnalyticsUploaderTest, SendsTheFilesNewLinesInBatchesAndNothingTwiceAcrossRestarts)
{
    Append(Lines(1, 8));
    Start(3);
    // The lines of an earlier run go at start, without waiting for a new event.
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), Lines(1, 8));
    EXPECT_EQ(AnalyticsCalls(), 3u) << "batches of at most three lines";

    // A line still being written is not sent until it is whole.
    Append(Lines(8, 10) + R"({"seq":10,)");
    Kick();
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), Lines(1, 10));
    Append(R"("type":"Open"})" "\n");

    Start(3); // a restart: the position was kept
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), Lines(1, 11));
    Start(3);
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), Lines(1, 11));
    EXPECT_EQ(Client.AnalyticsBatches("user-1").size(), AnalyticsCalls()) << "no batch sent twice";
    EXPECT_TRUE(Log.Errors().empty());
}

TEST_F(GameServerAnalyticsUploaderTest, ABatchWhoseAnswerWasLostGoesAgainAsTheSameBatch)
{
    Append(Lines(1, 3));
    Start(10);
    Kick();           // the uploader asks; the server takes the batch on a later turn
    Uploader.reset(); // quit before the answer arrived
    Loop.AdvanceBy(0);
    ASSERT_EQ(Client.AnalyticsBatches("user-1").size(), 1u);

    Append(Lines(3, 5)); // more lines before the next start must not change the batch on its way
    Start(10);
    Loop.AdvanceBy(0);
    EXPECT_EQ(AnalyticsCalls(), 3u) << "the same batch again, then the new lines";
    EXPECT_EQ(Client.AnalyticsBatches("user-1").size(), 2u);
    EXPECT_EQ(ServerLines(), Lines(1, 5));
}

TEST_F(GameServerAnalyticsUploaderTest, AServerDownIsLoggedOnceRetriedWithBackOffAndLosesNothing)
{
    Client.SetOnline(false);
    // The game's own analytics: the file keeps every event while the server is away.
    NullAnalyticsUploader none;
    JsonLinesAnalytics file(File(), "s", Clock, none, Log);
    Start(100);
    std::vector<std::pair<bool, std::string>> answers;
    for (int i = 0; i < 5; ++i)
    {
        file.Write("SceneGraph", "Open", "T" + std::to_string(i));
        Uploader->Upload({}, [&](bool ok, const std::string& error) { answers.emplace_back(ok, error); });
        Loop.AdvanceBy(10'000);
    }
    EXPECT_EQ(file.Sequence(), 5);
    EXPECT_EQ(Log.Errors().size(), 1u);
    EXPECT_TRUE(Log.ContainsPart("Analytics upload failed: no answer from the game server"));
    ASSERT_FALSE(answers.empty());
    EXPECT_FALSE(answers[0].first);
    EXPECT_TRUE(Uploader->Busy()) << "a retry waits";
    EXPECT_TRUE(Client.AnalyticsBatches("user-1").empty());

    Client.SetOnline(true);
    Loop.AdvanceBy(1000); // at most the back-off's longest wait
    EXPECT_EQ(ServerLines(), FileText());
    EXPECT_FALSE(Uploader->Busy());
    EXPECT_EQ(Log.Errors().size(), 1u);

    // A new run of failures is logged again, once.
    Client.SetOnline(false);
    file.Write("SceneGraph", "Open", "later");
    Kick();
    Loop.AdvanceBy(5000);
    EXPECT_EQ(Log.Errors().size(), 2u);
    Client.SetOnline(true);
    Loop.AdvanceBy(1000);
    EXPECT_EQ(ServerLines(), FileText());
}

TEST_F(GameServerAnalyticsUploaderTest, FollowsTheFileAcrossARotation)
{
    NullAnalyticsUploader none;
    JsonLinesAnalytics file(File(), "s", Clock, none, Log, 1000);
    Start(4);
    Loop.AdvanceBy(0);
    Client.SetOnline(false);
    std::string written;
    for (int i = 0; i < 12; ++i)
        file.Write("SceneGraph", "Open", "T" + std::to_string(i));
    ASSERT_TRUE(Platform::Files::Exists(File().string() + ".1"));
    const std::string all = Platform::Files::ReadAll(File().string() + ".1").value_or("") + FileText();
    Client.SetOnline(true);
    Kick();
    Loop.AdvanceBy(2000);
    EXPECT_EQ(ServerLines(), all);
    EXPECT_TRUE(Log.Errors().empty()) << Log.Errors().front();

    // Just rotated, the new file not yet written: the old file is not taken for unsent.
    const size_t calls = AnalyticsCalls();
    std::filesystem::remove(File().string() + ".1");
    std::filesystem::rename(File(), File().string() + ".1");
    Kick();
    Loop.AdvanceBy(0);
    EXPECT_EQ(AnalyticsCalls(), calls);
    file.Write("SceneGraph", "Open", "new file");
    Kick();
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), all + FileText());
}

TEST_F(GameServerAnalyticsUploaderTest, WhatTheServerCanNeverTakeIsLeftOutAndTheRestGoesOn)
{
    const std::string broken = R"({"seq":3,"ty)" "\n"; // a line cut off by a crash
    const std::string huge = R"({"text":")" + std::string(300, 'x') + "\"}\n";
    Append(Lines(1, 3) + broken + Lines(4, 5) + huge + Lines(6, 7));
    Start(2, 200);
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), Lines(1, 3) + Lines(4, 5) + Lines(6, 7));
    EXPECT_TRUE(Log.ContainsPart("unreadable line"));
    EXPECT_TRUE(Log.ContainsPart("too large to upload"));

    // A batch refused for good (400) is skipped rather than retried for ever.
    Client.SetAnalyticsError(Platform::GameServerError{400, "game server: 400 lines/0: expected an object"});
    Append(Lines(7, 8));
    Kick();
    Loop.AdvanceBy(0);
    Client.SetAnalyticsError(std::nullopt);
    Append(Lines(8, 9));
    Kick();
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), Lines(1, 3) + Lines(4, 5) + Lines(6, 7) + Lines(8, 9));
    EXPECT_TRUE(Log.ContainsPart("refused by the game server"));
}

TEST_F(GameServerAnalyticsUploaderTest, AnUnreadablePositionStartsOverWithoutLosingLines)
{
    Append(Lines(1, 4));
    ASSERT_TRUE(Platform::Files::WriteAtomic(Folder / GameServerAnalyticsUploader::PositionFileName, "{not json"));
    Start(10);
    Loop.AdvanceBy(0);
    EXPECT_EQ(ServerLines(), Lines(1, 4));
    EXPECT_TRUE(Log.ContainsPart("position unreadable"));
}

} // namespace
} // namespace Hearthly::Merge
