#pragma once

#include "Buildings/BuildingModel.h"
#include "Core/HouseId.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"

#include <vector>

namespace Hearthly::Merge
{

class BuildingConfig;
class IHouseLevel;

// The five houses, always listed SheriffHouse, Storage, FishFarm, CowFarm, ChickenCoop (the order of
// the saved record and of every service that receives them).
class IBuildingsService
{
public:
    virtual ~IBuildingsService() = default;

    virtual const std::vector<BuildingConfig*>& Houses() const = 0;
    // The same houses as the storage slots see them (for ContentUnlocker).
    virtual std::vector<IHouseLevel*> HouseLevels() const = 0;
    // The house, or nullptr.
    virtual BuildingConfig* Find(HouseId houseId) const = 0;
    // Any house changed (its Changed); the save system writes "Buildings_1.07" on it.
    virtual Platform::Event<>& Changed() = 0;

    // Restore: the i-th saved model goes to the i-th house (SetModel); extra models are ignored.
    virtual void SetModels(const std::vector<BuildingModel>& saved) = 0;
    // Back from the background: the i-th saved model's SaveTime goes to the i-th house (UpdateTimer).
    virtual void UpdateTimers(const std::vector<BuildingModel>& saved) = 0;
    // Starts every house's filling loop (houses above level 0 only).
    virtual void StartGeneration() = 0;
    virtual void StopGeneration() = 0;
};

} // namespace Hearthly::Merge
