/*
 * Steers the camera to what a task, a new pot or a find request is about. The handlers start their
 * camera moves in _moves and return without waiting for them. An upgrade leads to its house at
 * hand-in, on execution and when its rewards are taken; other tasks lead to their character or,
 * for the rewards of four characters, to a house. The cooking and find handlers exist only when
 * their services are given.
 */
#include "GameView/TasksCameraFocus.h"

#include "CameraController/ICameraController.h"
#include "Config/UpgradeTaskConfig.h"
#include "CookingSystem/ICookingSystem.h"
#include "FindSelectSystem/IFindSelect.h"
#include "GameModel/Cell.h"
#include "GameModel/CellHelper.h"
#include "GameModel/ICellItem.h"
#include "PotsModel/Pot.h"
#include "SelectionManager/ISelectionManager.h"
#include "TaskModel/BaseTaskModel.h"
#include "TasksSystem/ITasksSystem.h"

namespace Hearthly::Merge
{

namespace
{
using Config::TaskConfigKind;

// The kind is checked before the cast, so a non-null result is an upgrade's config. It points into
// the model's config, and the callers use it at once.
const Config::UpgradeTaskConfig* AsUpgrade(const BaseTaskModel* model)
{
    if (model == nullptr || !model->HasConfig() || model->TaskConfig().Kind() != TaskConfigKind::UpgradeTaskConfig)
    {
        return nullptr;
    }
    return &static_cast<const Config::UpgradeTaskConfig&>(model->TaskConfig());
}
} // namespace

TasksCameraFocus::TasksCameraFocus(Services services) : _s(std::move(services)), _moves(&services.Log)
{
    _subscriptions += _s.TasksSystem.Executed().Subscribe(
        [this](BaseTaskModel* model, const TaskItemList&) { Executed(model); });
    _subscriptions += _s.TasksSystem.RewardsTaken().Subscribe([this](BaseTaskModel* model) { RewardsTaken(model); });
    // An upgrade handed in: the camera goes to the house being built.
    _subscriptions += _s.TasksSystem.ExecutionStarted().Subscribe(
        [this](BaseTaskModel* model, const TaskItemList&)
        {
            // Other tasks get no move at hand-in; theirs comes with Executed.
            if (const auto* upgrade = AsUpgrade(model))
            {
                _moves.Spawn(_s.Camera.FocusOnHouse(upgrade->HouseId));
            }
        });
    if (_s.Cooking != nullptr)
    {
        _subscriptions += _s.Cooking->PotCreated().Subscribe(
            [this](const std::shared_ptr<Pot>& pot)
            {
                // The pot, its item or the item's cell may each be missing, and then the camera
                // stays where it is.
                const Cell* cell = pot != nullptr && pot->PotCellItem() != nullptr ? pot->PotCellItem()->Cell() : nullptr;
                if (cell != nullptr)
                {
                    _moves.Spawn(_s.Camera.FocusOn(CellHelper::WorldPosition(*cell), 0));
                }
            });
    }
    if (_s.FindSelect != nullptr)
    {
        // Find shows where: the camera goes to the first marked cell.
        _subscriptions += _s.FindSelect->ItemsSelected().Subscribe(
            [this](ItemId, int32_t)
            {
                // The cells come from the service and not from the event's arguments, so they must
                // be marked before ItemsSelected fires.
                const auto& cells = _s.FindSelect->MarkedCells();
                if (!cells.empty())
                {
                    _moves.Spawn(_s.Camera.FocusOn(CellHelper::WorldPosition(*cells.front()), 0));
                }
            });
        _subscriptions += _s.FindSelect->FindSelectRequestSent().Subscribe(
            [this](ItemId kind)
            {
                switch (kind)
                {
                case ItemId::Egg: _moves.Spawn(_s.Camera.FocusOnHouse(HouseId::ChickenCoop)); break;
                case ItemId::Milk: _moves.Spawn(_s.Camera.FocusOnHouse(HouseId::CowFarm)); break;
                case ItemId::Fish: _moves.Spawn(_s.Camera.FocusOnHouse(HouseId::FishFarm)); break;
                default: break;
                }
            });
    }
}

TasksCameraFocus::~TasksCameraFocus()
{
    Dispose();
}

void TasksCameraFocus::Dispose()
{
    // Moves already started in _moves are not touched here.
    _subscriptions.Clear();
}

void TasksCameraFocus::FocusOnCharacter(ItemId characterId)
{
    if (_s.CharacterPosition)
    {
        // The position is read now, before the delay, and is not looked up again here.
        _moves.Spawn(_s.Camera.FocusOn(_s.CharacterPosition(characterId), CharacterDelayMs));
    }
}

void TasksCameraFocus::Executed(BaseTaskModel* model)
{
    if (model == nullptr || !model->HasConfig())
    {
        return;
    }
    if (const auto* upgrade = AsUpgrade(model))
    {
        _moves.Spawn(_s.Camera.FocusOnHouse(upgrade->HouseId));
        return;
    }
    FocusOnCharacter(model->TaskConfig().CharacterId);
}

void TasksCameraFocus::RewardsTaken(BaseTaskModel* model)
{
    if (model == nullptr || !model->HasConfig())
    {
        return;
    }
    if (const auto* upgrade = AsUpgrade(model))
    {
        _moves.Spawn(_s.Camera.FocusOnHouse(upgrade->HouseId));
        // The selection is cleared here and in the default case below, but kept for the four
        // characters with a house.
        _s.Selection.ClearSeleciton();
        return;
    }
    // These four pairs match HouseOf in TaskFlights, which searches the reward cells from the same
    // houses; change them together, or the camera shows the wrong place.
    switch (model->TaskConfig().CharacterId)
    {
    case ItemId::Cat: _moves.Spawn(_s.Camera.FocusOnHouse(HouseId::FishFarm)); break;
    case ItemId::Dog: _moves.Spawn(_s.Camera.FocusOnHouse(HouseId::Storage)); break;
    case ItemId::Chicken: _moves.Spawn(_s.Camera.FocusOnHouse(HouseId::ChickenCoop)); break;
    case ItemId::Cow: _moves.Spawn(_s.Camera.FocusOnHouse(HouseId::CowFarm)); break;
    default:
        // Without CharacterPosition no move starts, yet the selection is still cleared.
        FocusOnCharacter(model->TaskConfig().CharacterId);
        _s.Selection.ClearSeleciton();
        break;
    }
}

} // namespace Hearthly::Merge
