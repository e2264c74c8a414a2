#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Hearthly::Merge
{

// The saved part of a task model. Each kind writes itself as one JSON object, base members first,
// named as the fields; reading matches members by name, keeps defaults for missing members and
// ignores unknown ones.
class TaskState
{
public:
    TaskState() = default;
    TaskState(const TaskState&) = default;
    TaskState& operator=(const TaskState&) = default;
    virtual ~TaskState() = default;

    bool _isOpen = false;
    bool IsDone = false;
    bool IsExecuted = false;
    bool IsExecuting = false;
    bool IsRewardsTaken = false;

    // The JSON text without whitespace.
    std::string ToJson() const;
    // Reads a stored text into this state. False (with the reason in error) when the text is not a
    // JSON object or a member has the wrong type or range; the state is then unspecified.
    bool FromJson(const std::string& text, std::string& error);

    virtual std::unique_ptr<TaskState> Clone() const { return std::make_unique<TaskState>(*this); }

protected:
    virtual void WriteMembers(nlohmann::ordered_json& out) const;
    virtual bool ReadMembers(const nlohmann::json& in, std::string& error);
};

} // namespace Hearthly::Merge
