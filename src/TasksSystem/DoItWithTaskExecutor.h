#pragma once

#include "Config/DoItWithTaskConfig.h"
#include "Platform/Event.h"
#include "TasksSystem/SimpleTaskExecutor.h"

#include <map>
#include <memory>
#include <vector>

namespace Hearthly::Merge
{

class DoItWithTaskModel;
class IProducible;

// Produce-with: counts items that a given source produces (and merges of them); for a dish it
// waits until enough dishes stand on the board and feeds the character.
class DoItWithTaskExecutor : public SimpleTaskExecutor
{
public:
    using SimpleTaskExecutor::SimpleTaskExecutor;

    Platform::Task<TaskItemList> Execute() override;
    bool CanBeExecuted() override;
    void Init(BaseTaskModel& model) override;
    void DeInit() override;

    // The counted items so far (tests and the harness).
    const TaskItemList& SpentItems() const { return _spentItems; }

private:
    void StartWatching();
    void StopWatchingSources();
    void CheckSource(const std::shared_ptr<ICellItem>& item);
    void Source_Produced(const std::shared_ptr<ICellItem>& produced);
    void Grid_ItemsProducedByMerge(const std::vector<std::shared_ptr<ICellItem>>& items);
    void DishCheck();
    bool IsRequired(const ICellItem& item) const;

    DoItWithTaskModel* _taskModel = nullptr;
    const Config::DoItWithTaskConfig* _taskConfig = nullptr;
    std::vector<IProducible*> _producables;
    Platform::Subscriptions _sourceSubscriptions;
    std::map<std::shared_ptr<ICellItem>, Platform::ScopedConnection> _pendingCreations;
    Platform::Subscriptions _lockerSubscriptions;
    TaskItemList _spentItems;
    Platform::ScopedConnection _itemCreated;
    Platform::ScopedConnection _opened;
    Platform::ScopedConnection _done;
    Platform::ScopedConnection _merge;
    Platform::ScopedConnection _dishCheck;
};

} // namespace Hearthly::Merge
