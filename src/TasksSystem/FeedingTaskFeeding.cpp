/*
 * Passes each feeding request straight on to the feeding system, arguments unchanged.
 */
#include "TasksSystem/FeedingTaskFeeding.h"

#include "FeedingSystem/IFeedingSystem.h"

namespace Hearthly::Merge
{

void FeedingTaskFeeding::FeedCharacter(ItemId characterId, ItemId dish, int32_t count)
{
    _feeding.FeedCharacter(characterId, dish, count);
}

} // namespace Hearthly::Merge
