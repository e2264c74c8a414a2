#pragma once

#include "Buildings/BuildingConfig.h"
#include "Buildings/IBuildingsService.h"
#include "Platform/Event.h"

#include <memory>
#include <vector>

namespace Hearthly::Merge::Config
{
struct HousesConfig;
}

namespace Hearthly::Merge
{

// Owns the five BuildingConfig objects. A house missing from the configuration is logged
// ("Can not find config for {0}") and gets a house without grades, so the list is always complete.
class BuildingsService final : public IBuildingsService
{
public:
    BuildingsService(const Config::HousesConfig& housesConfig, Platform::Scheduler& scheduler,
                     const Platform::IClock& clock, const Platform::ILocalisation& localisation, Platform::ILog& log);
    ~BuildingsService() override;
    BuildingsService(const BuildingsService&) = delete;
    BuildingsService& operator=(const BuildingsService&) = delete;

    const std::vector<BuildingConfig*>& Houses() const override { return _houseList; }
    std::vector<IHouseLevel*> HouseLevels() const override;
    BuildingConfig* Find(HouseId houseId) const override;
    Platform::Event<>& Changed() override { return _changed; }

    void SetModels(const std::vector<BuildingModel>& saved) override;
    void UpdateTimers(const std::vector<BuildingModel>& saved) override;
    void StartGeneration() override;
    void StopGeneration() override;

private:
    std::vector<std::unique_ptr<BuildingConfig>> _houses;
    std::vector<BuildingConfig*> _houseList;
    Platform::Event<> _changed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge
