#pragma once

#include "Effects/CounterTicker.h"
#include "Platform/IRenderer.h"
#include "UI/IStatUiElement.h"

#include <string>
#include <string_view>

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class Panel;
class Widget;

// The common body of a counter: a dark pill with the counter's icon at its left, the value and,
// for counters that lead to the bank, a green "+" at its right. The button is the pill and a margin
// above and below it, so a fingertip finds it on a small phone. The value counts up to a gain
// (and waits for a flight bringing it to land) with a pulse of the icon; a loss shows at once.
class StatUiElement : public IStatUiElement
{
  public:
    // The button's height: a fingertip (40 px on a 360 px wide phone) in reference units.
    static constexpr float TouchHeight = 60;

    ~StatUiElement() override = default;
    StatUiElement(const StatUiElement&) = delete;
    StatUiElement& operator=(const StatUiElement&) = delete;

    // The centre of the icon.
    Platform::Vector3 Pivot() const override;

    Ui::Button& Root() { return *_root; }
    // The "+" shows only where there is a bank to lead to.
    void SetPlusShown(bool shown);
    const std::string& ValueText() const;

    // Every frame: the count moves on towards the value and the icon's pulse plays.
    void Tick(float dtMs);
    // The next gain comes with a flight that reaches the icon in landsInMs: the count waits for it.
    void ExpectArrival(float landsInMs);
    const Effects::CounterTicker& Count() const { return _ticker; }
    // The icon's scale at the top of its pulse.
    static constexpr float PulseScale = 1.3f;
    // The value's colour while it counts up.
    static constexpr Platform::Color CountingColour = {255, 220, 110, 255};

  protected:
    // position: the pill's top-left corner in the parent; width in reference units.
    StatUiElement(Widget& parent, const std::string& name, std::string_view icon, Platform::Vector2 position,
                  float width, bool withPlus);

    // Changes the text only when it differs, so an unchanged counter costs nothing.
    void SetValueText(const std::string& text);
    // The value the counter counts now; the number shown follows it (ShowCount).
    void CountTo(int64_t value);
    // Shows value at once, without counting.
    void ResetCount(int64_t value);
    // Shows the number the count stands at.
    virtual void ShowCount(int64_t shown);

    Ui::Button* _root;
    // What is drawn: the pill and everything on it.
    Ui::Panel* _pill;
    Ui::Image* _icon;
    Ui::Label* _value;
    Ui::Label* _plus = nullptr;

    static constexpr float Height = 44;

  private:
    Effects::CounterTicker _ticker;
};

} // namespace Hearthly::Merge::Ui
