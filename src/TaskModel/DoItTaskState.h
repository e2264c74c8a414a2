#pragma once

#include "Config/TaskResource.h"
#include "TaskModel/TaskState.h"

#include <vector>

namespace Hearthly::Merge
{

class DoItTaskState : public TaskState
{
public:
    // Per kind and level, matching items created since the task opened.
    std::vector<Config::TaskResource> CollectedResources;

    std::unique_ptr<TaskState> Clone() const override { return std::make_unique<DoItTaskState>(*this); }

protected:
    void WriteMembers(nlohmann::ordered_json& out) const override;
    bool ReadMembers(const nlohmann::json& in, std::string& error) override;
};

} // namespace Hearthly::Merge
