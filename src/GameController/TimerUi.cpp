/*
 * Shows an element's remaining time as a text label and recycles the labels through a pool. Init
 * keeps a weak reference to the element, Refresh reads the time through it, and SetTime formats
 * that time into a fixed buffer. Draw changes nothing and shows what the last Refresh or SetTime
 * left there.
 */
#include "GameController/TimerUi.h"

#include "Core/IElementWithTimer.h"
#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"

#include <algorithm>
#include <cstdio>

namespace Hearthly::Merge
{

TimerUi& TimerUi::Pool::Spawn()
{
    bool created = false;
    TimerUi& attachment = _items.Take([] { return std::make_unique<TimerUi>(); }, created);
    if (created)
    {
        // Set once per object: Reset leaves _pool alone, so a reused label still knows where to
        // return.
        attachment._pool = this;
    }
    attachment._isSpawned = true;
    return attachment;
}

void TimerUi::Pool::Despawn(TimerUi& attachment)
{
    // A label of another pool, or one already returned, is ignored, so a second Despawn cannot put
    // the same object into the free list twice.
    if (attachment._pool != this || !attachment._isSpawned)
    {
        return;
    }
    attachment.Reset();
    attachment._isSpawned = false;
    _items.PutBack(attachment);
}

void TimerUi::Init(std::shared_ptr<IElementWithTimer> element)
{
    _element = element;
    Refresh();
}

void TimerUi::SetTime(int32_t seconds, bool showHours)
{
    if (seconds <= 0)
    {
        _isLabelShown = false;
        _length = 0;
        return;
    }
    _isLabelShown = true;
    int written = 0;
    // 3725 seconds gives "01:02:05" with hours and "62:05" without, since the short form does not
    // wrap its minutes at 60.
    if (showHours)
    {
        written =
            std::snprintf(_text.data(), _text.size(), "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                          static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    }
    else
    {
        written = std::snprintf(_text.data(), _text.size(), "%02d:%02d", static_cast<int>(seconds / 60),
                                static_cast<int>(seconds % 60));
    }
    // snprintf returns the length the full text needs, which can exceed the buffer, or a negative
    // value on failure. The clamp keeps Text() inside the buffer, short of the terminator; 0 makes
    // Draw skip the label.
    _length = written > 0 ? std::min(static_cast<size_t>(written), _text.size() - 1) : 0;
}

void TimerUi::Refresh()
{
    // An element that has been destroyed counts as 0 seconds, which hides the label.
    const auto element = _element.lock();
    const int32_t seconds = element != nullptr ? element->RemainUpgradeTime() : 0;
    SetTime(seconds, seconds >= 3600);
}

void TimerUi::Reset()
{
    _element.reset();
    _length = 0;
    _isLabelShown = false;
    _isVisible = true;
    _opacity = 1.0f;
    LocalPosition = {};
    LocalScale = CanvasScale;
}

void TimerUi::Despawn()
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

void TimerUi::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera,
                   const Platform::Vector3& parentPosition, float parentAlpha) const
{
    const float alpha = _opacity * parentAlpha;
    if (!_isVisible || !_isLabelShown || _length == 0 || alpha <= 0.0f)
    {
        return;
    }
    // Pixels per canvas unit: at scale 0.004 and 100 pixels per world unit it is 0.4, so the box
    // is 68 by 23 pixels.
    const float unit = LocalScale * camera.PixelsPerUnit();
    const Platform::Vector3 centre =
        parentPosition + LocalPosition + Platform::Vector3{0.0f, LabelCentreY * LocalScale, 0.0f};
    const Platform::Vector2 screen = camera.WorldToScreen(centre);
    Platform::TextStyle style;
    style.Size = TextSize * unit;
    style.Colour = Platform::Color::White().WithAlpha(alpha);
    style.Align = Platform::TextAlign::Center;
    style.VAlign = Platform::VerticalAlign::Middle;
    style.Bold = true;
    const float width = 170.0f * unit;
    const float height = TextSize * 1.25f * unit;
    const Platform::RectF box{screen.x - width * 0.5f, screen.y - height * 0.5f, width, height};
    renderer.FillRect(box, Platform::Color{30, 30, 30, 170}.WithAlpha(alpha), height * 0.5f);
    renderer.DrawText(Text(), box, style);
}

} // namespace Hearthly::Merge
