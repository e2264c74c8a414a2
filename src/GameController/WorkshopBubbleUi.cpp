/*
 * Shows what a workshop makes and how many items it will give, as a picture and a number in a box
 * beside the item. Init looks up the product sprite once and keeps a pointer to its name, while
 * the count is read from the workshop at each Draw. The workshop is held weakly, so the bubble is
 * no longer drawn once it is destroyed. A pool passes both configurations to the bubbles it
 * creates, and Despawn clears them for reuse.
 */
#include "GameController/WorkshopBubbleUi.h"

#include "Config/ConfigLookups.h"
#include "Config/IConfig.h"
#include "GameController/ISpritesConfig.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IWorkshop.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"

#include <algorithm>
#include <charconv>

namespace Hearthly::Merge
{

namespace
{

const std::string& NoSprite()
{
    // Bubbles keep a pointer to this string between calls, so it needs static lifetime.
    static const std::string none;
    return none;
}

} // namespace

WorkshopBubbleUi::Pool::Pool(const ISpritesConfig& spritesConfig, const Config::IConfig& config)
    : _spritesConfig(spritesConfig), _config(config)
{
}

WorkshopBubbleUi& WorkshopBubbleUi::Pool::Spawn()
{
    bool created = false;
    // A bubble has no default constructor, so the factory captures the pool to reach its
    // configurations.
    WorkshopBubbleUi& attachment = _items.Take(
        [this] { return std::make_unique<WorkshopBubbleUi>(_spritesConfig, _config); }, created);
    if (created)
    {
        attachment._pool = this;
    }
    attachment._isSpawned = true;
    return attachment;
}

void WorkshopBubbleUi::Pool::Despawn(WorkshopBubbleUi& attachment)
{
    // Without the spawned test, a double despawn would put one bubble into the free list twice.
    if (attachment._pool != this || !attachment._isSpawned)
    {
        return;
    }
    attachment.Reset();
    attachment._isSpawned = false;
    _items.PutBack(attachment);
}

WorkshopBubbleUi::WorkshopBubbleUi(const ISpritesConfig& spritesConfig, const Config::IConfig& config)
    : _spritesConfig(spritesConfig), _config(config), _productSprite(&NoSprite())
{
}

void WorkshopBubbleUi::Init(std::shared_ptr<IWorkshop> workshop)
{
    _workshop = workshop;
    // Cleared before the early return, so a bubble given no usable workshop does not keep the
    // previous product's picture.
    _productSprite = &NoSprite();
    if (workshop == nullptr || workshop->ParentCellItem() == nullptr)
    {
        return;
    }
    if (const Config::Workshop* record =
            Config::ConfigLookups::FindWorkshop(_config, workshop->ParentCellItem()->Id()))
    {
        // Keeps the address of the string GetTile refers to, so that string must stay in place
        // while the bubble uses it.
        _productSprite = &_spritesConfig.GetTile(record->ProducingResourceId, 0);
    }
}

void WorkshopBubbleUi::Reset()
{
    _workshop.reset();
    _productSprite = &NoSprite();
    LocalPosition = {};
    LocalScale = CanvasScale;
}

void WorkshopBubbleUi::Despawn()
{
    if (_pool != nullptr)
    {
        _pool->Despawn(*this);
    }
    else
    {
        Reset();
    }
}

int32_t WorkshopBubbleUi::ItemsCount() const
{
    const auto workshop = _workshop.lock();
    return workshop != nullptr ? std::max(workshop->ItemsCountToBeProduced(), 0) : 0;
}

void WorkshopBubbleUi::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                            const Platform::Vector3& parentPosition, float parentAlpha) const
{
    if (_workshop.expired() || parentAlpha <= 0.0f)
    {
        return;
    }
    const float unit = LocalScale * camera.PixelsPerUnit();
    // At the default scale of 0.004 the 80-unit offset is 0.32 world units on each axis, and the
    // 110-unit box is 0.44 wide.
    const Platform::Vector3 centre =
        parentPosition + LocalPosition +
        Platform::Vector3{BubbleCentreX * LocalScale, BubbleCentreY * LocalScale, 0.0f};
    const Platform::Vector2 screen = camera.WorldToScreen(centre);
    const float side = BubbleSize * unit;
    const Platform::RectF bubble{screen.x - side * 0.5f, screen.y - side * 0.5f, side, side};
    renderer.FillRect(bubble, Platform::Color{255, 255, 255, 235}.WithAlpha(parentAlpha), side * 0.35f);
    renderer.DrawRect(bubble, Platform::Color{90, 140, 60, 255}.WithAlpha(parentAlpha),
                      std::max(1.0f, 4.0f * unit), side * 0.35f);
    if (!_productSprite->empty())
    {
        const float inner = side * 0.72f;
        Platform::SpriteStyle style;
        style.Alpha = parentAlpha;
        renderer.DrawSprite(*_productSprite, {screen.x - inner * 0.5f, screen.y - inner * 0.5f, inner, inner},
                            style);
    }
    const int32_t count = ItemsCount();
    // With a count of 0 the box and picture still appear; only the number is left out.
    if (count > 0)
    {
        // Twelve characters hold any int32_t. to_chars writes no terminator, so the length comes
        // from result.ptr.
        std::array<char, 12> digits{};
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), count);
        Platform::TextStyle style;
        style.Size = 38.0f * unit;
        style.Colour = Platform::Color{50, 50, 50, 255}.WithAlpha(parentAlpha);
        style.Align = Platform::TextAlign::Right;
        style.VAlign = Platform::VerticalAlign::Bottom;
        style.Bold = true;
        renderer.DrawText(std::string_view(digits.data(), static_cast<size_t>(result.ptr - digits.data())),
                          bubble, style);
    }
}

} // namespace Hearthly::Merge
