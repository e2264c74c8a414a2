/*
 * Keeps the level: setting goes through the parent's correction, levelling up adds one and then
 * notifies subscribers.
 */
#include "GameModel/Mergable.h"

#include "GameModel/ICellItem.h"

namespace Hearthly::Merge
{

void Mergable::SetLevel(int32_t level)
{
    _level = _parentCellItem != nullptr ? _parentCellItem->CorrectLevel(level) : level;
}

void Mergable::LevelUp()
{
    ++_level;
    _levelUpped.Raise(*this);
}

} // namespace Hearthly::Merge
