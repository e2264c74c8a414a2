#pragma once

#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::Ui
{

// A text in the widget's rectangle, aligned in it, optionally wrapped at its width.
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

    // The style the label draws with at the last layout's scale.
    Platform::TextStyle Style() const;
    // The text's size in pixels at the last layout's scale.
    Platform::TextSize Measure(Platform::IRenderer& renderer) const;

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;
};

} // namespace Hearthly::Merge::Ui
