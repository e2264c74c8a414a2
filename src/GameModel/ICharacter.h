#pragma once

#include "GameModel/ICellItemAttribute.h"

namespace Hearthly::Merge
{

// Marks a character standing on the board.
class ICharacter : public virtual ICellItemAttribute
{
};

} // namespace Hearthly::Merge
