#pragma once

#include "GameModel/ICellItemAttribute.h"

namespace Hearthly::Merge
{

// Marks a product (apple, corn, wheat): merges are not its business, pots and tasks take it.
class IMergableProduct : public virtual ICellItemAttribute
{
};

} // namespace Hearthly::Merge
