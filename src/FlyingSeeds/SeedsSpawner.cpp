/*
 * Runs the seed waves and owns the pool the seeds come from. Start listens for touches and resumes
 * waves if the stored key exists; StartSeeds writes that key, fills the pool and spawns the Waves
 * coroutine. Each wave takes seeds from the pool into _active, and a seed leaves that list through
 * Despawn, which it calls itself. Dispose ends all of this for good, since Start and StartSeeds do
 * nothing afterwards.
 */
#include "FlyingSeeds/SeedsSpawner.h"

#include "Config/IFlyingSeedsConfig.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/ICamera.h"
#include "Platform/IKeyValueStore.h"
#include "Platform/IRandom.h"
#include "Platform/ITileMap.h"
#include "Platform/Scheduler.h"
#include "UserInput/IUserInput.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::FlyingSeeds
{

SeedsSpawner::SeedsSpawner(const Services& services) : _services(services), _scope(&services.Log)
{
    // A wave is a few seeds, each falling for a minute or so: room for several waves at once.
    _active.reserve(32);
}

SeedsSpawner::~SeedsSpawner()
{
    Dispose();
}

void SeedsSpawner::Start()
{
    if (_disposed || _pointerDown.Connected())
    {
        return;
    }
    _pointerDown = _services.UserInput.PointerDownInputReceived().Subscribe([this](Platform::Vector2 screen) {
        // By index: a seed that is caught stays out until it lands.
        for (size_t i = 0; i < _active.size(); ++i)
        {
            _active[i]->ProcessPointerDown(screen);
        }
    });
    // Only the presence of the key counts, not its value.
    if (_services.Store.HasKey(EnabledKey))
    {
        StartSeeds();
    }
}

void SeedsSpawner::Dispose()
{
    if (_disposed)
    {
        return;
    }
    // Set first, so nothing called while the flights end can start the waves again.
    _disposed = true;
    _pointerDown.Disconnect();
    _scope.Clear();
    // Every flight ends here: its reserved cell gets its seed, so no cell stays reserved.
    while (!_active.empty())
    {
        FlyingSeedSprite* seed = _active.back();
        seed->End();
        // End does nothing for a seed already flagged as despawned. Taking it off the list here
        // keeps the loop from running forever.
        if (!_active.empty() && _active.back() == seed)
        {
            Despawn(*seed);
        }
    }
}

void SeedsSpawner::StartSeeds()
{
    if (_started || _disposed)
    {
        return;
    }
    _started = true;
    _services.Store.SetInt(EnabledKey, 1);
    // As many seeds as the active list holds: waves in play then take from the pool only.
    _seeds.Prewarm(_active.capacity(), [this] { return MakeSeed(); });
    _scope.Spawn(Waves());
}

float SeedsSpawner::Uniform(float min, float max)
{
    // From 2 to 4, a random value of 0.25 gives 2 + 2 * 0.25 = 2.5.
    return min + (max - min) * _services.Random.Value01();
}

Platform::Task<void> SeedsSpawner::Waves()
{
    const auto& config = _services.Seeds.Config;
    // Has no exit of its own; clearing _scope in Dispose ends it. A wave that is held back does
    // not stop the loop, which waits and tries the next one.
    for (;;)
    {
        SpawnWave();
        const float seconds = Uniform(config.MinDelay(), config.MaxDelay());
        // 1.5 seconds become 1500 ms. A wait of 0.02 seconds gives 20 ms and a non-finite one
        // gives 0, and both are raised to MinimumDelayMs below.
        const auto ms = static_cast<int64_t>(std::llround(std::isfinite(seconds) ? seconds * 1000.0f : 0.0f));
        co_await _services.Loop.Delay(std::max(ms, MinimumDelayMs));
    }
}

void SeedsSpawner::SpawnWave()
{
    if (_services.Held && _services.Held())
    {
        return;
    }
    const auto& config = _services.Seeds.Config;
    const float n = Uniform(config.MinInSet(), config.MaxInSet());
    // Written as a negation so that NaN is turned away too.
    if (!(n > 0.0f))
    {
        return;
    }
    // A whole number gives exactly that many; 2.5 gives 3. Bounded so broken content cannot flood.
    const int count = std::min(64, static_cast<int>(std::ceil(n - 1e-4f)));
    const Platform::Vector3 parent = ParentPosition();
    const float cell = _services.Seeds.TileMap.CellSize();
    for (int i = 0; i < count; ++i)
    {
        // The + 1 makes the last column and row part of the draw. With cells of size 1 and the
        // parent at (10, 20), a draw of -5 and 3 starts the seed at (5, 23).
        const int32_t right = _services.Random.Range(MinColumn, MaxColumn + 1);
        const int32_t up = _services.Random.Range(0, MaxRowsUp + 1);
        FlyingSeedSprite& seed = Take({parent.x + static_cast<float>(right) * cell,
                                       parent.y + static_cast<float>(up) * cell, 0.0f});
        seed.Move();
    }
}

std::unique_ptr<FlyingSeedSprite> SeedsSpawner::MakeSeed()
{
    return std::make_unique<FlyingSeedSprite>(_services.Seeds, *this,
                                              _services.SpritesConfig.GetTile(ItemId::FlyingSeed, 1));
}

FlyingSeedSprite& SeedsSpawner::Take(const Platform::Vector3& position)
{
    bool created = false;
    FlyingSeedSprite& seed = _seeds.Take([this] { return MakeSeed(); }, created);
    seed.Reset(position);
    _active.push_back(&seed);
    return seed;
}

void SeedsSpawner::Despawn(FlyingSeedSprite& seed)
{
    const auto found = std::find(_active.begin(), _active.end(), &seed);
    // A seed that is not in play is not put back, so it cannot enter the pool twice.
    if (found == _active.end())
    {
        return;
    }
    _active.erase(found);
    _seeds.PutBack(seed);
}

Platform::Vector3 SeedsSpawner::ParentPosition() const
{
    const auto& camera = _services.Seeds.MainCamera;
    const Platform::Vector3 centre = camera.Position();
    // The orthographic size is half the height of the view, so a centre at y = 3 and a size of 5
    // put the top edge at 8.
    return {centre.x, centre.y + camera.OrthographicSize(), 0.0f};
}

void SeedsSpawner::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    for (const FlyingSeedSprite* seed : _active)
    {
        seed->Draw(renderer, camera, cellSize);
    }
}

} // namespace Hearthly::Merge::FlyingSeeds
