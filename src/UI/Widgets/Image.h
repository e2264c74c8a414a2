#pragma once

#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::Ui
{

// A sprite drawn into the widget's rectangle; square sprites keep their shape.
class Image : public Widget
{
  public:
    explicit Image(std::string name = {}, std::string sprite = {});

    std::string Sprite; // "" draws nothing
    Platform::Color Tint = Platform::Color::White();
    bool PreserveAspect = true;
    float RotationDeg = 0;
    bool FlipX = false;
    bool FlipY = false;

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;
};

} // namespace Hearthly::Merge::Ui
