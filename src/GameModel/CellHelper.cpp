/*
 * Answers questions about cells and items from shared static pointers: an item's level, whether a
 * cell is open, and conversion between cells and positions. Init and SetCamera fill the pointers
 * and Reset clears them. Each query has a fallback for a pointer that is null, so it also works
 * before Init.
 */
#include "GameModel/CellHelper.h"

#include "Core/ItemIdHelpers.h"
#include "GameModel/Cell.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "Platform/ICamera.h"
#include "Platform/ITileMap.h"
#include "PlayerStats/PlayerStats.h"

#include <cmath>

namespace Hearthly::Merge
{

PlayerStats* CellHelper::_playerStats = nullptr;
Platform::ITileMap* CellHelper::_tilemap = nullptr;
Platform::ICamera* CellHelper::_camera = nullptr;

void CellHelper::Init(PlayerStats& playerStats, Platform::ITileMap& tilemap)
{
    // Only the addresses are kept, so both objects must live until Reset or the next Init.
    _playerStats = &playerStats;
    _tilemap = &tilemap;
}

void CellHelper::SetCamera(Platform::ICamera* camera)
{
    _camera = camera;
}

void CellHelper::Reset()
{
    _playerStats = nullptr;
    _tilemap = nullptr;
    _camera = nullptr;
}

int32_t CellHelper::GetLevel(const ICellItem& cellItem)
{
    // Decided by id before the attributes are read, so this item reports 0 whatever level they
    // hold.
    if (cellItem.Id() == ItemId::FlyingSeed)
    {
        return 0;
    }
    for (const auto& attribute : cellItem.Attributes())
    {
        if (const auto* mergable = dynamic_cast<const IMergable*>(attribute.get()))
        {
            // The first mergable attribute decides; later ones are not looked at.
            return mergable->Level();
        }
    }
    return 0;
}

bool CellHelper::CheckLevel(const ICellItem& cellItem, int32_t level)
{
    // An item whose id has no level matches every requested level.
    return !ItemIdHelpers::HasLevel(cellItem.Id()) || level == GetLevel(cellItem);
}

bool CellHelper::IsOpen(const Cell& cell)
{
    // Without stats the player counts as level 0, so a cell with open level 0 is open and one with
    // level 1 is not.
    const int32_t playerLevel = _playerStats != nullptr ? _playerStats->PlayerLevel() : 0;
    return playerLevel >= cell.OpenLevel();
}

Platform::Vector3 CellHelper::WorldPosition(const Cell& cell)
{
    if (_tilemap != nullptr)
    {
        return _tilemap->CellToWorld(cell.Position());
    }
    // Without a tile map cells are unit squares and this is the centre: column 2, row 3 gives
    // (2.5, 3.5).
    return {static_cast<float>(cell.Column()) + 0.5f, static_cast<float>(cell.Row()) + 0.5f, 0.0f};
}

Platform::CellPosition CellHelper::GetCellPositionByWorldPosition(const Platform::Vector2& screenPosition)
{
    // Without a camera the input is taken as a world position already.
    Platform::Vector3 world =
        _camera != nullptr ? _camera->ScreenToWorld(screenPosition) : Platform::ToVector3(screenPosition);
    world.z = 0.0f;
    if (_tilemap != nullptr)
    {
        return _tilemap->WorldToCell(world);
    }
    // Floor, not a plain cast, keeps negative cells apart: -0.3 gives -1, while a cast would give
    // 0.
    return {static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(world.y)), 0};
}

} // namespace Hearthly::Merge
