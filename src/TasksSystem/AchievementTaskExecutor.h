#pragma once

#include "Config/AchievementTaskConfig.h"
#include "Platform/Event.h"
#include "TasksSystem/SimpleTaskExecutor.h"

namespace Hearthly::Merge
{

// Reach a player level. A task opened live while the player stands exactly at the level finishes by
// itself (the next tasks open 1.5 s later); otherwise it waits for the level and its rewards accept
// the pending level-up.
class AchievementTaskExecutor : public SimpleTaskExecutor
{
public:
    static constexpr int ShortcutDelayMs = 1500;

    using SimpleTaskExecutor::SimpleTaskExecutor;

    Platform::Task<TaskItemList> Execute() override;
    bool CanBeExecuted() override;
    void Init(BaseTaskModel& model) override;
    void DeInit() override;
    void GraphLinked() override;

private:
    void TryShortcut();

    const Config::AchievementTaskConfig* _taskConfig = nullptr;
    Platform::ScopedConnection _opened;
    bool _linked = false;
};

} // namespace Hearthly::Merge
