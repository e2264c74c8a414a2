/*
 * Counts removals of required items and reports them to the task's model. Once the task is open,
 * StartWatching hooks the items on the board, items created later and sales. Each hook ends in
 * Count, which compares the item's id and level with the config's list and tells the model about
 * matches. Execute marks the model executed, after which Count ignores further removals; DeInit
 * drops the hooks that remain.
 */
#include "TasksSystem/RemoveTaskExecutor.h"

#include "Core/ItemLevelMatch.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Chest.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICellLocker.h"
#include "GameModel/ICollectableResource.h"
#include "GameModel/IDestroyable.h"
#include "GameModel/IWorkshop.h"
#include "SellingItemsSystem/ISellingItemsSystem.h"
#include "TaskModel/RemoveTaskModel.h"

namespace Hearthly::Merge
{

namespace
{
// One-off events on one object: the handler drops its own subscription before counting.
class OneShot
{
public:
    // The connection exists only after Subscribe returns, yet the handler must be able to drop it.
    // Both share this slot, which is filled after the handler has captured it.
    static std::shared_ptr<Platform::Connection> Slot() { return std::make_shared<Platform::Connection>(); }
};
} // namespace

void RemoveTaskExecutor::Init(BaseTaskModel& model)
{
    SimpleTaskExecutor::Init(model);
    _taskModel = dynamic_cast<RemoveTaskModel*>(&model);
    _taskConfig = dynamic_cast<const Config::RemoveTaskConfig*>(&model.TaskConfig());
    // Without the matching model and config nothing is subscribed, so Count can use both pointers
    // unchecked.
    if (_taskModel == nullptr || _taskConfig == nullptr)
    {
        return;
    }
    // An open task starts at once; otherwise the first Opened event starts it and drops its own
    // subscription.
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

void RemoveTaskExecutor::StartWatching()
{
    // The flag keeps a repeated call from hooking the same board items twice, which would count
    // one removal two times.
    if (_watching || _model->IsExecuted() || _model->IsDone())
    {
        return;
    }
    _watching = true;
    _itemCreated = _services.CellItemsFactory->ItemCreated.Subscribe([this](const std::shared_ptr<ICellItem>& item) {
        if (item == nullptr || _pendingCreations.count(item) != 0)
        {
            return;
        }
        // A weak pointer, because the item's own event stores this handler and a strong one would
        // keep the item alive.
        std::weak_ptr<ICellItem> weak = item;
        _pendingCreations[item] = item->CreationCompleted().Subscribe([this, weak](const std::shared_ptr<ICellItem>&) {
            if (auto locked = weak.lock())
            {
                // The item is no longer pending; the local pointer keeps it valid while its
                // removal hooks are made.
                _pendingCreations.erase(locked);
                WatchCreated(locked);
            }
        });
    });
    if (_services.SellingItemsSystem != nullptr)
    {
        _itemSold = _services.SellingItemsSystem->ItemSold().Subscribe([this](const std::shared_ptr<ICellItem>& item) {
            if (item != nullptr)
            {
                // A sale hands over the item itself, so its id and level are read directly and no
                // saved copy is needed.
                Count(item->Id(), CellHelper::GetLevel(*item));
            }
        });
    }
    for (const auto& cell : _services.Grid->Cells())
    {
        if (cell->CellItem() != nullptr)
        {
            WatchBoardItem(cell->CellItem());
        }
        else if (cell->IsBusy() && cell->OccupiedBy() != nullptr)
        {
            WatchBoardItem(cell->OccupiedBy());
        }
    }
}

void RemoveTaskExecutor::Count(ItemId itemId, int32_t level)
{
    // Item hooks outlive Execute, so this check is what stops late removals from reaching the
    // model.
    if (_model->IsExecuted() || _model->IsDone())
    {
        return;
    }
    for (const auto& required : _taskConfig->RequiredResources)
    {
        if (ItemLevelMatch::Matches(itemId, level, required.ItemId, required.Level))
        {
            _taskModel->AddRemovedResource(itemId, level);
        }
    }
}

void RemoveTaskExecutor::Count(const std::weak_ptr<ICellItem>& item, ItemId id, int32_t level)
{
    // A living item is read afresh, since its level may have changed after it was hooked. If it
    // was hooked at level 1 and is now level 3, it counts as 3; if it is already gone, the saved
    // level 1 is used.
    if (auto locked = item.lock())
    {
        Count(locked->Id(), CellHelper::GetLevel(*locked));
    }
    else
    {
        Count(id, level);
    }
}

void RemoveTaskExecutor::WatchChest(const std::shared_ptr<ICellItem>& item)
{
    auto chest = item->GetAttribute<Chest>();
    if (chest == nullptr)
    {
        return;
    }
    std::weak_ptr<ICellItem> weak = item;
    // Id and level are saved now in case the item no longer exists when the event arrives.
    const ItemId id = item->Id();
    const int32_t level = CellHelper::GetLevel(*item);
    auto slot = OneShot::Slot();
    *slot = chest->OpenedAndRemoved.Subscribe([this, slot, weak, id, level](Chest&) {
        slot->Disconnect();
        Count(weak, id, level);
    });
    _itemSubscriptions += *slot;
    // This subscription is not one-off: each opening moves the model a step until the task is
    // executed, while the removal above counts once.
    _itemSubscriptions += chest->Opened.Subscribe([this] {
        if (!_model->IsExecuted())
        {
            _taskModel->OpenChestStep();
        }
    });
}

void RemoveTaskExecutor::WatchCreated(const std::shared_ptr<ICellItem>& item)
{
    std::weak_ptr<ICellItem> weak = item;
    const ItemId id = item->Id();
    const int32_t level = CellHelper::GetLevel(*item);
    // The attributes are tested independently, so an item that is both a workshop and destroyable
    // gets a hook for each. Only the chest check depends on another: it is skipped for
    // collectables.
    if (auto workshop = item->GetAttribute<IWorkshop>())
    {
        auto slot = OneShot::Slot();
        *slot = workshop->Deconstructed().Subscribe([this, slot, weak, id, level](IWorkshop&) {
            slot->Disconnect();
            Count(weak, id, level);
        });
        _itemSubscriptions += *slot;
    }
    if (auto destroyable = item->GetAttribute<IDestroyable>())
    {
        auto slot = OneShot::Slot();
        *slot = destroyable->Destroyed().Subscribe([this, slot, weak, id, level](IDestroyable&) {
            slot->Disconnect();
            Count(weak, id, level);
        });
        _itemSubscriptions += *slot;
    }
    if (auto collectable = item->GetAttribute<ICollectableResource>())
    {
        auto slot = OneShot::Slot();
        *slot = collectable->CollectedToStats().Subscribe([this, slot, weak, id, level](ICollectableResource&) {
            slot->Disconnect();
            Count(weak, id, level);
        });
        _itemSubscriptions += *slot;
    }
    else
    {
        WatchChest(item);
    }
}

void RemoveTaskExecutor::WatchBoardItem(const std::shared_ptr<ICellItem>& item)
{
    std::weak_ptr<ICellItem> weak = item;
    const ItemId id = item->Id();
    const int32_t level = CellHelper::GetLevel(*item);
    auto slot = OneShot::Slot();
    // Here the order decides: an item that is both destroyable and a locker is hooked by its
    // destruction alone.
    if (auto destroyable = item->GetAttribute<IDestroyable>())
    {
        *slot = destroyable->Destroyed().Subscribe([this, slot, weak, id, level](IDestroyable&) {
            slot->Disconnect();
            Count(weak, id, level);
        });
    }
    else if (auto locker = item->GetAttribute<ICellLocker>())
    {
        *slot = locker->Unlocked().Subscribe([this, slot, weak, id, level](ICellLocker&) {
            slot->Disconnect();
            Count(weak, id, level);
        });
    }
    else if (auto workshop = item->GetAttribute<IWorkshop>())
    {
        *slot = workshop->Deconstructed().Subscribe([this, slot, weak, id, level](IWorkshop&) {
            slot->Disconnect();
            Count(weak, id, level);
        });
    }
    else if (auto collectable = item->GetAttribute<ICollectableResource>())
    {
        *slot = collectable->CollectedToStats().Subscribe([this, slot, weak, id, level](ICollectableResource&) {
            slot->Disconnect();
            Count(weak, id, level);
        });
    }
    else
    {
        // WatchChest stores its own subscriptions, so the unused slot must not be added below.
        WatchChest(item);
        return;
    }
    _itemSubscriptions += *slot;
}

bool RemoveTaskExecutor::CanBeExecuted()
{
    return _taskModel != nullptr && _taskModel->CanBeExecuted();
}

Platform::Task<TaskItemList> RemoveTaskExecutor::Execute()
{
    // No items are handed in, so the result is empty. The item hooks stay connected until DeInit,
    // but their handlers check for the executed state and do nothing.
    _model->SetExecuted();
    _itemCreated.Disconnect();
    _itemSold.Disconnect();
    _pendingCreations.clear();
    co_return TaskItemList{};
}

void RemoveTaskExecutor::DeInit()
{
    _opened.Disconnect();
    _itemCreated.Disconnect();
    _itemSold.Disconnect();
    _pendingCreations.clear();
    _itemSubscriptions.Clear();
    // Reset so that a later Init can start watching again.
    _watching = false;
}

} // namespace Hearthly::Merge
