#pragma once

#include "UI/Widgets/LabelFit.h"
#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::Ui
{

// A text in the widget's rectangle, aligned in it, optionally wrapped at its width. A text too
// big for the rectangle wraps or shrinks to fit it (LabelFit).
class Label : public Widget
{
  public:
    explicit Label(std::string name = {}, std::string text = {});

    std::string Text;
    float FontSize = 24; // reference units
    Platform::Color Colour = {60, 40, 30, 255};
    Platform::TextAlign Align = Platform::TextAlign::Center;
    Platform::VerticalAlign VAlign = Platform::VerticalAlign::Middle;
    bool Wrap = false;
    bool Bold = false;
    // The smallest part of FontSize a text too big for the rectangle may shrink to.
    float MinFontScale = LabelFit::FloorScale;

    // The style the label draws with at the last layout's scale.
    Platform::TextStyle Style() const;
    // The text's size in pixels at the last layout's scale.
    Platform::TextSize Measure(Platform::IRenderer& renderer) const;
    // The style the text is drawn with, fitted to the rectangle, and whether it fits there.
    const LabelFit::Result& Fitted(Platform::IRenderer& renderer);

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;

  private:
    LabelFit _fit;
};

} // namespace Hearthly::Merge::Ui
