/*
 * Drives ScenesLoader and GameLoader against a fake scene host on a hand-moved clock, so delays of
 * seconds pass at once and land on exact milliseconds. The host and the fixture's event handlers
 * append to one list, Host.Calls, which therefore shows calls and events in their true relative
 * order. Each test starts a change, moves Loop forward and compares that list with the expected
 * timeline.
 */
#include "GameLoader/GameLoader.h"
#include "GameLoader/IClipboard.h"
#include "GameLoader/IUserIdSource.h"
#include "Platform/CapturingLog.h"
#include "Platform/ManualClock.h"
#include "Platform/Scheduler.h"
#include "ScenesLoader/ISceneHost.h"
#include "ScenesLoader/ScenesLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Hearthly::Merge
{
namespace
{

using ::testing::ElementsAre;

// Records what was asked of it and when; loading a scene takes LoadMs of game time.
class FakeSceneHost final : public ISceneHost
{
public:
    explicit FakeSceneHost(Platform::Scheduler& loop) : _loop(loop) {}

    int ActiveSceneIndex() const override { return Active; }
    Platform::Task<void> UnloadScene(int sceneIndex) override
    {
        Calls.push_back("unload " + std::to_string(sceneIndex) + " at " + std::to_string(_loop.NowMs()));
        return Platform::CompletedTask();
    }
    Platform::Task<void> LoadSceneAdditive(int sceneIndex) override
    {
        // Noted before the delay, so the entry carries the time the load began; its end shows only
        // in what follows it.
        Calls.push_back("load " + std::to_string(sceneIndex) + " at " + std::to_string(_loop.NowMs()));
        co_await _loop.Delay(LoadMs);
    }
    void SetActiveScene(int sceneIndex) override
    {
        // Kept up to date so that a later change sees the scene set by the one before it.
        Active = sceneIndex;
        Calls.push_back("active " + std::to_string(sceneIndex) + " at " + std::to_string(_loop.NowMs()));
    }

    // Matches the "unload 2" the change tests expect; the GameLoader test sets it to 0 before it
    // starts.
    int Active = 2;
    int64_t LoadMs = 100;
    std::vector<std::string> Calls;

private:
    Platform::Scheduler& _loop;
};

class ScenesLoaderTest : public ::testing::Test
{
protected:
    ScenesLoaderTest()
    {
        // Handlers write into the host's own list, because two separate lists could not show that
        // "started" comes before the unload and "finished" after the activation.
        _subscriptions += Loader.SceneChangeStarted().Subscribe(
            [this] { Host.Calls.push_back("started at " + std::to_string(Loop.NowMs())); });
        _subscriptions += Loader.SceneChangeFinished().Subscribe(
            [this] { Host.Calls.push_back("finished at " + std::to_string(Loop.NowMs())); });
    }

    // The order of these members matters: each takes references to ones above it, and members are
    // built from the top down.
    Platform::ManualClock Clock;
    Platform::Scheduler Loop{Clock};
    Platform::CapturingLog Log;
    FakeSceneHost Host{Loop};
    ScenesLoader Loader{Host, Loop, Log};

private:
    Platform::Subscriptions _subscriptions;
};

TEST_F(ScenesLoaderTest, AChangeWaitsHalfASecondUnloadsWaitsASecondAndLoads)
{
    Loader.ChangeScene(3);
    EXPECT_TRUE(Loader.IsChangingScene());
    Loop.AdvanceBy(5000);
    // The times add up from the call at 0: 500 of waiting, 1000 more after the unload gives 1500,
    // and LoadMs of 100 gives 1600.
    EXPECT_THAT(Host.Calls, ElementsAre("started at 0", "unload 2 at 500", "load 3 at 1500", "active 3 at 1600",
                                        "finished at 1600"));
    EXPECT_FALSE(Loader.IsChangingScene());
}

TEST_F(ScenesLoaderTest, ASecondChangeWhileOneIsUnderWayIsIgnored)
{
    Loader.ChangeScene(3);
    Loop.AdvanceBy(200);
    Loader.ChangeScene(4); // before the first change has unloaded anything
    // Brings the time to 1200, after the unload at 500 and before the load at 1500.
    Loop.AdvanceBy(1000);
    Loader.ChangeScene(5); // between unloading and loading
    Loop.AdvanceBy(5000);
    EXPECT_THAT(Host.Calls, ElementsAre("started at 0", "unload 2 at 500", "load 3 at 1500", "active 3 at 1600",
                                        "finished at 1600"));

    // Once finished, the next change runs.
    Loader.ChangeScene(2);
    Loop.AdvanceBy(5000);
    EXPECT_EQ(Host.Active, 2);
}

struct FakeUserIds final : IUserIdSource
{
    std::string GetUserId() const override { return Id; }
    std::string Id;
};

struct FakeClipboard final : IClipboard
{
    void SetText(const std::string& text) override { Text = text; }
    std::string Text;
};

TEST_F(ScenesLoaderTest, TheLoaderLoadsTheInterfaceThenTheGameAndOffersPlay)
{
    FakeUserIds ids;
    FakeClipboard clipboard;
    Host.Active = 0;
    // Shares the fixture's Host but not its Loader, so no "started" or "finished" entries appear
    // in the list below.
    GameLoader loader(Host, ids, clipboard, Loop, Log);
    loader.Start();
    EXPECT_TRUE(Host.Calls.empty()); // not before the end of the first frame
    EXPECT_TRUE(loader.IsProgressBarVisible());
    EXPECT_FALSE(loader.IsPlayButtonVisible());

    Loop.AdvanceBy(1);
    EXPECT_FLOAT_EQ(loader.Progress(), 0.0f);
    // At 101 the first of two loads has taken its 100 ms, which gives half the progress and starts
    // the second load.
    Loop.AdvanceBy(100);
    EXPECT_FLOAT_EQ(loader.Progress(), 0.5f);
    Loop.AdvanceBy(100);
    EXPECT_THAT(Host.Calls, ElementsAre("load 1 at 1", "load 2 at 101", "active 2 at 201"));
    EXPECT_FALSE(loader.IsProgressBarVisible());
    EXPECT_TRUE(loader.IsPlayButtonVisible());

    // The id shows once the account is known, and is told once.
    std::vector<std::string> learned;
    auto connection = loader.UserIdLearned.Subscribe([&](const std::string& id) { learned.push_back(id); });
    loader.Update();
    EXPECT_EQ(loader.UserIdText(), "");
    ids.Id = "device-42";
    loader.Update();
    // A second update with the same id must not raise the event again; learned would then hold two
    // entries.
    loader.Update();
    EXPECT_EQ(loader.UserIdText(), "device-42");
    EXPECT_THAT(learned, ElementsAre("device-42"));
    loader.ButtonCopyClicked();
    EXPECT_EQ(clipboard.Text, "device-42");
    EXPECT_THAT(Log.Lines(), ElementsAre("User name device-42 copied"));

    loader.ButtonPlayClicked();
    EXPECT_FALSE(loader.IsInterfaceVisible());
}

} // namespace
} // namespace Hearthly::Merge
