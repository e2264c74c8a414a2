#include "StorySeedsGate.h"

#include "FlyingSeeds/ISeedsSpawner.h"
#include "FlyingSeeds/SeedsSpawner.h"
#include "Platform/IKeyValueStore.h"

#include <utility>

namespace Hearthly::Merge::App
{

StorySeedsGate::StorySeedsGate(SpawnerSource spawner, Platform::IKeyValueStore& store)
    : _spawner(std::move(spawner)), _store(store)
{
}

void StorySeedsGate::StartSeeds()
{
    FlyingSeeds::ISeedsSpawner* spawner = _spawner ? _spawner() : nullptr;
    if (spawner != nullptr)
    {
        // The spawner starts once however often it is asked, and saves its switch itself.
        spawner->StartSeeds();
        return;
    }
    _store.SetInt(FlyingSeeds::SeedsSpawner::EnabledKey, 1);
}

} // namespace Hearthly::Merge::App
