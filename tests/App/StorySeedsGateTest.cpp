#include "StorySeedsGate.h"

#include "FlyingSeeds/ISeedsSpawner.h"
#include "FlyingSeeds/SeedsSpawner.h"
#include "Platform/MemoryKeyValueStore.h"

#include <gtest/gtest.h>

namespace Hearthly::Merge::App
{
namespace
{

class CountingSpawner final : public FlyingSeeds::ISeedsSpawner
{
public:
    void StartSeeds() override { ++Starts; }
    bool IsStarted() const override { return Starts > 0; }
    int Starts = 0;
};

// The seeds dialog reaches the scene's spawner while a scene is up; without one it leaves the
// switch the next scene's spawner starts from, and never touches the store behind a live spawner's back.
TEST(StorySeedsGateTest, StartsTheScenesSpawnerOrLeavesTheSwitchForTheNextScene)
{
    Platform::MemoryKeyValueStore store;
    CountingSpawner spawner;
    FlyingSeeds::ISeedsSpawner* current = nullptr;
    StorySeedsGate gate([&] { return current; }, store);

    gate.StartSeeds();
    EXPECT_TRUE(store.HasKey(FlyingSeeds::SeedsSpawner::EnabledKey));
    EXPECT_EQ(store.GetInt(FlyingSeeds::SeedsSpawner::EnabledKey, 0), 1);

    Platform::MemoryKeyValueStore live;
    StorySeedsGate sceneGate([&] { return current; }, live);
    current = &spawner;
    sceneGate.StartSeeds();
    EXPECT_EQ(spawner.Starts, 1);
    EXPECT_FALSE(live.HasKey(FlyingSeeds::SeedsSpawner::EnabledKey)) << "the spawner keeps its own switch";

    StorySeedsGate empty({}, live);
    empty.StartSeeds();
    EXPECT_EQ(live.GetInt(FlyingSeeds::SeedsSpawner::EnabledKey, 0), 1);
}

} // namespace
} // namespace Hearthly::Merge::App
