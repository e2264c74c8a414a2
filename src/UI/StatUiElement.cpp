#include "UI/StatUiElement.h"

#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

#include <cmath>

namespace Hearthly::Merge::Ui
{

StatUiElement::StatUiElement(Widget& parent, const std::string& name, std::string_view icon,
                             Platform::Vector2 position, float width, bool withPlus)
{
    // The pill stays where position puts it; the button reaches past it above and below.
    const float margin = (TouchHeight - Height) * 0.5f;
    _root = &parent.Add<Button>(name);
    _root->Place(Anchor::TopLeft, {position.x, position.y - margin}, {width, TouchHeight});
    _root->Normal = {0, 0, 0, 0};
    _root->PressedColour = {0, 0, 0, 0};
    _root->DisabledColour = {0, 0, 0, 0};

    _pill = &_root->Add<Panel>(name + ".pill", UiStyle::PillBack);
    _pill->Place(Anchor::Center, {0, 0}, {width, Height});
    _pill->CornerRadius = Height * 0.5f;
    _pill->BlocksPointer = false;

    // The icon overhangs the pill a little, as casual games like it.
    _icon = &_pill->Add<Image>(name + ".icon", std::string(icon));
    _icon->Place(Anchor::Left, {-6, 0}, {Height + 8, Height + 8});

    // The number may use the icon's and the plus's clear margins: "100" in a 110-wide pill
    // otherwise shrinks to half its size, unreadable on a phone.
    const float right = withPlus ? Height - 12 : 10;
    _value = &_pill->Add<Label>(name + ".value");
    _value->SetAnchors({0, 0}, {1, 1});
    _value->SetOffsets({Height - 4, 0}, {-right, 0});
    _value->FontSize = UiStyle::CounterSize;
    _value->Bold = true;
    _value->Colour = UiStyle::Light;
    // A counter's digits stay readable much smaller than words do.
    _value->MinFontScale = 0.5f;

    if (withPlus)
    {
        _plus = &_pill->Add<Label>(name + ".plus", std::string(UiStyle::PlusGlyph));
        _plus->Place(Anchor::Right, {-4, 0}, {Height - 10, Height - 10});
        _plus->FontSize = 26;
        _plus->Bold = true;
        _plus->Colour = UiStyle::Plus;
    }
}

Platform::Vector3 StatUiElement::Pivot() const
{
    const Platform::RectF& r = _icon->ScreenRect();
    return {r.CenterX(), r.CenterY(), 0};
}

// A counter built without a plus has a null _plus and ignores the call.
void StatUiElement::SetPlusShown(bool shown)
{
    if (_plus != nullptr)
    {
        _plus->Visible = shown;
    }
}

const std::string& StatUiElement::ValueText() const
{
    return _value->Text;
}

void StatUiElement::CountTo(int64_t value)
{
    const int64_t before = _ticker.Shown();
    _ticker.SetValue(value);
    if (_ticker.Shown() != before || _value->Text.empty())
    {
        ShowCount(_ticker.Shown());
    }
}

void StatUiElement::ResetCount(int64_t value)
{
    _ticker.Reset(value);
    ShowCount(value);
}

void StatUiElement::ShowCount(int64_t shown)
{
    SetValueText(std::to_string(shown));
}

void StatUiElement::ExpectArrival(float landsInMs)
{
    _ticker.ExpectArrival(landsInMs);
}

void StatUiElement::Tick(float dtMs)
{
    const int64_t before = _ticker.Shown();
    _ticker.Update(dtMs);
    if (_ticker.Shown() != before)
    {
        ShowCount(_ticker.Shown());
    }
    // Up and back once over the pulse.
    constexpr float Pi = 3.14159265f;
    const float pulse = _ticker.Pulse();
    _icon->Scale = pulse > 0.0f ? 1.0f + (PulseScale - 1.0f) * std::sin(Pi * (1.0f - pulse)) : 1.0f;
    _value->Colour = _ticker.IsTicking() ? CountingColour : UiStyle::Light;
}

void StatUiElement::SetValueText(const std::string& text)
{
    if (_value->Text != text)
    {
        _value->Text = text;
    }
}

} // namespace Hearthly::Merge::Ui
