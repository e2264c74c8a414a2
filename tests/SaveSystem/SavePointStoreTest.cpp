/*
 * Checks how writes staged through a SavePointStore reach the device, and what a record is told
 * when the game regains focus. A Device outlives a SaveWorld, which is one run on it, so the tests
 * read both sides: the store shows staged values, while device.Store shows what a save point has
 * written. Start() loads the records and begins saving, and Settle() turns the loop so that a save
 * point can complete. Staged writes leave with the loop's next save point or with CommitGrant().
 */
#include "SaveSystem/ISaveRecord.h"
#include "SaveSystem/SavePointCommitter.h"
#include "SaveSystem/SavePointStore.h"
#include "SaveWorld.h"

#include "Buildings/TimeAway.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace Hearthly::Merge::Save::Testing
{
namespace
{

// A record that remembers the moment it was written, and the time away each catch-up saw.
class StampRecord final : public ISaveRecord
{
public:
    std::string Key() const override { return "Stamp_1.07"; }
    Platform::Event<>& Changed() override { return ChangedEvent; }
    std::string Write(const Platform::LocalDateTime& now) override { return now.ToIsoString(); }
    bool Read(std::string_view, const Platform::LocalDateTime&, std::string&) override { return true; }
    void CatchUp(std::string_view savedText, const Platform::LocalDateTime& now) override
    {
        auto saved = Platform::LocalDateTime::ParseIso(savedText);
        // A stamp that does not parse is noted as -1 instead of being skipped, so the number of
        // entries still equals the number of catch-ups.
        CaughtUp.push_back(saved ? TimeAway::Seconds(*saved, now) : -1);
    }
    Platform::Event<> ChangedEvent;
    std::vector<int64_t> CaughtUp;
};

TEST(SavePointStoreTest, WritesJoinTheNextSavePointAndAreReadAtOnce)
{
    Device device;
    SaveWorld world(device);
    world.Start();
    world.Settle();
    SavePointStore store(*world.Save);

    store.SetString("Task_1.07", "{\"IsDone\":true}");
    store.SetInt("FlyingSeedsEnabled", 1);
    store.DeleteKey("Old_1.07");
    EXPECT_EQ(store.GetString("Task_1.07"), "{\"IsDone\":true}") << "the newest value, not yet committed";
    EXPECT_EQ(store.GetInt("FlyingSeedsEnabled"), 1);
    EXPECT_FALSE(device.Store.HasKey("Task_1.07")) << "nothing reaches the device outside a save point";

    world.Settle();
    EXPECT_EQ(device.Store.GetString("Task_1.07"), "{\"IsDone\":true}");
    EXPECT_EQ(device.Store.GetInt("FlyingSeedsEnabled", 0), 1);
    EXPECT_FALSE(device.Store.HasUnflushedChanges()) << "committed with the save point";
    EXPECT_EQ(device.Store.GetString("FlyingSeedsEnabled.Version"), "1.07") << "an unversioned key gets its marker";
}

TEST(SavePointStoreTest, AStagedRemovalHidesTheCommittedValue)
{
    Device device;
    // Written and flushed before the run begins, so the key counts as committed and the defaults
    // returned below can only come from the staged removal.
    device.Store.SetString("Task_1.07", "{}");
    device.Store.Flush();
    SaveWorld world(device);
    world.Start();
    SavePointStore store(*world.Save);
    ASSERT_TRUE(store.HasKey("Task_1.07"));
    store.DeleteKey("Task_1.07");
    EXPECT_FALSE(store.HasKey("Task_1.07"));
    EXPECT_EQ(store.GetString("Task_1.07", "none"), "none");
    EXPECT_EQ(store.GetInt("Task_1.07", 7), 7);
}

TEST(SavePointStoreTest, AGrantIsDurableBeforeCommitGrantReturnsAndAFailedFlushSaysSo)
{
    Device device;
    SaveWorld world(device);
    world.Start();
    world.Settle();
    SavePointCommitter committer(*world.Save);
    SavePointStore store(*world.Save);

    store.SetInt("RetentionBonus _1.07", 1);
    world.Model->Stats.SetGems(world.Model->Stats.Gems() + 2500);
    ASSERT_TRUE(committer.CommitGrant());
    // The crash touches the device alone. Stats in memory keep their gems, so what the device
    // still holds can be compared with them.
    device.Crash();
    EXPECT_EQ(device.Store.GetInt("RetentionBonus _1.07", 0), 1) << "the key and the gems in one commit";
    EXPECT_EQ(nlohmann::json::parse(device.Store.GetString("PlayerInfo_1.07"))["Gems"], world.Model->Stats.Gems());

    device.Store.SetFlushFails(true);
    world.Model->Stats.SetGems(world.Model->Stats.Gems() + 50);
    EXPECT_FALSE(committer.CommitGrant()) << "a grant that is not durable is never confirmed";
}

TEST(SavePointStoreTest, FocusRegainedCatchesUpFromTheMomentFocusWasLostOnce)
{
    Device device;
    StampRecord record;
    SaveWorld world(device);
    // Added before Start(), which loads the records, and declared before the world so that it is
    // destroyed after the save system.
    world.Save->AddRecord(record);
    world.Start();
    world.Settle();
    // Played on for a while with the record unchanged: its last text is old.
    world.Model->Clock.Advance(100'000);
    world.Save->OnApplicationFocus(false);
    // 50'000 ms away must come out as 50 s. Counted from the record's older text, the 100'000 ms
    // of play would be included and give at least 150.
    world.Model->Clock.Advance(50'000);
    world.Save->OnApplicationFocus(true);
    ASSERT_EQ(record.CaughtUp.size(), 1u);
    EXPECT_EQ(record.CaughtUp[0], 50) << "only the time away, not the time played before it";
}

} // namespace
} // namespace Hearthly::Merge::Save::Testing
