#include "SelectionManager/SelectionManager.h"

#include "GameModel/IDraggable.h"
#include "GameModel/ISelectable.h"

namespace Hearthly::Merge
{

void SelectionManager::Select(std::shared_ptr<ISelectable> selectable)
{
    _selectedItem = std::move(selectable);
    // Handlers may change the selection again; they get the item selected here.
    const auto selected = _selectedItem;
    _itemSelected.Raise(selected);
}

void SelectionManager::ClearSelection()
{
    _selectedItem = nullptr;
    _selectionCleared.Raise();
}

} // namespace Hearthly::Merge
