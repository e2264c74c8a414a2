/*
 * Gives the tutorial its view of the UI: it reveals buttons, asks which windows are open, steers
 * panels and names controls. Most calls pass straight to the UI controller, and windows or panels
 * that may not exist yet are tested for null, so a request to them does nothing or answers false.
 * The name methods and ControlRect work as a pair: a name made by the former, either plain or of
 * the form outer/inner, is what the latter resolves to a place on the screen.
 */
#include "TutorialInterface.h"

#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "Storehouse/IStorehouse.h"
#include "UI/ButtonStorage.h"
#include "UI/InfoPanel.h"
#include "UI/RecipeUiElement.h"
#include "UI/RecipesWindow.h"
#include "UI/RewardsPanel.h"
#include "UI/RightTasksPanel.h"
#include "UI/StorageTutorialPanel.h"
#include "UI/StorageWindow.h"
#include "UI/StoreHouseUI.h"
#include "UI/AnimatedAppearButton.h"
#include "UI/TaskReadyPanel.h"
#include "UI/TasksButton.h"
#include "UI/UiController.h"
#include "UI/Widgets/UiCanvas.h"
#include "UI/Widgets/Widget.h"

namespace Hearthly::Merge::App
{

void TutorialInterface::RevealStorageButton()
{
    // A button already on screen must not play its appearance again.
    if (!_ui.StorageButton().Visible)
    {
        _ui.StorageButton().AnimatedAppear();
    }
}

void TutorialInterface::RevealPotButton()
{
    // The pot button is animated only if its actual type supports it. The else branch takes both
    // other cases: a plain button is simply shown, and for one already visible the assignment
    // changes nothing.
    if (auto* pot = dynamic_cast<Ui::AnimatedAppearButton*>(&_ui.PotButton()); pot != nullptr && !pot->Visible)
    {
        pot->AnimatedAppear();
    }
    else
    {
        _ui.PotButton().Visible = true;
    }
}

bool TutorialInterface::IsAnyWindowOpen() const
{
    return _ui.OpenedWindow() != nullptr;
}

bool TutorialInterface::IsStorageIntroOpen() const
{
    // The intro is looked up by name in the canvas on each call, so no pointer to it is kept that
    // could outlive it.
    const auto* intro = _ui.Canvas().FindByName<Ui::StorageWindowTutorial>(Ui::StorageWindowTutorial::WindowName);
    return intro != nullptr && intro->IsShowing();
}

bool TutorialInterface::IsStorageWindowOpen() const
{
    return _ui.Storage() != nullptr && _ui.Storage()->IsOpen();
}

bool TutorialInterface::IsRecipesWindowOpen() const
{
    return _ui.Recipes() != nullptr && _ui.Recipes()->IsOpen();
}

void TutorialInterface::KeepStorageWindowOpen(bool keep)
{
    // The hold is a flag on the window itself: a call made before the window exists is not
    // remembered for later.
    if (_ui.Storage() != nullptr)
    {
        _ui.Storage()->PreventClose = keep;
    }
}

void TutorialInterface::ShowMoveToStorage(ItemId characterId, ItemId itemId)
{
    if (auto* panel = _ui.StorageTutorial(); panel != nullptr)
    {
        panel->ShowMoveToStorage(characterId, itemId);
    }
}

void TutorialInterface::ShowMoveFromStorage(ItemId characterId, ItemId itemId)
{
    if (auto* panel = _ui.StorageTutorial(); panel != nullptr)
    {
        panel->ShowMoveFromStorage(characterId, itemId);
    }
}

void TutorialInterface::HideStoragePanel()
{
    if (auto* panel = _ui.StorageTutorial(); panel != nullptr)
    {
        panel->Hide();
    }
}

void TutorialInterface::ShowTaskInfo(const BaseTaskModel&)
{
    // The task strip shows the step's task already; its card is the task's information.
}

void TutorialInterface::ShowMergeChain(ItemId itemId, int32_t level)
{
    _ui.ItemInfo().ShowMergeChain(itemId, level);
    // Keeps the chain on display while the tutorial step needs it. The flag stays set until
    // HideMergeChain clears it, so the two calls belong together.
    _ui.ItemInfo().PreventAutoHide = true;
}

void TutorialInterface::HideMergeChain()
{
    _ui.ItemInfo().PreventAutoHide = false;
}

void TutorialInterface::HideRightPanel()
{
    _ui.HideRightPanel();
}

void TutorialInterface::ShowTasksWindow()
{
    _ui.ShowTasksWindow();
}

void TutorialInterface::BlockUi(bool isBlocked, const std::vector<std::string>& allowedControls)
{
    // Only the HUD: the board stays the player's, and the level-up popup's own block is left alone.
    _ui.BlockHud(isBlocked, allowedControls);
}

std::string TutorialInterface::StorageButtonName() const { return Ui::ButtonStorage::ButtonName; }
std::string TutorialInterface::PotButtonName() const { return Ui::StoreHouseUI::PotButtonName; }
std::string TutorialInterface::TasksButtonName() const { return Ui::TasksButton::ButtonName; }
std::string TutorialInterface::TasksPanelName() const { return Ui::RightTasksPanel::PanelName; }
std::string TutorialInterface::StorageCloseName() const { return Ui::StorageWindow::CloseName; }

std::string TutorialInterface::StorageSlotName(ItemId itemId, int32_t level) const
{
    if (_ui.Storage() != nullptr)
    {
        for (const auto& item : _storehouse.Resources())
        {
            // Id and level must both match, since items of one id at different levels are
            // different goals for the tutorial.
            if (item != nullptr && item->Id() == itemId && CellHelper::GetLevel(*item) == level)
            {
                const int32_t slot = _ui.Storage()->GetCellItemSlot(item);
                // A negative slot means the window does not show this item, so the search goes on
                // to the next equal one. With two matches whose slots are -1 and 3, the name ends
                // in 3.
                if (slot >= 0)
                {
                    return std::string(Ui::StorageWindow::SlotPrefix) + std::to_string(slot);
                }
            }
        }
    }
    // Without a window or a shown match the first slot's name is returned, so the caller gets a
    // well-formed name in any case.
    return std::string(Ui::StorageWindow::SlotPrefix) + "0";
}

std::string TutorialInterface::RecipeCookName(ItemId result) const
{
    // The cook control's own name is the same in every recipe, so the recipe element's name goes
    // before the slash to tell them apart.
    return "recipes." + ItemIdToName(result) + "/" + Ui::RecipeUiElement::CookName;
}

std::string TutorialInterface::ExecuteButtonName() const { return Ui::TaskReadyPanel::ExecuteName; }
std::string TutorialInterface::TakeRewardsButtonName() const { return Ui::RewardsPanel::TakeName; }

std::optional<Platform::RectF> TutorialInterface::ControlRect(std::string_view name) const
{
    Ui::Widget* widget = nullptr;
    // Only the first slash splits: "a/b" searches for "b" inside "a", and "a/b/c" would search for
    // "b/c" inside "a". If the outer widget is not found, the result is empty; the inner name is
    // not tried on the whole canvas.
    if (const auto slash = name.find('/'); slash != std::string_view::npos)
    {
        if (Ui::Widget* outer = _ui.Canvas().FindByName(name.substr(0, slash)); outer != nullptr)
        {
            widget = outer->FindByName(name.substr(slash + 1));
        }
    }
    else
    {
        widget = _ui.Canvas().FindByName(name);
    }
    // Visibility is checked up the tree, so a control inside a hidden parent gives no rectangle
    // either.
    if (widget == nullptr || !widget->IsVisibleInTree())
    {
        return std::nullopt;
    }
    return widget->ScreenRect();
}

} // namespace Hearthly::Merge::App
