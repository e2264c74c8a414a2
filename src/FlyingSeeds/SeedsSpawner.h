#pragma once

#include "FlyingSeeds/FlyingSeedSprite.h"
#include "FlyingSeeds/ISeedsSpawner.h"
#include "GameController/FreeList.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "Platform/Task.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class IKeyValueStore;
class ILog;
class IRandom;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class ISpritesConfig;
class IUserInput;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::FlyingSeeds
{

// Sends seeds drifting down across the view in waves once a dialog has switched them on, and
// catches them where the player touches them. A wave due while the player is busy elsewhere is
// left out. An object of the board scene: it starts with the
// scene and its waves and flights end with it.
class SeedsSpawner final : public ISeedsSpawner
{
public:
    struct Services
    {
        FlyingSeedSprite::Services Seeds;
        IUserInput& UserInput;
        const ISpritesConfig& SpritesConfig;
        Platform::IKeyValueStore& Store;
        Platform::IRandom& Random;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        // True while no wave may start: the player reads a dialog or follows a tutorial step.
        // None: never.
        std::function<bool()> Held;
    };

    // Present once seeds have been switched on: they then start with every game.
    static constexpr std::string_view EnabledKey = "FlyingSeedsEnabled";
    // The shortest wait between waves, whatever the configuration says: a wait of nothing would
    // run wave after wave inside one frame.
    static constexpr int64_t MinimumDelayMs = 100;
    // Seeds start this many cells around the top of the view.
    static constexpr int32_t MinColumn = -5;
    static constexpr int32_t MaxColumn = 4;
    static constexpr int32_t MaxRowsUp = 9;

    explicit SeedsSpawner(const Services& services);
    ~SeedsSpawner() override;
    SeedsSpawner(const SeedsSpawner&) = delete;
    SeedsSpawner& operator=(const SeedsSpawner&) = delete;

    // The scene starts: seeds switched on in an earlier game start again.
    void Start();
    // The scene ends: the waves stop, a seed flying to its cell lands there, the rest go back.
    void Dispose();

    void StartSeeds() override;
    bool IsStarted() const override { return _started; }

    // The seeds out of the pool (falling or flying to a cell), in the order they were taken.
    const std::vector<FlyingSeedSprite*>& ActiveSeeds() const { return _active; }
    size_t CreatedCount() const { return _seeds.CreatedCount(); }

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

private:
    friend class FlyingSeedSprite;

    Platform::Task<void> Waves();
    void SpawnWave();
    FlyingSeedSprite& Take(const Platform::Vector3& position);
    std::unique_ptr<FlyingSeedSprite> MakeSeed();
    void Despawn(FlyingSeedSprite& seed);
    // Where the pool's parent stands: the top centre of the view.
    Platform::Vector3 ParentPosition() const;
    float Uniform(float min, float max);

    Services _services;
    Merge::FreeList<FlyingSeedSprite> _seeds;
    std::vector<FlyingSeedSprite*> _active;
    Platform::ScopedConnection _pointerDown;
    Platform::AsyncScope _scope;
    bool _started = false;
    bool _disposed = false;
};

} // namespace Hearthly::Merge::FlyingSeeds
