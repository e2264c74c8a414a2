#include "UI/StatUiElement.h"

#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

StatUiElement::StatUiElement(Widget& parent, const std::string& name, std::string_view icon,
                             Platform::Vector2 position, float width, bool withPlus)
{
    _root = &parent.Add<Button>(name);
    _root->Place(Anchor::TopLeft, position, {width, Height});
    _root->Normal = UiStyle::PillBack;
    _root->PressedColour = UiStyle::PillBack.WithAlpha(1.0f);
    _root->DisabledColour = UiStyle::PillBack;
    _root->CornerRadius = Height * 0.5f;

    // The icon overhangs the pill a little, as casual games like it.
    _icon = &_root->Add<Image>(name + ".icon", std::string(icon));
    _icon->Place(Anchor::Left, {-6, 0}, {Height + 8, Height + 8});

    const float right = withPlus ? Height - 4 : 10;
    _value = &_root->Add<Label>(name + ".value");
    _value->SetAnchors({0, 0}, {1, 1});
    _value->SetOffsets({Height + 2, 0}, {-right, 0});
    _value->FontSize = UiStyle::CounterSize;
    _value->Bold = true;
    _value->Colour = UiStyle::Light;

    if (withPlus)
    {
        _plus = &_root->Add<Label>(name + ".plus", std::string(UiStyle::PlusGlyph));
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

void StatUiElement::SetValueText(const std::string& text)
{
    if (_value->Text != text)
    {
        _value->Text = text;
    }
}

} // namespace Hearthly::Merge::Ui
