#pragma once

#include "GameController/FreeList.h"
#include "Platform/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Hearthly::Platform
{
class ICamera;
class IRenderer;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class IElementWithTimer;

// The count-down label under a producing item: "mm:ss", or "hh:mm:ss" from an hour on; hidden
// when no time is left. Laid out in canvas units like the other attachments.
class TimerUi
{
public:
    class Pool
    {
    public:
        Pool() = default;
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;

        TimerUi& Spawn();
        void Despawn(TimerUi& attachment);
        size_t CreatedCount() const { return _items.CreatedCount(); }
        size_t SpawnedCount() const { return _items.TakenCount(); }

    private:
        FreeList<TimerUi> _items;
    };

    static constexpr float TextSize = 46.0f;
    static constexpr float LabelCentreY = -96.0f;

    void Init(std::shared_ptr<IElementWithTimer> element);
    // Hides the label at 0 seconds or less; otherwise shows the time.
    void SetTime(int32_t seconds, bool showHours);
    void Show() { _isVisible = true; }
    void Hide() { _isVisible = false; }
    void SetTransparent(bool isTransparent) { _opacity = isTransparent ? 0.2f : 1.0f; }
    // Reads the element's remaining time into the label; the renderer calls it every frame.
    void Refresh();
    void Reset();
    void Despawn();

    bool IsVisible() const { return _isVisible; }
    bool IsLabelShown() const { return _isLabelShown; }
    std::string_view Text() const { return {_text.data(), _length}; }
    float Opacity() const { return _opacity; }
    bool HasElement() const { return !_element.expired(); }

    Platform::Vector3 LocalPosition;
    // World units per canvas unit: 0.004 lays a 250-unit canvas over one cell.
    static constexpr float CanvasScale = 0.004f;
    float LocalScale = CanvasScale;

    void Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera,
              const Platform::Vector3& parentPosition, float parentAlpha) const;

private:
    std::weak_ptr<IElementWithTimer> _element;
    std::array<char, 24> _text{};
    size_t _length = 0;
    bool _isVisible = true;
    bool _isLabelShown = false;
    float _opacity = 1.0f;
    Pool* _pool = nullptr;
    bool _isSpawned = false;
};

} // namespace Hearthly::Merge
