#pragma once

#include "Core/ItemId.h"

namespace Hearthly::Merge
{

// The workshop kind that an item of this kind turns into when a merge takes it past its last
// level: the board's conversion table, shared by the items and the content checker.
ItemId WorkshopKindFor(ItemId id);

} // namespace Hearthly::Merge
