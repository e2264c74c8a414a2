/*
 * Turns a task state into JSON text and back. The public methods handle the text and the outer
 * object, while the virtual member methods let derived states add their fields after the base
 * ones.
 */
#include "TaskModel/TaskState.h"

#include "TaskModel/TaskStateReader.h"

namespace Hearthly::Merge
{

std::string TaskState::ToJson() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    WriteMembers(out);
    return out.dump();
}

bool TaskState::FromJson(const std::string& text, std::string& error)
{
    // With exceptions off, bad text gives a discarded value instead of a throw.
    nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded())
    {
        error = "not JSON";
        return false;
    }
    if (!in.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    return ReadMembers(in, error);
}

void TaskState::WriteMembers(nlohmann::ordered_json& out) const
{
    out["_isOpen"] = _isOpen;
    out["IsDone"] = IsDone;
    out["IsExecuted"] = IsExecuted;
    out["IsExecuting"] = IsExecuting;
    out["IsRewardsTaken"] = IsRewardsTaken;
}

bool TaskState::ReadMembers(const nlohmann::json& in, std::string& error)
{
    // The chain stops at the first failure, so error names that member and later flags keep their
    // values.
    return TaskStateReader::Bool(in, "_isOpen", _isOpen, error) && TaskStateReader::Bool(in, "IsDone", IsDone, error) &&
           TaskStateReader::Bool(in, "IsExecuted", IsExecuted, error) &&
           TaskStateReader::Bool(in, "IsExecuting", IsExecuting, error) &&
           TaskStateReader::Bool(in, "IsRewardsTaken", IsRewardsTaken, error);
}

} // namespace Hearthly::Merge
