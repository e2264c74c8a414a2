#pragma once

#include "Config/TaskResource.h"
#include "TaskModel/TaskState.h"

#include <vector>

namespace Hearthly::Merge
{

class DialogState : public TaskState
{
public:
    // One flag per phrase, in phrase order: shown and dismissed.
    std::vector<bool> CompletedPhrases;

    std::unique_ptr<TaskState> Clone() const override { return std::make_unique<DialogState>(*this); }

protected:
    void WriteMembers(nlohmann::ordered_json& out) const override;
    bool ReadMembers(const nlohmann::json& in, std::string& error) override;
};

} // namespace Hearthly::Merge
