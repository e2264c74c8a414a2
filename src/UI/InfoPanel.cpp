/*
 * Shows the selected board item with one action button whose meaning depends on what the item can
 * do. ItemSelected records the item and calls ShowItem, which tests its attributes in a fixed
 * order, fills in picture, price and label, and stores the matching action in _delegate for the
 * button to run. Refresh updates the values that change by themselves and closes the panel once
 * the item leaves the board. A workshop is also watched through its signals. Unlocking a cell is a
 * coroutine with a wait inside, guarded by _isUnlocking.
 */
#include "UI/InfoPanel.h"

#include "CellUnlockingSystem/ICellsUnlockingSystem.h"
#include "Config/IConfig.h"
#include "Config/IItemsInfoConfig.h"
#include "Config/IPricesConfig.h"
#include "Core/ItemIdHelpers.h"
#include "GameController/ISpritesConfig.h"
#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/Chest.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/ICollectableResource.h"
#include "GameModel/IDestroyable.h"
#include "GameModel/IMergable.h"
#include "GameModel/IPot.h"
#include "GameModel/ISelectable.h"
#include "GameModel/IWorkshop.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "SelectionManager/ISelectionManager.h"
#include "SellingItemsSystem/ISellingItemsSystem.h"
#include "UI/EnergyUiElement.h"
#include "UI/IPanelTutorialGate.h"
#include "UI/MergeChainPanel.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

#include <algorithm>
#include <charconv>

namespace Hearthly::Merge::Ui
{

namespace
{

// Items that cannot be merged have no level and count as 0. Lookups of prices and texts turn that
// 0 into 1, while the picture is asked for with 0.
int32_t LevelOf(const ICellItem& item)
{
    const auto mergable = item.GetAttribute<IMergable>();
    return mergable != nullptr ? mergable->Level() : 0;
}

// Energy prices are reals; whole ones read without a fraction ("2", "2.5").
std::string NumberText(float value)
{
    char buffer[32];
    // to_chars writes the shortest form that reads back as the same float and adds no terminating
    // zero, so the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A static string lets callers choose between this and Translate by reference, with no temporary
// that could dangle.
const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

// Gives null for an empty selection and for one that is not a board item.
std::shared_ptr<ICellItem> ToCellItem(const std::shared_ptr<ISelectable>& selectable)
{
    return std::dynamic_pointer_cast<ICellItem>(selectable);
}

} // namespace

InfoPanel::InfoPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                     Services services)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _s(services),
      _collector(services.PlayerInfo, services.Values, services.Board, services.Log)
{
    _pictureBack = &Add<Panel>("panel.info.pictureback", UiStyle::IconDisc);
    _pictureBack->Place(Anchor::TopLeft, {18, 18}, {124, 124});
    _pictureBack->CornerRadius = 62;
    _pictureBack->BlocksPointer = false;
    _picture = &_pictureBack->Add<Image>("panel.info.picture");
    _picture->Stretch(8, 8, 8, 8);

    _timerChip = &Add<Panel>("panel.info.timerchip", UiStyle::CreamShade);
    _timerChip->Place(Anchor::TopLeft, {30, 150}, {100, 30});
    _timerChip->CornerRadius = 15;
    _timerChip->BlocksPointer = false;
    _timer = &_timerChip->Add<Label>("panel.info.timer");
    _timer->Stretch();
    _timer->FontSize = 18;
    _timer->Bold = true;
    _timer->Colour = UiStyle::Ink;

    _caption = &Add<Label>("panel.info.caption");
    _caption->SetAnchors({0, 0}, {1, 0});
    // The right margin of 70 leaves room for the info button, which is 60 wide and sits 9 from the
    // edge. The left start at 158 clears the picture disc, which ends at 18 + 124 = 142.
    _caption->SetOffsets({158, 18}, {-70, 56});
    _caption->FontSize = UiStyle::CaptionSize;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;
    _caption->Align = Platform::TextAlign::Left;

    // A small blue disc in a fingertip-sized button around it.
    _infoButton = &Add<Button>(InfoButtonName);
    _infoButton->Place(Anchor::TopRight, {-9, 9}, {60, 60});
    _infoButton->Normal = {0, 0, 0, 0};
    _infoButton->PressedColour = UiStyle::BluePressed.WithAlpha(0.35f);
    _infoButton->DisabledColour = {0, 0, 0, 0};
    _infoButton->CornerRadius = 30;
    auto& infoDisc = _infoButton->Add<Panel>("panel.info.button.disc", UiStyle::Blue);
    infoDisc.Place(Anchor::Center, {0, 0}, {46, 46});
    infoDisc.CornerRadius = 23;
    infoDisc.BlocksPointer = false;
    auto& infoGlyph = infoDisc.Add<Label>("panel.info.button.glyph", std::string(UiStyle::InfoGlyph));
    infoGlyph.Stretch();
    infoGlyph.FontSize = 26;
    infoGlyph.Bold = true;
    infoGlyph.Colour = Platform::Color::White();

    _description = &Add<Label>("panel.info.description");
    _description->SetAnchors({0, 0}, {1, 0});
    _description->SetOffsets({158, 60}, {-18, 160});
    _description->FontSize = UiStyle::BodySize;
    _description->Colour = UiStyle::SoftInk;
    _description->Align = Platform::TextAlign::Left;
    _description->VAlign = Platform::VerticalAlign::Top;
    _description->Wrap = true;

    _product = &Add<Panel>("panel.info.product", UiStyle::CreamShade);
    _product->Place(Anchor::BottomLeft, {18, -20}, {140, 62});
    _product->CornerRadius = 20;
    _product->BlocksPointer = false;
    _productPicture = &_product->Add<Image>("panel.info.product.picture");
    _productPicture->Place(Anchor::Left, {6, 0}, {52, 52});
    _productCount = &_product->Add<Label>("panel.info.product.count");
    _productCount->SetAnchors({0, 0}, {1, 1});
    _productCount->SetOffsets({60, 0}, {-6, 0});
    _productCount->FontSize = 22;
    _productCount->Bold = true;
    _productCount->Colour = UiStyle::Ink;

    _action = &Add<Button>(ActionName);
    _action->Place(Anchor::BottomRight, {-18, -20}, {250, 66});
    _action->Normal = UiStyle::Green;
    _action->PressedColour = UiStyle::GreenPressed;
    _action->CornerRadius = 33;
    _actionLabel = &_action->Add<Label>("panel.action.label");
    _actionLabel->FontSize = UiStyle::ButtonSize;
    _actionLabel->Bold = true;
    _actionLabel->Colour = UiStyle::Light;
    _priceIcon = &_action->Add<Image>("panel.price.icon");
    _price = &_action->Add<Label>("panel.price");
    _price->FontSize = UiStyle::ButtonSize;
    _price->Bold = true;
    _price->Colour = UiStyle::Light;

    _chain = &Add<MergeChainPanel>(_s.Texts, _s.Sprites, _s.ItemsInfo, _s.MergeChains);

    _controlEvents += _action->Clicked.Subscribe([this] { ButtonSellClicked(); });
    _controlEvents += _infoButton->Clicked.Subscribe([this] { ButtonInfoClicked(); });
    // Nothing is selected yet; this gives label, icon and price defined anchors from the start.
    LayoutAction();
}

InfoPanel::~InfoPanel()
{
    // The scope holds the unlock coroutine, which uses this panel after its wait, so it is cleared
    // before the members are destroyed.
    _scope.Clear();
}

// --- selection -------------------------------------------------------------------------------

void InfoPanel::ItemSelected(const std::shared_ptr<ISelectable>& selectable)
{
    const std::shared_ptr<ICellItem> cellItem = ToCellItem(selectable);
    // 1. The tutorial may keep the panel closed for its items.
    if (_s.Tutorial != nullptr && cellItem != nullptr &&
        _s.Tutorial->DontShowPanelFor(cellItem->Id(), LevelOf(*cellItem)))
    {
        // Returns before anything is changed, so the panel's item and action stay as they were.
        return;
    }
    // 2. A panel that asks for it stays on screen.
    if (const auto* panel = dynamic_cast<const ControlledPanel*>(_uiController.OpenedWindow());
        panel != nullptr && panel->PreventAutoHide)
    {
        return;
    }
    // 3.
    SetText(*_timer, {});
    // Something other than a board item, or nothing, was selected. The panel lets go of its item,
    // which also makes Refresh return early, but is not hidden here.
    if (cellItem == nullptr)
    {
        _selectedItem.reset();
        _item.reset();
        return;
    }
    // 4.
    _selectedItem = selectable;
    _item = cellItem;
    // Cleared ahead of the early return for a pot, so the button cannot run the previous item's
    // action on it.
    _delegate = nullptr;
    _priceIcon->Visible = true;
    _product->Visible = false;
    if (cellItem->HasAttribute<IPot>())
    {
        return; // the cook panel's
    }
    // Ends the watch on the previous item's workshop, whose signals could otherwise redraw or hide
    // the panel while it shows something else. ShowItem starts a new watch if needed.
    StopWatchingWorkshop();
    // 5.-7.
    ShowItem();
    // 8.
    Show();
}

// Rebuilds the whole panel from _item. It runs on selection, on a state change of the watched
// workshop and after a speed-up, so it must not rely on what the widgets showed before. The first
// matching branch decides the kind, which makes their order part of the behaviour.
void InfoPanel::ShowItem()
{
    if (_item == nullptr)
    {
        return;
    }
    ICellItem& item = *_item;
    const ItemId id = item.Id();
    const int32_t level = LevelOf(item);
    // The texts are looked up from level 1 on, so 0 becomes 1. A broken workshop changes this
    // value again through the reference passed to ShowWorkshopState.
    int32_t infoLevel = level == 0 ? 1 : level;

    _chain->Visible = false;
    _picture->Sprite = _s.Sprites.GetTile(id, level);
    const bool isObstacle = item.HasAttribute<IDestroyable>();
    _infoButton->Visible = !isObstacle && id != ItemId::FlyingSeed && id != ItemId::LockedCellMarker;
    // All parts are switched on first, since an earlier item or Init may have hidden them; the
    // branches below turn off what they do not use.
    _action->Visible = true;
    _actionLabel->Visible = true;
    _priceIcon->Visible = true;
    _timerChip->Visible = true;

    if (item.HasAttribute<ICellLocker>())
    {
        _kind = ItemKind::LockedCell;
        // Only for display: UnlockLockedCell asks for the price again when the button is pressed.
        SetPrice(UiStyle::CoinsIcon, std::to_string(_s.CellsUnlocking.GetUnlockPrice()));
        SetLabel(Translate("UI/Wnd_ItemInfo_remove"));
        _delegate = [this] { UnlockLockedCell(); };
    }
    else if (const auto destroyable = item.GetAttribute<IDestroyable>())
    {
        _kind = ItemKind::Obstacle;
        const float price = destroyable->GetCurrentDestroyStepPrice();
        // A step that costs nothing shows the word for free instead of "0".
        SetPrice(UiStyle::EnergyIcon, price <= 0 ? Translate("UI/ForFree") : NumberText(price));
        SetLabel(Translate("UI/Wnd_ItemInfo_mine"));
        _delegate = [this] { MineObstacle(); };
    }
    else if (const auto workshop = item.GetAttribute<IWorkshop>())
    {
        _kind = ItemKind::Workshop;
        // ShowItem is also called from this workshop's own StateChanged handler. Watching it again
        // there would disconnect the subscription whose callback is running.
        if (_watchedWorkshop != workshop)
        {
            WatchWorkshop(workshop);
        }
        ShowWorkshopState(*workshop, infoLevel);
    }
    else if (item.HasAttribute<ICollectableResource>())
    {
        _kind = ItemKind::Collectable;
        // With neither icon nor price, LayoutAction spreads the label over the whole button.
        SetPrice({}, {});
        SetLabel(Translate("UI/Apply"));
        _delegate = [this] { CollectResource(); };
    }
    // A flying star carries a chest too: it is told apart first.
    else if (id == ItemId::FlyingStar)
    {
        _kind = ItemKind::FlyingStar;
        const int32_t price = FlyingStarPrice(level);
        SetPrice(UiStyle::CoinsIcon, std::to_string(price));
        SetLabel(Translate("UI/Wnd_ItemInfo_remove"));
        // The price is captured by value, so the click charges the amount that was shown.
        _delegate = [this, price] { RemoveFlyingStar(price); };
    }
    else if (item.HasAttribute<Chest>())
    {
        _kind = ItemKind::Chest;
        SetPrice({}, {});
        SetLabel(Translate("UI/Wnd_ItemInfo_getFromChest"));
        _delegate = [this] { OpenChest(); };
    }
    else
    {
        _kind = ItemKind::Sellable;
        // No price means the item cannot be sold, and the button disappears. An item without a
        // level is priced as level 1.
        const std::optional<int32_t> price = _s.Prices.GetPriceFor(id, level == 0 ? 1 : level);
        if (price.has_value())
        {
            SetPrice(UiStyle::CoinsIcon, std::to_string(*price));
            SetLabel(Translate("UI/Wnd_ItemInfo_sell"));
            const int32_t coins = *price;
            _delegate = [this, coins] { Sell(coins); };
        }
        else
        {
            SetPrice({}, {});
            _action->Visible = false;
            _actionLabel->Visible = false;
            _delegate = nullptr;
            if (ItemIdHelpers::IsDish(id))
            {
                // An unsellable dish loses the info button too; one with a price keeps it, and it
                // opens the recipes.
                _infoButton->Visible = false;
            }
        }
    }
    // The timer text is empty for everything but a workshop, because ItemSelected cleared it, so
    // for other kinds this hides the chip.
    _timerChip->Visible = !_timer->Text.empty();

    // Looked up after the branches, since the workshop branch may have changed infoLevel.
    const Config::ItemInfo* info = _s.ItemsInfo.GetItemInfo(id, infoLevel);
    SetText(*_caption, info != nullptr ? Translate(info->CaptionKey) : EmptyText());
    SetText(*_description, info != nullptr ? Translate(info->TextKey) : EmptyText());
    // Must come last: it arranges the button by which of label, icon and price ended up filled.
    LayoutAction();
}

// Fills in the button and timer for the workshop's state. infoLevel goes in as the level for the
// texts and comes back changed for a broken workshop. A workshop with no configuration row still
// gets its button, but an empty product picture.
void InfoPanel::ShowWorkshopState(IWorkshop& workshop, int32_t& infoLevel)
{
    const Config::Workshop* config = WorkshopConfig(_item->Id());
    _product->Visible = true;
    _productPicture->Sprite =
        config != nullptr ? _s.Sprites.GetTile(config->ProducingResourceId, 0) : std::string();
    switch (workshop.State())
    {
    // The button spends gems to finish early. A price of 12 reads "12", and 0 or less reads as
    // free.
    case WorkshopStates::Producing:
    {
        const int32_t price = workshop.SpeedupPrice();
        SetPrice(UiStyle::GemsIcon, price <= 0 ? Translate("UI/ForFree") : std::to_string(price));
        SetLabel(Translate("UI/Wnd_Speedup_speedup"));
        SetText(*_timer, EnergyUiElement::FormatMinutesSeconds(workshop.RemainUpgradeTime()));
        _delegate = [this] { SpeedUpWorkshop(); };
        break;
    }
    // The button takes the finished products, and the price is the energy that this needs.
    case WorkshopStates::Ready:
        SetPrice(UiStyle::EnergyIcon, NumberText(workshop.RequiredEnergy()));
        SetLabel(Translate("UI/Take"));
        SetText(*_timer, {});
        _delegate = [this] { TapWorkshop(); };
        break;
    case WorkshopStates::Broken:
        SetPrice({}, {});
        SetLabel(Translate("UI/Deconstruct"));
        SetText(*_timer, {});
        // Replaces the picture ShowItem has already set; without a configuration row that one
        // stays.
        if (config != nullptr)
        {
            _picture->Sprite = config->BrokenSprite;
        }
        // The caption and description of a broken workshop are those listed under info level 2.
        infoLevel = 2;
        _delegate = [this] { TapWorkshop(); };
        break;
    }
    // Fills in the product count, which the switch leaves alone, and brings timer and price up to
    // date.
    RefreshValues();
}

void InfoPanel::WatchWorkshop(const std::shared_ptr<IWorkshop>& workshop)
{
    // Drops the previous subscriptions first, so only one workshop is watched at a time.
    StopWatchingWorkshop();
    _watchedWorkshop = workshop;
    _workshopChanged = workshop->StateChanged().Subscribe(
        [this]
        {
            // The signal can arrive when the panel is closed or already shows another kind of
            // item; redrawing is then skipped.
            if (_kind == ItemKind::Workshop && IsOpen())
            {
                ShowItem();
            }
        });
    _workshopDeconstructed = workshop->Deconstructed().Subscribe([this](IWorkshop&) { Hide(); });
}

// Disconnects both signals and releases the shared pointer, which until then keeps the workshop
// alive. Calling it with nothing watched is part of normal use, as ItemSelected does so for each
// new item that is not a pot.
void InfoPanel::StopWatchingWorkshop()
{
    _workshopChanged.Disconnect();
    _workshopDeconstructed.Disconnect();
    _watchedWorkshop.reset();
}

void InfoPanel::Show()
{
    // A normal opening shows the item itself, not the merge chain left from before. ShowMergeChain
    // therefore calls the base Show directly.
    _chain->Visible = false;
    ControlledPanel::Show();
}

void InfoPanel::Hide()
{
    // Several actions close the panel after steps that may already have closed it; the second call
    // stops here.
    if (IsHidden())
    {
        return;
    }
    ControlledPanel::Hide();
    StopWatchingWorkshop();
    _delegate = nullptr;
    // Letting go of the item and its action means a hidden panel neither keeps the item alive nor
    // reacts to a late click.
    _item.reset();
    _kind = ItemKind::None;
}

// Shows a description by id and level with no board item behind it. As _item is null, Refresh
// leaves the panel alone, and with no delegate or visible buttons it is purely informative.
void InfoPanel::Init(ItemId itemId, int32_t level)
{
    StopWatchingWorkshop();
    _item.reset();
    _delegate = nullptr;
    _kind = ItemKind::Plain;
    _picture->Sprite = _s.Sprites.GetTile(itemId, level);
    _action->Visible = false;
    _infoButton->Visible = false;
    _product->Visible = false;
    SetText(*_timer, {});
    _timerChip->Visible = false;
    const Config::ItemInfo* info = _s.ItemsInfo.GetItemInfo(itemId, level == 0 ? 1 : level);
    SetText(*_caption, info != nullptr ? Translate(info->CaptionKey) : EmptyText());
    SetText(*_description, info != nullptr ? Translate(info->TextKey) : EmptyText());
    Show();
}

// --- every frame -----------------------------------------------------------------------------

void InfoPanel::Refresh()
{
    // Covers a hidden panel and one opened through Init, which has no item to follow.
    if (_item == nullptr || IsHidden())
    {
        return;
    }
    // An item that left the board (collected, cleared, merged away) takes its panel with it.
    if (!_isUnlocking && !IsOnBoard(*_item))
    {
        // Skipped while _isUnlocking is set, because UnlockAsync itself takes the marker off the
        // board and closes the panel when it is done.
        Hide();
        return;
    }
    RefreshValues();
}

// Updates just the figures that change while the panel is open, leaving label, action and layout
// to ShowItem. An obstacle's price can differ from step to step, and a workshop's timer and
// speed-up price move with time.
void InfoPanel::RefreshValues()
{
    if (_item == nullptr)
    {
        return;
    }
    if (_kind == ItemKind::Obstacle)
    {
        if (const auto destroyable = _item->GetAttribute<IDestroyable>())
        {
            const float price = destroyable->GetCurrentDestroyStepPrice();
            SetText(*_price, price <= 0 ? Translate("UI/ForFree") : NumberText(price));
        }
    }
    else if (_kind == ItemKind::Workshop && _watchedWorkshop != nullptr)
    {
        IWorkshop& workshop = *_watchedWorkshop;
        const int32_t toProduce = workshop.ItemsCountToBeProduced();
        const std::string count = std::to_string(toProduce);
        // The count is all or nothing: a workshop that makes 3 shows "3/3" when ready and "0/3" in
        // any other state.
        SetText(*_productCount,
                workshop.State() == WorkshopStates::Ready ? count + "/" + count : "0/" + count);
        const int32_t remain = workshop.RemainUpgradeTime();
        // At 0 the text becomes empty, and the line below hides the chip along with it.
        SetText(*_timer, remain > 0 ? EnergyUiElement::FormatMinutesSeconds(remain) : std::string());
        _timerChip->Visible = !_timer->Text.empty();
        // Ready shows an energy price and Broken none, so the gem price may be written only in
        // this state.
        if (workshop.State() == WorkshopStates::Producing)
        {
            const int32_t price = workshop.SpeedupPrice();
            SetText(*_price, price <= 0 ? Translate("UI/ForFree") : std::to_string(price));
        }
    }
}

// --- buttons ---------------------------------------------------------------------------------

void InfoPanel::ButtonSellClicked()
{
    // An empty delegate means there is nothing to do, as for an unsellable item, a pot, a panel
    // opened through Init or a hidden one.
    if (_delegate)
    {
        // The action may hide the panel and replace the delegate: run a copy.
        const std::function<void()> action = _delegate;
        action();
    }
}

void InfoPanel::ButtonInfoClicked()
{
    if (_item == nullptr)
    {
        return;
    }
    // Dishes lead to the recipes window instead of a merge chain.
    if (ItemIdHelpers::IsDish(_item->Id()))
    {
        _uiController.ShowRecipesWindow();
        return;
    }
    ShowMergeChain(_item->Id(), LevelOf(*_item));
}

void InfoPanel::ShowMergeChain(ItemId itemId, int32_t level)
{
    _chain->Init(itemId, level);
    // The base method on purpose: this class's own Show would hide the chain again.
    ControlledPanel::Show();
}

// --- actions ---------------------------------------------------------------------------------

void InfoPanel::UnlockLockedCell()
{
    // A second click during the wait is ignored, so one unlock runs at a time.
    if (_item == nullptr || _isUnlocking)
    {
        return;
    }
    const int32_t price = _s.CellsUnlocking.GetUnlockPrice();
    // Checked here so that a player short of coins gets a message; the coins themselves are taken
    // inside the coroutine.
    if (_s.PlayerInfo.Coins() < price)
    {
        SendMessage(GameMessages::NoCoinsCaptionKey, GameMessages::NoCoinsTextKey,
                    GameMessages::NoCoinsButtonTextKey, GameMessageSender::Coins);
        return;
    }
    // The coroutine gets its own shared pointer, which keeps the marker alive even if the panel
    // moves to another item during the wait.
    _scope.Spawn(UnlockAsync(_item, price));
}

// Pays, frees the cell, waits, and then puts the item that was locked inside on the board. The
// player can act during the wait, so the cell and the selection are looked up again afterwards
// instead of being remembered.
Platform::Task<void> InfoPanel::UnlockAsync(std::shared_ptr<ICellItem> marker, int32_t price)
{
    // The board test comes first, so no coins are taken for a marker that is already gone. If
    // either test fails, nothing has changed.
    if (!IsOnBoard(*marker) || !_s.PlayerInfo.TakeCoins(price))
    {
        co_return;
    }
    // Counted at once: the next cell, bought during the wait below, costs the next price.
    _s.CellsUnlocking.OnCellUnlocked();
    // Set before the marker is cleared from the board; otherwise the next Refresh would find it
    // missing and hide the panel.
    _isUnlocking = true;
    Cell* cell = marker->Cell();
    // Copied now, since the marker leaves its cell at ClearCell and the position is still needed
    // after the wait.
    const Platform::CellPosition position = cell->Position();
    cell->Unlock(0);
    const auto locker = marker->GetAttribute<ICellLocker>();
    // Null when nothing was locked inside; the wait and the placing are then skipped.
    const std::shared_ptr<ICellItem> lockedItem = locker != nullptr ? locker->LockedCellItem() : nullptr;
    _s.Board.ClearCell(position);
    if (lockedItem != nullptr)
    {
        // Reserved through the wait, so nothing that lands there meanwhile is overwritten.
        if (Cell* reserved = _s.Board.GetCell(position))
        {
            reserved->Occupy(lockedItem);
        }
        co_await _s.Loop.Delay(UnlockedItemDelayMs);
        Cell* target = _s.Board.GetCell(position);
        // If the cell is no longer empty after the wait, the item goes to the nearest free one.
        if (target != nullptr && !target->IsEmpty())
        {
            target = _s.Board.GetNearestFreeCell(position);
        }
        if (target != nullptr)
        {
            _s.Board.SetCellItem(target->Position(), lockedItem);
        }
        else
        {
            _s.Log.Error("No free cell for the item of an unlocked cell");
        }
    }
    if (locker != nullptr)
    {
        locker->Unlock();
    }
    _isUnlocking = false;
    // The player may have moved on during the wait: only their choice of this cell is undone.
    const bool stillShown = _item == marker;
    if (_selection.SelectedItem() != nullptr && ToCellItem(_selection.SelectedItem()) == marker)
    {
        _selection.ClearSelection();
    }
    // Uses the answer taken before ClearSelection, since a change of selection can reset _item.
    if (stillShown)
    {
        Hide();
    }
}

void InfoPanel::MineObstacle()
{
    // Asked for again at the click rather than captured, and null if the item is gone or cannot be
    // destroyed.
    const auto destroyable = _item != nullptr ? _item->GetAttribute<IDestroyable>() : nullptr;
    if (destroyable == nullptr)
    {
        return;
    }
    // Energy is compared here but not taken; the step itself is left to ProcessTap.
    if (_s.PlayerInfo.Energy() < destroyable->GetCurrentDestroyStepPrice())
    {
        SendMessage(GameMessages::NoEnergyCaptionKey, GameMessages::NoEnergyTextKey,
                    GameMessages::NoEnergyButtonTextKey, GameMessageSender::Energy);
        return;
    }
    destroyable->ProcessTap();
}

void InfoPanel::SpeedUpWorkshop()
{
    if (_watchedWorkshop == nullptr)
    {
        return;
    }
    // A free speed-up costs nothing, never a negative price.
    const int32_t price = std::max(0, _watchedWorkshop->SpeedupPrice());
    if (_s.PlayerInfo.Gems() < price)
    {
        _s.GameMessages.SendNoGemsGameMessage();
        return;
    }
    // Gems are taken first, and the speed-up follows only if that succeeded.
    if (!_s.PlayerInfo.TakeGems(price))
    {
        return;
    }
    _watchedWorkshop->Speedup();
    // Redraws for the new state. If the item was dropped in the meantime, ShowItem returns at
    // once.
    ShowItem();
}

void InfoPanel::TapWorkshop()
{
    if (_watchedWorkshop != nullptr)
    {
        // Keep the workshop alive: dismantling it takes it off the board and may hide this panel.
        const std::shared_ptr<IWorkshop> workshop = _watchedWorkshop;
        workshop->ProcessTap();
    }
}

void InfoPanel::CollectResource()
{
    if (_item == nullptr)
    {
        return;
    }
    // A local copy keeps the item alive, as collecting it or clearing the selection can make the
    // panel drop _item.
    const std::shared_ptr<ICellItem> item = _item;
    if (_collector.Collect(*item))
    {
        _selection.ClearSelection();
    }
    // Runs whether or not the item was collected, so it is not left as the dragged item.
    _selection.SetDraggingItem(nullptr);
}

void InfoPanel::OpenChest()
{
    if (_item == nullptr)
    {
        return;
    }
    const std::shared_ptr<ICellItem> item = _item;
    const auto chest = item->GetAttribute<Chest>();
    // A chest may take several steps. While OpenStep returns false it stays on the board and
    // selected; a true result removes it.
    if (chest != nullptr && chest->OpenStep())
    {
        // The chest may already have left its cell during the step, so it is cleared only if it is
        // still there.
        if (IsOnBoard(*item))
        {
            _s.Board.ClearCell(item->Cell()->Position());
        }
        _selection.ClearSelection();
    }
    _selection.SetDraggingItem(nullptr);
}

void InfoPanel::RemoveFlyingStar(int32_t price)
{
    if (_item == nullptr)
    {
        return;
    }
    if (_s.PlayerInfo.Coins() < price)
    {
        _s.GameMessages.SendNoCoinsMessage();
        return;
    }
    const std::shared_ptr<ICellItem> item = _item;
    // Ownership of the cell is tested before payment, so a star that has gone costs nothing.
    if (!IsOnBoard(*item) || !_s.PlayerInfo.TakeCoins(price))
    {
        return;
    }
    _s.Board.ClearCell(item->Cell()->Position());
    _selection.ClearSelection();
    // The star was removed straight from its cell, so the board is told of the change here.
    _s.Board.OnStateChanged();
    Hide();
}

void InfoPanel::Sell(int32_t price)
{
    if (_item == nullptr)
    {
        return;
    }
    const std::shared_ptr<ICellItem> item = _item;
    // An item that has already left the board is not sold, but the panel still closes.
    if (IsOnBoard(*item))
    {
        _s.SellingItems.SellItem(item, price);
    }
    Hide();
}

// --- helpers ---------------------------------------------------------------------------------

void InfoPanel::SetPrice(std::string_view icon, const std::string& text)
{
    _priceIcon->Sprite.assign(icon);
    // An empty icon name hides the icon, which LayoutAction takes as one sign that there is no
    // price.
    _priceIcon->Visible = !icon.empty();
    SetText(*_price, text);
}

void InfoPanel::SetLabel(const std::string& text)
{
    SetText(*_actionLabel, text);
}

void InfoPanel::LayoutAction()
{
    // [label | icon price]; the label or the price alone across the button when the other is
    // missing.
    const bool hasLabel = !_actionLabel->Text.empty();
    // Both tests are needed, since ShowItem makes the icon visible before it is known whether it
    // has a sprite.
    const bool hasIcon = _priceIcon->Visible && !_priceIcon->Sprite.empty();
    const bool hasPrice = hasIcon || !_price->Text.empty();
    constexpr float Icon = 36;
    if (hasLabel && !hasPrice)
    {
        _actionLabel->SetAnchors({0, 0}, {1, 1});
        _actionLabel->SetOffsets({12, 0}, {-12, 0});
        // The price shrinks to zero width at the right edge, and the label gets the full button
        // less 12 on each side.
        _price->SetAnchors({1, 0}, {1, 1});
        _price->SetOffsets({0, 0}, {0, 0});
    }
    else if (hasLabel)
    {
        // On the 250-wide button the label ends at 0.55 * 250 = 137.5, the icon runs from there to
        // 173.5, and the price starts at 175.5. Without an icon the price starts at 137.5.
        _actionLabel->SetAnchors({0, 0}, {0.55f, 1});
        _actionLabel->SetOffsets({12, 0}, {0, 0});
        _priceIcon->SetAnchors({0.55f, 0.5f}, {0.55f, 0.5f});
        _priceIcon->SetOffsets({0, -Icon * 0.5f}, {Icon, Icon * 0.5f});
        _price->SetAnchors({0.55f, 0}, {1, 1});
        _price->SetOffsets({hasIcon ? Icon + 2 : 0, 0}, {-12, 0});
    }
    else
    {
        // The label shrinks to zero width. The price starts at 18 + 36 = 54 when there is an icon
        // and at 12 when there is none.
        _actionLabel->SetAnchors({0, 0}, {0, 1});
        _actionLabel->SetOffsets({0, 0}, {0, 0});
        _priceIcon->SetAnchors({0, 0.5f}, {0, 0.5f});
        _priceIcon->SetOffsets({18, -Icon * 0.5f}, {18 + Icon, Icon * 0.5f});
        _price->SetAnchors({0, 0}, {1, 1});
        _price->SetOffsets({hasIcon ? 18 + Icon : 12, 0}, {-12, 0});
    }
}

void InfoPanel::SetText(Label& label, const std::string& text)
{
    // The comparison spares the label a write on the many frames in which nothing changed.
    if (label.Text != text)
    {
        label.Text = text;
    }
}

const std::string& InfoPanel::Translate(std::string_view key) const
{
    return _s.Texts.GetTranslation(key);
}

// Searches the list in order and returns the first row with this id, or null, which callers have
// to handle.
const Config::Workshop* InfoPanel::WorkshopConfig(ItemId workshopKind) const
{
    for (const Config::Workshop& workshop : _s.Config.ProducibleItemsConfig())
    {
        if (workshop.Id == workshopKind)
        {
            return &workshop;
        }
    }
    return nullptr;
}

// True only if the item has a cell, the board still has that very cell at its position, and the
// cell holds this very item. The last two tests catch an item that still points to a cell it no
// longer occupies.
bool InfoPanel::IsOnBoard(const ICellItem& item) const
{
    const Cell* cell = item.Cell();
    return cell != nullptr && _s.Board.GetCell(cell->Position()) == cell && cell->CellItem().get() == &item;
}

void InfoPanel::SendMessage(std::string_view captionKey, std::string_view textKey, std::string_view buttonKey,
                            GameMessageSender sender)
{
    _s.GameMessages.SendGameMessage(Translate(captionKey), Translate(textKey), Translate(buttonKey), sender);
}

// Levels up to 1, including 0 for an item without a level, cost 25, level 2 costs 50 and anything
// higher 100.
int32_t InfoPanel::FlyingStarPrice(int32_t level)
{
    if (level <= 1)
    {
        return 25;
    }
    return level == 2 ? 50 : 100;
}

// --- what is on screen -----------------------------------------------------------------------

const std::string& InfoPanel::PictureSprite() const
{
    return _picture->Sprite;
}

const std::string& InfoPanel::CaptionText() const
{
    return _caption->Text;
}

const std::string& InfoPanel::DescriptionText() const
{
    return _description->Text;
}

const std::string& InfoPanel::ActionLabel() const
{
    return _actionLabel->Text;
}

const std::string& InfoPanel::PriceText() const
{
    return _price->Text;
}

// Returned by value, since a hidden icon is reported as an empty string that is stored nowhere.
std::string InfoPanel::PriceIcon() const
{
    return _priceIcon->Visible ? _priceIcon->Sprite : std::string();
}

const std::string& InfoPanel::TimerText() const
{
    return _timer->Text;
}

bool InfoPanel::IsActionShown() const
{
    return _action->Visible;
}

bool InfoPanel::IsInfoButtonShown() const
{
    return _infoButton->Visible;
}

bool InfoPanel::IsProductShown() const
{
    return _product->Visible;
}

// Like the product count, this keeps the last workshop's value after the box is hidden, so check
// IsProductShown first.
const std::string& InfoPanel::ProductSprite() const
{
    return _productPicture->Sprite;
}

const std::string& InfoPanel::ProductCountText() const
{
    return _productCount->Text;
}

} // namespace Hearthly::Merge::Ui
