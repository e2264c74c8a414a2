#pragma once

#include "FlyingStars/FlyingStar.h"
#include "GameController/FreeList.h"
#include "Platform/AsyncScope.h"
#include "Platform/CellPosition.h"
#include "Platform/IRenderer.h"
#include "Platform/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class ILog;
class IRandom;
class ITileMap;
class Scheduler;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IFlyingStarsConfig;
}

namespace Hearthly::Merge
{
class CellItemFactory;
class Grid;
class ICellItem;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::FlyingStars
{

// Brings a star to the first free cell of the board, one pass after another while the scene runs:
// the star flies in from above and lands as a star chest of level 1, 2 or 3 by the configured
// chances. A pass only waits for the next while the board is short of room (fewer free cells than
// the configuration keeps), while the player is busy with something else (a dialog, a tutorial
// step) or before the player has done the configured number of the story's tasks.
class FlyingStarsSpawner
{
public:
    struct Services
    {
        Grid& Board;
        CellItemFactory& CellItems;
        const Config::IFlyingStarsConfig& Config;
        const ISpritesConfig& SpritesConfig;
        const Platform::ITileMap& TileMap;
        Platform::Tweener& Tweener;
        Platform::IRandom& Random;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        // True while stars must wait: the player reads a dialog or follows a tutorial step.
        // None: never.
        std::function<bool()> Held;
        // How many tasks of the story the player has done. None: stars wait for no task.
        std::function<int32_t()> TasksDone;
    };

    // The first pass comes this long after the scene starts.
    static constexpr int64_t FirstPassDelayMs = 1000;
    // The shortest wait between passes, whatever the configuration says.
    static constexpr int64_t MinimumDelayMs = 100;
    // Where a star starts, from its cell's centre, in world units.
    static constexpr float StartUp = 10.0f;
    static constexpr float StartRight = 2.0f;
    static constexpr float Size = 0.8f;

    explicit FlyingStarsSpawner(const Services& services);
    ~FlyingStarsSpawner();
    FlyingStarsSpawner(const FlyingStarsSpawner&) = delete;
    FlyingStarsSpawner& operator=(const FlyingStarsSpawner&) = delete;

    void Start();
    // The scene ends: the passes stop and a star still in the air lands on its cell at once.
    void Dispose();

    struct Flight
    {
        FlyingStar* Sprite = nullptr;
        std::shared_ptr<ICellItem> Item;
        Platform::CellPosition Cell;
    };
    // The stars in the air.
    const std::vector<Flight>& Flights() const { return _flights; }

    // One pass: a star for the first free cell, if there is one and nothing holds stars back.
    // True when a star set off.
    bool Pass();
    // Whether a pass now may send a star.
    bool MaySend();
    // The level a landing star gets from a roll r in 0..100.
    static int32_t LevelForRoll(float roll, const Config::IFlyingStarsConfig& config);

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

private:
    Platform::Task<void> Passes();
    void Arrive(FlyingStar* sprite);
    void PlaceStar(const std::shared_ptr<ICellItem>& item, const Platform::CellPosition& cell);

    Services _services;
    std::string _sprite;
    Merge::FreeList<FlyingStar> _stars;
    std::vector<Flight> _flights;
    Platform::AsyncScope _scope;
    bool _disposed = false;
};

} // namespace Hearthly::Merge::FlyingStars
