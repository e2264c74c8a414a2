/*
 * Shows the gifts of one bonus and puts them on the board when the player takes them. A purchase
 * leads through Purchaser_Purchased to Init, which fills the icon and gift slots, and then to
 * Show; Init can also be called directly with another bonus. TakeButtonClicked checks the space
 * for all the gifts, creates the items, removes the bonus from the manager and raises
 * BonusesTaken, which closes the window. The shared state is _bonus: it is set by Init and emptied
 * once the gifts are taken.
 */
#include "UI/TakeBonusesWindow.h"

#include "BonusManager/IBonusManager.h"
#include "GameController/ISpritesConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/IMergable.h"
#include "Platform/Format.h"
#include "Platform/ILocalisation.h"
#include "PurchaseSystem/IPurchaser.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float SlotSide = 96;
}

TakeBonusesWindow::TakeBonusesWindow(Services services)
    : Window(WindowName, services.Tweens, {460, 420}), _s(services)
{
    Panel& content = Content();
    content.Fill = UiStyle::Cream;
    content.CornerRadius = 32;
    content.Border = UiStyle::PanelBorder;
    content.BorderThickness = 4;
    content.BlocksPointer = true;

    auto& caption = content.Add<Label>("bonuses.caption", _s.Texts.GetTranslation("UI/TakeBonuses_Caption"));
    caption.Place(Anchor::Top, {0, 20}, {360, 44});
    caption.FontSize = 30;
    caption.Bold = true;
    caption.Colour = UiStyle::Ink;

    _icon = &content.Add<Image>("bonuses.icon");
    _icon->Place(Anchor::Top, {0, 74}, {70, 70});

    for (size_t i = 0; i < Slots; ++i)
    {
        auto& slot = content.Add<Panel>("bonuses.gift" + std::to_string(i), UiStyle::CreamShade);
        // Starting places for three slots: x is -112, 0 and 112. Init moves the visible ones to
        // suit the number of gifts.
        slot.Place(Anchor::Top, {(static_cast<float>(i) - 1.0f) * (SlotSide + 16), 160}, {SlotSide, SlotSide});
        slot.CornerRadius = 18;
        slot.BlocksPointer = false;
        slot.Visible = false;
        _slots[i] = &slot;
        _pictures[i] = &slot.Add<Image>(slot.Name() + ".picture");
        _pictures[i]->Stretch(8, 6, 8, 16);
        _counts[i] = &slot.Add<Label>(slot.Name() + ".count");
        _counts[i]->Place(Anchor::Bottom, {0, -2}, {SlotSide, 22});
        _counts[i]->FontSize = 17;
        _counts[i]->Bold = true;
        _counts[i]->Colour = UiStyle::Ink;
    }

    auto& take = content.Add<Button>("bonuses.take", _s.Texts.GetTranslation("UI/TakeBonuses_Take"));
    take.Place(Anchor::Bottom, {0, -28}, {240, 68});
    take.Normal = UiStyle::Green;
    take.PressedColour = UiStyle::GreenPressed;
    take.CornerRadius = 34;
    _subscriptions += take.Clicked.Subscribe([this] { TakeButtonClicked(); });

    auto& close = content.Add<Button>("bonuses.close", std::string(UiStyle::CloseGlyph));
    close.Place(Anchor::TopRight, {-14, 14}, {52, 52});
    close.Normal = UiStyle::Round;
    close.PressedColour = UiStyle::RoundPressed;
    close.TextColour = UiStyle::Ink;
    close.CornerRadius = 26;
    _subscriptions += close.Clicked.Subscribe([this] { Hide(); });

    _subscriptions += _s.Purchaser.Purchased().Subscribe([this](const Config::BankItem& pack) { Purchaser_Purchased(pack); });
    // The window closes through its own event, so TakeButtonClicked does not hide it directly
    // after a successful take.
    _subscriptions += BonusesTaken.Subscribe([this] { Hide(); });
}

void TakeBonusesWindow::Purchaser_Purchased(const Config::BankItem& pack)
{
    // The bonus manager heard of the pack first and holds its bonus last; that very bonus is shown,
    // so taking it removes it and no other.
    const auto& untaken = _s.BonusManager.UntakenBonuses();
    // The type check keeps an older bonus from being shown for a pack that left none of its own.
    // In that case no window opens.
    if (untaken.empty() || untaken.back()->bankItemType != pack.BankItemType)
    {
        return;
    }
    Init(untaken.back());
    _s.Ui.HideAllWindows();
    Show();
}

void TakeBonusesWindow::Init(Bonuses::BonusPtr bonus)
{
    _bonus = std::move(bonus);
    // All slots are hidden first, so a bonus with one gift does not keep the second and third from
    // the bonus before it. A null bonus leaves them all hidden.
    for (size_t i = 0; i < Slots; ++i)
    {
        _slots[i]->Visible = false;
    }
    if (_bonus == nullptr)
    {
        return;
    }
    switch (_bonus->bankItemType)
    {
    case BankItemType::Coins: _icon->Sprite = std::string(UiStyle::CoinsIcon); break;
    case BankItemType::Energy: _icon->Sprite = std::string(UiStyle::EnergyIcon); break;
    case BankItemType::Gems: _icon->Sprite = std::string(UiStyle::GemsIcon); break;
    }
    // The limit is for display only; TakeButtonClicked goes through all the bonus items.
    const size_t shown = std::min(Slots, _bonus->BonusItems.size());
    for (size_t i = 0; i < shown; ++i)
    {
        const Config::ExtraGift& gift = _bonus->BonusItems[i];
        // The shown gifts stand centred.
        const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * (SlotSide + 16);
        // One gift stands at x = 0, two at -56 and 56, three at -112, 0 and 112.
        _slots[i]->Place(Anchor::Top, {x, 160}, {SlotSide, SlotSide});
        _slots[i]->Visible = true;
        _pictures[i]->Sprite = _s.Sprites.GetTile(gift.ItemId, gift.Level);
        _counts[i]->Text = Platform::Format("x{0}", gift.Count);
    }
}

void TakeBonusesWindow::TakeButtonClicked()
{
    // Nothing is left to take, either because no bonus was set or because it was already taken, so
    // the button just closes the window.
    if (_bonus == nullptr)
    {
        Hide();
        return;
    }
    int64_t total = 0;
    for (const Config::ExtraGift& gift : _bonus->BonusItems)
    {
        // Each unit needs its own cell. Negative counts add nothing, just as the loop below
        // creates nothing for them: counts of 2, -1 and 3 need 5 cells.
        total += gift.Count > 0 ? gift.Count : 0;
    }
    // Checked for the whole bonus before the first item is made, so a board that is too full gets
    // no part of it and the bonus stays untaken.
    if (_s.Board.FreeCellsCount() < total)
    {
        _s.GameMessages.SendNoSpaceOnGridGameMessage();
        return;
    }
    for (const Config::ExtraGift& gift : _bonus->BonusItems)
    {
        for (int32_t unit = 0; unit < gift.Count; ++unit)
        {
            // Asked again for every unit, because the item placed just before has filled the
            // previous cell.
            Cell* cell = _s.Board.GetFirstFreeCell();
            if (cell == nullptr)
            {
                break;
            }
            auto item = _s.CellItems.Create();
            item->Init(gift.ItemId);
            // The attributes are made before the level is set, since the level belongs to the
            // IMergable attribute. Items without that attribute keep no level.
            item->MakeAttributes(gift.ItemId, 0);
            if (const auto mergable = item->GetAttribute<IMergable>())
            {
                mergable->SetLevel(gift.Level);
            }
            _s.Board.SetCellItem(cell->Position(), item);
            // Comes last, when the item has its level and its place on the board.
            item->InvokeCreationCompleted();
        }
    }
    // The local copy keeps the bonus alive for the removal while _bonus is already empty. A
    // further press, or a handler that calls back into this window, then finds nothing to hand out
    // twice.
    const Bonuses::BonusPtr taken = _bonus;
    _bonus.reset();
    _s.BonusManager.RemoveUntakenBonus(taken);
    // Raised after the removal, so listeners find the bonus already gone from the untaken ones.
    BonusesTaken.Raise();
}

// Reads the pictures of the visible slots from left to right, so it returns at most three and none
// after a null bonus.
std::vector<std::string> TakeBonusesWindow::GiftSprites() const
{
    std::vector<std::string> sprites;
    for (size_t i = 0; i < Slots; ++i)
    {
        if (_slots[i]->Visible)
        {
            sprites.push_back(_pictures[i]->Sprite);
        }
    }
    return sprites;
}

} // namespace Hearthly::Merge::Ui
