/*
 * Takes the houses through a complete save system in two runs of the game that share one Device,
 * which carries the saved data from the first to the second. Each run builds its own houses, wraps
 * them in a BuildingsSaveRecord, registers it with AddRecord and only then calls Start, so that
 * the saved state finds houses to go into.
 */
#include "SaveSystem/BuildingsSaveRecord.h"

#include "Buildings/BuildingsService.h"
#include "Config/HousesConfig.h"
#include "Platform/Localisation.h"
#include "EconomyConfigs.h"
#include "SaveWorld.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::Save::Testing
{
namespace
{

// The houses through the save system: an upgrade under way when the game stops runs on with the
// time away counted, and a house change after the scene stopped saving is still saved.
TEST(BuildingsSaveRecordTest, AnUpgradingHouseRunsOnAfterARestartAndChangesAreSavedBetweenScenes)
{
    const Config::HousesConfig config = Merge::Testing::MakeHouses();
    Platform::Localisation texts;
    Device device;
    {
        SaveWorld world(device);
        BuildingsService houses{config, world.Model->Loop, world.Model->Clock, texts, world.Model->Log};
        BuildingsSaveRecord record(houses, world.Model->Log);
        world.Save->AddRecord(record);
        world.Start();
        auto upgrade = houses.Find(HouseId::Storage)->LevelUp(100, 1, 0);
        // DeInit ends the scene's saving while the save system lives on. The level set after it
        // must still have reached the device by the time Dispose returns.
        world.Save->DeInit();
        houses.Find(HouseId::CowFarm)->SetLevel(2);
        world.Save->Dispose();
    }
    SaveWorld later(device, Platform::ManualClock::DefaultStartDate().AddSeconds(60));
    BuildingsService houses{config, later.Model->Loop, later.Model->Clock, texts, later.Model->Log};
    BuildingsSaveRecord record(houses, later.Model->Log);
    later.Save->AddRecord(record);
    later.Start();
    EXPECT_EQ(houses.Find(HouseId::CowFarm)->Model().CurrentLevel, 2) << "saved after the scene stopped saving";
    const auto& storage = houses.Find(HouseId::Storage)->Model();
    EXPECT_TRUE(storage.IsBuildingInProgress);
    // 100 s of upgrade less 60 s away leaves 40, with a second allowed either way.
    EXPECT_LE(storage.RemainingUpgradeTime, 41) << "a minute away was counted";
    EXPECT_GE(storage.RemainingUpgradeTime, 39);
    EXPECT_FALSE(later.Save->HasPendingChanges()) << "restoring the houses saved nothing";
    EXPECT_TRUE(later.Model->Log.Errors().empty()) << later.Model->Log.Errors().front();
}

} // namespace
} // namespace Hearthly::Merge::Save::Testing
