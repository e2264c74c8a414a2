#pragma once

#include "Config/RemoveTaskConfig.h"
#include "Platform/Event.h"
#include "TasksSystem/SimpleTaskExecutor.h"

#include <map>
#include <memory>
#include <set>

namespace Hearthly::Merge
{

class RemoveTaskModel;

// Removals of every kind after the opening: obstacles cleared, locked cells bought, workshops worn
// out, collectables collected, chests opened and removed, items sold.
class RemoveTaskExecutor : public SimpleTaskExecutor
{
public:
    using SimpleTaskExecutor::SimpleTaskExecutor;

    Platform::Task<TaskItemList> Execute() override;
    bool CanBeExecuted() override;
    void Init(BaseTaskModel& model) override;
    void DeInit() override;

private:
    void StartWatching();
    // Watches a newly created item by each removal it can have.
    void WatchCreated(const std::shared_ptr<ICellItem>& item);
    // Watches a board item by the first removal that applies.
    void WatchBoardItem(const std::shared_ptr<ICellItem>& item);
    void WatchChest(const std::shared_ptr<ICellItem>& item);
    void Count(ItemId itemId, int32_t level);
    void Count(const std::weak_ptr<ICellItem>& item, ItemId id, int32_t level);

    RemoveTaskModel* _taskModel = nullptr;
    const Config::RemoveTaskConfig* _taskConfig = nullptr;
    Platform::ScopedConnection _opened;
    Platform::ScopedConnection _itemCreated;
    Platform::ScopedConnection _itemSold;
    std::map<std::shared_ptr<ICellItem>, Platform::ScopedConnection> _pendingCreations;
    Platform::Subscriptions _itemSubscriptions;
    bool _watching = false;
};

} // namespace Hearthly::Merge
