/*
 * Stores the removal totals after the base flags under one list member. On load the base flags are
 * read first, and a failure there leaves the list unread.
 */
#include "TaskModel/RemoveTaskState.h"

#include "TaskModel/TaskStateReader.h"

namespace Hearthly::Merge
{

void RemoveTaskState::WriteMembers(nlohmann::ordered_json& out) const
{
    TaskState::WriteMembers(out);
    TaskStateReader::WriteResources(out, "RemovedResources", RemovedResources);
}

bool RemoveTaskState::ReadMembers(const nlohmann::json& in, std::string& error)
{
    return TaskState::ReadMembers(in, error) && TaskStateReader::Resources(in, "RemovedResources", RemovedResources, error);
}

} // namespace Hearthly::Merge
