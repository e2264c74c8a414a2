/*
 * Opens a window with an item's merge chain when a find selects that item and the board has no
 * marks for it. A dish goes to the recipes callback instead. ShowChain fills the reused slots,
 * frames the step that was asked for and then shows the window; Hide also clears the find. Start
 * has to be called for finds to arrive, though ShowChain does its work without it.
 */
#include "UI/MergeChainWindow.h"

#include "Config/IItemsInfoConfig.h"
#include "Config/IMergeChainConfig.h"
#include "Core/ItemIdHelpers.h"
#include "FindSelectSystem/IFindSelect.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "UI/UiStyle.h"
#include "UI/WindowCard.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float SlotWidth = 84;
constexpr float SlotGap = 10;
constexpr Platform::Color AskedFrame{240, 150, 40, 255};
} // namespace

// After the move the services parameter is spent, so the body reads from _s only.
MergeChainWindow::MergeChainWindow(Platform::Tweener& tweener, Services services)
    : Window(WindowName, tweener, {500, 340}), _s(std::move(services))
{
    HideOnBackdropTap = true;
    auto& content = Content();
    WindowCard::Dress(content);
    _name = &WindowCard::AddCaption(content, "mergechain.name", "", {20, 14}, {-70, 60});
    _close = &WindowCard::AddClose(content, CloseName);
    // Closing goes through this class's Hide, so the find is cleared along with the window.
    _subscriptions += _close->Clicked.Subscribe([this] { Hide(); });

    const float total = SlotWidth * SlotsCount + SlotGap * (SlotsCount - 1);
    for (size_t i = 0; i < SlotsCount; ++i)
    {
        // Centres of the slots from the middle: total is 5 * 84 + 4 * 10 = 460, giving -188, -94,
        // 0, 94 and 188.
        const float x = -total * 0.5f + (SlotWidth + SlotGap) * static_cast<float>(i) + SlotWidth * 0.5f;
        const std::string name = "mergechain.slot" + std::to_string(i);
        auto& slot = content.Add<Panel>(name, UiStyle::CreamShade);
        slot.Place(Anchor::Top, {x, 84}, {SlotWidth, 116});
        slot.CornerRadius = 18;
        slot.BlocksPointer = false;
        _slots[i] = &slot;
        _pictures[i] = &slot.Add<Image>(name + ".picture");
        _pictures[i]->Place(Anchor::Top, {0, 6}, {72, 72});
        _levels[i] = &slot.Add<Label>(name + ".level");
        _levels[i]->Place(Anchor::Bottom, {0, -4}, {SlotWidth, 26});
        _levels[i]->FontSize = 18;
        _levels[i]->Bold = true;
        _levels[i]->Colour = UiStyle::SoftInk;
    }
    _hint = &content.Add<Label>("mergechain.hint", _s.Texts.GetTranslation("UI/MergeChain_Hint"));
    _hint->Place(Anchor::Bottom, {0, -40}, {460, 80});
    _hint->FontSize = 20;
    _hint->Colour = UiStyle::SoftInk;
}

MergeChainWindow::~MergeChainWindow() = default;

void MergeChainWindow::Start()
{
    // The find service is optional; without it nothing is subscribed, so the handler can use the
    // pointer unchecked.
    if (_s.FindSelect == nullptr)
    {
        return;
    }
    _subscriptions += _s.FindSelect->ItemsSelected().Subscribe([this](ItemId itemId, int32_t level)
                                                               { FindSelect_ItemsSelected(itemId, level); });
}

void MergeChainWindow::FindSelect_ItemsSelected(ItemId itemId, int32_t level)
{
    // Markers on the board show the way: nothing more to open. One window per find.
    if (_s.FindSelect->HasMarks() || IsOpen())
    {
        return;
    }
    // Dishes never open this window, even when no recipes callback is set.
    if (ItemIdHelpers::IsDish(itemId))
    {
        if (_s.ShowRecipes)
        {
            _s.ShowRecipes();
        }
        return;
    }
    ShowChain(itemId, level);
}

void MergeChainWindow::ShowChain(ItemId itemId, int32_t level)
{
    _item = itemId;
    _level = level;
    _name->Text = _s.Texts.GetTranslation(_s.ItemsInfo.GetItemInfoKey(itemId));
    for (size_t i = 0; i < SlotsCount; ++i)
    {
        // Both the slot and its asked flag are reset, as a shorter chain won't reach the later
        // slots to overwrite them.
        _slots[i]->Visible = false;
        _asked[i] = false;
    }
    const auto chain = _s.MergeChains.GetChainFor(itemId, level);
    // No chain and an empty chain are treated alike: the item is then shown alone in the first
    // slot.
    if (chain && !chain->empty())
    {
        // The configuration hands out the part of a long chain that holds the asked-for step.
        for (size_t i = 0; i < SlotsCount && i < chain->size(); ++i)
        {
            const Item& entry = (*chain)[i];
            _slots[i]->Visible = true;
            _pictures[i]->Sprite = _s.Sprites.GetTile(entry.Id, entry.Level);
            _levels[i]->Text = std::to_string(entry.PositionInChain);
            // Levels below 1 count as 1, so a request for level 0 matches the entry of level 1.
            // The item id has to match as well.
            _asked[i] = entry.Id == itemId && std::max(entry.Level, 1) == std::max(level, 1);
            // The frame is written for unasked steps too, since the slot may still carry one from
            // the last item.
            _slots[i]->Border = _asked[i] ? AskedFrame : Platform::Color::Transparent();
            _slots[i]->BorderThickness = _asked[i] ? 4.0f : 0.0f;
        }
    }
    else
    {
        _slots[0]->Visible = true;
        _pictures[0]->Sprite = _s.Sprites.GetTile(itemId, level);
        // With no chain there is no position to show, so the level stands in for it, raised to at
        // least 1.
        _levels[0]->Text = std::to_string(std::max(level, 1));
        _asked[0] = true;
        _slots[0]->Border = AskedFrame;
        _slots[0]->BorderThickness = 4.0f;
    }
    Show();
}

void MergeChainWindow::Hide()
{
    // Keeps a call on a closed window from clearing a find it has no part in.
    if (!IsOpen())
    {
        return;
    }
    Window::Hide();
    if (_s.FindSelect != nullptr)
    {
        _s.FindSelect->Clear();
    }
}

MergeChainWindow::SlotView MergeChainWindow::Slot(size_t index) const
{
    // Out of range gives an empty view; a hidden slot may still hold an earlier picture and text,
    // so check its visibility first.
    if (index >= SlotsCount)
    {
        return {};
    }
    return {_slots[index]->Visible, _pictures[index]->Sprite, _levels[index]->Text, _asked[index]};
}

const std::string& MergeChainWindow::NameText() const
{
    return _name->Text;
}

} // namespace Hearthly::Merge::Ui
