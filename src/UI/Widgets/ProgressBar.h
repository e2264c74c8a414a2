#pragma once

#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::Ui
{

// A bar filled from the left by Value (0..1), with an optional text over it.
class ProgressBar : public Widget
{
  public:
    explicit ProgressBar(std::string name = {});

    float Value = 0; // clamped to 0..1 when drawn
    Platform::Color Back = {90, 70, 50, 160};
    Platform::Color Fill = {120, 200, 80, 255};
    float CornerRadius = 8; // reference units
    std::string Text;
    float FontSize = 18;
    Platform::Color TextColour = Platform::Color::White();

    // The filled part in pixels at the last layout.
    Platform::RectF FillRect() const;

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;
};

} // namespace Hearthly::Merge::Ui
