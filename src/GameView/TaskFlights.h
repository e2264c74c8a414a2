#pragma once

#include "Core/ItemId.h"
#include "Platform/AsyncScope.h"
#include "Platform/Event.h"
#include "Platform/Task.h"
#include "Platform/Vector.h"

#include <functional>
#include <memory>
#include <vector>

namespace Hearthly::Platform
{
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

class BaseTaskModel;
class CellItemFactory;
class CellItemMovingAnimator;
class Grid;
class ICellItem;
class IBuildingPositions;
class ITasksSystem;

// The task world's flights: the items a task takes fly from their cells (or from the storehouse, at
// the bottom left) to the character or house that asked for them, all together a second after the
// hand-in; the rewards of a task come down one after the other onto the free cells nearest to the
// giver (or its house) a second after they were taken.
class TaskFlights
{
  public:
    static constexpr int64_t HandInDelayMs = 1000;
    static constexpr int64_t RewardsDelayMs = 1000;

    struct Services
    {
        CellItemMovingAnimator& Animator;
        ITasksSystem& TasksSystem;
        Grid& Board;
        CellItemFactory& CellItems;
        Platform::Scheduler& Loop;
        Platform::ILog& Log;
        // Where a character stands on the board (world position).
        std::function<Platform::Vector3(ItemId)> CharacterPosition;
        // May be null: without houses the items of an upgrade go to the world's origin.
        const IBuildingPositions* Buildings = nullptr;
    };

    explicit TaskFlights(Services services);
    ~TaskFlights();
    TaskFlights(const TaskFlights&) = delete;
    TaskFlights& operator=(const TaskFlights&) = delete;

    void Dispose();

  private:
    void HandIn(BaseTaskModel* model, const std::vector<std::shared_ptr<ICellItem>>& items);
    Platform::Task<void> PlaceRewards(BaseTaskModel* model);

    Services _s;
    Platform::Subscriptions _subscriptions;
    Platform::AsyncScope _flights;
};

} // namespace Hearthly::Merge
