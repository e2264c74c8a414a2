#pragma once

#include "TasksSystem/ISeedsGate.h"

#include <functional>

namespace Hearthly::Platform
{
class IKeyValueStore;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::FlyingSeeds
{
class ISeedsSpawner;
} // namespace Hearthly::Merge::FlyingSeeds

namespace Hearthly::Merge::App
{

// The seeds dialog's way to the flying seeds: the game scene's spawner when a scene is up,
// otherwise the spawner's saved switch, so that the next scene starts them.
class StorySeedsGate final : public ISeedsGate
{
public:
    using SpawnerSource = std::function<FlyingSeeds::ISeedsSpawner*()>;

    StorySeedsGate(SpawnerSource spawner, Platform::IKeyValueStore& store);

    void StartSeeds() override;

private:
    SpawnerSource _spawner;
    Platform::IKeyValueStore& _store;
};

} // namespace Hearthly::Merge::App
