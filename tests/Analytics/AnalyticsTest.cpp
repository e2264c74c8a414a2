/*
 * Tests the analytics fan-out, the game's event texts, the attribution start-up and the JSON lines
 * file. The fan-out tests use recording services that append every call to one shared list, so a
 * test can check both the content and the order across services. The file tests write to a
 * temporary folder of their own and use an uploader that answers at once. A manual clock and a
 * scheduler run by hand decide when posted work happens.
 */
#include "Analytics/Analytics.h"
#include "Analytics/AnalyticsEvents.h"
#include "Analytics/AttributionInit.h"
#include "Analytics/IAttributionService.h"
#include "Analytics/IFirstAnalyticsService.h"
#include "Analytics/ISecondAnalyticsService.h"
#include "Analytics/IThirdAnalyticsService.h"
#include "Analytics/JsonLinesAnalytics.h"
#include "Analytics/NullAnalyticsUploader.h"
#include "Platform/CapturingLog.h"
#include "Platform/Files.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

namespace Hearthly::Merge
{
namespace
{

using ::testing::ElementsAre;

// Every call each service receives, as one text.
struct Calls
{
    std::vector<std::string> Lines;
};

// One object plays three roles, and the prefix of each line tells which role was called.
class RecordingServices final : public IFirstAnalyticsService,
                                public ISecondAnalyticsService,
                                public IAttributionService
{
  public:
    explicit RecordingServices(Calls& calls) : _calls(calls) {}
    void ReportEvent(const std::string& name, const std::string& parameter, const std::string& value) override
    {
        _calls.Lines.push_back("1 " + name + " " + parameter + "=" + value);
    }
    void SetUserProfileId(const std::string& id) override { _calls.Lines.push_back("1 user " + id); }
    // Keeps the callback without calling it, so each test chooses when the check answers and with
    // what code.
    void CheckDependencies(std::function<void(int)> done) override { Done = std::move(done); }
    void LogEvent(const std::string& name) override { _calls.Lines.push_back("2 " + name); }
    void Connect(const std::string& key) override { _calls.Lines.push_back("attribution " + key); }
    std::function<void(int)> Done;

  private:
    Calls& _calls;
};

// Kept apart from RecordingServices because both have a LogEvent with the same signature; a single
// override could not tell which service was meant.
class RecordingThird final : public IThirdAnalyticsService
{
  public:
    explicit RecordingThird(Calls& calls) : _calls(calls) {}
    void EnableLogging() override { _calls.Lines.push_back("3 logging"); }
    void SetServerEndpoint(const std::string& endpoint) override { _calls.Lines.push_back("3 endpoint " + endpoint); }
    void EnableAutomaticSessionEvents() override { _calls.Lines.push_back("3 sessions"); }
    void Start(const std::string& key) override { _calls.Lines.push_back("3 start " + key); }
    void LogEvent(const std::string& name) override { _calls.Lines.push_back("3 " + name); }

  private:
    Calls& _calls;
};

// Members are built in the order they are declared. The fan-out comes last because it takes
// references to the services, the loop and the log, and the services refer to the call list.
class AnalyticsTest : public ::testing::Test
{
  protected:
    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    Calls Seen;
    RecordingServices Services{Seen};
    RecordingThird Third{Seen};
    Analytics Fanout{Services, Services, Third, {"https://3.example", "0123456789abcdef0123456789abcdef", "KEY"}, Loop, Log};
};

// Covers the three stages of start-up: the first event, the answer still waiting in the loop, and
// the second service in use.
TEST_F(AnalyticsTest, TheFirstSendStartsTheThirdServiceAndTheSecondWaitsForItsCheck)
{
    Fanout.Send("SceneGraph", "Open", "T1_open");
    Fanout.Send("Monetization", "Feeding", "Feed character");
    // The four set-up calls of the third service come before its first event and are not repeated
    // for the second event. No line starts with "2" because the check has not answered.
    EXPECT_THAT(Seen.Lines, ElementsAre("1 SceneGraph Open=T1_open", "3 logging", "3 endpoint https://3.example",
                                        "3 sessions", "3 start 0123456789abcdef0123456789abcdef", "3 T1_open",
                                        "1 Monetization Feeding=Feed character", "3 Feed character"));
    Seen.Lines.clear();
    // The check answers (on any thread); it counts once the run loop has taken it.
    Services.Done(0);
    Fanout.Send("SceneGraph", "Finish", "T1_finish");
    // The answer was given but the loop has not run, so the second service is still left out.
    EXPECT_THAT(Seen.Lines, ElementsAre("1 SceneGraph Finish=T1_finish", "3 T1_finish"));
    // Runs the waiting answer; from here on the second service receives events too.
    Loop.RunDue();
    Seen.Lines.clear();
    Fanout.Send("SceneGraph", "Finish", "T2_finish");
    EXPECT_THAT(Seen.Lines, ElementsAre("1 SceneGraph Finish=T2_finish", "2 T2_finish", "3 T2_finish"));
}

TEST_F(AnalyticsTest, AFailedCheckIsLoggedAndTheOthersGoOn)
{
    // Works before any event is sent, because building the fan-out has already asked for the
    // check. A code other than 0 means failure.
    Services.Done(2);
    Loop.RunDue();
    EXPECT_FALSE(Fanout.IsSecondServiceReady());
    EXPECT_TRUE(Log.Contains("Could not resolve all analytics dependencies: 2"));
    Fanout.Send("Monetization", "Storehouse", "slot_6_unlocked");
    EXPECT_THAT(Seen.Lines, ::testing::Contains("1 Monetization Storehouse=slot_6_unlocked"));
}

TEST_F(AnalyticsTest, TheGameEventsHaveTheirSectionsTypesAndTexts)
{
    AnalyticsEvents::TaskOpened(Fanout, "T1");
    AnalyticsEvents::TaskFinished(Fanout, "T1");
    AnalyticsEvents::CharacterFed(Fanout);
    AnalyticsEvents::StorehouseSlotUnlocked(Fanout, 6);
    // Slot 200 must send nothing: the list expected below ends with slot 6.
    AnalyticsEvents::StorehouseSlotUnlocked(Fanout, 200);
    std::vector<std::string> first;
    for (const std::string& line : Seen.Lines)
    {
        // Keeps the first service's lines only, as they carry section, type and text, while the
        // third service's lines carry the text alone.
        if (line.rfind("1 ", 0) == 0)
        {
            first.push_back(line);
        }
    }
    EXPECT_THAT(first, ElementsAre("1 SceneGraph Open=T1_open", "1 SceneGraph Finish=T1_finish",
                                   "1 Monetization Feeding=Feed character", "1 Monetization Storehouse=slot_6_unlocked"));
}

// Three calls give two connections: one from Start and one from the return, when the pause flag is
// false. Going into the pause adds none.
TEST_F(AnalyticsTest, AttributionConnectsAtStartAndOnReturnOnly)
{
    AttributionInit attribution(Services, "KEY");
    attribution.Start();
    attribution.OnApplicationPause(true);
    attribution.OnApplicationPause(false);
    EXPECT_THAT(Seen.Lines, ElementsAre("attribution KEY", "attribution KEY"));
}

// Answers before Upload returns, so a failure reaches the writer within the same Write call and no
// loop has to run.
class RecordingUploader final : public IAnalyticsUploader
{
  public:
    void Upload(std::string batch, std::function<void(bool, const std::string&)> done) override
    {
        Batches.push_back(std::move(batch));
        done(Ok, Ok ? "" : "server down");
    }
    std::vector<std::string> Batches;
    bool Ok = true;
};

class JsonLinesAnalyticsTest : public ::testing::Test
{
  protected:
    JsonLinesAnalyticsTest()
    {
        std::random_device seed;
        // The random number gives each test its own folder, so leftovers or parallel runs do not
        // mix their files.
        Folder = std::filesystem::temp_directory_path() / ("hearthly-analytics-" + std::to_string(seed()));
        std::filesystem::create_directories(Folder);
    }
    ~JsonLinesAnalyticsTest() override
    {
        std::error_code error;
        // The overload with an error code does not throw on a file system error, which would end
        // the program if it left the destructor.
        std::filesystem::remove_all(Folder, error);
    }
    // A missing or unreadable file gives an empty list, while a line that is not valid JSON throws
    // and fails the test.
    std::vector<nlohmann::json> Lines(const std::filesystem::path& path) const
    {
        std::vector<nlohmann::json> lines;
        std::istringstream in(Platform::Files::ReadAll(path).value_or(""));
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    std::filesystem::path Folder;
    Platform::ManualClock Clock;
    Platform::CapturingLog Log;
    RecordingUploader Uploader;
};

TEST_F(JsonLinesAnalyticsTest, EachEventIsALineWithTimeSequenceSessionSectionTypeAndText)
{
    const auto path = Folder / JsonLinesAnalytics::FileName;
    // The last two arguments are the size limit, 1 << 20 or 1,048,576 bytes, far above what two
    // lines need, and a batch size of two events.
    JsonLinesAnalytics file(path, "s1", Clock, Uploader, Log, 1 << 20, 2);
    file.Write("Monetization", "Feeding", "Feed character");
    file.Write("SceneGraph", "Open", "T1_open");
    const auto lines = Lines(path);
    // Stops the test here if a line is missing, since the checks below index into the list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], Clock.LocalNow().ToIsoString());
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[1]["seq"], 2);
    EXPECT_EQ(lines[1]["session"], "s1");
    EXPECT_EQ(lines[1]["section"], "SceneGraph");
    EXPECT_EQ(lines[1]["type"], "Open");
    EXPECT_EQ(lines[1]["text"], "T1_open");
    // A batch of two went to the uploader.
    ASSERT_EQ(Uploader.Batches.size(), 1u);
    // Every line ends with a newline, so two newlines mean both events are in the batch.
    EXPECT_EQ(std::count(Uploader.Batches[0].begin(), Uploader.Batches[0].end(), '\n'), 2);
}

TEST_F(JsonLinesAnalyticsTest, TheFileRotatesAtItsSizeLimit)
{
    const auto path = Folder / JsonLinesAnalytics::FileName;
    // A limit of 400 bytes is small enough for ten events to force a rotation.
    JsonLinesAnalytics file(path, "s", Clock, Uploader, Log, 400);
    for (int i = 0; i < 10; ++i)
    {
        file.Write("SceneGraph", "Open", "T" + std::to_string(i) + "_open");
    }
    EXPECT_LE(std::filesystem::file_size(path), 400u);
    EXPECT_TRUE(Platform::Files::Exists(path.string() + ".1"));
    // The newest event is in the current file, and its number shows that counting goes on across
    // rotations.
    EXPECT_EQ(Lines(path).back()["seq"], 10);
}

TEST_F(JsonLinesAnalyticsTest, WriteAndUploadFailuresAreLoggedOnceAndNeverStopTheGame)
{
    Uploader.Ok = false;
    // The folder does not exist, so writing fails, and a batch size of one makes uploads fail as
    // well.
    JsonLinesAnalytics file(Folder / "missing" / "folder" / "analytics.jsonl", "s", Clock, Uploader, Log, 1 << 20, 1);
    for (int i = 0; i < 5; ++i)
    {
        file.Write("SceneGraph", "Open", "T_open");
    }
    // Five events meet both failures, yet only two errors are logged: one for writing and one for
    // uploading.
    EXPECT_EQ(Log.Errors().size(), 2u);
    EXPECT_TRUE(Log.ContainsPart("Analytics cannot be written to"));
    EXPECT_TRUE(Log.Contains("Analytics upload failed: server down"));
    // Events are numbered even when they could not be written.
    EXPECT_EQ(file.Sequence(), 5);
}

} // namespace
} // namespace Hearthly::Merge
