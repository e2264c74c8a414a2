/*
 * Turns a primary pointer's down, moves and up into a click, and draws the fill, icon and text
 * from the resulting state. One flag remembers that the press began here and lasts until up or
 * cancel; the other follows the pointer in and out of the rectangle and drives the sunken look.
 * Fitting and drawing the text share one box computation, so both leave the same share for the
 * icon.
 */
#include "UI/Widgets/Button.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

using Platform::PointerButton;
using Platform::PointerEvent;

Button::Button(std::string name, std::string text) : Widget(std::move(name)), Text(std::move(text))
{
    BlocksPointer = true;
}

bool Button::OnPointerDown(const PointerEvent& event)
{
    // Other mouse buttons are swallowed but never press.
    _tracking = event.Button == PointerButton::Left;
    _pressed = _tracking;
    return true;
}

void Button::OnPointerMove(const PointerEvent& event)
{
    _pressed = _tracking && HitTest(event.Position);
}

void Button::OnPointerUp(const PointerEvent&, bool inside)
{
    // Enabled and visible are read at release, so a button disabled or hidden while held does not
    // click.
    const bool click = _tracking && inside && IsEnabledInTree() && IsVisibleInTree();
    // Both flags are cleared before the event, so a handler already sees the button at rest, and
    // no member is touched after Raise.
    _tracking = false;
    _pressed = false;
    if (click)
    {
        Clicked.Raise();
    }
}

void Button::OnPointerCancel()
{
    _tracking = false;
    _pressed = false;
}

bool Button::Press()
{
    if (!IsVisibleInTree() || !IsEnabledInTree())
    {
        return false;
    }
    Clicked.Raise();
    return true;
}

Platform::RectF Button::TextBox(const Platform::RectF& r) const
{
    if (Icon.empty() || Text.empty())
    {
        return r;
    }
    // For a 200 by 60 button the icon's side is 42 with 9 to its left, so used is 51 and the text
    // gets the remaining 149.
    const float side = std::min(r.W, r.H) * 0.7f;
    const float used = (r.H - side) * 0.5f + side;
    return {r.X + used, r.Y, std::max(0.0f, r.W - used), r.H};
}

Platform::TextStyle Button::WantedTextStyle() const
{
    Platform::TextStyle style;
    style.Size = FontSize * LayoutScale();
    style.Colour = TextColour;
    style.Align = Platform::TextAlign::Center;
    style.VAlign = Platform::VerticalAlign::Middle;
    style.Bold = Bold;
    return style;
}

const LabelFit::Result& Button::FittedText(Platform::IRenderer& renderer)
{
    // Fitted to the button at rest, so the text keeps its size while the button sinks.
    return _fit.Fit(renderer, Text, TextBox(ScreenRect()), WantedTextStyle());
}

void Button::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    const float s = LayoutScale();
    Platform::RectF r = ScreenRect();
    if (_pressed)
    {
        // Sink a little while held.
        const float inset = std::min(r.W, r.H) * 0.03f;
        r = {r.X + inset, r.Y + inset, r.W - 2 * inset, r.H - 2 * inset};
    }
    const bool enabled = IsEnabledInTree();
    const Platform::Color fill = !enabled ? DisabledColour : (_pressed ? PressedColour : Normal);
    if (fill.A > 0)
    {
        renderer.FillRect(r, fill.WithAlpha(alpha), CornerRadius * s);
    }
    if (!Icon.empty())
    {
        const float side = std::min(r.W, r.H) * (Text.empty() ? 0.8f : 0.7f);
        const float x = Text.empty() ? r.CenterX() - side * 0.5f : r.X + (r.H - side) * 0.5f;
        Platform::SpriteStyle style;
        style.Alpha = alpha * (enabled ? 1.0f : 0.6f);
        renderer.DrawSprite(Icon, {x, r.CenterY() - side * 0.5f, side, side}, style);
    }
    if (!Text.empty())
    {
        Platform::TextStyle style = FittedText(renderer).Style;
        style.Colour = TextColour.WithAlpha(alpha);
        renderer.DrawText(Text, TextBox(r), style);
    }
}

} // namespace Hearthly::Merge::Ui
