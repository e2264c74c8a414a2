#pragma once

#include "Platform/CellPosition.h"
#include "Platform/IRenderer.h"
#include "Platform/Tween/TweenHandle.h"
#include "Platform/Vector.h"

#include <memory>
#include <string>

namespace Hearthly::Platform
{
class ICamera;
class ILocalisation;
class ITileMap;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IFlyingSeedsConfig;
}

namespace Hearthly::Merge
{
class CellItemFactory;
class Grid;
class ICellItem;
class IGameMessages;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::FlyingSeeds
{

class SeedsSpawner;

// One falling seed. A touch catches it: it flies to the free cell nearest the touched one and
// becomes a seed item there; with no free cell the player is told and the seed falls on.
class FlyingSeedSprite
{
public:
    struct Services
    {
        Grid& Board;
        CellItemFactory& CellItems;
        IGameMessages& GameMessages;
        const Platform::ILocalisation& Localisation;
        const Config::IFlyingSeedsConfig& Config;
        const Platform::ITileMap& TileMap;
        const Platform::ICamera& MainCamera;
        Platform::Tweener& Tweener;
    };

    // How far a seed falls, in world units, and how long its flight to a cell takes.
    static constexpr float FallDistance = 100.0f;
    static constexpr float PlaceDurationMs = 1000.0f;
    // The seed's picture, and its touch area (the picture grown by 0.1), in world units.
    static constexpr float Size = 0.6f;
    static constexpr float TouchGrowth = 0.1f;

    FlyingSeedSprite(const Services& services, SeedsSpawner& pool, std::string sprite);
    ~FlyingSeedSprite();
    FlyingSeedSprite(const FlyingSeedSprite&) = delete;
    FlyingSeedSprite& operator=(const FlyingSeedSprite&) = delete;

    // Not caught, not moving, at the given world position.
    void Reset(const Platform::Vector3& position);
    // The fall: straight down at the configured speed; at its end the seed goes back to the pool.
    void Move();
    // A pointer went down at a screen point: catches the seed when the point is inside its touch
    // area. True when the touch was on the seed.
    bool ProcessPointerDown(Platform::Vector2 screenPosition);
    // Catches the seed touched at that world point.
    void OnPointerDown(const Platform::Vector3& worldPosition);
    // The scene ends: a seed in flight lands at once on its reserved cell, the others go back.
    void End();

    const Platform::Vector3& Position() const { return _position; }
    bool IsCaught() const { return _isCaught; }
    bool IsDespawned() const { return _isDespawned; }
    // The cell the caught seed flies to.
    const Platform::CellPosition& TargetCell() const { return _targetCell; }
    bool ContainsWorldPoint(const Platform::Vector3& world) const;

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const;

private:
    friend class SeedsSpawner;

    void Arrive();
    void Despawn();
    void StopMovements();
    void SendNoFreeCellsMessage();

    const Services& _services;
    SeedsSpawner& _pool;
    std::string _sprite;
    Platform::Vector3 _position;
    bool _isCaught = false;
    bool _isDespawned = true;
    Platform::TweenHandle _moveTween;
    Platform::TweenHandle _placeTween;
    std::shared_ptr<ICellItem> _item;
    Platform::CellPosition _targetCell;
};

} // namespace Hearthly::Merge::FlyingSeeds
