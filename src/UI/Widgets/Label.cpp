/*
 * Draws a text in its widget's rectangle, at a size fitted to it. The wanted style is built afresh
 * from the fields and the layout scale; measuring uses it as it stands, while drawing fits it
 * first and then applies the alpha.
 */
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

Label::Label(std::string name, std::string text) : Widget(std::move(name)), Text(std::move(text))
{
}

Platform::TextStyle Label::Style() const
{
    Platform::TextStyle style;
    style.Size = FontSize * LayoutScale();
    style.Colour = Colour;
    style.Align = Align;
    style.VAlign = VAlign;
    // 0 asks for one line, though the fit may still wrap the text when the box has room for two.
    style.WrapWidth = Wrap ? ScreenRect().W : 0;
    style.Bold = Bold;
    return style;
}

Platform::TextSize Label::Measure(Platform::IRenderer& renderer) const
{
    return renderer.MeasureText(Text, Style());
}

const LabelFit::Result& Label::Fitted(Platform::IRenderer& renderer)
{
    return _fit.Fit(renderer, Text, ScreenRect(), Style(), MinFontScale);
}

void Label::DrawSelf(Platform::IRenderer& renderer, float alpha)
{
    if (Text.empty())
    {
        return;
    }
    Platform::TextStyle style = Fitted(renderer).Style;
    style.Colour = Colour.WithAlpha(alpha);
    renderer.DrawText(Text, ScreenRect(), style);
}

} // namespace Hearthly::Merge::Ui
