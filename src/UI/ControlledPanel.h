#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/HidablePanel.h"

#include <memory>
#include <string>

namespace Hearthly::Merge
{
class ISelectable;
class ISelectionManager;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class UiController;

// A sliding bottom panel that the interface controller keeps alone on screen: showing it hides
// the panel that was up, and hiding it (for panels about a board item) deselects the item. It
// follows the board selection: a selected item reaches ItemSelected, a cleared selection hides it.
class ControlledPanel : public HidablePanel
{
  public:
    ControlledPanel(std::string name, Platform::Tweener& tweener, UiController& uiController,
                    ISelectionManager& selection, float height);
    ~ControlledPanel() override;

    // Puts the panel at its hidden place and starts following the selection.
    virtual void Start();

    void Show() override;
    void Hide() override;

    // While this panel is the open window, selecting a board item does not open the item panel.
    bool PreventAutoHide = false;

    const std::shared_ptr<ISelectable>& SelectedItem() const { return _selectedItem; }

    // A hidden or hiding panel is out of reach of the pointer.
    bool HitTest(Platform::Vector2 point) const override;
    bool ClipsChildren() const override { return true; }

  protected:
    // Does nothing here.
    virtual void ItemSelected(const std::shared_ptr<ISelectable>& selectable);
    // Panels that are not about a board item keep the selection when they hide.
    virtual bool ClearsSelectionOnHide() const { return true; }

    UiController& _uiController;
    ISelectionManager& _selection;
    std::shared_ptr<ISelectable> _selectedItem;
    // The panel's own buttons.
    Platform::Subscriptions _controlEvents;

  private:
    bool _clearingSelection = false;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
