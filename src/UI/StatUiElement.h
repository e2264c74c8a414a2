#pragma once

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
// above and below it, so a fingertip finds it on a small phone.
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

  protected:
    // position: the pill's top-left corner in the parent; width in reference units.
    StatUiElement(Widget& parent, const std::string& name, std::string_view icon, Platform::Vector2 position,
                  float width, bool withPlus);

    // Changes the text only when it differs, so an unchanged counter costs nothing.
    void SetValueText(const std::string& text);

    Ui::Button* _root;
    // What is drawn: the pill and everything on it.
    Ui::Panel* _pill;
    Ui::Image* _icon;
    Ui::Label* _value;
    Ui::Label* _plus = nullptr;

    static constexpr float Height = 44;
};

} // namespace Hearthly::Merge::Ui
