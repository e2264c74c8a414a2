/*
 * Holds the current selection and the dragged item as two independent values: changing one leaves
 * the other alone. Only selection changes raise events.
 */
#pragma once

#include "SelectionManager/ISelectionManager.h"

namespace Hearthly::Merge
{

class SelectionManager final : public ISelectionManager
{
public:
    SelectionManager() = default;
    SelectionManager(const SelectionManager&) = delete;
    SelectionManager& operator=(const SelectionManager&) = delete;

    // The reference is to the member itself and shows later changes; copy the pointer to hold on
    // to an item.
    const std::shared_ptr<ISelectable>& SelectedItem() const override { return _selectedItem; }
    const std::shared_ptr<IDraggable>& DraggingItem() const override { return _draggingItem; }
    void SetDraggingItem(std::shared_ptr<IDraggable> draggable) override { _draggingItem = std::move(draggable); }

    void Select(std::shared_ptr<ISelectable> selectable) override;
    void ClearSelection() override;

    Platform::Event<std::shared_ptr<ISelectable>>& ItemSelected() override { return _itemSelected; }
    Platform::Event<>& SelectionCleared() override { return _selectionCleared; }

private:
    // Shared ownership keeps a selected item alive even after it leaves the board, until the
    // selection is replaced or cleared.
    std::shared_ptr<ISelectable> _selectedItem;
    std::shared_ptr<IDraggable> _draggingItem;
    Platform::Event<std::shared_ptr<ISelectable>> _itemSelected;
    Platform::Event<> _selectionCleared;
};

} // namespace Hearthly::Merge
