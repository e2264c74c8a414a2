/*
 * Clears an obstacle one configured step per tap, paying with energy and putting the drops on free
 * cells near it. ProcessTap leads to DestroyStep, which checks the configuration, the free space
 * and the energy before it changes anything, then builds each drop with GenerateResource and hands
 * it to the grid. _currentStep picks the step whose price, space and drops apply, and DestroyStep
 * moves it on only after the energy is paid. SetParentCellItem has to run first, because it
 * fetches the configuration.
 */
#include "GameModel/Destroyable.h"

#include "Config/ConfigLookups.h"
#include "Config/DropChance.h"
#include "Config/IConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/Format.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "PlayerStats/PlayerStats.h"

#include <algorithm>

namespace Hearthly::Merge
{

namespace
{

bool IsCollectableKind(ItemId id)
{
    return id == ItemId::Coin || id == ItemId::Gem || id == ItemId::StarXp || id == ItemId::EnergyBall;
}

bool IsPlainChestKind(ItemId id)
{
    // The range test rests on the numeric values of ItemId, both ends included, so renumbering the
    // enum changes which drops become chests.
    auto value = static_cast<int32_t>(id);
    return (value >= 17 && value <= 21) || id == ItemId::ChestEnergy;
}

// Clears the running mark on every way out of a step.
struct StepMark
{
    bool& IsStepCompleted;
    explicit StepMark(bool& isStepCompleted) : IsStepCompleted(isStepCompleted) { IsStepCompleted = false; }
    ~StepMark() { IsStepCompleted = true; }
};

} // namespace

std::shared_ptr<Destroyable> Destroyable::Factory::Create()
{
    return std::make_shared<Destroyable>(_services);
}

Destroyable::Destroyable(GameModelFactories& services)
    : _services(services),
      _caption(services.Localisation().GetTranslation("Game Messages/GameMessage_NoFreeCells_Caption")),
      _text(services.Localisation().GetTranslation("Game Messages/GameMessage_NoFreeCells_Text")),
      _buttonText(services.Localisation().GetTranslation("Game Messages/GameMessage_NoFreeCells_ButtonText"))
{
}

void Destroyable::SetParentCellItem(ICellItem* cellItem)
{
    // The lookup uses the item's id, so the item needs its id before it is attached. Passing null
    // also drops the configuration, which keeps _obstacle non-null only while there is a parent.
    _parentCellItem = cellItem;
    _obstacle = cellItem != nullptr ? Config::ConfigLookups::FindObstacle(_services.GameConfig(), cellItem->Id())
                                    : nullptr;
}

int32_t Destroyable::StepsCount() const
{
    return _obstacle != nullptr ? static_cast<int32_t>(_obstacle->Steps.size()) : 0;
}

const Config::RemoveObstacleStep* Destroyable::CurrentStep() const
{
    // _currentStep equals StepsCount() once the last step is done, and a restored step may lie
    // outside the list; both give nullptr instead of a read past the end.
    if (_obstacle == nullptr || _currentStep < 0 || _currentStep >= StepsCount())
    {
        return nullptr;
    }
    return &_obstacle->Steps[_currentStep];
}

float Destroyable::GetCurrentDestroyStepPrice() const
{
    const auto* step = CurrentStep();
    return step != nullptr ? step->RequiredEnergy : 0.0f;
}

int32_t Destroyable::GetRequiredSpaceForCurrentDestroyStep() const
{
    const auto* step = CurrentStep();
    if (step == nullptr)
    {
        return 0;
    }
    // Counts every unit as if its chance roll succeeds, so the result is an upper bound: drops of
    // 2 and 3 units ask for 5 free cells even if fewer items appear. A negative count adds
    // nothing.
    int32_t units = 0;
    for (const auto& drop : step->DropResources)
    {
        units += std::max(0, drop.Count);
    }
    return units;
}

void Destroyable::ProcessTap()
{
    // Listeners called during a step may tap again; the running mark turns that nested tap into a
    // no-op, so a step is not paid for twice.
    if (!_isStepCompleted)
    {
        return;
    }
    DestroyStep();
}

std::shared_ptr<ICellItem> Destroyable::GenerateResource(ItemId id, int32_t level)
{
    // The id is set before the attributes are added, and the creation is announced last, so
    // listeners of that announcement meet an item with its level and attributes in place.
    auto item = _services.CellItems.Create();
    item->Init(id);
    if (IsPlainChestKind(id))
    {
        item->ConvertToChest();
    }
    if (IsCollectableKind(id))
    {
        item->MakeCollectableResource();
    }
    item->MakeMergable()->SetLevel(level);
    item->MakeDraggable();
    item->MakeStorehouseItem();
    item->InvokeCreationCompleted();
    return item;
}

// Returns true only when this call finished the last step. A refused step and a completed one with
// more to follow both return false.
bool Destroyable::DestroyStep()
{
    // Clearing the cell may drop the last reference to the obstacle; keep it until the step is over.
    auto keepAlive = Parent();
    StepMark running(_isStepCompleted);
    // The fallback kind only fills the log text: without a parent there is no configuration
    // either, and the next check returns.
    const ItemId kind = _parentCellItem != nullptr ? _parentCellItem->Id() : ItemId::ObstacleStone1;
    if (_obstacle == nullptr)
    {
        _services.Log().Error(Platform::Format("Can not find config for {0}", ItemIdToName(kind)));
        return false;
    }
    const auto* step = CurrentStep();
    if (step == nullptr)
    {
        return false;
    }
    auto& grid = _services.GetGrid();
    const float energy = step->RequiredEnergy;
    // Space is checked before energy is taken, so a full board costs the player nothing.
    if (grid.FreeCellsCount() < GetRequiredSpaceForCurrentDestroyStep())
    {
        _services.GameMessages().SendGameMessage(_caption, _text, _buttonText, GameMessageSender::Grid, [] {});
        return false;
    }
    auto& stats = _services.Stats();
    // A price equal to the energy left is accepted: 5 out of 5 goes through and leaves 0.
    if (energy > stats.Energy())
    {
        return false;
    }
    stats.SetEnergy(stats.Energy() - energy);

    auto* obstacleCell = _parentCellItem->Cell();
    for (const auto& drop : step->DropResources)
    {
        // An unknown kind is logged and skipped while the other drops go on; the energy is already
        // spent by now.
        if (!IsNamedItemId(drop.ResourceId))
        {
            _services.Log().Error(Platform::Format("Obstacle {0} drops an unknown item kind {1}", ItemIdToName(kind),
                                                   ItemIdToName(drop.ResourceId)));
            continue;
        }
        for (int32_t unit = 0; unit < drop.Count; ++unit)
        {
            // Each unit rolls on its own, so a drop with a count of 3 can give anything from 0 to
            // 3 items.
            if (!Config::DropChance::IsUnitCreated(drop.Chance, _services.Random()))
            {
                continue;
            }
            auto item = GenerateResource(drop.ResourceId, drop.Level);
            _resourcesProduced.Raise(*this, item);
            if (obstacleCell != nullptr)
            {
                // Searched anew for each unit, because the previous one has just reserved its
                // cell.
                if (auto* freeCell = grid.GetNearestFreeCell(obstacleCell->Position()))
                {
                    grid.ProduceResource(obstacleCell, freeCell, item);
                }
            }
        }
    }

    // Moved on before the events, so their listeners already read the price and space of the next
    // step.
    ++_currentStep;
    if (_currentStep >= StepsCount())
    {
        _isDestroyedCompletely = true;
        // Raised while the obstacle has not yet been cleared from its cell, so listeners can still
        // ask where it stood.
        _destroyed.Raise(*this);
        // Read again, since listeners have run after obstacleCell was taken.
        if (auto* cell = _parentCellItem->Cell())
        {
            grid.ClearCell(cell->Position());
        }
        grid.OnStateChanged();
        return true;
    }
    _destroyStepCompleted.Raise(*this);
    return false;
}

} // namespace Hearthly::Merge
