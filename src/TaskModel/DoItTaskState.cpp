/*
 * Saves and restores the list of collected items on top of the base flags. Reading stops at the
 * first bad member and passes its error up.
 */
#include "TaskModel/DoItTaskState.h"

#include "TaskModel/TaskStateReader.h"

namespace Hearthly::Merge
{

void DoItTaskState::WriteMembers(nlohmann::ordered_json& out) const
{
    TaskState::WriteMembers(out);
    TaskStateReader::WriteResources(out, "CollectedResources", CollectedResources);
}

bool DoItTaskState::ReadMembers(const nlohmann::json& in, std::string& error)
{
    return TaskState::ReadMembers(in, error) && TaskStateReader::Resources(in, "CollectedResources", CollectedResources, error);
}

} // namespace Hearthly::Merge
