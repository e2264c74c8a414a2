#include "TasksSystem/StorageTutorialExecutor.h"

#include "Config/RequiredResourcesTaskConfig.h"
#include "GameModel/Grid.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "Storehouse/IStorehouse.h"
#include "TaskModel/StorageTutorialTaskModel.h"
#include "GameModel/ICellItem.h"

namespace Hearthly::Merge
{

void StorageTutorialExecutor::Init(BaseTaskModel& model)
{
    SimpleTaskExecutor::Init(model);
    _taskModel = dynamic_cast<StorageTutorialTaskModel*>(&model);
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
        // Already stored when the step opened: only the taking out is left.
        _taskModel->SetIsWaitingForPlaceToStorage(false);
    }
    // Waiting for the item to go in, then for it to come out again: the normal flow places the item
    // first, so the removal is listened to from the moment it went in.
    _storehouse += storehouse.ItemAdded().Subscribe([this, required](const std::shared_ptr<ICellItem>&) {
        if (!_services.Storehouse->GetResources(required.ItemId, required.Level).empty())
        {
            _taskModel->SetIsWaitingForPlaceToStorage(false);
        }
    });
    _storehouse += storehouse.ItemRemoved().Subscribe([this, required](const std::shared_ptr<ICellItem>& item) {
        if (!_taskModel->IsWaitingForPlaceToStorage() && item != nullptr && item->Id() == required.ItemId)
        {
            _taskModel->SetIsWaitingForRemoveFromStorage(false);
        }
    });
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
