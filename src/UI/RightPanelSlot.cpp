/*
 * Draws one item slot from a picture, a count label and an info mark. Init sets the item and
 * writes the plain amount; UpdateCount or ClearCount may then replace that text, so they have to
 * be called after it.
 */
#include "UI/RightPanelSlot.h"

#include "GameController/ISpritesConfig.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

RightPanelSlot::RightPanelSlot(std::string name, const ISpritesConfig& sprites)
    : Panel(name, UiStyle::CreamShade), _sprites(sprites)
{
    CornerRadius = 12;
    BlocksPointer = false;
    _picture = &Add<Image>(name + ".picture");
    _picture->Stretch(4, 2, 4, 18);
    _count = &Add<Label>(name + ".count");
    _count->SetAnchors({0, 1}, {1, 1});
    _count->SetOffsets({0, -20}, {0, 0});
    _count->FontSize = UiStyle::SmallSize;
    _count->Bold = true;
    _count->Colour = UiStyle::Ink;
    _info = &Add<Label>(name + ".info", std::string(UiStyle::InfoGlyph));
    _info->Place(Anchor::TopRight, {2, -2}, {16, 16});
    _info->FontSize = 13;
    _info->Bold = true;
    _info->Colour = UiStyle::Blue;
    _info->Visible = false;
}

// Also makes the slot visible, so a caller that wants it hidden must do that afterwards.
void RightPanelSlot::Init(ItemId itemId, int32_t level, int32_t count, bool showInfoButton)
{
    _itemId = itemId;
    _level = level;
    _requiredCount = count;
    _picture->Sprite = _sprites.GetTile(itemId, level);
    _info->Visible = showInfoButton;
    _count->Text = std::to_string(count);
    Visible = true;
}

bool RightPanelSlot::HasInfo() const
{
    // The mark of a hidden slot keeps its own flag, hence the check of both.
    return Visible && _info->Visible;
}

void RightPanelSlot::UpdateCount(int32_t currentCount)
{
    // With 3 required, a current count of 5 reads "3/3" and -1 reads "0/3". The inner max keeps
    // the upper bound from dropping below 0, which std::clamp does not allow.
    _count->Text = std::to_string(std::clamp(currentCount, 0, std::max(0, _requiredCount))) + "/" +
                   std::to_string(_requiredCount);
}

void RightPanelSlot::ClearCount()
{
    _count->Text.clear();
}

const std::string& RightPanelSlot::CountText() const
{
    return _count->Text;
}

const std::string& RightPanelSlot::Sprite() const
{
    return _picture->Sprite;
}

} // namespace Hearthly::Merge::Ui
