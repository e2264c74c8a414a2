/*
 * Counts matching items that come from a configured source or from merges, and spends them when
 * the task is executed. Init follows newly created items and the model's events, and StartWatching
 * scans the board; both lead to CheckSource, which subscribes to each matching source.
 * Source_Produced and Grid_ItemsProducedByMerge then raise the model's counter and share
 * _spentItems as both the cap and the list Execute takes from. Dishes also have a separate path,
 * DishCheck, driven by the grid's state changes.
 */
#include "TasksSystem/DoItWithTaskExecutor.h"

#include "Core/ItemIdHelpers.h"
#include "Core/ItemLevelMatch.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/IProducible.h"
#include "RequiredResourcesChecker/RequiredResourcesChecker.h"
#include "TaskModel/DoItWithTaskModel.h"
#include "TasksSystem/ITaskFeeding.h"

#include <algorithm>

namespace Hearthly::Merge
{

void DoItWithTaskExecutor::Init(BaseTaskModel& model)
{
    SimpleTaskExecutor::Init(model);
    _taskModel = dynamic_cast<DoItWithTaskModel*>(&model);
    _taskConfig = dynamic_cast<const Config::DoItWithTaskConfig*>(&model.TaskConfig());
    if (_taskModel == nullptr || _taskConfig == nullptr)
    {
        return;
    }
    // Creations are followed even while the task is closed; Source_Produced drops whatever a
    // source makes before the opening.
    if (!model.IsExecuted() && !model.IsDone())
    {
        _itemCreated = _services.CellItemsFactory->ItemCreated.Subscribe([this](const std::shared_ptr<ICellItem>& item) {
            if (item == nullptr || _pendingCreations.count(item) != 0)
            {
                return;
            }
            // The handler holds the item weakly, so the subscription does not itself keep the item
            // alive; the map key does that until creation completes.
            std::weak_ptr<ICellItem> weak = item;
            _pendingCreations[item] = item->CreationCompleted().Subscribe([this, weak](const std::shared_ptr<ICellItem>&) {
                if (auto locked = weak.lock())
                {
                    _pendingCreations.erase(locked);
                    CheckSource(locked);
                }
            });
        });
    }
    if (model.IsOpen() && !model.IsDone())
    {
        StartWatching();
    }
    _opened = model.Opened.Subscribe([this](BaseTaskModel*) { StartWatching(); });
    _done = model.Done.Subscribe([this](BaseTaskModel*) {
        StopWatchingSources();
        _merge.Disconnect();
        _dishCheck.Disconnect();
    });
}

bool DoItWithTaskExecutor::IsRequired(const ICellItem& item) const
{
    return ItemLevelMatch::Matches(item.Id(), CellHelper::GetLevel(item), _taskConfig->RequiredResourceId,
                                   _taskConfig->RequiredResourceLevel);
}

void DoItWithTaskExecutor::StartWatching()
{
    if (_model->IsExecuted() || _model->IsDone())
    {
        return;
    }
    if (ItemIdHelpers::IsDish(_taskConfig->RequiredResourceId) && !_dishCheck.Connected())
    {
        // Subscribing must precede the direct check: DishCheck disconnects when enough dishes
        // stand on the board, and in the other order a live subscription would remain and count
        // them again.
        _dishCheck = _services.Grid->StateChanged().Subscribe([this] { DishCheck(); });
        // A dish already on the board counts at once: a quiet board would otherwise never say so.
        DishCheck();
    }
    // StartWatching can run from both Init and Opened, so an existing merge subscription is kept.
    if (!_merge.Connected())
    {
        _merge = _services.Grid->ItemsProducedByMerge().Subscribe(
            [this](const std::vector<std::shared_ptr<ICellItem>>& items) { Grid_ItemsProducedByMerge(items); });
    }
    for (const auto& cell : _services.Grid->Cells())
    {
        if (cell->CellItem() != nullptr)
        {
            CheckSource(cell->CellItem());
        }
        else if (cell->IsBusy() && cell->OccupiedBy() != nullptr)
        {
            CheckSource(cell->OccupiedBy());
        }
    }
}

void DoItWithTaskExecutor::CheckSource(const std::shared_ptr<ICellItem>& item)
{
    if (item == nullptr)
    {
        return;
    }
    // A locked item is not matched itself. When it is unlocked, the item inside goes through this
    // same method, and waits again if it is also a locker.
    if (auto locker = item->GetAttribute<ICellLocker>())
    {
        _lockerSubscriptions += locker->Unlocked().Subscribe([this](ICellLocker& unlocked) {
            CheckSource(unlocked.LockedCellItem());
        });
        return;
    }
    if (!ItemLevelMatch::Matches(item->Id(), CellHelper::GetLevel(*item), _taskConfig->FromResource,
                                 _taskConfig->FromResourceLevel))
    {
        return;
    }
    // Each source is subscribed once, however often it is checked; a second subscription would
    // count each of its products twice.
    auto producible = item->GetAttribute<IProducible>();
    if (producible == nullptr ||
        std::find(_producables.begin(), _producables.end(), producible.get()) != _producables.end())
    {
        return;
    }
    _producables.push_back(producible.get());
    _sourceSubscriptions += producible->ResourcesProduced().Subscribe(
        [this](IProducible&, const std::shared_ptr<ICellItem>& produced) { Source_Produced(produced); });
}

void DoItWithTaskExecutor::Source_Produced(const std::shared_ptr<ICellItem>& produced)
{
    // The cap covers this path and merges together. With a required count of 3, two produced items
    // and one merged item fill _spentItems, and a fourth match is ignored.
    if (produced == nullptr || !_model->IsOpen() || _model->IsExecuted() || !IsRequired(*produced) ||
        static_cast<int32_t>(_spentItems.size()) >= _taskConfig->RequiredResourcesCount)
    {
        return;
    }
    _taskModel->IncreaseProducedItemsCounter();
    _spentItems.push_back(produced);
}

void DoItWithTaskExecutor::Grid_ItemsProducedByMerge(const std::vector<std::shared_ptr<ICellItem>>& items)
{
    if (_model->IsExecuted())
    {
        return;
    }
    for (const auto& item : items)
    {
        if (item != nullptr && IsRequired(*item) &&
            static_cast<int32_t>(_spentItems.size()) < _taskConfig->RequiredResourcesCount)
        {
            _taskModel->IncreaseProducedItemsCounter();
            _spentItems.push_back(item);
        }
    }
    // Comes after the loop so that listeners see the updated counter; it runs even when no merged
    // item matched.
    _services.Grid->OnStateChanged();
}

void DoItWithTaskExecutor::DishCheck()
{
    // Looks at what stands on the board now, not at what was made: with 2 required and 1 present,
    // it returns and waits for the next state change.
    const auto onBoard = RequiredResourcesChecker::GetAllMatchingItems(*_services.Grid, _taskConfig->RequiredResourceId, 0, true).size();
    if (static_cast<int64_t>(onBoard) < _taskConfig->RequiredResourcesCount)
    {
        return;
    }
    // Must come before the feeding and the state change below, as either could lead back here and
    // count the same dishes again.
    _dishCheck.Disconnect();
    _taskModel->IncreaseProducedItemsCounter();
    if (_taskConfig->NeedToTakeResources && _services.Feeding != nullptr)
    {
        _services.Feeding->FeedCharacter(_taskConfig->CharacterId, _taskConfig->RequiredResourceId,
                                         _taskConfig->RequiredResourcesCount);
    }
    _services.Grid->OnStateChanged();
}

void DoItWithTaskExecutor::StopWatchingSources()
{
    _sourceSubscriptions.Clear();
    _lockerSubscriptions.Clear();
    // Cleared along with the subscriptions, or CheckSource would skip a source that no longer has
    // one.
    _producables.clear();
}

bool DoItWithTaskExecutor::CanBeExecuted()
{
    return _taskModel != nullptr && _taskModel->CanBeExecuted();
}

Platform::Task<TaskItemList> DoItWithTaskExecutor::Execute()
{
    // Marked first, so products and merges arriving during the steps below are no longer counted.
    _model->SetExecuted();
    StopWatchingSources();
    _itemCreated.Disconnect();
    _pendingCreations.clear();
    TaskItemList spent;
    if (_taskConfig->NeedToTakeResources)
    {
        // Only the counted items that still stand on their cells leave the board.
        for (const auto& item : _spentItems)
        {
            if (Cell* cell = item->Cell(); cell != nullptr && cell->CellItem() == item)
            {
                _services.Grid->ClearCell(cell->Position());
                spent.push_back(item);
            }
        }
    }
    _spentItems.clear();
    // Raised even with an empty list, as when the config takes no resources or no counted item is
    // still on its cell.
    ExecutionStarted.Raise(this, spent);
    co_return spent;
}

// The handlers capture this, so all are dropped here, including those the Done handler leaves
// connected.
void DoItWithTaskExecutor::DeInit()
{
    _opened.Disconnect();
    _done.Disconnect();
    _itemCreated.Disconnect();
    _merge.Disconnect();
    _dishCheck.Disconnect();
    _pendingCreations.clear();
    StopWatchingSources();
}

} // namespace Hearthly::Merge
