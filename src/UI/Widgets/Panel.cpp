/*
 * Fills the rectangle, then outlines it on top, skipping a part whose colour is fully transparent
 * and scaling radius and thickness from reference units to pixels.
 */
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::Ui
{

Panel::Panel(std::string name, Platform::Color fill) : Widget(std::move(name)), Fill(fill)
{
    BlocksPointer = true;
}

void Panel::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    const float s = LayoutScale();
    if (Fill.A > 0)
    {
        renderer.FillRect(ScreenRect(), Fill.WithAlpha(alpha), CornerRadius * s);
    }
    if (BorderThickness > 0 && Border.A > 0)
    {
        renderer.DrawRect(ScreenRect(), Border.WithAlpha(alpha), BorderThickness * s, CornerRadius * s);
    }
}

} // namespace Hearthly::Merge::Ui
