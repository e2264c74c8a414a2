#pragma once

namespace Hearthly::Merge
{

class ICellItem;

// One ability of a board item. The item owns its attributes; the back-reference is a plain pointer
// so that an attribute never keeps its item alive.
class ICellItemAttribute
{
public:
    virtual ~ICellItemAttribute() = default;
    virtual ICellItem* ParentCellItem() const = 0;
    virtual void SetParentCellItem(ICellItem* cellItem) = 0;
    virtual void ProcessTap() = 0;
};

} // namespace Hearthly::Merge
