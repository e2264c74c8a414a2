/*
 * Shows an item's name and up to five steps of its merge chain in slots that are built once and
 * reused. Init looks up the name and the chain, fills the slots from the left and makes the panel
 * visible; the close button only hides it. Slot and NameText read back what the widgets currently
 * hold.
 */
#include "UI/MergeChainPanel.h"

#include "Config/IItemsInfoConfig.h"
#include "Config/IMergeChainConfig.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float SlotWidth = 88;
constexpr float SlotGap = 12;
} // namespace

MergeChainPanel::MergeChainPanel(const Platform::ILocalisation& localisation, const ISpritesConfig& sprites,
                                   const Config::IItemsInfoConfig& itemsInfo,
                                   Config::IMergeChainConfig& mergeChains)
    : Panel(ViewName, UiStyle::Cream), _localisation(localisation), _sprites(sprites), _itemsInfo(itemsInfo),
      _mergeChains(mergeChains)
{
    Stretch(8, 8, 8, 8);
    CornerRadius = 22;
    BlocksPointer = true;
    Visible = false;

    _name = &Add<Label>("chain.name");
    _name->SetAnchors({0, 0}, {1, 0});
    // The caption spans the width but stops 70 units short of the right edge, where the close
    // button takes up 56.
    _name->SetOffsets({20, 12}, {-70, 48});
    _name->FontSize = UiStyle::CaptionSize;
    _name->Bold = true;
    _name->Colour = UiStyle::Ink;
    _name->Align = Platform::TextAlign::Left;

    _close = &Add<Button>(CloseName, std::string(UiStyle::CloseGlyph));
    _close->Place(Anchor::TopRight, {-12, 10}, {44, 44});
    _close->Normal = UiStyle::CreamShade;
    _close->PressedColour = UiStyle::RoundPressed;
    _close->TextColour = UiStyle::SoftInk;
    _close->CornerRadius = 22;
    _close->FontSize = 22;
    _subscriptions += _close->Clicked.Subscribe([this] { ButtonClicked(); });

    const float total = SlotWidth * SlotsCount + SlotGap * (SlotsCount - 1);
    for (size_t i = 0; i < SlotsCount; ++i)
    {
        // x is a slot's centre from the panel's middle: total is 5 * 88 + 4 * 12 = 488, so the
        // centres are -200, -100, 0, 100 and 200. Short chains keep these places and leave the
        // right side empty.
        const float x = -total * 0.5f + (SlotWidth + SlotGap) * static_cast<float>(i) + SlotWidth * 0.5f;
        auto& slot = Add<Panel>("chain.slot" + std::to_string(i), UiStyle::CreamShade);
        slot.Place(Anchor::Top, {x, 78}, {SlotWidth, 118});
        slot.CornerRadius = 18;
        slot.BlocksPointer = false;
        _slots[i] = &slot;
        _pictures[i] = &slot.Add<Image>("chain.slot" + std::to_string(i) + ".picture");
        _pictures[i]->Place(Anchor::Top, {0, 6}, {74, 74});
        _levels[i] = &slot.Add<Label>("chain.slot" + std::to_string(i) + ".level");
        _levels[i]->Place(Anchor::Bottom, {0, -4}, {SlotWidth, 26});
        _levels[i]->FontSize = 18;
        _levels[i]->Bold = true;
        _levels[i]->Colour = UiStyle::SoftInk;
    }
}

void MergeChainPanel::Init(ItemId itemId, int32_t level)
{
    // Slots are reused, so all are hidden first; a short chain after a long one would otherwise
    // leave old steps showing.
    for (Widget* slot : _slots)
    {
        slot->Visible = false;
    }
    _name->Text = _localisation.GetTranslation(_itemsInfo.GetItemInfoKey(itemId));
    // With no chain for the item, the panel still opens, with the name alone.
    if (const auto chain = _mergeChains.GetChainFor(itemId, level))
    {
        // Steps past the fifth are dropped.
        for (size_t i = 0; i < SlotsCount && i < chain->size(); ++i)
        {
            const Item& entry = (*chain)[i];
            _slots[i]->Visible = true;
            _pictures[i]->Sprite = _sprites.GetTile(entry.Id, entry.Level);
            // The number is the step's place in the chain, which need not equal the item level
            // used for the picture.
            _levels[i]->Text = std::to_string(entry.PositionInChain);
        }
    }
    Visible = true;
}

void MergeChainPanel::ButtonClicked()
{
    // The find-select highlight it would clear comes with the tutorial.
    Visible = false;
}

MergeChainPanel::SlotView MergeChainPanel::Slot(size_t index) const
{
    // An index out of range gives a hidden, empty view. A hidden slot in range may still return
    // the picture and text of an earlier item.
    if (index >= SlotsCount)
    {
        return {};
    }
    return {_slots[index]->Visible, _pictures[index]->Sprite, _levels[index]->Text};
}

const std::string& MergeChainPanel::NameText() const
{
    return _name->Text;
}

} // namespace Hearthly::Merge::Ui
