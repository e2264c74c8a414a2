#include "TasksSystem/AchievementTaskExecutor.h"

#include "PlayerInfo/IPlayerInfo.h"
#include "TaskModel/BaseTaskModel.h"

namespace Hearthly::Merge
{

void AchievementTaskExecutor::Init(BaseTaskModel& model)
{
    SimpleTaskExecutor::Init(model);
    _taskConfig = dynamic_cast<const Config::AchievementTaskConfig*>(&model.TaskConfig());
    _opened = model.Opened.Subscribe([this](BaseTaskModel* opened) {
        // Only a live opening (not the reload of an open task) takes the shortcut.
        if (opened->OpenTime.has_value())
        {
            TryShortcut();
        }
    });
}

void AchievementTaskExecutor::GraphLinked()
{
    _linked = true;
    // A fresh first task is open from the start: its opening is live, but its next tasks exist only now.
    if (_model->IsFreshState() && _model->IsOpen())
    {
        TryShortcut();
    }
}

void AchievementTaskExecutor::TryShortcut()
{
    if (!_linked || _taskConfig == nullptr || !_model->IsOpen() || _model->IsDone() || _model->IsExecuted())
    {
        return;
    }
    if (_services.PlayerInfo->PlayerLevel() == _taskConfig->RequiredLevel)
    {
        _model->SetDone(ShortcutDelayMs);
    }
}

void AchievementTaskExecutor::DeInit()
{
    _opened.Disconnect();
}

bool AchievementTaskExecutor::CanBeExecuted()
{
    return _taskConfig != nullptr && _services.PlayerInfo->PlayerLevel() >= _taskConfig->RequiredLevel;
}

Platform::Task<TaskItemList> AchievementTaskExecutor::Execute()
{
    _model->SetExecuted();
    co_return TaskItemList{};
}

} // namespace Hearthly::Merge
