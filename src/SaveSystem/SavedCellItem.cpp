/*
 * Finds an attribute by type with a scan from the front.
 */
#include "SaveSystem/SavedCellItem.h"

namespace Hearthly::Merge::Save
{

bool SavedCellItem::Has(SavedAttributeType type) const
{
    return Find(type) != nullptr;
}

// The pointer goes into Attributes, so changing that vector can invalidate it.
const SavedAttribute* SavedCellItem::Find(SavedAttributeType type) const
{
    for (const auto& attribute : Attributes)
    {
        if (attribute.Type == type)
        {
            return &attribute;
        }
    }
    return nullptr;
}

} // namespace Hearthly::Merge::Save
