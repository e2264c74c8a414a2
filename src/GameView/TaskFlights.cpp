/*
 * Moves a task's items and rewards across the screen in answer to two events of the tasks system.
 * HandIn works inside the event: it picks one target for all the items and hands them to the
 * animator. PlaceRewards is a coroutine in this class's own scope: it reserves the cells of the
 * rewards first, waits, then places them one at a time. Dispose keeps new events from starting
 * flows but leaves the running ones alone.
 */
#include "GameView/TaskFlights.h"

#include "BuildingsView/IBuildingPositions.h"
#include "Config/UpgradeTaskConfig.h"
#include "GameModel/Cell.h"
#include "GameModel/CellItemFactory.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameView/CellItemMovingAnimator.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"

namespace Hearthly::Merge
{

namespace
{
using Config::TaskConfigKind;

// The house that stands for a character when rewards come from a house.
std::optional<HouseId> HouseOf(ItemId characterId)
{
    switch (characterId)
    {
    case ItemId::Sheriff: return HouseId::SheriffHouse;
    case ItemId::Dog: return HouseId::Storage;
    case ItemId::Chicken: return HouseId::ChickenCoop;
    case ItemId::Cow: return HouseId::CowFarm;
    case ItemId::Cat: return HouseId::FishFarm;
    // Without a house the origin stays the zero vector, and the free cells are searched from
    // there.
    default: return std::nullopt;
    }
}
} // namespace

// Log is a reference, so it can still be read from services after the move.
TaskFlights::TaskFlights(Services services) : _s(std::move(services)), _flights(&services.Log)
{
    _subscriptions += _s.TasksSystem.ExecutionStarted().Subscribe(
        [this](BaseTaskModel* model, const TaskItemList& items) { HandIn(model, items); });
    _subscriptions += _s.TasksSystem.RewardsTaken().Subscribe(
        [this](BaseTaskModel* model) { _flights.Spawn(PlaceRewards(model)); });
}

TaskFlights::~TaskFlights()
{
    Dispose();
}

void TaskFlights::Dispose()
{
    _subscriptions.Clear();
}

void TaskFlights::HandIn(BaseTaskModel* model, const std::vector<std::shared_ptr<ICellItem>>& items)
{
    if (model == nullptr || !model->HasConfig())
    {
        return;
    }
    const Config::TaskConfig& config = model->TaskConfig();
    // The zero vector stays the target when the house has no position, or when Buildings or
    // CharacterPosition is not given.
    Platform::Vector3 target{};
    if (config.Kind() == TaskConfigKind::UpgradeTaskConfig)
    {
        const auto houseId = static_cast<const Config::UpgradeTaskConfig&>(config).HouseId;
        if (_s.Buildings != nullptr)
        {
            target = _s.Buildings->GetBuildingPosition(houseId).value_or(Platform::Vector3{});
        }
    }
    else if (_s.CharacterPosition)
    {
        target = _s.CharacterPosition(config.CharacterId);
    }
    // The animator takes world points, so the corner goes from viewport fractions to the screen
    // and then to the world.
    const Platform::Vector3 storehouse =
        _s.Animator.ScreenToWorld(_s.Animator.ViewportToScreen(CellItemMovingAnimator::BottomLeft));
    for (const auto& item : items)
    {
        if (item == nullptr)
        {
            continue;
        }
        const Cell* cell = item->Cell();
        const Platform::Vector3 from = cell != nullptr ? _s.Animator.CellCentre(*cell) : storehouse;
        _s.Animator.AnimatedMoveWitourWaiting(item, from, target, static_cast<float>(HandInDelayMs) / 1000.0f);
    }
}

Platform::Task<void> TaskFlights::PlaceRewards(BaseTaskModel* model)
{
    if (model == nullptr || !model->HasConfig())
    {
        co_return;
    }
    // The record stays with its graph for the scene's life; the model may be released meanwhile.
    const Config::TaskConfig& config = model->TaskConfig();
    // An upgrade given by the sheriff is left out here and starts from SheriffHouse through
    // HouseOf.
    const bool fromSheriff = config.CharacterId == ItemId::Sheriff && config.Kind() != TaskConfigKind::UpgradeTaskConfig;
    Platform::Vector3 origin{};
    if (fromSheriff)
    {
        origin = _s.CharacterPosition ? _s.CharacterPosition(ItemId::Sheriff) : Platform::Vector3{};
    }
    else if (const auto house = HouseOf(config.CharacterId); house && _s.Buildings != nullptr)
    {
        origin = _s.Buildings->GetBuildingPosition(*house).value_or(Platform::Vector3{});
    }
    // Every reward's cell is reserved now, while the room the tasks system checked is still there:
    // a seed caught or a chest opened during the flights cannot take it (the rest of the rewards
    // would be lost), and a save meanwhile keeps them as landing.
    std::vector<std::pair<std::shared_ptr<ICellItem>, Platform::CellPosition>> placements;
    for (const Config::TaskResource& reward : config.Rewards)
    {
        for (int32_t i = 0; i < reward.Count; ++i)
        {
            Cell* cell = _s.Board.GetNearestFreeCell(origin);
            if (cell == nullptr)
            {
                _s.Log.Error("No free cell for the rewards of " + config.Name);
                // Leaves only this reward's count: the next reward searches again and logs its own
                // error if the board is still full.
                break;
            }
            auto item = _s.CellItems.CreateCellItem(reward.ItemId, reward.Level);
            // The reservation keeps the next search off this cell, so a Count of 3 gets three
            // different cells.
            cell->Occupy(item);
            placements.emplace_back(std::move(item), cell->Position());
        }
    }
    co_await _s.Loop.Delay(RewardsDelayMs);
    // For the sheriff's achievement only the start of the flight changes; the cells were already
    // chosen nearest to origin.
    const Platform::Vector3 start =
        fromSheriff && config.Kind() == TaskConfigKind::AcheivementTaskConfig
            ? _s.Animator.ScreenToWorld(_s.Animator.ViewportToScreen(CellItemMovingAnimator::TopLeft))
            : origin;
    for (auto& [item, position] : placements)
    {
        if (Cell* cell = _s.Board.GetCell(position))
        {
            // Awaiting each placement makes the rewards land one by one, in the order they were
            // reserved.
            co_await _s.Animator.Place(item, start, *cell);
        }
    }
}

} // namespace Hearthly::Merge
