#include "Buildings/BuildingConfig.h"

namespace Hearthly::Merge
{

BuildingConfig::BuildingConfig(const Config::HouseConfig& config, Platform::Scheduler& scheduler,
                               const Platform::IClock& clock, const Platform::ILocalisation& localisation,
                               Platform::ILog& log)
    : _config(config), _houseId(config._houseId), _scheduler(scheduler), _clock(clock), _localisation(localisation),
      _log(log), _buildingModel(config._houseId, config._buildingModel), _loops(&log)
{
}

BuildingConfig::~BuildingConfig() = default;

int32_t BuildingConfig::GetGradeFromLevel(int32_t level) { return level <= 0 ? level : (level - 1) / 6 + 1; }
int32_t BuildingConfig::GetSubgradeFromLevel(int32_t level) { return level <= 0 ? 0 : (level - 1) % 6; }
int32_t BuildingConfig::GetLevel(int32_t grade, int32_t stars) { return grade <= 0 ? grade : (grade - 1) * 6 + stars + 1; }
int32_t BuildingConfig::GetBasketsCount(int32_t grade) { return grade >= 1 && grade <= 3 ? grade : 0; }
std::optional<ItemId> BuildingConfig::GetProduct(Merge::HouseId) { return std::nullopt; }
int32_t BuildingConfig::TimeOfRespawnResource() const { return 0; }
int32_t BuildingConfig::SpeedupPrice() const { return 0; }
void BuildingConfig::Speedup() {}
std::string BuildingConfig::GetSpeedupUpgradePriceText() const { return {}; }
void BuildingConfig::SetModel(const BuildingModel&) {}
void BuildingConfig::UpdateTimer(const Platform::LocalDateTime&) {}
void BuildingConfig::SetLevel(int32_t) {}
Platform::Task<void> BuildingConfig::LevelUp(int32_t, int32_t, int32_t) { co_return; }
void BuildingConfig::StartGeneration() {}
void BuildingConfig::Stop() {}
bool BuildingConfig::Collect() { return false; }
int32_t BuildingConfig::GetRemainGenerationTime() const { return 0; }
int32_t BuildingConfig::GetSpeedupGenerationPrice() const { return 0; }
std::string BuildingConfig::GetSpeedupGenerationPriceText() const { return {}; }
void BuildingConfig::SpeedupGenerateion() {}
void BuildingConfig::Clear() {}

} // namespace Hearthly::Merge
