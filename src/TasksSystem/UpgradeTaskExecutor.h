#pragma once

#include "Config/UpgradeTaskConfig.h"
#include "Platform/AsyncScope.h"
#include "TasksSystem/RequiredResourcesTaskExecutor.h"

namespace Hearthly::Merge
{

// Hand in materials, then upgrade the house over the build time. Resumes after a restart with the
// time left, taking nothing a second time.
class UpgradeTaskExecutor : public RequiredResourcesTaskExecutor
{
public:
    using RequiredResourcesTaskExecutor::RequiredResourcesTaskExecutor;

    bool CanBeExecuted() override;
    Platform::Task<TaskItemList> Execute() override;
    void Init(BaseTaskModel& model) override;
    void DeInit() override;

private:
    const Config::UpgradeTaskConfig* _upgradeConfig = nullptr;
};

} // namespace Hearthly::Merge
