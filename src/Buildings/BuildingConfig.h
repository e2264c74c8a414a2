#pragma once

#include "Buildings/BuildingModel.h"
#include "Config/HouseConfig.h"
#include "ContentUnlocker/IHouseLevel.h"
#include "Core/IElementWithTimer.h"
#include "Core/ItemId.h"
#include "Platform/AsyncScope.h"
#include "Platform/CancellationToken.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"
#include "Platform/Task.h"
#include "Platform/Vector.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Hearthly::Platform
{
class IClock;
class ILocalisation;
class ILog;
class Scheduler;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{

// One house: its authored grades and its live model, the upgrade countdown and the basket filling.
//
// Levels: 0 and -1 (after Clear) are their own grade and have no baskets; level L >= 1 is grade
// (L - 1) / 6 + 1 with (L - 1) % 6 stars. Grade G has G baskets (1 to 3), filled in order; T is the
// fill time of the current grade and stars.
//
// Each house runs at most one upgrade countdown and one filling loop at a time; both tick once a
// second on the run loop. Time away is caught up from saved instants (SetModel, UpdateTimer).
class BuildingConfig final : public IElementWithTimer, public IHouseLevel
{
public:
    BuildingConfig(const Config::HouseConfig& config, Platform::Scheduler& scheduler, const Platform::IClock& clock,
                   const Platform::ILocalisation& localisation, Platform::ILog& log);
    ~BuildingConfig() override;
    BuildingConfig(const BuildingConfig&) = delete;
    BuildingConfig& operator=(const BuildingConfig&) = delete;

    // --- level arithmetic ---
    static int32_t GetGradeFromLevel(int32_t level);
    static int32_t GetSubgradeFromLevel(int32_t level);
    // Grade G with S stars; grade 0 is level 0 (and -1 stays -1).
    static int32_t GetLevel(int32_t grade, int32_t stars);
    // 1 to 3 for grades 1 to 3, else 0.
    static int32_t GetBasketsCount(int32_t grade);
    // What a full basket of the house gives: SheriffHouse a coin, ChickenCoop an egg, CowFarm milk,
    // FishFarm fish. The storage house has no product.
    static std::optional<ItemId> GetProduct(HouseId houseId);

    // --- events ---
    // The state changed; the save system writes the houses on it.
    Platform::Event<>& Changed() { return _changed; }
    // A full basket was collected; the position is BasketPosition.
    Platform::Event<BuildingConfig&, Platform::Vector3>& BasketResourceTaken() { return _basketResourceTaken; }
    Platform::Event<>& LevelChanged() override { return _levelChanged; }
    Platform::Event<>& UpgradeStarted() { return _upgradeStarted; }

    // --- state ---
    HouseId GetHouseId() const override { return _houseId; }
    const Config::HouseConfig& GetConfig() const { return _config; }
    const std::vector<Config::Grade>& Levels() const { return _config._levels; }
    const BuildingModel& Model() const { return _buildingModel; }
    // The live model itself, for listeners of BuildingStarted and BuildingCompleted.
    BuildingModel& Model() { return _buildingModel; }
    int32_t CurrentLevel() const override { return _buildingModel.CurrentLevel; }
    int32_t Grade() const { return GetGradeFromLevel(CurrentLevel()); }
    int32_t Subgrade() const { return GetSubgradeFromLevel(CurrentLevel()); }
    bool IsUpgradeInProgress() const { return _buildingModel.IsBuildingInProgress; }
    float GenerationProgress1() const { return _buildingModel.GenerationProgress1; }
    float GenerationProgress2() const { return _buildingModel.GenerationProgress2; }
    float GenerationProgress3() const { return _buildingModel.GenerationProgress3; }
    // T of the current grade and stars; 0 when the grade has no baskets or no time is authored.
    int32_t TimeOfRespawnResource() const;
    bool IsGenerationStarted() const { return _isGenerationStarted; }
    bool IsUpgradeLoopRunning() const { return _upgradeLoopRunning; }

    // World positions set by the views.
    Platform::Vector3 BasketPosition;
    Platform::Vector3 Position;

    // --- IElementWithTimer: the upgrade ---
    int32_t RemainUpgradeTime() const override { return _buildingModel.RemainingUpgradeTime; }
    int32_t SpeedupPrice() const override;
    // Finishes the running upgrade: the countdown applies the level on the next turn of the run loop.
    void Speedup() override;
    // The translation of "UI/Free" when the upgrade is free, else the gem price as decimal text.
    std::string GetSpeedupUpgradePriceText() const;

    // --- operations ---
    // Restore: adopts the saved values, catches up the time since their SaveTime, raises LevelChanged.
    void SetModel(const BuildingModel& model);
    // Back from the background: catches up the time since saveTime; an upgrade whose time ran out
    // is finished by its countdown at the next tick.
    void UpdateTimer(const Platform::LocalDateTime& saveTime);
    void SetLevel(int32_t level);
    // Upgrades to grade nextLevel with sublevel stars after delay seconds, counted down one second at
    // a time; completes when the level is applied (or at once when a newer upgrade replaced this
    // one). The caller keeps the task until it completes. delay <= 0 applies the level at once.
    Platform::Task<void> LevelUp(int32_t delay, int32_t nextLevel, int32_t sublevel);

    // Starts the filling loop when the level is above 0 and it is not running yet.
    void StartGeneration();
    // Ends the filling loop; a StartGeneration right after it never leaves two loops ticking.
    void Stop();
    // Takes one full basket; true when one was taken (and BasketResourceTaken was raised).
    bool Collect();
    // Whole seconds until the basket being filled is full; 0 when all are full or there is none.
    int32_t GetRemainGenerationTime() const;
    int32_t GetSpeedupGenerationPrice() const;
    std::string GetSpeedupGenerationPriceText() const;
    // Fills the basket being filled at once.
    void SpeedupGeneration();
    // Authoring reset: level -1, nothing in progress, empty baskets.
    void Clear();

private:
    Platform::Task<void> GenerationLoop(Platform::CancellationToken token);
    // Adds the seconds to the baskets of the grade: the first that is not full takes what it needs,
    // only the remainder goes on to the next.
    void AddGeneration(int64_t seconds);
    // The time-away part common to SetModel and UpdateTimer.
    void CatchUp(const Platform::LocalDateTime& saveTime);
    void FinishUpgradeIfDue();
    void ApplyUpgrade(int32_t targetLevel);
    float* Basket(int32_t index);
    float BasketValue(int32_t index) const;
    const std::string& FreeText() const;

    const Config::HouseConfig _config;
    const HouseId _houseId;
    Platform::Scheduler& _scheduler;
    const Platform::IClock& _clock;
    const Platform::ILocalisation& _localisation;
    Platform::ILog& _log;
    BuildingModel _buildingModel;
    Platform::Event<> _changed;
    Platform::Event<BuildingConfig&, Platform::Vector3> _basketResourceTaken;
    Platform::Event<> _levelChanged;
    Platform::Event<> _upgradeStarted;
    bool _isGenerationStarted = false;
    Platform::CancellationSource _generationStop;
    // Which upgrade is current: a newer LevelUp replaces a running one, which then ends untouched.
    uint64_t _upgradeEpoch = 0;
    bool _upgradeLoopRunning = false;
    Platform::CancellationSource _upgradeWait;
    // Last: destroyed first, so no loop resumes into a half-destroyed house.
    Platform::AsyncScope _loops;
};

} // namespace Hearthly::Merge
