#pragma once

#include "Config/TaskResource.h"
#include "TaskModel/TaskState.h"

#include <vector>

namespace Hearthly::Merge
{

class RemoveTaskState : public TaskState
{
public:
    // Per kind and level, matching items removed from the board.
    std::vector<Config::TaskResource> RemovedResources;

    std::unique_ptr<TaskState> Clone() const override { return std::make_unique<RemoveTaskState>(*this); }

protected:
    void WriteMembers(nlohmann::ordered_json& out) const override;
    bool ReadMembers(const nlohmann::json& in, std::string& error) override;
};

} // namespace Hearthly::Merge
