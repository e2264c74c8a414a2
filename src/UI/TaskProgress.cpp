/*
 * Turns a task into a list of current and required amounts for display. Of picks the source of the
 * current amount by the config's kind and then by the model's type: the player's level, a model's
 * own counters, or the items on the board and in the storehouse. Make limits each amount before it
 * is returned. Nothing is cached, so each call reads the state afresh.
 */
#include "UI/TaskProgress.h"

#include "Config/AchievementTaskConfig.h"
#include "Config/DoItWithTaskConfig.h"
#include "Config/RequiredResourcesTaskConfig.h"
#include "Core/ItemLevelMatch.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "TaskModel/DoItTaskModel.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "TaskModel/RemoveTaskModel.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{
using Config::TaskConfigKind;

// Adds up the counts of all matching entries: two matches with counts 3 and 2 give 5. Each
// requirement scans the whole list, so one entry can count towards several requirements.
int32_t CountIn(const std::vector<Config::TaskResource>& counted, const Config::TaskResource& required)
{
    int32_t count = 0;
    for (const auto& entry : counted)
    {
        if (ItemLevelMatch::Matches(entry.ItemId, entry.Level, required.ItemId, required.Level))
        {
            count += entry.Count;
        }
    }
    return count;
}

TaskProgress::Requirement Make(ItemId id, int32_t level, int32_t current, int32_t required)
{
    // With 5 of 3 required, the current amount becomes 3. The inner max keeps the upper bound from
    // falling below 0, since std::clamp is undefined when its bounds are reversed.
    return {id, level, std::clamp(current, 0, std::max(0, required)), required};
}
} // namespace

TaskProgress::TaskProgress(const RequiredResourcesChecker* checker, const IPlayerInfo* player)
    : _checker(checker), _player(player)
{
}

int32_t TaskProgress::OnBoardAndStored(ItemId id, int32_t level) const
{
    if (_checker == nullptr)
    {
        return 0;
    }
    const Config::TaskResource resource{id, 1, level};
    // Counts the items found, so three on the board and two stored give 5; the 1 in the query does
    // not scale the result.
    return static_cast<int32_t>(_checker->GetResourcesOnGrid(resource).size() +
                                _checker->GetItemsFromStore(resource).size());
}

std::vector<TaskProgress::Requirement> TaskProgress::Of(const BaseTaskModel& task) const
{
    std::vector<Requirement> progress;
    if (!task.HasConfig())
    {
        return progress;
    }
    const Config::TaskConfig& config = task.TaskConfig();
    switch (config.Kind())
    {
    case TaskConfigKind::DialogConfig: return progress;
    case TaskConfigKind::AchievementTaskConfig:
    {
        const auto& achievement = static_cast<const Config::AchievementTaskConfig&>(config);
        const int32_t level = _player != nullptr ? _player->PlayerLevel() : 0;
        // The level stands in the amount fields: level 4 towards a required 6 reads as 4 of 6, and
        // without a player as 0 of 6.
        progress.push_back(Make(ItemId::StarXp, 0, level, achievement.RequiredLevel));
        return progress;
    }
    case TaskConfigKind::DoItWithTaskConfig:
    {
        const auto& with = static_cast<const Config::DoItWithTaskConfig&>(config);
        // The kind describes the config, not the model, so the model's type is checked separately;
        // another model type reads as 0 produced.
        const auto* model = dynamic_cast<const DoItWithTaskModel*>(&task);
        progress.push_back(Make(with.RequiredResourceId, with.RequiredResourceLevel,
                                model != nullptr ? model->ProducedItemsCounter() : 0, with.RequiredResourcesCount));
        return progress;
    }
    default: break;
    }
    // Every kind not handled above is cast here unchecked, so a new kind whose config does not
    // derive from RequiredResourcesTaskConfig needs its own case in the switch.
    const auto& resources = static_cast<const Config::RequiredResourcesTaskConfig&>(config);
    const auto* doIt = dynamic_cast<const DoItTaskModel*>(&task);
    const auto* remove = dynamic_cast<const RemoveTaskModel*>(&task);
    // One entry per requirement, in the config's order, including those still at 0.
    for (const auto& required : resources.RequiredResources)
    {
        int32_t current = 0;
        if (doIt != nullptr)
        {
            current = CountIn(doIt->CollectedResources(), required);
        }
        else if (remove != nullptr)
        {
            current = CountIn(remove->RemovedResources(), required);
        }
        else
        {
            current = OnBoardAndStored(required.ItemId, required.Level);
        }
        progress.push_back(Make(required.ItemId, required.Level, current, required.Count));
    }
    return progress;
}

} // namespace Hearthly::Merge::Ui
