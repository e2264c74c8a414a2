#pragma once

#include "Core/ItemId.h"
#include "UI/Widgets/Panel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class ISpritesConfig;
}

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class RightPanelSlot;

// The look of one card of the tasks strip: the task giver's portrait, up to three item slots (or a
// source, an arrow and a result), and at the bottom exactly one of the find button, the complete
// button and the done mark; an upgrade card can switch to a progress view with a timer and a
// speed-up button, a rewards card shows a take button. The cards of each task kind fill it.
// Buttons are named "tasks.card.N.find|complete|take|speedup|info" by the card's place N in the strip.
class RightPanelCardView : public Panel
{
  public:
    static constexpr float Width = 124;
    static constexpr float Height = 190;
    static constexpr size_t SlotCount = 3;

    enum class Part
    {
        Find,
        Complete,
        Done,
        Take,
        None,
    };

    RightPanelCardView(std::string name, const ISpritesConfig& sprites, const Platform::ILocalisation& texts);

    // The card's place in the strip: its buttons' names follow it.
    void SetIndex(size_t index);

    void SetPortrait(const std::string& sprite);
    RightPanelSlot& Slot(size_t index) { return *_slots[index]; }
    const RightPanelSlot& Slot(size_t index) const { return *_slots[index]; }
    // Lays the visible slots out side by side; with an arrow, it stands between the first two.
    void ArrangeSlots(bool withArrow);
    // A small picture over the last slot (the remove kind's icon).
    void SetBadge(const std::string& sprite);

    void ShowPart(Part part);
    Part ShownPart() const { return _part; }
    // The upgrade's progress view: the timer and the speed-up price; the task buttons are hidden.
    void ShowProgress(const std::string& timer, int32_t price);
    void HideProgress();
    bool IsProgressShown() const;
    const std::string& TimerText() const;

    Button& FindButton() { return *_find; }
    Button& CompleteButton() { return *_complete; }
    Button& TakeButton() { return *_take; }
    Button& SpeedupButton() { return *_speedup; }
    // "tasks.card.N.info": shown while a slot has the info mark; the first such slot's item.
    Button& InfoButton() { return *_info; }
    void RefreshInfoButton();
    const RightPanelSlot* InfoSlot() const;

  private:
    const ISpritesConfig& _sprites;
    Image* _portrait;
    std::array<RightPanelSlot*, SlotCount> _slots{};
    Label* _arrow;
    Image* _badge;
    Button* _find;
    Button* _complete;
    Button* _take;
    Label* _done;
    Label* _timer;
    Button* _speedup;
    Button* _info;
    Part _part = Part::None;
};

} // namespace Hearthly::Merge::Ui
