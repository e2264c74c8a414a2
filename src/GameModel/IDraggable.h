#pragma once

#include "GameModel/ICellItemAttribute.h"

namespace Hearthly::Merge
{

// Marks an item the player can drag.
class IDraggable : public virtual ICellItemAttribute
{
};

} // namespace Hearthly::Merge
