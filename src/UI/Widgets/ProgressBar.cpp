/*
 * Draws the back, the filled part and the text in that order, so each lies over the one before.
 */
#include "UI/Widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace Hearthly::Merge::Ui
{

ProgressBar::ProgressBar(std::string name) : Widget(std::move(name))
{
}

Platform::RectF ProgressBar::FillRect() const
{
    const Platform::RectF& r = ScreenRect();
    // NaN is caught first because std::clamp would hand it through.
    const float value = std::isnan(Value) ? 0.0f : std::clamp(Value, 0.0f, 1.0f);
    // A value of 0.25 on a 200 pixel bar gives 50 pixels.
    return {r.X, r.Y, r.W * value, r.H};
}

void ProgressBar::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    const float radius = CornerRadius * LayoutScale();
    renderer.FillRect(ScreenRect(), Back.WithAlpha(alpha), radius);
    const Platform::RectF fill = FillRect();
    if (fill.W > 0)
    {
        // A narrow fill gets a smaller radius: 6 pixels wide allows at most 3.
        renderer.FillRect(fill, Fill.WithAlpha(alpha), std::min(radius, fill.W * 0.5f));
    }
    if (!Text.empty())
    {
        Platform::TextStyle style;
        style.Size = FontSize * LayoutScale();
        style.Colour = TextColour.WithAlpha(alpha);
        style.Align = Platform::TextAlign::Center;
        style.VAlign = Platform::VerticalAlign::Middle;
        style.Bold = true;
        renderer.DrawText(Text, ScreenRect(), style);
    }
}

} // namespace Hearthly::Merge::Ui
