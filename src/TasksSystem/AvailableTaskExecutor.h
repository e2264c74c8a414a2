#pragma once

#include "TasksSystem/RequiredResourcesTaskExecutor.h"

namespace Hearthly::Merge
{

// Hand in items that are on the board or in the storehouse.
class AvailableTaskExecutor : public RequiredResourcesTaskExecutor
{
public:
    using RequiredResourcesTaskExecutor::RequiredResourcesTaskExecutor;

    Platform::Task<TaskItemList> Execute() override;
};

} // namespace Hearthly::Merge
