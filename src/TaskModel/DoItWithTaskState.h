/*
 * Extends the base task state with one saved counter, which takes part in JSON through the two
 * protected overrides.
 */
#pragma once

#include "Config/TaskResource.h"
#include "TaskModel/TaskState.h"

#include <vector>

namespace Hearthly::Merge
{

class DoItWithTaskState : public TaskState
{
public:
    // Matching items produced since the task opened.
    int32_t ProducedItemsCounter = 0;

    // Copying as the derived type keeps the counter.
    std::unique_ptr<TaskState> Clone() const override { return std::make_unique<DoItWithTaskState>(*this); }

protected:
    void WriteMembers(nlohmann::ordered_json& out) const override;
    bool ReadMembers(const nlohmann::json& in, std::string& error) override;
};

} // namespace Hearthly::Merge
