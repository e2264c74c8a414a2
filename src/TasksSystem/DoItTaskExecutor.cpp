/*
 * Counts new items towards an open task and, on execution, can pick the nearest matching items
 * from the grid. Once the task opens, each created item is watched until its creation completes,
 * then matched against the requirements and added to the model's totals. Execute selects items if
 * the config asks for it, stops the watching and marks the task executed.
 */
#include "TasksSystem/DoItTaskExecutor.h"

#include "Core/ItemLevelMatch.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "TaskModel/DoItTaskModel.h"

#include <algorithm>

namespace Hearthly::Merge
{

void DoItTaskExecutor::Init(BaseTaskModel& model)
{
    SimpleTaskExecutor::Init(model);
    _taskModel = dynamic_cast<DoItTaskModel*>(&model);
    _taskConfig = dynamic_cast<const Config::DoItTaskConfig*>(&model.TaskConfig());
    // An open task is watched at once, while a closed one waits for its first Opened; items
    // created before then are not counted.
    if (model.IsOpen())
    {
        StartWatching();
    }
    else
    {
        _opened = model.Opened.Subscribe([this](BaseTaskModel*) {
            _opened.Disconnect();
            StartWatching();
        });
    }
}

void DoItTaskExecutor::StartWatching()
{
    // Prevents a second subscription and skips tasks that need no more counting.
    if (_itemCreated.Connected() || _model->IsExecuted() || _model->IsDone())
    {
        return;
    }
    _itemCreated = _services.CellItemsFactory->ItemCreated.Subscribe(
        [this](const std::shared_ptr<ICellItem>& item) { Item_Created(item); });
}

void DoItTaskExecutor::Item_Created(const std::shared_ptr<ICellItem>& item)
{
    if (item == nullptr || _subscribers.count(item) != 0)
    {
        return;
    }
    // The handler holds a weak pointer, so it does not keep its own item alive.
    std::weak_ptr<ICellItem> weak = item;
    _subscribers[item] = item->CreationCompleted().Subscribe([this, weak](const std::shared_ptr<ICellItem>&) {
        if (auto locked = weak.lock())
        {
            Item_CreationCompleted(locked);
        }
    });
}

void DoItTaskExecutor::Item_CreationCompleted(const std::shared_ptr<ICellItem>& item)
{
    // Counted once: the wait ends before counting.
    _subscribers.erase(item);
    if (_taskConfig == nullptr || _taskModel == nullptr)
    {
        return;
    }
    const int32_t level = CellHelper::GetLevel(*item);
    // One match is enough: an item that fits two requirements still adds 1, under its own level.
    const bool counts = std::any_of(_taskConfig->RequiredResources.begin(), _taskConfig->RequiredResources.end(),
                                    [&](const Config::TaskResource& required) {
                                        return ItemLevelMatch::Matches(item->Id(), level, required.ItemId,
                                                                       required.Level);
                                    });
    if (counts)
    {
        _taskModel->IncreaseCollectedResource(item->Id(), level);
    }
}

bool DoItTaskExecutor::CanBeExecuted()
{
    return _taskModel != nullptr && _taskModel->CanBeExecuted();
}

// Needs a config, which Execute checks first. A shortage gives a shorter list, not a failure: with
// a count of 3 and 2 candidates, both are taken.
TaskItemList DoItTaskExecutor::SelectNearest() const
{
    TaskItemList selected;
    const auto character = _services.Grid->GetCharacterPosition(_taskConfig->CharacterId);
    for (const auto& required : _taskConfig->RequiredResources)
    {
        std::vector<std::pair<float, std::shared_ptr<ICellItem>>> candidates;
        for (const auto& cell : _services.Grid->Cells())
        {
            const auto& item = cell->CellItem();
            // The search in selected keeps two requirements from taking the same item.
            if (item == nullptr || item->Id() != required.ItemId ||
                !ItemLevelMatch::Matches(item->Id(), CellHelper::GetLevel(*item), required.ItemId, required.Level) ||
                std::find(selected.begin(), selected.end(), item) != selected.end())
            {
                continue;
            }
            const auto position = cell->Position();
            const float dx = static_cast<float>(position.x) - character.x;
            const float dy = static_cast<float>(position.y) - character.y;
            const float dz = static_cast<float>(position.z) - character.z;
            // Squared distance sorts the same as real distance without a root: offsets 3, 4 and 0
            // give 25.
            candidates.emplace_back(dx * dx + dy * dy + dz * dz, item);
        }
        // Equal distances keep cell order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int32_t i = 0; i < required.Count && i < static_cast<int32_t>(candidates.size()); ++i)
        {
            selected.push_back(candidates[static_cast<std::size_t>(i)].second);
        }
    }
    return selected;
}

Platform::Task<TaskItemList> DoItTaskExecutor::Execute()
{
    TaskItemList selected;
    if (_taskConfig != nullptr && _taskConfig->TakeResources)
    {
        selected = SelectNearest();
        ExecutionStarted.Raise(this, selected);
    }
    // Watching stops before SetExecuted, so items created in response to it are not counted.
    _subscribers.clear();
    _itemCreated.Disconnect();
    _model->SetExecuted();
    co_return selected;
}

void DoItTaskExecutor::DeInit()
{
    // These handlers all capture this, so none may stay connected.
    _opened.Disconnect();
    _itemCreated.Disconnect();
    _subscribers.clear();
}

} // namespace Hearthly::Merge
