/*
 * Fills free board cells with stars that fly in and become chests. Start spawns a coroutine that
 * runs Pass after each random wait; Pass occupies the first free cell with a new item at once, so
 * the cell is taken while the picture is still flying. The tween's completion calls Arrive, which
 * recycles the picture and has PlaceStar finish the item. _flights ties picture, item and cell
 * together in between, and Dispose lands whatever it still holds.
 */
#include "FlyingStars/FlyingStarsSpawner.h"

#include "Config/IFlyingStarsConfig.h"
#include "GameController/ISpritesConfig.h"
#include "GameModel/Cell.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/IMergable.h"
#include "Platform/ICamera.h"
#include "Platform/IRandom.h"
#include "Platform/ITileMap.h"
#include "Platform/Scheduler.h"
#include "Platform/Tween/Tweener.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::FlyingStars
{

FlyingStarsSpawner::FlyingStarsSpawner(const Services& services)
    : _services(services), _sprite(services.SpritesConfig.GetTile(ItemId::FlyingStar, 1)), _scope(&services.Log)
{
    _flights.reserve(8);
}

FlyingStarsSpawner::~FlyingStarsSpawner()
{
    Dispose();
}

void FlyingStarsSpawner::Start()
{
    if (!_disposed)
    {
        _scope.Spawn(Passes());
    }
}

void FlyingStarsSpawner::Dispose()
{
    if (_disposed)
    {
        return;
    }
    // The loop is stopped before the landings, so no new flight joins _flights while it is
    // emptied.
    _disposed = true;
    _scope.Clear();
    // Stars in the air land now: no cell stays reserved for one.
    while (!_flights.empty())
    {
        FlyingStar* sprite = _flights.back().Sprite;
        sprite->Flight.Kill();
        // Arrive erases the flight, which is what ends this loop.
        Arrive(sprite);
    }
}

Platform::Task<void> FlyingStarsSpawner::Passes()
{
    co_await _services.Loop.Delay(FirstPassDelayMs);
    const auto& config = _services.Config;
    for (;;)
    {
        Pass();
        // With delays of 5 and 15 seconds and a roll of 0.25 the wait is 7.5 seconds, 7500 ms. A
        // result that is not finite becomes 0 and is then raised to MinimumDelayMs.
        const float seconds = config.MinDelay() + (config.MaxDelay() - config.MinDelay()) * _services.Random.Value01();
        const auto ms = static_cast<int64_t>(std::llround(std::isfinite(seconds) ? seconds * 1000.0f : 0.0f));
        co_await _services.Loop.Delay(std::max(ms, MinimumDelayMs));
    }
}

bool FlyingStarsSpawner::Pass()
{
    Cell* cell = _services.Board.GetFirstFreeCell();
    if (cell == nullptr)
    {
        return false;
    }
    bool created = false;
    FlyingStar& sprite = _stars.Take([] { return std::make_unique<FlyingStar>(); }, created);
    auto item = _services.CellItems.Create();
    // A star from the start: a save while it flies keeps it as one, not as an item of kind 0.
    item->Init(ItemId::FlyingStar);
    cell->Occupy(item);
    const Platform::CellPosition position = cell->Position();
    const Platform::Vector3 centre = _services.TileMap.CellToWorld(position);
    sprite.Position = {centre.x + StartRight, centre.y + StartUp, centre.z};
    // The offset is 2 right and 10 up, about 10.2 units, so at speed 5 the flight lasts about 2040
    // ms. A speed of zero or below counts as 1, which avoids dividing by zero.
    const float distance = Platform::Length(centre - sprite.Position);
    const float speed = _services.Config.Speed();
    const float ms = distance / (speed > 0.0f ? speed : 1.0f) * 1000.0f;
    FlyingStar* star = &sprite;
    _flights.push_back({star, item, position});
    sprite.Flight = _services.Tweener.Move(sprite.Position, centre, ms)
                        .SetEase(Platform::Ease::Linear)
                        .OnComplete([this, star] { Arrive(star); });
    return true;
}

void FlyingStarsSpawner::Arrive(FlyingStar* sprite)
{
    const auto found = std::find_if(_flights.begin(), _flights.end(),
                                    [sprite](const Flight& flight) { return flight.Sprite == sprite; });
    if (found == _flights.end())
    {
        return;
    }
    // Copied because erase destroys the entry, while the item and cell are needed afterwards.
    const Flight flight = *found;
    _flights.erase(found);
    _services.Tweener.KillTarget(&sprite->Position);
    _stars.PutBack(*sprite);
    Cell* cell = _services.Board.GetCell(flight.Cell);
    // The reservation is ours unless the board was rebuilt meanwhile.
    if (cell != nullptr && cell->OccupiedBy() == flight.Item)
    {
        PlaceStar(flight.Item, flight.Cell);
    }
}

// The chances are thresholds on one roll, checked from level 3 down. With 5 for level 3 and 25 for
// level 2, a roll of 3 gives 3, 5 gives 2 and 25 gives 1, so level 2 covers 20 in 100.
int32_t FlyingStarsSpawner::LevelForRoll(float roll, const Config::IFlyingStarsConfig& config)
{
    if (roll < config.Lvl3Chance())
    {
        return 3;
    }
    if (roll < config.Lvl2Chance())
    {
        return 2;
    }
    return 1;
}

void FlyingStarsSpawner::PlaceStar(const std::shared_ptr<ICellItem>& item, const Platform::CellPosition& cell)
{
    item->Init(ItemId::FlyingStar);
    auto mergable = item->MakeMergable();
    const int32_t level = LevelForRoll(_services.Random.Value01() * 100.0f, _services.Config);
    if (level > 1)
    {
        // Corrected to the star's configured levels.
        mergable->SetLevel(level);
    }
    item->MakeDraggable();
    item->MakeStorehouseItem();
    item->ConvertToChest();
    if (auto* concrete = dynamic_cast<CellItem*>(item.get()))
    {
        concrete->InvokeCreationCompleted();
    }
    _services.Board.SetCellItem(cell, item);
}

void FlyingStarsSpawner::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    if (_sprite.empty())
    {
        return;
    }
    // With a cell size of 1 and 100 pixels per unit the side is 80 pixels, and the corner lies 40
    // pixels left of and above the centre.
    const float side = Size * cellSize * camera.PixelsPerUnit();
    for (const Flight& flight : _flights)
    {
        const Platform::Vector2 centre = camera.WorldToScreen(flight.Sprite->Position);
        renderer.DrawSprite(_sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side});
    }
}

} // namespace Hearthly::Merge::FlyingStars
