#pragma once

#include "Core/ItemId.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge
{
class BaseTaskModel;
class IPlayerInfo;
class RequiredResourcesChecker;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

// How far a task has got against each of its requirements, as the task cards, the tasks window and
// the harness show it.
class TaskProgress
{
  public:
    struct Requirement
    {
        ItemId Id = ItemId::Log;
        int32_t Level = 0;
        // What the player has towards it, never above Required.
        int32_t Current = 0;
        int32_t Required = 0;
    };

    // checker and player may be null: board counts and levels then read 0.
    TaskProgress(const RequiredResourcesChecker* checker, const IPlayerInfo* player);

    // Per kind: created items (do-it), produced items (do-it-with, one entry for the result), removed
    // items (remove), the board plus the storehouse (upgrade and the other item tasks), the player's
    // level (achievement, one entry with the level as the count), spoken phrases (dialog, none).
    std::vector<Requirement> Of(const BaseTaskModel& task) const;

    // The matching items on the board and in the storehouse.
    int32_t OnBoardAndStored(ItemId id, int32_t level) const;

  private:
    const RequiredResourcesChecker* _checker;
    const IPlayerInfo* _player;
};

} // namespace Hearthly::Merge::Ui
