#include "Buildings/BuildingsService.h"

#include "Config/HousesConfig.h"

namespace Hearthly::Merge
{

BuildingsService::BuildingsService(const Config::HousesConfig&, Platform::Scheduler&, const Platform::IClock&,
                                   const Platform::ILocalisation&, Platform::ILog&)
{
}
BuildingsService::~BuildingsService() = default;
std::vector<IHouseLevel*> BuildingsService::HouseLevels() const { return {}; }
BuildingConfig* BuildingsService::Find(HouseId) const { return nullptr; }
void BuildingsService::SetModels(const std::vector<BuildingModel>&) {}
void BuildingsService::UpdateTimers(const std::vector<BuildingModel>&) {}
void BuildingsService::StartGeneration() {}
void BuildingsService::StopGeneration() {}

} // namespace Hearthly::Merge
