/*
 * Moves one pooled seed through its life: Reset places it, Move lets it fall, a touch sends it to
 * a reserved cell, and Arrive puts a real item there. Tweens write straight into _position and
 * their callbacks capture this, so they are stopped before the seed is reused or destroyed.
 * Despawn returns the seed to the spawner from each of these paths. The services are held by
 * reference and must outlive the seed.
 */
#include "FlyingSeeds/FlyingSeedSprite.h"

#include "Config/IFlyingSeedsConfig.h"
#include "Core/GameMessageSender.h"
#include "FlyingSeeds/SeedsSpawner.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/CellItem.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/IMergable.h"
#include "Platform/ICamera.h"
#include "Platform/ILocalisation.h"
#include "Platform/ITileMap.h"
#include "Platform/Tween/Tweener.h"

#include <cmath>

namespace Hearthly::Merge::FlyingSeeds
{

FlyingSeedSprite::FlyingSeedSprite(const Services& services, SeedsSpawner& pool, std::string sprite)
    : _services(services), _pool(pool), _sprite(std::move(sprite))
{
}

FlyingSeedSprite::~FlyingSeedSprite()
{
    StopMovements();
}

void FlyingSeedSprite::StopMovements()
{
    _moveTween.Kill();
    _placeTween.Kill();
    // Also ends any tween on _position that the two handles do not refer to.
    _services.Tweener.KillTarget(&_position);
}

void FlyingSeedSprite::Reset(const Platform::Vector3& position)
{
    StopMovements();
    _isCaught = false;
    // A new seed starts out despawned, so it ignores touches and is not drawn until this point.
    _isDespawned = false;
    _item = nullptr;
    _position = position;
}

void FlyingSeedSprite::Move()
{
    const float speed = _services.Config.SeedSpeed();
    // The checker keeps the speed above 0; a broken one still falls, slowly, rather than never.
    const float ms = FallDistance / (speed > 0.0f ? speed : 1.0f) * 1000.0f;
    const Platform::Vector3 end{_position.x, _position.y - FallDistance, _position.z};
    _moveTween = _services.Tweener.Move(_position, end, ms).SetEase(Platform::Ease::Linear).OnComplete([this] {
        // A caught seed no longer falls; only a seed still falling ends here.
        if (!_isCaught)
        {
            Despawn();
        }
    });
}

bool FlyingSeedSprite::ContainsWorldPoint(const Platform::Vector3& world) const
{
    // (0.6 + 0.1) * 0.5 gives 0.35 units to each side of the centre, edges included.
    const float half = (Size + TouchGrowth) * 0.5f;
    return std::fabs(world.x - _position.x) <= half && std::fabs(world.y - _position.y) <= half;
}

// The result says whether the seed was hit, not whether it was caught: it is also true for a seed
// already in flight or when the board is full.
bool FlyingSeedSprite::ProcessPointerDown(Platform::Vector2 screenPosition)
{
    if (_isDespawned)
    {
        return false;
    }
    Platform::Vector3 world = _services.MainCamera.ScreenToWorld(screenPosition);
    world.z = _position.z;
    if (!ContainsWorldPoint(world))
    {
        return false;
    }
    OnPointerDown(world);
    return true;
}

void FlyingSeedSprite::OnPointerDown(const Platform::Vector3& worldPosition)
{
    if (_isCaught || _isDespawned)
    {
        return;
    }
    auto& board = _services.Board;
    // The cell is looked up before the seed counts as caught, so on a full board the fall goes on
    // and the seed can be touched again.
    Cell* cell = board.GetNearestFreeCell(_services.TileMap.WorldToCell(worldPosition));
    if (cell == nullptr)
    {
        SendNoFreeCellsMessage();
        return;
    }
    _isCaught = true;
    // Caught, it stops falling: the fall's end can no longer send it back to the pool while it
    // flies to its cell.
    _moveTween.Kill();
    auto item = _services.CellItems.Create();
    item->Init(ItemId::FlyingSeed);
    item->MakeMergable()->SetLevel(1);
    item->MakeDraggable();
    item->InvokeCreationCompleted();
    _item = item;
    _targetCell = cell->Position();
    // Reserves the cell for the length of the flight; Arrive recognises the reservation by this
    // same item.
    cell->Occupy(item);
    _placeTween = _services.Tweener.Move(_position, _services.TileMap.CellToWorld(_targetCell), PlaceDurationMs)
                      .SetEase(Platform::Ease::Linear)
                      .OnComplete([this] { Arrive(); });
}

void FlyingSeedSprite::Arrive()
{
    // Item and target are taken out before Despawn, because from then on the seed belongs to the
    // pool again. The pool must keep the object alive, as _services is still read below.
    auto item = std::move(_item);
    const Platform::CellPosition target = _targetCell;
    Despawn();
    if (item == nullptr)
    {
        return;
    }
    // The reservation is ours unless the board was rebuilt meanwhile.
    Cell* cell = _services.Board.GetCell(target);
    if (cell != nullptr && cell->OccupiedBy() == item)
    {
        _services.Board.SetCellItem(target, item);
    }
}

void FlyingSeedSprite::End()
{
    if (_isDespawned)
    {
        return;
    }
    // Finishes the flight at once: the tween is killed so that it cannot call Arrive a second
    // time.
    if (_isCaught && _item != nullptr)
    {
        _placeTween.Kill();
        Arrive();
        return;
    }
    Despawn();
}

void FlyingSeedSprite::Despawn()
{
    if (_isDespawned)
    {
        return;
    }
    // Set before the pool is called, so a repeated call returns early and the seed is handed back
    // once.
    _isDespawned = true;
    StopMovements();
    _pool.Despawn(*this);
}

void FlyingSeedSprite::SendNoFreeCellsMessage()
{
    const auto& texts = _services.Localisation;
    _services.GameMessages.SendGameMessage(texts.GetTranslation("Game Messages/GameMessage_NoFreeCells_Caption"),
                                           texts.GetTranslation("Game Messages/GameMessage_NoFreeCells_Text"),
                                           texts.GetTranslation("Game Messages/GameMessage_NoFreeCells_ButtonText"),
                                           GameMessageSender::Storage, [] {});
}

void FlyingSeedSprite::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    if (_isDespawned || _sprite.empty())
    {
        return;
    }
    const Platform::Vector2 centre = camera.WorldToScreen(_position);
    const float side = Size * cellSize * camera.PixelsPerUnit();
    // Skips seeds more than a full side outside the screen. With a side of 60 pixels, a centre at
    // x = -61 is skipped and one at -60 is still drawn.
    if (centre.x < -side || centre.y < -side || centre.x > static_cast<float>(renderer.OutputWidth()) + side ||
        centre.y > static_cast<float>(renderer.OutputHeight()) + side)
    {
        return;
    }
    renderer.DrawSprite(_sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side});
}

} // namespace Hearthly::Merge::FlyingSeeds
