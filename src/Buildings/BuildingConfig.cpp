/*
 * Runs one house: its upgrade countdown, the filling of its product baskets and the prices of
 * skipping either wait. Both waits are one-second loops on the scheduler that change the shared
 * building model and raise the change events. LevelUp holds the target level in its coroutine, so
 * a speed-up or time away only clears the remaining time and wakes the countdown, which then
 * applies the level. Restored state goes through SetModel, which credits the time since the save
 * before listeners hear of the new level. Baskets fill strictly in order, and Collect shifts
 * progress down to keep that order.
 */
#include "Buildings/BuildingConfig.h"

#include "Buildings/SpeedupPrice.h"
#include "Buildings/TimeAway.h"
#include "Platform/IClock.h"
#include "Platform/ILocalisation.h"
#include "Platform/ILog.h"
#include "Platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Hearthly::Merge
{

namespace
{

constexpr const char* FreeKey = "UI/Free";

} // namespace

BuildingConfig::BuildingConfig(const Config::HouseConfig& config, Platform::Scheduler& scheduler,
                               const Platform::IClock& clock, const Platform::ILocalisation& localisation,
                               Platform::ILog& log)
    : _config(config), _houseId(config._houseId), _scheduler(scheduler), _clock(clock), _localisation(localisation),
      _log(log), _buildingModel(config._houseId, config._buildingModel), _loops(&log)
{
}

BuildingConfig::~BuildingConfig() = default;

// --- level arithmetic ---

int32_t BuildingConfig::GetGradeFromLevel(int32_t level)
{
    return level <= 0 ? level : (level - 1) / 6 + 1;
}

int32_t BuildingConfig::GetSubgradeFromLevel(int32_t level)
{
    return level <= 0 ? 0 : (level - 1) % 6;
}

// Inverse of the two methods above for positive levels: grade 3 with 2 stars is 2 * 6 + 2 + 1 =
// 15, and level 15 splits back into grade 3, subgrade 2. Stars count from 0 to 5; a larger number
// would spill into the next grade.
int32_t BuildingConfig::GetLevel(int32_t grade, int32_t stars)
{
    return grade <= 0 ? grade : (grade - 1) * 6 + stars + 1;
}

// One basket per grade up to 3. Any other grade has none, which keeps every loop over this count
// within the three progress fields.
int32_t BuildingConfig::GetBasketsCount(int32_t grade)
{
    return grade >= 1 && grade <= 3 ? grade : 0;
}

// An empty result also serves as the test for a house that produces nothing: generation,
// collecting and their prices all stop on it.
std::optional<ItemId> BuildingConfig::GetProduct(Merge::HouseId houseId)
{
    switch (houseId)
    {
    case HouseId::SheriffHouse:
        return ItemId::Coin;
    case HouseId::ChickenCoop:
        return ItemId::Egg;
    case HouseId::CowFarm:
        return ItemId::Milk;
    case HouseId::FishFarm:
        return ItemId::Fish;
    case HouseId::Storage:
        break;
    }
    return std::nullopt;
}

int32_t BuildingConfig::TimeOfRespawnResource() const
{
    return _config.TimeOfRespawnResource(Grade(), Subgrade());
}

// The pointer leads into the model, so writing through it changes the saved progress. It is null
// outside 0 to 2; callers dereference it unchecked because their index stays below
// GetBasketsCount.
float* BuildingConfig::Basket(int32_t index)
{
    switch (index)
    {
    case 0:
        return &_buildingModel.GenerationProgress1;
    case 1:
        return &_buildingModel.GenerationProgress2;
    case 2:
        return &_buildingModel.GenerationProgress3;
    default:
        return nullptr;
    }
}

float BuildingConfig::BasketValue(int32_t index) const
{
    switch (index)
    {
    case 0:
        return _buildingModel.GenerationProgress1;
    case 1:
        return _buildingModel.GenerationProgress2;
    case 2:
        return _buildingModel.GenerationProgress3;
    default:
        return 0.0f;
    }
}

const std::string& BuildingConfig::FreeText() const
{
    return _localisation.GetTranslation(FreeKey);
}

// --- the upgrade ---

int32_t BuildingConfig::SpeedupPrice() const
{
    // The name before "::" is looked up among types and namespaces only, so this reaches the price
    // helper and not this method of the same name.
    return SpeedupPrice::ForUpgrade(_buildingModel.RemainingUpgradeTime);
}

std::string BuildingConfig::GetSpeedupUpgradePriceText() const
{
    const int32_t price = SpeedupPrice();
    return price == 0 ? FreeText() : std::to_string(price);
}

// CurrentLevel is still the old one when Changed is raised here; the level and its events follow
// from ApplyUpgrade once the countdown wakes.
void BuildingConfig::Speedup()
{
    if (!_buildingModel.IsBuildingInProgress)
    {
        return;
    }
    _buildingModel.IsBuildingInProgress = false;
    _buildingModel.IsBuildCompleted = true;
    _buildingModel.RemainingUpgradeTime = 0;
    _changed.Raise();
    // The countdown applies the level on the next turn of the run loop rather than a second later.
    _upgradeWait.Cancel();
}

Platform::Task<void> BuildingConfig::LevelUp(int32_t delay, int32_t nextLevel, int32_t sublevel)
{
    // One countdown per house: a newer upgrade replaces a running one, which ends untouched.
    const uint64_t epoch = ++_upgradeEpoch;
    _upgradeWait.Cancel();
    // A cancelled source stays cancelled, so the new countdown needs a fresh one or its first wait
    // would end at once.
    _upgradeWait = Platform::CancellationSource();
    const Platform::CancellationToken token = _upgradeWait.Token();

    auto& model = _buildingModel;
    model.IsBuildCompleted = false;
    model.IsBuildingInProgress = true;
    model.SendBuildingStartedEvent();
    const int32_t target = nextLevel == 0 ? 0 : GetLevel(nextLevel, sublevel);
    // A delay of 0 or less skips the loop below, and the level is applied without any wait.
    model.RemainingUpgradeTime = std::max(0, delay);
    _upgradeStarted.Raise();
    _upgradeLoopRunning = true;

    // Finished when the remaining time reaches 0, whether by ticks, a catch-up or a speed-up.
    while (epoch == _upgradeEpoch && model.IsBuildingInProgress && model.RemainingUpgradeTime > 0)
    {
        const bool waited = co_await _scheduler.Delay(1000, token);
        // Checked before the model is touched: after a replacement, the flags and the remaining
        // time belong to the newer upgrade.
        if (epoch != _upgradeEpoch)
        {
            co_return;
        }
        // A cancelled wait with the epoch unchanged means the upgrade was finished early, so this
        // breaks out to apply the level instead of returning.
        if (!waited || !model.IsBuildingInProgress)
        {
            break;
        }
        model.SaveTime = _clock.LocalNow();
        model.RemainingUpgradeTime = TimeAway::Subtract(model.RemainingUpgradeTime, 1);
        _changed.Raise();
    }
    // Handlers of Changed run inside the loop and may start another upgrade; the older target must
    // not be applied over it.
    if (epoch != _upgradeEpoch)
    {
        co_return;
    }
    ApplyUpgrade(target);
}

void BuildingConfig::ApplyUpgrade(int32_t targetLevel)
{
    auto& model = _buildingModel;
    // The level is set before any event goes out, so handlers already read the new grade and
    // basket count.
    model.CurrentLevel = targetLevel;
    model.IsBuildingInProgress = false;
    model.RemainingUpgradeTime = 0;
    _upgradeLoopRunning = false;
    model.SendBuildingCompletedEvent();
    model.IsBuildCompleted = true;
    _levelChanged.Raise();
    _changed.Raise();
    // A house built for the first time had no positive level, so its generation could not have
    // started earlier.
    if (!_isGenerationStarted)
    {
        StartGeneration();
    }
}

// Sets the level directly: a running countdown is not cancelled and will still apply its own
// target, and generation is not started here.
void BuildingConfig::SetLevel(int32_t level)
{
    _buildingModel.CurrentLevel = level;
    _levelChanged.Raise();
    _changed.Raise();
}

// --- time away ---

void BuildingConfig::CatchUp(const Platform::LocalDateTime& saveTime)
{
    const int64_t elapsed = TimeAway::Seconds(saveTime, _clock.LocalNow());
    if (_buildingModel.IsBuildingInProgress)
    {
        _buildingModel.RemainingUpgradeTime = TimeAway::Subtract(_buildingModel.RemainingUpgradeTime, elapsed);
    }
    // The level of an upgrade that ran out meanwhile is not applied yet, so the whole absence
    // fills baskets at the old grade's count and fill time.
    AddGeneration(elapsed);
}

void BuildingConfig::FinishUpgradeIfDue()
{
    auto& model = _buildingModel;
    if (!model.IsBuildingInProgress || model.RemainingUpgradeTime > 0)
    {
        return;
    }
    model.RemainingUpgradeTime = 0;
    model.IsBuildingInProgress = false;
    model.IsBuildCompleted = true;
    // A running countdown applies the level on the next turn of the run loop.
    _upgradeWait.Cancel();
}

void BuildingConfig::SetModel(const BuildingModel& model)
{
    const Merge::HouseId houseId = _houseId;
    _buildingModel.CopyStateFrom(model);
    // The house keeps its own id, whatever id the copied state carries.
    _buildingModel._houseId = houseId;
    CatchUp(model.SaveTime);
    // Never negative: the upgrade task resumes with this time and finishes at once at 0.
    _buildingModel.RemainingUpgradeTime = std::max(0, _buildingModel.RemainingUpgradeTime);
    _levelChanged.Raise();
}

void BuildingConfig::UpdateTimer(const Platform::LocalDateTime& saveTime)
{
    CatchUp(saveTime);
    // Only a running countdown knows the target level. Without one the time is just kept from
    // going negative, and the in-progress flag stays set for the upgrade to be resumed.
    if (_upgradeLoopRunning)
    {
        FinishUpgradeIfDue();
    }
    else
    {
        _buildingModel.RemainingUpgradeTime = std::max(0, _buildingModel.RemainingUpgradeTime);
    }
    _changed.Raise();
}

// --- baskets ---

void BuildingConfig::AddGeneration(int64_t seconds)
{
    if (seconds <= 0 || !GetProduct(_houseId).has_value())
    {
        return;
    }
    const int32_t baskets = GetBasketsCount(Grade());
    const double fillTime = TimeOfRespawnResource();
    double left = static_cast<double>(seconds);
    for (int32_t i = 0; i < baskets && left > 0.0; ++i)
    {
        float& basket = *Basket(i);
        if (basket >= fillTime)
        {
            continue;
        }
        const double needed = fillTime - basket;
        if (left < needed)
        {
            basket = static_cast<float>(basket + left);
            left = 0.0;
        }
        else
        {
            basket = static_cast<float>(fillTime);
            left -= needed;
        }
    }
}

void BuildingConfig::StartGeneration()
{
    // Repeated calls are harmless: a second loop would fill the baskets at double speed.
    if (_isGenerationStarted || CurrentLevel() <= 0 || !GetProduct(_houseId).has_value())
    {
        return;
    }
    _isGenerationStarted = true;
    _generationStop = Platform::CancellationSource();
    _loops.Spawn(GenerationLoop(_generationStop.Token()));
}

void BuildingConfig::Stop()
{
    if (!_isGenerationStarted)
    {
        return;
    }
    _isGenerationStarted = false;
    // The waiting loop ends on the next turn of the run loop without a tick, so a StartGeneration
    // right after this never leaves two loops filling the baskets.
    _generationStop.Cancel();
}

Platform::Task<void> BuildingConfig::GenerationLoop(Platform::CancellationToken token)
{
    for (;;)
    {
        const bool waited = co_await _scheduler.Delay(1000, token);
        // The token is asked as well, since a stop can come after the delay has run out but before
        // this loop resumes.
        if (!waited || token.IsCancellationRequested())
        {
            co_return;
        }
        AddGeneration(1);
        // Moves the save time along with the progress, so that a later catch-up does not count
        // these seconds twice.
        _buildingModel.SaveTime = _clock.LocalNow();
        _changed.Raise();
    }
}

// Empties one full basket per call, the highest one, and moves the partial progress above it down.
// With a fill time of 60, baskets at 60, 60 and 25 become 60, 25 and 0, so the next seconds
// continue the basket at 25.
bool BuildingConfig::Collect()
{
    if (!GetProduct(_houseId).has_value())
    {
        return false;
    }
    const float fillTime = static_cast<float>(TimeOfRespawnResource());
    auto& m = _buildingModel;
    auto full = [fillTime](float progress) { return progress >= fillTime; };
    bool taken = false;
    switch (Grade())
    {
    case 1:
        if (full(m.GenerationProgress1))
        {
            m.GenerationProgress1 = 0.0f;
            taken = true;
        }
        break;
    case 2:
        if (full(m.GenerationProgress2))
        {
            m.GenerationProgress2 = 0.0f;
            taken = true;
        }
        else if (full(m.GenerationProgress1))
        {
            m.GenerationProgress1 = m.GenerationProgress2;
            m.GenerationProgress2 = 0.0f;
            taken = true;
        }
        break;
    case 3:
        if (full(m.GenerationProgress3))
        {
            m.GenerationProgress3 = 0.0f;
            taken = true;
        }
        else if (full(m.GenerationProgress2))
        {
            m.GenerationProgress2 = m.GenerationProgress3;
            m.GenerationProgress3 = 0.0f;
            taken = true;
        }
        else if (full(m.GenerationProgress1))
        {
            m.GenerationProgress1 = m.GenerationProgress2;
            m.GenerationProgress2 = 0.0f;
            m.GenerationProgress3 = 0.0f;
            taken = true;
        }
        break;
    default:
        break;
    }
    if (!taken)
    {
        return false;
    }
    _basketResourceTaken.Raise(*this, BasketPosition);
    // Saved at once: a restart before the next tick must not find the basket full again.
    _changed.Raise();
    return true;
}

// Seconds until the first basket that is not full, not until all are. The fraction is cut: 45.5 of
// 60 gives 14, and less than a second left gives 0, the same as when every basket is full.
int32_t BuildingConfig::GetRemainGenerationTime() const
{
    if (!GetProduct(_houseId).has_value())
    {
        return 0;
    }
    const int32_t baskets = GetBasketsCount(Grade());
    const float fillTime = static_cast<float>(TimeOfRespawnResource());
    for (int32_t i = 0; i < baskets; ++i)
    {
        const float progress = BasketValue(i);
        if (progress < fillTime)
        {
            return static_cast<int32_t>(std::trunc(fillTime - progress));
        }
    }
    return 0;
}

int32_t BuildingConfig::GetSpeedupGenerationPrice() const
{
    return SpeedupPrice::ForGeneration(GetRemainGenerationTime());
}

std::string BuildingConfig::GetSpeedupGenerationPriceText() const
{
    const int32_t price = GetSpeedupGenerationPrice();
    return price == 0 ? FreeText() : std::to_string(price);
}

void BuildingConfig::SpeedupGeneration()
{
    if (!GetProduct(_houseId).has_value())
    {
        return;
    }
    const int32_t baskets = GetBasketsCount(Grade());
    if (baskets == 0)
    {
        return;
    }
    const float fillTime = static_cast<float>(TimeOfRespawnResource());
    // Fills the basket whose wait GetRemainGenerationTime reports. When all are full the last one
    // is simply set to the fill time again, and Changed is still raised.
    int32_t index = baskets - 1;
    for (int32_t i = 0; i < baskets; ++i)
    {
        if (BasketValue(i) < fillTime)
        {
            index = i;
            break;
        }
    }
    *Basket(index) = fillTime;
    _changed.Raise();
}

void BuildingConfig::Clear()
{
    auto& m = _buildingModel;
    // Level -1 gives grade -1 and therefore no baskets, so generation ticks add nothing to a
    // cleared house.
    m.CurrentLevel = -1;
    m.RemainingUpgradeTime = 0;
    m.IsBuildingInProgress = false;
    m.IsBuildCompleted = false;
    m.GenerationProgress1 = 0.0f;
    m.GenerationProgress2 = 0.0f;
    m.GenerationProgress3 = 0.0f;
    _changed.Raise();
}

} // namespace Hearthly::Merge
