#pragma once

#include "UI/Widgets/Widget.h"

namespace Hearthly::Merge::Ui
{

// A filled, optionally rounded and outlined rectangle. It stops pointers by default,
// so a tap on a panel never falls through to the board.
class Panel : public Widget
{
  public:
    explicit Panel(std::string name = {}, Platform::Color fill = {255, 248, 235, 240});

    Platform::Color Fill;
    float CornerRadius = 16; // reference units
    Platform::Color Border = Platform::Color::Transparent();
    float BorderThickness = 0; // reference units

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;
};

} // namespace Hearthly::Merge::Ui
