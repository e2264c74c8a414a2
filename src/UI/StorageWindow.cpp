/*
 * Shows the storehouse's items in a grid of slots, with a purchase button as the last cell, and an
 * introduction window that leads to it. The storehouse holds the real list; the slots are a copy
 * that ShowItems refills from the front, on opening and on each change while open. Tapping a
 * filled slot moves its item to a free board cell. Start has to be called for the window to follow
 * changes of the storehouse and of the slot price.
 */
#include "UI/StorageWindow.h"

#include "ContentUnlocker/IContentUnlocker.h"
#include "GameController/ISpritesConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IMergable.h"
#include "Platform/ILocalisation.h"
#include "Storehouse/IStorehouse.h"
#include "UI/InfoPanel.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/WindowCard.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

namespace Hearthly::Merge::Ui
{

// One slot: the stored item's picture at its level (level 4 for items without levels).
class StorageSlot final : public Button
{
  public:
    // The info button starts hidden because a new slot holds no item; SetItem and Clear switch it
    // together with the picture.
    StorageSlot(std::string name, const ISpritesConfig& sprites) : Button(std::move(name)), _sprites(sprites)
    {
        Normal = UiStyle::CreamShade;
        PressedColour = UiStyle::RoundPressed;
        CornerRadius = 16;
        _picture = &Add<Image>(Name() + ".picture");
        _picture->Stretch(10, 10, 10, 10);
        _info = &Add<Button>(Name() + ".info", std::string(UiStyle::InfoGlyph));
        _info->Place(Anchor::TopRight, {-4, 4}, {28, 28});
        _info->Normal = UiStyle::Blue;
        _info->PressedColour = UiStyle::BluePressed;
        _info->CornerRadius = 14;
        _info->FontSize = 16;
        _info->Visible = false;
    }

    // The item must not be null, as its attributes are read at once; an empty slot goes through
    // Clear instead.
    void SetItem(const std::shared_ptr<ICellItem>& item)
    {
        _item = item;
        const auto mergable = item->GetAttribute<IMergable>();
        _picture->Sprite = _sprites.GetTile(item->Id(), mergable != nullptr ? mergable->Level() : 4);
        _info->Visible = true;
    }
    // Letting go of the item also makes the slot ignore taps, since SlotClicked checks for a null
    // item.
    void Clear()
    {
        _item.reset();
        _picture->Sprite.clear();
        _info->Visible = false;
    }
    const std::shared_ptr<ICellItem>& Item() const { return _item; }
    Button& InfoButton() { return *_info; }

  private:
    const ISpritesConfig& _sprites;
    Image* _picture;
    Button* _info;
    std::shared_ptr<ICellItem> _item;
};

namespace
{
constexpr float SlotSide = 100;
constexpr float SlotGap = 12;
} // namespace

StorageWindow::StorageWindow(Platform::Tweener& tweener, UiController& uiController, Services services)
    : Window(WindowName, tweener, {500, 640}), _uiController(uiController), _s(services)
{
    HideOnBackdropTap = true;
    auto& content = Content();
    WindowCard::Dress(content);
    WindowCard::AddCaption(content, "storage.caption", _s.Texts.GetTranslation("UI/Wnd_Storage_Caption"), {20, 14},
                           {-70, 60});
    auto& close = WindowCard::AddClose(content, CloseName);
    _events += close.Clicked.Subscribe([this] { Hide(); });
    _grid = &content.Add<Widget>("storage.grid");
    _grid->Stretch(20, 74, 20, 20);
    _buy = &_grid->Add<Button>(BuyName);
    _buy->Normal = UiStyle::Blue;
    _buy->PressedColour = UiStyle::BluePressed;
    _buy->CornerRadius = 16;
    _buy->Text = _s.Texts.GetTranslation("UI/Wnd_Storage_BuySlot");
    _buy->FontSize = UiStyle::SmallSize;
    auto& gem = _buy->Add<Image>("storage.buy.icon", std::string(UiStyle::GemsIcon));
    gem.Place(Anchor::Top, {0, 8}, {34, 34});
    _price = &_buy->Add<Label>("storage.buy.price");
    _price->Place(Anchor::Bottom, {0, -6}, {90, 24});
    _price->FontSize = UiStyle::SmallSize;
    _price->Bold = true;
    _price->Colour = UiStyle::Light;
    _events += _buy->Clicked.Subscribe([this] { BuyClicked(); });
}

StorageWindow::~StorageWindow() = default;

// Call once: a second call would subscribe the same handlers again, and each change would then be
// handled twice.
void StorageWindow::Start()
{
    _events += _s.Storehouse.Changed().Subscribe(
        [this]
        {
            UpdateSlotsCount();
            // A closed window keeps its old pictures, as Show refills the slots anyway.
            if (IsOpen())
            {
                ShowItems();
            }
        });
    _events += _s.ContentUnlocker.Changed().Subscribe([this] { _price->Text = std::to_string(_s.ContentUnlocker.CurrentPrice()); });
    UpdateSlotsCount();
}

// Brings the price and the number of slot widgets up to date. Slots are only added here, each at
// the end, so the index a slot's handlers captured stays right for the window's life.
void StorageWindow::UpdateSlotsCount()
{
    _price->Text = std::to_string(_s.ContentUnlocker.CurrentPrice());
    // Clamped to 0..200 before the cast: -3 gives 0 rather than a huge unsigned number, and 250
    // gives 200.
    const auto wanted = static_cast<size_t>(std::max(0, std::min(_s.Storehouse.AvailableSlotsCount(), 200)));
    // With the count unchanged, the widgets and their places are left alone; only the price was
    // refreshed.
    if (wanted == _slots.size())
    {
        return;
    }
    while (_slots.size() < wanted)
    {
        const size_t index = _slots.size();
        auto& slot = _grid->Add<StorageSlot>(SlotPrefix + std::to_string(index), _s.Sprites);
        _events += slot.Clicked.Subscribe([this, index] { SlotClicked(index); });
        _events += slot.InfoButton().Clicked.Subscribe([this, index] { SlotInfoClicked(index); });
        _slots.push_back(&slot);
    }
    // The purchase slot stays last.
    auto buy = _grid->RemoveChild(*_buy);
    // New slots were appended behind the button, so it is taken out and added again; the same
    // widget returns, and _buy and its click subscription stay valid.
    _grid->AddChild(std::move(buy));
    LayoutSlots();
}

// Places the cells row by row, a step of 112 apart (side 100 plus gap 12): the third cell of a row
// starts at x = 224.
void StorageWindow::LayoutSlots()
{
    // Runs one past the last slot: that extra index is the purchase button's cell. With 5 slots,
    // indices 0 to 4 are slots and 5 is the button.
    for (size_t i = 0; i <= _slots.size(); ++i)
    {
        Widget& widget = i < _slots.size() ? static_cast<Widget&>(*_slots[i]) : *_buy;
        const float x = static_cast<float>(i % Columns) * (SlotSide + SlotGap);
        const float y = static_cast<float>(i / Columns) * (SlotSide + SlotGap);
        widget.Place(Anchor::TopLeft, {x, y}, {SlotSide, SlotSide});
    }
}

// Slot i shows item i of the storehouse, so filled slots come first without holes, which
// GetCellItemSlot relies on. Items beyond the number of slots are not shown.
void StorageWindow::ShowItems()
{
    const auto& items = _s.Storehouse.Resources();
    for (size_t i = 0; i < _slots.size(); ++i)
    {
        if (i < items.size())
        {
            _slots[i]->SetItem(items[i]);
        }
        else
        {
            _slots[i]->Clear();
        }
    }
}

// Other windows are hidden before this one opens, since hiding them afterwards could take it down
// too. The slot count comes before the items so that new slots are filled as well.
void StorageWindow::Show()
{
    _uiController.HideAllWindows();
    UpdateSlotsCount();
    ShowItems();
    Window::Show();
}

// While PreventClose is set, every way of closing that comes through here does nothing, the close
// button included.
void StorageWindow::Hide()
{
    if (PreventClose)
    {
        return;
    }
    Window::Hide();
}

// Moves the slot's item to the first free board cell. The cell is looked up before anything is
// removed, so with a full board the item stays stored and the player gets a message.
void StorageWindow::SlotClicked(size_t index)
{
    if (index >= _slots.size() || _slots[index]->Item() == nullptr)
    {
        return;
    }
    Cell* cell = _s.Board.GetFirstFreeCell();
    if (cell == nullptr)
    {
        // The message service shows texts as given: the keys are translated by its helper.
        _s.GameMessages.SendNoSpaceOnGridGameMessage();
        return;
    }
    // A copy, not a reference into the slot: it keeps the item alive between leaving the
    // storehouse and reaching the board, even if a change event refills the slots in between.
    const std::shared_ptr<ICellItem> item = _slots[index]->Item();
    _s.Storehouse.RemoveResource(item);
    _s.Board.SetCellItem(cell->Position(), item);
    // The items behind the removed one move up by one slot.
    ShowItems();
}

// Opens the merge chain of the slot's item. Does nothing for an empty slot or while no info panel
// is set.
void StorageWindow::SlotInfoClicked(size_t index)
{
    const auto& item = SlotItem(index);
    if (item == nullptr || _info == nullptr)
    {
        return;
    }
    const auto mergable = item->GetAttribute<IMergable>();
    // An item that cannot merge has no level of its own and is asked for at level 0.
    _info->ShowMergeChain(item->Id(), mergable != nullptr ? mergable->Level() : 0);
}

// Only asks for the purchase; the new slot and price arrive through the events subscribed in
// Start.
void StorageWindow::BuyClicked()
{
    _s.ContentUnlocker.UnlockNextStorageSlot();
}

// Finds the slot by the very same item object, not by an equal id and level. Returns -1 when no
// slot shows it.
int32_t StorageWindow::GetCellItemSlot(const std::shared_ptr<ICellItem>& item) const
{
    for (size_t i = 0; i < _slots.size(); ++i)
    {
        if (_slots[i]->Item() == nullptr)
        {
            // Filled slots come first, so nothing can follow the first empty one.
            break;
        }
        if (_slots[i]->Item() == item)
        {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const std::shared_ptr<ICellItem>& StorageWindow::SlotItem(size_t index) const
{
    // Gives an index out of range something lasting to refer to, so callers need only a null check
    // for both cases.
    static const std::shared_ptr<ICellItem> none;
    return index < _slots.size() ? _slots[index]->Item() : none;
}

const std::string& StorageWindow::PriceText() const
{
    return _price->Text;
}

StorageWindowTutorial::StorageWindowTutorial(Platform::Tweener& tweener, StorageWindow& storageWindow,
                                             IStorehouse& storehouse, const Platform::ILocalisation& texts)
    : Window(WindowName, tweener, {460, 360}), _storageWindow(storageWindow), _storehouse(storehouse)
{
    auto& content = Content();
    WindowCard::Dress(content);
    WindowCard::AddCaption(content, "storageintro.caption", texts.GetTranslation("UI/Wnd_StorageIntro_Caption"),
                           {20, 18}, {-20, 60});
    auto& text = content.Add<Label>("storageintro.text", texts.GetTranslation("UI/Wnd_StorageIntro_Text"));
    text.SetAnchors({0, 0}, {1, 0});
    text.SetOffsets({24, 70}, {-24, 240});
    text.FontSize = UiStyle::BodySize;
    text.Colour = UiStyle::SoftInk;
    text.Wrap = true;
    text.VAlign = Platform::VerticalAlign::Top;
    auto& ok = content.Add<Button>(OkName, texts.GetTranslation("UI/Wnd_StorageIntro_Button"));
    ok.Place(Anchor::Bottom, {0, -24}, {220, 62});
    ok.Normal = UiStyle::Green;
    ok.PressedColour = UiStyle::GreenPressed;
    ok.CornerRadius = 31;
    ok.FontSize = UiStyle::ButtonSize;
    _events += ok.Clicked.Subscribe([this] { ButtonClicked(); });
}

// Stands in for opening the storage: once the introduction is marked as skipped, the storage
// window opens directly and this one stays closed.
void StorageWindowTutorial::Show()
{
    if (_storehouse.IsSkipped())
    {
        _storageWindow.Show();
    }
    else
    {
        Window::Show();
    }
}

void StorageWindowTutorial::ButtonClicked()
{
    // Marked before the storage opens, so the next Show goes straight there.
    _storehouse.SetIsSkipped(true);
    Hide();
    _storageWindow.Show();
}

} // namespace Hearthly::Merge::Ui
