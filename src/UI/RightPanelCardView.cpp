/*
 * Builds every widget a task card may need once, in the constructor, and afterwards only switches
 * their visibility, text and position. Callers fill the slots first, then call ArrangeSlots and
 * RefreshInfoButton, since both read the state the slots have at that moment. The bottom of the
 * card depends on two things together: the part last asked for and whether the progress view is
 * on. The speed-up button's own visibility serves as the progress flag, so there is no second flag
 * to keep in step.
 */
#include "UI/RightPanelCardView.h"

#include "Platform/ILocalisation.h"
#include "UI/RightPanelSlot.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float SlotSide = 50;
constexpr float SlotHeight = 62;
constexpr float SlotsTop = 50;
constexpr float ButtonHeight = 60;

// Each button made here lands on the same spot at the bottom and starts hidden, so the visibility
// flags alone decide which one is seen.
Button& MakeButton(Panel& card, const std::string& text, Platform::Color normal, Platform::Color pressed)
{
    auto& button = card.Add<Button>(std::string(), text);
    button.Place(Anchor::Bottom, {0, -8}, {RightPanelCardView::Width - 16, ButtonHeight});
    button.Normal = normal;
    button.PressedColour = pressed;
    button.CornerRadius = 19;
    button.FontSize = 19;
    button.Visible = false;
    return button;
}
} // namespace

RightPanelCardView::RightPanelCardView(std::string name, const ISpritesConfig& sprites,
                                       const Platform::ILocalisation& texts)
    : Panel(std::move(name), UiStyle::Cream), _sprites(sprites)
{
    CornerRadius = 18;
    Border = UiStyle::PanelBorder;
    BorderThickness = 2;
    BlocksPointer = true;

    _portrait = &Add<Image>();
    _portrait->Place(Anchor::TopLeft, {6, 4}, {42, 42});
    // Slots start hidden and without a place: ArrangeSlots positions just those that were made
    // visible.
    for (size_t i = 0; i < SlotCount; ++i)
    {
        _slots[i] = &Add<RightPanelSlot>(std::string(), sprites);
        _slots[i]->Visible = false;
    }
    _arrow = &Add<Label>(std::string(), "\u25B6");
    _arrow->FontSize = 14;
    _arrow->Colour = UiStyle::Orange;
    _arrow->Visible = false;
    _badge = &Add<Image>();
    _badge->Visible = false;

    _find = &MakeButton(*this, texts.GetTranslation("UI/Find"), UiStyle::Blue, UiStyle::BluePressed);
    _complete = &MakeButton(*this, texts.GetTranslation("UI/Execute"), UiStyle::Green, UiStyle::GreenPressed);
    _take = &MakeButton(*this, texts.GetTranslation("UI/Take"), UiStyle::Green, UiStyle::GreenPressed);
    _done = &Add<Label>(std::string(), "\u2714");
    _done->Place(Anchor::Bottom, {0, -8}, {Width - 16, ButtonHeight});
    _done->FontSize = 30;
    _done->Bold = true;
    _done->Colour = UiStyle::CounterGreen;
    _done->Visible = false;

    _timer = &Add<Label>();
    _timer->Place(Anchor::Bottom, {0, -72}, {Width - 12, 22});
    _timer->FontSize = UiStyle::SmallSize;
    _timer->Bold = true;
    _timer->Colour = UiStyle::Ink;
    _timer->Visible = false;
    _speedup = &MakeButton(*this, std::string(), UiStyle::Orange, UiStyle::OrangePressed);
    _speedup->Icon = std::string(UiStyle::GemsIcon);

    // The row of pictures is the info button (their "i" marks say so): a fingertip's target on a
    // card too narrow for a button of its own.
    _info = &Add<Button>(std::string(), std::string());
    _info->Place(Anchor::Top, {0, SlotsTop - 4}, {Width - 8, SlotHeight + 8});
    _info->Normal = Platform::Color::Transparent();
    _info->PressedColour = UiStyle::Blue.WithAlpha(0.2f);
    _info->CornerRadius = 12;
    _info->Visible = false;
}

// The first slot in order wins when several carry the mark; null means no slot has one.
const RightPanelSlot* RightPanelCardView::InfoSlot() const
{
    for (const RightPanelSlot* slot : _slots)
    {
        if (slot->HasInfo())
        {
            return slot;
        }
    }
    return nullptr;
}

void RightPanelCardView::RefreshInfoButton()
{
    _info->Visible = InfoSlot() != nullptr;
}

// Has to be called again when the card's place changes, as the names of its buttons and slots are
// built from the index: 2 gives "tasks.card.2.find" and "tasks.card.2.slot0".
void RightPanelCardView::SetIndex(size_t index)
{
    const std::string prefix = "tasks.card." + std::to_string(index);
    SetName(prefix);
    _find->SetName(prefix + ".find");
    _complete->SetName(prefix + ".complete");
    _take->SetName(prefix + ".take");
    _speedup->SetName(prefix + ".speedup");
    _info->SetName(prefix + ".info");
    _done->SetName(prefix + ".done");
    for (size_t i = 0; i < SlotCount; ++i)
    {
        _slots[i]->SetName(prefix + ".slot" + std::to_string(i));
    }
}

void RightPanelCardView::SetPortrait(const std::string& sprite)
{
    _portrait->Sprite = sprite;
}

void RightPanelCardView::ArrangeSlots(bool withArrow)
{
    size_t shown = 0;
    for (const RightPanelSlot* slot : _slots)
    {
        shown += slot->Visible ? 1 : 0;
    }
    const float gap = withArrow ? 14.0f : 4.0f;
    // Three slots are narrowed to fit the card: 3 * 36 + 2 * 4 = 116 of its 124 units, where 50
    // each would need 158.
    const float side = shown >= 3 ? 36.0f : SlotSide;
    const float total = side * static_cast<float>(shown) + gap * static_cast<float>(shown > 0 ? shown - 1 : 0);
    // x is the centre of a slot relative to the card's middle. Two slots with an arrow give a
    // total of 2 * 50 + 14 = 114, so the centres are -32 and 32 and the arrow falls at -32 + 25 +
    // 7 = 0.
    float x = -total * 0.5f + side * 0.5f;
    size_t placed = 0;
    for (RightPanelSlot* slot : _slots)
    {
        if (!slot->Visible)
        {
            continue;
        }
        // The height shrinks with the side to keep the proportions: a side of 36 gives 62 * 36 /
        // 50 = 44.64.
        slot->Place(Anchor::Top, {x, SlotsTop}, {side, SlotHeight * side / SlotSide});
        if (withArrow && placed == 0)
        {
            _arrow->Place(Anchor::Top, {x + side * 0.5f + gap * 0.5f, SlotsTop + 18}, {14, 20});
        }
        x += side + gap;
        ++placed;
    }
    // An arrow needs something on both sides, so it stays hidden with fewer than two visible
    // slots.
    _arrow->Visible = withArrow && shown >= 2;
}

// An empty sprite name hides the badge.
void RightPanelCardView::SetBadge(const std::string& sprite)
{
    _badge->Sprite = sprite;
    _badge->Visible = !sprite.empty();
    _badge->Place(Anchor::TopRight, {-6, 6}, {32, 32});
}

// The part is remembered even while progress hides it, so that HideProgress can bring it back.
// Take is the one part that progress does not suppress.
void RightPanelCardView::ShowPart(Part part)
{
    _part = part;
    const bool progress = IsProgressShown();
    _find->Visible = !progress && part == Part::Find;
    _complete->Visible = !progress && part == Part::Complete;
    _done->Visible = !progress && part == Part::Done;
    _take->Visible = part == Part::Take;
}

void RightPanelCardView::ShowProgress(const std::string& timer, int32_t price)
{
    _timer->Text = timer;
    _timer->Visible = true;
    _speedup->Visible = true;
    _speedup->Text = std::to_string(price);
    // Must follow the change of the speed-up button's visibility, which ShowPart reads to hide the
    // task buttons.
    ShowPart(_part);
}

void RightPanelCardView::HideProgress()
{
    _timer->Visible = false;
    _speedup->Visible = false;
    ShowPart(_part);
}

bool RightPanelCardView::IsProgressShown() const
{
    return _speedup->Visible;
}

const std::string& RightPanelCardView::TimerText() const
{
    return _timer->Text;
}

} // namespace Hearthly::Merge::Ui
