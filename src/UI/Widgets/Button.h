#pragma once

#include "UI/Widgets/LabelFit.h"
#include "UI/Widgets/Widget.h"

#include <string>

namespace Hearthly::Merge::Ui
{

// A pressable rectangle with an optional icon and text. It shows itself pressed while
// the pointer that went down on it stays over it, and clicks when that pointer goes up
// over it; leaving first, or any button but the primary one, never clicks.
class Button : public Widget
{
  public:
    explicit Button(std::string name = {}, std::string text = {});

    std::string Text;
    std::string Icon; // a sprite; "" for none
    float FontSize = 24;
    Platform::Color TextColour = Platform::Color::White();
    bool Bold = true;
    Platform::Color Normal = {230, 140, 50, 255};
    Platform::Color PressedColour = {190, 105, 30, 255};
    Platform::Color DisabledColour = {170, 160, 150, 255};
    float CornerRadius = 14;

    bool IsPressed() const { return _pressed; }
    // The text's style fitted to where the button draws it (beside its icon), and whether it fits.
    const LabelFit::Result& FittedText(Platform::IRenderer& renderer);

    // Raised on a click or a press by name.
    Platform::Event<> Clicked;

    bool OnPointerDown(const Platform::PointerEvent& event) override;
    void OnPointerMove(const Platform::PointerEvent& event) override;
    void OnPointerUp(const Platform::PointerEvent& event, bool inside) override;
    void OnPointerCancel() override;
    bool Press() override;

  protected:
    void DrawSelf(Platform::IRenderer& renderer, float alpha) override;

  private:
    Platform::RectF TextBox(const Platform::RectF& r) const;
    Platform::TextStyle WantedTextStyle() const;

    LabelFit _fit;
    bool _tracking = false; // a primary pointer went down here and is not up yet
    bool _pressed = false;
};

} // namespace Hearthly::Merge::Ui
