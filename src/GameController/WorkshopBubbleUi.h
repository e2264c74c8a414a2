#pragma once

#include "GameController/FreeList.h"
#include "Platform/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge::Config
{
class IConfig;
}

namespace Hearthly::Merge
{

class ISpritesConfig;
class IWorkshop;

// The bubble over a ready workshop: the picture of what it makes and how many a tap gives.
class WorkshopBubbleUi
{
public:
    class Pool
    {
    public:
        Pool(const ISpritesConfig& spritesConfig, const Config::IConfig& config);
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;

        WorkshopBubbleUi& Spawn();
        void Despawn(WorkshopBubbleUi& attachment);
        size_t CreatedCount() const { return _items.CreatedCount(); }
        size_t SpawnedCount() const { return _items.TakenCount(); }

    private:
        const ISpritesConfig& _spritesConfig;
        const Config::IConfig& _config;
        FreeList<WorkshopBubbleUi> _items;
    };

    static constexpr float BubbleSize = 110.0f;
    static constexpr float BubbleCentreX = 80.0f;
    static constexpr float BubbleCentreY = 80.0f;

    WorkshopBubbleUi(const ISpritesConfig& spritesConfig, const Config::IConfig& config);

    // Takes the product from the workshop's configuration (by the workshop item's kind).
    void Init(std::shared_ptr<IWorkshop> workshop);
    void Reset();
    void Despawn();

    // The product's first tile; empty when the workshop has no configuration.
    const std::string& ProductSprite() const { return *_productSprite; }
    // Items the next tap produces; 0 without a workshop.
    int32_t ItemsCount() const;

    Platform::Vector3 LocalPosition;
    // World units per canvas unit: 0.004 lays a 250-unit canvas over one cell.
    static constexpr float CanvasScale = 0.004f;
    float LocalScale = CanvasScale;

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera,
              const Platform::Vector3& parentPosition, float parentAlpha) const;

private:
    const ISpritesConfig& _spritesConfig;
    const Config::IConfig& _config;
    std::weak_ptr<IWorkshop> _workshop;
    const std::string* _productSprite;
    Pool* _pool = nullptr;
    bool _isSpawned = false;
};

} // namespace Hearthly::Merge
