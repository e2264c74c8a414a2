/*
 * Draws a board item as one static picture. Setting an item picks its sprite name from the item's
 * attributes and the configuration, and stores a pointer to that name. Drawing then works from the
 * stored pointer and the view's transform, without looking at the item again. A workshop that
 * changes state therefore keeps its old picture until the view is set again.
 */
#include "GameController/ItemView.h"

#include "Config/ConfigLookups.h"
#include "Config/IConfig.h"
#include "GameController/ISpritesConfig.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "GameModel/IStorehouseItem.h"
#include "GameModel/IWorkshop.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"

namespace Hearthly::Merge
{

namespace
{

// Has static storage because callers keep its address: the sprite pointer can be dereferenced even
// when there is no item.
const std::string& NoSprite()
{
    static const std::string none;
    return none;
}

} // namespace

ItemView::ItemView(ViewKind kind, const ISpritesConfig& spritesConfig, const Config::IConfig& config,
                   Platform::Tweener& tweener)
    : AbstractItemView(kind, tweener), _spritesConfig(spritesConfig), _config(config), _sprite(&NoSprite())
{
}

void ItemView::SetView(const std::shared_ptr<ICellItem>& cellItem)
{
    // With no item the renderer is still switched on; the empty sprite name is what makes Draw
    // skip the view.
    AbstractItemView::SetView(cellItem);
    _sprite = &SpriteOf(cellItem.get(), _spritesConfig, _config);
    _rendererEnabled = true;
    // A view that shows the item makes it count as visible (workshop bubbles need it).
    if (cellItem != nullptr)
    {
        cellItem->SetIsVisible(true);
    }
}

void ItemView::Reset()
{
    // The sprite pointer is left as it was, so GetSprite still returns the last name after a
    // reset.
    _rendererEnabled = false;
}

const std::string& ItemView::SpriteOf(const ICellItem* cellItem, const ISpritesConfig& spritesConfig,
                                      const Config::IConfig& config)
{
    if (cellItem == nullptr)
    {
        return NoSprite();
    }
    const ItemId id = cellItem->Id();
    // Checked first, so a workshop without a configured record shows nothing and does not fall
    // back to its tile.
    if (const auto workshop = cellItem->GetAttribute<IWorkshop>())
    {
        const Config::Workshop* record = Config::ConfigLookups::FindWorkshop(config, id);
        if (record == nullptr)
        {
            return NoSprite();
        }
        switch (workshop->State())
        {
        case WorkshopStates::Ready:
            return record->ReadySprite;
        case WorkshopStates::Producing:
            return record->ProducingSprite;
        case WorkshopStates::Broken:
            return record->BrokenSprite;
        }
        return NoSprite();
    }
    if (const auto mergable = cellItem->GetAttribute<IMergable>())
    {
        return spritesConfig.GetTile(id, mergable->Level());
    }
    if (cellItem->HasAttribute<IStorehouseItem>())
    {
        // A storable item with no resource record falls through to the tile lookup below.
        if (const Config::CollectableResource* resource =
                Config::ConfigLookups::FindCollectableResource(config, id))
        {
            return resource->Sprite;
        }
    }
    // Obstacles and everything else: the kind's first tile.
    return spritesConfig.GetTile(id, 0);
}

void ItemView::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    if (!_rendererEnabled || _sprite->empty())
    {
        return;
    }
    const ViewTransform& transform = Transform();
    if (transform.Alpha <= 0.0f)
    {
        return;
    }
    const Platform::Vector2 centre = camera.WorldToScreen(transform.Position);
    // The position is the centre, so half the side is taken off both ways: a cell size of 1, scale
    // 1 and 100 pixels per unit give a side of 100, and a centre at (400, 300) puts the corner at
    // (350, 250).
    const float side = cellSize * transform.Scale * camera.PixelsPerUnit();
    Platform::SpriteStyle style;
    style.Alpha = transform.Alpha;
    renderer.DrawSprite(*_sprite, {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side}, style);
}

} // namespace Hearthly::Merge
