/*
 * Removes one link to a following task: the first match only, and nothing when there is none.
 */
#include "Config/TaskConfig.h"

#include <algorithm>

namespace Hearthly::Merge::Config
{

void TaskConfig::RemoveNextOpenTask(const TaskConfig* task)
{
    auto it = std::find(NextNodes.begin(), NextNodes.end(), task);
    if (it != NextNodes.end())
    {
        NextNodes.erase(it);
    }
}

} // namespace Hearthly::Merge::Config
