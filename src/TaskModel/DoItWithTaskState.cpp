/*
 * Adds the produced-items counter to the saved base flags. A save without the counter still loads
 * and leaves it at its current value, 0 in a new state.
 */
#include "TaskModel/DoItWithTaskState.h"

#include "TaskModel/TaskStateReader.h"

namespace Hearthly::Merge
{

void DoItWithTaskState::WriteMembers(nlohmann::ordered_json& out) const
{
    TaskState::WriteMembers(out);
    out["ProducedItemsCounter"] = ProducedItemsCounter;
}

bool DoItWithTaskState::ReadMembers(const nlohmann::json& in, std::string& error)
{
    return TaskState::ReadMembers(in, error) && TaskStateReader::Int(in, "ProducedItemsCounter", ProducedItemsCounter, error);
}

} // namespace Hearthly::Merge
