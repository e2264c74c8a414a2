/*
 * Shows how full the storehouse is, announces a newly opened slot and takes in the item dropped on
 * it. The constructor builds a counter chip and a hidden notice; Start must follow, since it
 * subscribes to the slot event and fills the counter for the first time. Refresh then polls the
 * storehouse, while the notice runs on two tweens that share it as their target, so one KillTarget
 * call stops both.
 */
#include "UI/ButtonStorage.h"

#include "GameMessageSystem/GameMessages.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/IDraggable.h"
#include "GameModel/IStorehouseItem.h"
#include "GameModel/IWorkshop.h"
#include "Platform/ILocalisation.h"
#include "Platform/Tween/Tweener.h"
#include "SelectionManager/ISelectionManager.h"
#include "Storehouse/IStorehouse.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

#include <cmath>

namespace Hearthly::Merge::Ui
{

ButtonStorage::ButtonStorage(Platform::Tweener& tweener, UiController& uiController, IStorehouse& storehouse,
                             IGameMessages& gameMessages, const Platform::ILocalisation& localisation,
                             ISelectionManager& selection, Grid& grid)
    : AnimatedAppearButton(ButtonName, tweener), _uiController(uiController), _storehouse(storehouse),
      _gameMessages(gameMessages), _localisation(localisation), _selection(selection), _grid(grid)
{
    Normal = UiStyle::Round;
    PressedColour = UiStyle::RoundPressed;
    CornerRadius = 26;
    Icon = std::string(UiStyle::StorageIcon);

    auto& chip = Add<Panel>("hud.storage.chip", UiStyle::Cream);
    chip.Place(Anchor::Bottom, {0, 12}, {70, 26});
    chip.CornerRadius = 13;
    chip.Border = UiStyle::PanelBorder;
    chip.BorderThickness = 2;
    // Lets the pointer through to the button beneath the chip.
    chip.BlocksPointer = false;
    _counter = &chip.Add<Label>("hud.storage.counter");
    _counter->Stretch();
    _counter->FontSize = 17;
    _counter->Bold = true;

    _notice = &Add<Panel>("hud.storage.notice", UiStyle::Cream);
    _notice->Place(Anchor::Center, {0, 0}, {72, 34});
    _notice->CornerRadius = 17;
    _notice->BlocksPointer = false;
    _notice->Visible = false;
    auto& plus = _notice->Add<Label>("hud.storage.notice.text", "+1");
    plus.Stretch(6, 0, 30, 0);
    plus.FontSize = 20;
    plus.Bold = true;
    plus.Colour = UiStyle::CounterGreen;
    auto& icon = _notice->Add<Image>("hud.storage.notice.icon", std::string(UiStyle::StorageIcon));
    icon.Place(Anchor::Right, {-4, 0}, {28, 28});
}

ButtonStorage::~ButtonStorage()
{
    // The tweens write to the notice and their callbacks capture this, so none may outlive the
    // button.
    _tweener.KillTarget(_notice);
}

void ButtonStorage::Start()
{
    _slotUnlocked = _storehouse.SlotUnlocked().Subscribe([this] { SlotUnlocked(); });
    Refresh();
}

void ButtonStorage::Refresh()
{
    const auto used = static_cast<int32_t>(_storehouse.Resources().size());
    const int32_t available = _storehouse.AvailableSlotsCount();
    // Both remembered values start at -1, which no item count equals, so the first call always
    // writes the text.
    if (used == _shownUsed && available == _shownAvailable)
    {
        return;
    }
    _shownUsed = used;
    _shownAvailable = available;
    _counter->Text = std::to_string(used) + "/" + std::to_string(available);
    // With 12 slots, 11 items show green and 12 show red; a count above the limit is red too.
    _counter->Colour = used >= available ? UiStyle::CounterRed : UiStyle::CounterGreen;
}

void ButtonStorage::SlotUnlocked()
{
    if (_uiController.IsStorageWindowOpen())
    {
        return;
    }
    // A second slot may open while the notice is still rising. The old tweens have to go first, or
    // their completion would hide the restarted notice early.
    _tweener.KillTarget(_notice);
    _notice->Visible = true;
    // A finished run leaves the notice transparent and 100 units up, so both values are reset.
    _notice->Alpha = 1;
    _notice->Translation = {0, 0};
    _tweener.To(_notice->Translation, Platform::Vector2{0, -NoticeRise}, NoticeDurationMs).SetTarget(_notice);
    // The floor turns the fade into 20 equal steps: at t = 0.52 it gives 10 / 20, so alpha is 0.5,
    // and at t = 1 it reaches 0.
    _tweener
        .To([this](float t) { _notice->Alpha = 1.0f - std::floor(t * NoticeSteps) / NoticeSteps; }, 0.0f,
            1.0f, NoticeDurationMs)
        .SetTarget(_notice)
        .OnComplete([this] { _notice->Visible = false; });
}

void ButtonStorage::ItemDropped()
{
    if (_storehouse.FreeSlotsCount() <= 0)
    {
        _gameMessages.SendGameMessage(_localisation.GetTranslation(GameMessages::FullStorageCaptionKey),
                                      _localisation.GetTranslation(GameMessages::FullStorageTextKey),
                                      _localisation.GetTranslation(GameMessages::FullStorageButtonTextKey),
                                      GameMessageSender::Storage);
    }
    else if (const auto& dragging = _selection.DraggingItem())
    {
        ICellItem* item = dragging->ParentCellItem();
        const auto storehouseItem = item != nullptr ? item->GetAttribute<IStorehouseItem>() : nullptr;
        // A workshop is never collected, and neither is an item without a storehouse attribute;
        // the drag simply ends.
        if (storehouseItem != nullptr && !item->HasAttribute<IWorkshop>())
        {
            storehouseItem->CollectToStorehouse(false);
        }
    }
    // Runs after every outcome, so the drag is also cleared when the storehouse was full or the
    // item was not accepted.
    _grid.OnStateChanged();
    _selection.SetDraggingItem(nullptr);
}

const std::string& ButtonStorage::CounterText() const
{
    return _counter->Text;
}

Platform::Color ButtonStorage::CounterColour() const
{
    return _counter->Colour;
}

bool ButtonStorage::IsNoticeShown() const
{
    return _notice->Visible;
}

float ButtonStorage::NoticeAlpha() const
{
    return _notice->Alpha;
}

Platform::Vector3 ButtonStorage::Pivot() const
{
    const Platform::RectF& r = ScreenRect();
    return {r.CenterX(), r.CenterY(), 0};
}

} // namespace Hearthly::Merge::Ui
