#pragma once

#include "GameModel/ICellItemAttribute.h"

namespace Hearthly::Merge
{

// Marks the cooking pot.
class IPot : public virtual ICellItemAttribute
{
};

} // namespace Hearthly::Merge
