/*
 * Shows one short text over a board cell and hides it after a fixed time on the scheduler. Show,
 * Hide and the timer callback share the timer id, where zero means nothing is pending, and Draw
 * only reads the state they leave.
 */
#include "GameController/BoardNote.h"

#include "Platform/ICamera.h"
#include "Platform/IRenderer.h"
#include "Platform/Scheduler.h"

#include <algorithm>
#include <utility>

namespace Hearthly::Merge
{

BoardNote::BoardNote(Platform::Scheduler& loop) : _loop(loop)
{
}

BoardNote::~BoardNote()
{
    // The pending callback captures this, so it must be cancelled before the note goes.
    Hide();
}

void BoardNote::Show(std::string text, Platform::Vector3 where)
{
    // Cancels the old note's timer, which would otherwise cut the new note short.
    Hide();
    _text = std::move(text);
    _where = where;
    _shown = !_text.empty();
    if (_shown)
    {
        _timer = _loop.PostDelayed(ShowMs, [this]
                                   {
                                       // The timer has fired, so a later Hide has nothing to
                                       // cancel.
                                       _timer = 0;
                                       _shown = false;
                                   });
    }
}

void BoardNote::Hide()
{
    if (_timer != 0)
    {
        _loop.Cancel(std::exchange(_timer, 0));
    }
    _shown = false;
}

void BoardNote::Draw(Platform::IRenderer& renderer, const Platform::ICamera& camera, float cellSize) const
{
    if (!_shown)
    {
        return;
    }
    // Over the cell, a cell high, as wide as the text needs and never off the screen.
    const float pixelsPerCell = cellSize * camera.PixelsPerUnit();
    const Platform::Vector2 centre = camera.WorldToScreen({_where.x, _where.y + cellSize * 0.9f, _where.z});
    Platform::TextStyle style;
    // A cell of 100 pixels gives 32; one of 30 gives 9.6, raised to 12.
    style.Size = std::clamp(pixelsPerCell * 0.32f, 12.0f, 40.0f);
    style.Colour = Platform::Color::White();
    style.Align = Platform::TextAlign::Center;
    style.VAlign = Platform::VerticalAlign::Middle;
    style.Bold = true;
    const Platform::TextSize size = renderer.MeasureText(_text, style);
    const float width = size.W + style.Size * 1.2f;
    const float height = style.Size * 1.8f;
    const auto screenWidth = static_cast<float>(camera.ViewportWidth());
    // The inner max keeps the upper bound from dropping below 4, which std::clamp requires, when
    // the text is wider than the screen.
    const float left = std::clamp(centre.x - width * 0.5f, 4.0f, std::max(4.0f, screenWidth - width - 4.0f));
    const Platform::RectF box{left, centre.y - height * 0.5f, width, height};
    renderer.FillRect(box, Platform::Color{40, 34, 28, 220}, height * 0.5f);
    renderer.DrawText(_text, box, style);
}

} // namespace Hearthly::Merge
