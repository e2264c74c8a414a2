#include "TasksSystem/StorageTutorialExecutor.h"

#include "Config/RequiredResourcesTaskConfig.h"
#include "GameModel/Grid.h"
#include "Storehouse/IStorehouse.h"
#include "TaskModel/StorageTurorialTaskModel.h"

namespace Hearthly::Merge
{

void StorageTutorialExecutor::Init(BaseTaskModel& model)
{
    SimpleTaskExecutor::Init(model);
    _taskModel = dynamic_cast<StorageTurorialTaskModel*>(&model);
    _opened = model.Opened.Subscribe([this](BaseTaskModel*) { Model_Opened(); });
}

void StorageTutorialExecutor::Model_Opened()
{
    const auto* record = dynamic_cast<const Config::RequiredResourcesTaskConfig*>(_config);
    if (_taskModel == nullptr || record == nullptr || record->RequiredResources.empty())
    {
        return;
    }
    const auto required = record->RequiredResources.front();
    auto& storehouse = *_services.Storehouse;
    _storehouse.Clear();
    if (!storehouse.GetResources(required.ItemId, required.Level).empty())
    {
        _storehouse += storehouse.ItemRemoved().Subscribe(
            [this](const std::shared_ptr<ICellItem>&) { _taskModel->SetIsWaitingForRemoveFromStorage(false); });
    }
    else if (static_cast<int64_t>(_services.Grid->GetAllCellItems(required.ItemId, required.Level, true).size()) >=
             required.Count)
    {
        _storehouse += storehouse.ItemAdded().Subscribe([this, required](const std::shared_ptr<ICellItem>&) {
            if (!_services.Storehouse->GetResources(required.ItemId, required.Level).empty())
            {
                _taskModel->SetIsWaitingForPlaceToStorage(false);
            }
        });
    }
}

void StorageTutorialExecutor::DeInit()
{
    _opened.Disconnect();
    _storehouse.Clear();
}

Platform::Task<TaskItemList> StorageTutorialExecutor::Execute()
{
    _model->SetExecuted();
    _model->SetDone(0);
    co_return TaskItemList{};
}

} // namespace Hearthly::Merge
