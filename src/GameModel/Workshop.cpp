/*
 * Runs a board item that gives products tap by tap through its configured steps and is then broken
 * up. A tap pays energy, raises each product for listeners to place and starts the count-down
 * towards the next step, which ends in Ready. After the last step the state is Broken, and the
 * next tap raises the drops and clears the cell. Remaining time and save time belong together:
 * both must be restored before ContinueProducing.
 */
#include "GameModel/Workshop.h"

#include "Config/ConfigLookups.h"
#include "Config/DropChance.h"
#include "Config/IConfig.h"
#include "Core/ItemIdHelpers.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Cell.h"
#include "GameModel/GameModelFactories.h"
#include "GameModel/Grid.h"
#include "Platform/ElapsedTime.h"
#include "Platform/Format.h"
#include "Platform/IClock.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"
#include "PlayerStats/PlayerStats.h"

#include <algorithm>
#include <limits>

namespace Hearthly::Merge
{

namespace
{

constexpr const char* NoFreeCellsCaption = "Game Messages/GameMessage_NoFreeCells_Caption";
constexpr const char* NoFreeCellsText = "Game Messages/GameMessage_NoFreeCells_Text";
constexpr const char* NoFreeCellsButtonText = "Game Messages/GameMessage_NoFreeCells_ButtonText";

bool IsCollectableKind(ItemId id)
{
    return id == ItemId::Coin || id == ItemId::Gem || id == ItemId::StarXp || id == ItemId::EnergyBall;
}

} // namespace

std::shared_ptr<Workshop> Workshop::Factory::Create()
{
    auto workshop = std::make_shared<Workshop>(_services);
    WorkshopCreated.Raise(workshop);
    return workshop;
}

Workshop::Workshop(GameModelFactories& services)
    : _services(services), _caption(services.Localisation().GetTranslation(NoFreeCellsCaption)),
      _text(services.Localisation().GetTranslation(NoFreeCellsText)),
      _buttonText(services.Localisation().GetTranslation(NoFreeCellsButtonText)), _countDown(&services.Log())
{
}

// The count-down scope is the last member and so is destroyed first, while the fields its
// coroutine uses still exist.
Workshop::~Workshop() = default;

const Config::Workshop* Workshop::WorkshopModel()
{
    // Without a parent there is no kind to look up, so the flag stays unset and a later call tries
    // again. A lookup that finds nothing is remembered too.
    if (!_workshopLookedUp && _parentCellItem != nullptr)
    {
        _workshop = Config::ConfigLookups::FindWorkshop(_services.GameConfig(), _parentCellItem->Id());
        _workshopLookedUp = true;
    }
    return _workshop;
}

int32_t Workshop::StepsCount()
{
    const auto* model = WorkshopModel();
    return model != nullptr ? static_cast<int32_t>(model->ProductionSteps.size()) : 0;
}

float Workshop::RequiredEnergy()
{
    const int32_t n = StepsCount();
    if (n == 0)
    {
        return 0.0f;
    }
    // The counter equals n after the last step, so it is held to the last index: with 3 steps,
    // counter 3 reads step 2.
    return WorkshopModel()->ProductionSteps[std::clamp(_productionsCounter, 0, n - 1)].RequiredEnergy;
}

int32_t Workshop::ItemsCountToBeProduced()
{
    const int32_t n = StepsCount();
    if (n == 0)
    {
        return 0;
    }
    return WorkshopModel()->ProductionSteps[std::clamp(_productionsCounter, 0, n - 1)].ResourcesCount;
}

void Workshop::StartProducing()
{
    const int32_t n = StepsCount();
    if (_productionsCounter < 0 || _productionsCounter >= n)
    {
        // No step to produce (no configuration, no steps, or a counter from elsewhere): stay as is.
        _services.Log().Error(Platform::Format("Workshop {0} has no production step {1}",
                                               ItemIdToName(_parentCellItem != nullptr ? _parentCellItem->Id()
                                                                                       : ItemId::PlankWorkshop),
                                               _productionsCounter));
        return;
    }
    _state = WorkshopStates::Producing;
    _remainUpgradeTime = WorkshopModel()->ProductionSteps[_productionsCounter].ProducingTime;
    // After Speedup an earlier count-down may still be waiting. The new Produce then returns at
    // once, and the running loop counts down the time set above.
    _countDown.Spawn(Produce());
}

void Workshop::ContinueProducing()
{
    // From instants, never negative and capped: a clock set back or a foreign date changes nothing.
    const int64_t elapsed = Platform::ElapsedTime::Seconds(_saveTime, _services.Clock().LocalNow());
    // Subtracted in 64 bits and allowed to go negative: 60 seconds left and 100 elapsed give -40,
    // and Produce finishes at its first check.
    const int64_t remain = static_cast<int64_t>(_remainUpgradeTime) - elapsed;
    _remainUpgradeTime = static_cast<int32_t>(
        std::clamp<int64_t>(remain, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    _countDown.Spawn(Produce());
}

int32_t Workshop::SpeedupPrice() const
{
    // Up to 30 seconds are free; beyond that each started minute costs 1: 31 gives 90 / 60 = 1, 61
    // gives 120 / 60 = 2.
    if (_remainUpgradeTime <= 30)
    {
        return 0;
    }
    return static_cast<int32_t>((static_cast<int64_t>(_remainUpgradeTime) + 59) / 60);
}

// A running count-down is left to end itself: at its next wake it goes from 0 to -1 and raises the
// change events. A broken workshop stays broken.
void Workshop::Speedup()
{
    _remainUpgradeTime = 0;
    if (_state != WorkshopStates::Broken)
    {
        _state = WorkshopStates::Ready;
    }
}

Platform::Task<void> Workshop::Produce()
{
    // One loop per workshop: two would take two seconds off for each one that passes.
    if (_isProducing)
    {
        co_return;
    }
    _isProducing = true;
    for (;;)
    {
        // Zero still waits one more second: a time of 2 passes three delays (at 2, 1 and 0) and
        // ends at -1.
        if (_remainUpgradeTime < 0)
        {
            if (_state != WorkshopStates::Broken)
            {
                _state = WorkshopStates::Ready;
            }
            // Cleared before the events, so that a listener that starts production again gets a
            // new count-down.
            _isProducing = false;
            _services.GetGrid().OnStateChanged();
            RaiseParentStateChanged();
            co_return;
        }
        if (_isDisposed)
        {
            co_return;
        }
        // Refreshed on each tick to match the remaining time, since ContinueProducing subtracts
        // what has passed since this instant.
        _saveTime = _services.Clock().LocalNow();
        _stateChanged.Raise();
        co_await _services.Loop().Delay(1000);
        --_remainUpgradeTime;
    }
}

void Workshop::SendNoFreeCellsMessage()
{
    _services.GameMessages().SendGameMessage(_caption, _text, _buttonText, GameMessageSender::Grid, [] {});
}

std::shared_ptr<ICellItem> Workshop::CreateProduct(ItemId id)
{
    auto item = _services.CellItems.Create();
    item->Init(id);
    item->MakeStorehouseItem();
    item->MakeDraggable();
    if (_services.GameConfig().GetMergableSpritesConfig(id) != nullptr)
    {
        item->MakeMergable();
    }
    item->InvokeCreationCompleted();
    return item;
}

void Workshop::ProcessTap()
{
    // The tap may take the item off the board; keep it until the tap is over.
    auto keepAlive = Parent();
    auto& grid = _services.GetGrid();
    // Handled before the energy check, so breaking up costs no energy.
    if (_state == WorkshopStates::Broken)
    {
        DropResources();
        grid.OnStateChanged();
        return;
    }

    const float energy = RequiredEnergy();
    auto& stats = _services.Stats();
    if (energy > stats.Energy())
    {
        const auto& localisation = _services.Localisation();
        _services.GameMessages().SendGameMessage(
            localisation.GetTranslation("Game Messages/GameMessage_NoEnergy_Caption"),
            localisation.GetTranslation("Game Messages/GameMessage_NoEnergy_Text"),
            localisation.GetTranslation("Game Messages/GameMessage_NoEnergy_ButtonText"), GameMessageSender::Energy,
            [] {});
        return;
    }
    if (_state == WorkshopStates::Producing)
    {
        return;
    }

    const ItemId kind = _parentCellItem != nullptr ? _parentCellItem->Id() : ItemId::PlankWorkshop;
    const auto* model = WorkshopModel();
    if (model == nullptr)
    {
        _services.Log().Error(Platform::Format("Can not find config for {0}", ItemIdToName(kind)));
        return;
    }
    if (!IsNamedItemId(model->ProducingResourceId))
    {
        _services.Log().Error(Platform::Format("Workshop {0} produces an unknown item kind {1}", ItemIdToName(kind),
                                               ItemIdToName(model->ProducingResourceId)));
        return;
    }

    const int32_t n = static_cast<int32_t>(model->ProductionSteps.size());
    // Read before the counter moves on: this tap gives the current step's products, while
    // StartProducing below times the next step. With 3 steps, the third tap leaves the counter at
    // 3 and the workshop broken.
    const int32_t count = std::max(0, ItemsCountToBeProduced());
    if (grid.FreeCellsCount() < count)
    {
        SendNoFreeCellsMessage();
        return;
    }
    if (_productionsCounter < n)
    {
        ++_productionsCounter;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        auto item = CreateProduct(model->ProducingResourceId);
        _resourcesProduced.Raise(*this, item);
    }
    if (_productionsCounter < n)
    {
        StartProducing();
        // Set here as well, because Produce returns without touching it when an earlier count-down
        // is still running.
        _saveTime = _services.Clock().LocalNow();
    }
    else
    {
        _state = WorkshopStates::Broken;
    }
    _stateChanged.Raise();
    grid.OnStateChanged();
    stats.SetEnergy(stats.Energy() - energy);
    RaiseParentStateChanged();
}

void Workshop::DropResources()
{
    const auto* model = WorkshopModel();
    if (model == nullptr)
    {
        return;
    }
    auto& grid = _services.GetGrid();
    int64_t units = 0;
    for (const auto& drop : model->DropResources)
    {
        // Negative counts add nothing, just as the loop below creates nothing for them; 64 bits
        // keep large sums from overflowing.
        units += std::max(0, drop.Count);
    }
    // Room is needed for the full table, even for units that chance leaves out, because the rolls
    // come later.
    if (grid.FreeCellsCount() < units)
    {
        SendNoFreeCellsMessage();
        return;
    }
    for (const auto& drop : model->DropResources)
    {
        if (!IsNamedItemId(drop.ResourceId))
        {
            _services.Log().Error(Platform::Format("Workshop {0} drops an unknown item kind {1}",
                                                   ItemIdToName(model->Id), ItemIdToName(drop.ResourceId)));
            continue;
        }
        for (int32_t unit = 0; unit < drop.Count; ++unit)
        {
            if (!Config::DropChance::IsUnitCreated(drop.Chance, _services.Random()))
            {
                continue;
            }
            auto item = _services.CellItems.Create();
            item->Init(drop.ResourceId);
            auto mergable = item->MakeMergable();
            item->MakeDraggable();
            if (IsCollectableKind(drop.ResourceId))
            {
                item->MakeCollectableResource();
            }
            if (ItemIdHelpers::IsChest(drop.ResourceId))
            {
                item->ConvertToChest();
            }
            item->MakeStorehouseItem();
            mergable->SetLevel(drop.Level);
            item->InvokeCreationCompleted();
            _resourcesProduced.Raise(*this, item);
        }
    }
    if (_parentCellItem != nullptr)
    {
        // Cleared after the drops are raised, because the movement animation reads the workshop's
        // cell to find where each flight starts.
        if (auto* cell = _parentCellItem->Cell())
        {
            cell->Clear();
        }
    }
    _deconstructed.Raise(*this);
}

} // namespace Hearthly::Merge
