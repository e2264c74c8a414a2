/*
 * Applies one shared card style to widgets the caller owns. The class keeps no state: Dress
 * restyles an existing panel, while the two Add methods create a child under the given content and
 * return it for further changes.
 */
#include "UI/WindowCard.h"

#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

namespace Hearthly::Merge::Ui
{

void WindowCard::Dress(Panel& content)
{
    content.Fill = UiStyle::Cream;
    content.Border = UiStyle::PanelBorder;
    content.BorderThickness = 3;
    content.CornerRadius = 26;
    content.BlocksPointer = true;
}

Label& WindowCard::AddCaption(Widget& content, const std::string& name, const std::string& text,
                              Platform::Vector2 topLeft, Platform::Vector2 bottomRight)
{
    auto& caption = content.Add<Label>(name, text);
    // Anchored to both top corners, the caption stretches with the card; the right offset counts
    // from the right edge, so a negative x insets it.
    caption.SetAnchors({0, 0}, {1, 0});
    caption.SetOffsets(topLeft, bottomRight);
    caption.FontSize = UiStyle::CaptionSize;
    caption.Bold = true;
    caption.Colour = UiStyle::Ink;
    return caption;
}

Button& WindowCard::AddClose(Widget& content, const std::string& name)
{
    auto& close = content.Add<Button>(name, std::string(UiStyle::CloseGlyph));
    close.Place(Anchor::TopRight, {-12, 12}, {48, 48});
    close.Normal = UiStyle::Orange;
    close.PressedColour = UiStyle::OrangePressed;
    // Half of the 48 pixel side, which makes the button a circle.
    close.CornerRadius = 24;
    close.FontSize = 22;
    return close;
}

} // namespace Hearthly::Merge::Ui
