/*
 * Adds the phrase flags to the base task members in the JSON; reading stops at the first part that
 * fails, keeping its error.
 */
#include "TaskModel/DialogState.h"

#include "TaskModel/TaskStateReader.h"

namespace Hearthly::Merge
{

void DialogState::WriteMembers(nlohmann::ordered_json& out) const
{
    TaskState::WriteMembers(out);
    out["CompletedPhrases"] = CompletedPhrases;
}

bool DialogState::ReadMembers(const nlohmann::json& in, std::string& error)
{
    return TaskState::ReadMembers(in, error) && TaskStateReader::BoolList(in, "CompletedPhrases", CompletedPhrases, error);
}

} // namespace Hearthly::Merge
