/*
 * Ties a sliding panel to the board selection and to the rule of one open panel. After Start, a
 * selected item is passed to the virtual ItemSelected and a cleared selection hides the panel.
 * Show and Hide return early when the panel is already in that state, so repeated calls change
 * nothing.
 */
#include "UI/ControlledPanel.h"

#include "GameModel/ISelectable.h"
#include "SelectionManager/ISelectionManager.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"

namespace Hearthly::Merge::Ui
{

ControlledPanel::ControlledPanel(std::string name, Platform::Tweener& tweener, UiController& uiController,
                                 ISelectionManager& selection, float height)
    : HidablePanel(std::move(name), tweener, height), _uiController(uiController), _selection(selection)
{
    BlocksPointer = true;
    Fill = UiStyle::Cream;
    Border = UiStyle::PanelBorder;
    BorderThickness = 3;
    CornerRadius = 26;
}

ControlledPanel::~ControlledPanel() = default;

void ControlledPanel::Start()
{
    SnapHidden();
    // A second Start drops the earlier handlers first; otherwise each selection would be handled
    // twice.
    _subscriptions.Clear();
    _subscriptions += _selection.ItemSelected().Subscribe(
        [this](const std::shared_ptr<ISelectable>& selectable) { ItemSelected(selectable); });
    _subscriptions += _selection.SelectionCleared().Subscribe(
        [this]
        {
            if (_clearingSelection)
            {
                return;
            }
            _selectedItem.reset();
            Hide();
        });
}

void ControlledPanel::Show()
{
    if (!IsHidden())
    {
        return;
    }
    _uiController.HideAllPanelsExcept(this);
    HidablePanel::Show();
}

void ControlledPanel::Hide()
{
    if (IsHidden())
    {
        return;
    }
    if (ClearsSelectionOnHide())
    {
        PreventAutoHide = false;
        // IsHidden is still false here, so a SelectionCleared raised by ClearSelection would call
        // Hide again; the flag makes that handler return at once.
        _clearingSelection = true;
        _selection.ClearSelection();
        _clearingSelection = false;
        _selectedItem.reset();
    }
    HidablePanel::Hide();
}

bool ControlledPanel::HitTest(Platform::Vector2 point) const
{
    return !IsHidden() && HidablePanel::HitTest(point);
}

void ControlledPanel::ItemSelected(const std::shared_ptr<ISelectable>&)
{
}

} // namespace Hearthly::Merge::Ui
