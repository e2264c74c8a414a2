#pragma once

#include "Platform/Event.h"

#include <memory>

namespace Hearthly::Merge
{

class IDraggable;
class ISelectable;

// Remembers the selected board item (or house) and the item being dragged.
class ISelectionManager
{
public:
    virtual ~ISelectionManager() = default;

    // The selected item, or nullptr.
    virtual const std::shared_ptr<ISelectable>& SelectedItem() const = 0;
    // The draggable attribute of the item being dragged, or nullptr. Setting it raises nothing.
    virtual const std::shared_ptr<IDraggable>& DraggingItem() const = 0;
    virtual void SetDraggingItem(std::shared_ptr<IDraggable> draggable) = 0;

    // Stores it, then raises ItemSelected with it.
    virtual void Select(std::shared_ptr<ISelectable> selectable) = 0;
    // Stores none, then raises SelectionCleared, also when nothing was selected.
    virtual void ClearSelection() = 0;

    virtual Platform::Event<std::shared_ptr<ISelectable>>& ItemSelected() = 0;
    virtual Platform::Event<>& SelectionCleared() = 0;
};

} // namespace Hearthly::Merge
