#pragma once

#include "Core/ItemId.h"
#include "UI/Widgets/Panel.h"

#include <cstdint>
#include <string>

namespace Hearthly::Merge
{
class ISpritesConfig;
}

namespace Hearthly::Merge::Ui
{

class Image;
class Label;

// One item picture of a task card with its count under it: "3" for an amount, "2/3" for progress
// against a requirement, and an optional info mark.
class RightPanelSlot final : public Panel
{
  public:
    RightPanelSlot(std::string name, const ISpritesConfig& sprites);

    // Shows the item at that level and the count as it is.
    void Init(ItemId itemId, int32_t level, int32_t count, bool showInfoButton);
    // Progress: "{current}/{required}", the current count never above the required one.
    void UpdateCount(int32_t currentCount);
    // No count at all (a source picture).
    void ClearCount();
    void SetVisible(bool visible) { Visible = visible; }

    const std::string& CountText() const;
    const std::string& Sprite() const;
    ItemId Id() const { return _itemId; }
    int32_t Level() const { return _level; }
    int32_t RequiredCount() const { return _requiredCount; }
    // Shown with the info mark: its merge chain or recipe is offered.
    bool HasInfo() const;

  private:
    const ISpritesConfig& _sprites;
    Image* _picture;
    Label* _count;
    Label* _info;
    ItemId _itemId = ItemId::Log;
    int32_t _level = 0;
    int32_t _requiredCount = 0;
};

} // namespace Hearthly::Merge::Ui
