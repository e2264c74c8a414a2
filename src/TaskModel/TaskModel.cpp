/*
 * Defers the readiness check to the shared resource checker and loads a plain base state.
 */
#include "TaskModel/TaskModel.h"

#include "Config/RequiredResourcesTaskConfig.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"

namespace Hearthly::Merge
{

bool TaskModel::CanBeExecuted() const
{
    const auto* record = dynamic_cast<const Config::RequiredResourcesTaskConfig*>(_taskConfig);
    if (record == nullptr)
    {
        // A record of another type, or no record, has no item requirements to check.
        return true;
    }
    // Without a checker, required items count as not available.
    return _services.Checker != nullptr && _services.Checker->HasEnoughResources(*record);
}

std::unique_ptr<TaskState> TaskModel::LoadTaskState(const std::string& json, std::string& error)
{
    auto state = std::make_unique<TaskState>();
    if (!state->FromJson(json, error))
    {
        return nullptr;
    }
    return state;
}

} // namespace Hearthly::Merge
