/*
 * Keeps a smoothed frame time and draws its inverse as a frame rate. Tick feeds the average
 * whether or not the label is shown, so Show can be switched on at a moment when the value has
 * already settled.
 */
#include "UI/FPSDisplay.h"

#include <cmath>

namespace Hearthly::Merge::Ui
{

FPSDisplay::FPSDisplay() : Widget("fps")
{
    Stretch();
}

void FPSDisplay::Tick(float dtMs)
{
    // Written as a negated comparison so that NaN fails it too; one such value would stay in the
    // average for good.
    if (!(dtMs >= 0) || !std::isfinite(dtMs))
    {
        return;
    }
    // The average starts at 0, so early readings are too high: a first frame of 20 ms gives 0.002
    // s, shown as 500 fps.
    _deltaTime += (dtMs / 1000.0f - _deltaTime) * Smoothing;
}

const std::string& FPSDisplay::Text() const
{
    if (_deltaTime <= 0)
    {
        _text.clear();
        _textFor = -1;
        return _text;
    }
    // The string is rebuilt only for a new average. The -1 set above matches no positive time, so
    // the text returns after being cleared.
    if (_textFor != _deltaTime)
    {
        _textFor = _deltaTime;
        _text = " (" + std::to_string(static_cast<long>(std::lround(1.0f / _deltaTime))) + " fps)";
    }
    return _text;
}

void FPSDisplay::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    if (!Show)
    {
        return;
    }
    const std::string& text = Text();
    if (text.empty())
    {
        return;
    }
    // Pixels of the output, not reference units: a label one fiftieth of the screen high.
    const int width = renderer.OutputWidth();
    const int height = renderer.OutputHeight() / 50;
    Platform::TextStyle style;
    style.Size = static_cast<float>(height);
    style.Colour = Platform::Color{0, 0, 128, 255}.WithAlpha(alpha);
    style.Align = Platform::TextAlign::Left;
    style.VAlign = Platform::VerticalAlign::Top;
    renderer.DrawText(text, {100, 0, static_cast<float>(width), static_cast<float>(height)}, style);
}

} // namespace Hearthly::Merge::Ui
