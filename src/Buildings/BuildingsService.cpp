/*
 * Builds one BuildingConfig per entry of HousesConfig::Order and passes restore, timer and
 * generation calls on to them. _houses owns the objects, while _houseList holds plain pointers in
 * the same order for callers and loops. A change in any house is passed on through the single
 * _changed event.
 */
#include "Buildings/BuildingsService.h"

#include "Config/HousesConfig.h"
#include "Platform/Format.h"
#include "Platform/ILog.h"

namespace Hearthly::Merge
{

BuildingsService::BuildingsService(const Config::HousesConfig& housesConfig, Platform::Scheduler& scheduler,
                                   const Platform::IClock& clock, const Platform::ILocalisation& localisation,
                                   Platform::ILog& log)
{
    for (const HouseId id : Config::HousesConfig::Order)
    {
        const Config::HouseConfig* config = housesConfig.Find(id);
        Config::HouseConfig fallback;
        if (config == nullptr)
        {
            log.Error(Platform::Format("Can not find config for {0}", HouseIdToName(id)));
            fallback._houseId = id;
            config = &fallback;
        }
        auto house = std::make_unique<BuildingConfig>(*config, scheduler, clock, localisation, log);
        // The handler captures this. _subscriptions is declared last, so it is destroyed before
        // _changed and the houses.
        _subscriptions += house->Changed().Subscribe([this] { _changed.Raise(); });
        // The plain pointer stays valid when _houses grows, because only the unique_ptr moves, not
        // the house.
        _houseList.push_back(house.get());
        _houses.push_back(std::move(house));
    }
}

BuildingsService::~BuildingsService() = default;

std::vector<IHouseLevel*> BuildingsService::HouseLevels() const
{
    return {_houseList.begin(), _houseList.end()};
}

BuildingConfig* BuildingsService::Find(HouseId houseId) const
{
    for (auto* house : _houseList)
    {
        if (house->GetHouseId() == houseId)
        {
            return house;
        }
    }
    return nullptr;
}

void BuildingsService::SetModels(const std::vector<BuildingModel>& saved)
{
    // Matching is by position, not by the model's _houseId. With three saved models, houses 0 to 2
    // are set and the rest are left as they are.
    for (size_t i = 0; i < saved.size() && i < _houseList.size(); ++i)
    {
        _houseList[i]->SetModel(saved[i]);
    }
}

void BuildingsService::UpdateTimers(const std::vector<BuildingModel>& saved)
{
    for (size_t i = 0; i < saved.size() && i < _houseList.size(); ++i)
    {
        _houseList[i]->UpdateTimer(saved[i].SaveTime);
    }
}

void BuildingsService::StartGeneration()
{
    for (auto* house : _houseList)
    {
        house->StartGeneration();
    }
}

void BuildingsService::StopGeneration()
{
    for (auto* house : _houseList)
    {
        house->Stop();
    }
}

} // namespace Hearthly::Merge
