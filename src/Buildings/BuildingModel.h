#pragma once

#include "Config/InitialBuildingModel.h"
#include "Core/HouseId.h"
#include "Platform/Event.h"
#include "Platform/LocalDateTime.h"

#include <cstdint>

namespace Hearthly::Merge
{

// The live state of one house, the record the save system stores under "Buildings_1.07".
// Movable (the record reader hands out lists of them), not copyable: it carries events.
class BuildingModel
{
public:
    BuildingModel() = default;
    BuildingModel(HouseId houseId, const Config::InitialBuildingModel& initial);
    BuildingModel(BuildingModel&&) noexcept = default;
    BuildingModel& operator=(BuildingModel&&) noexcept = default;

    // An upgrade of this house started.
    Platform::Event<HouseId> BuildingStarted;
    // An upgrade of this house finished.
    Platform::Event<> BuildingCompleted;

    HouseId _houseId = HouseId::SheriffHouse;
    bool IsBuildCompleted = false;
    bool IsBuildingInProgress = false;
    int32_t CurrentLevel = 0;
    int32_t RemainingUpgradeTime = 0;
    // Last tick of the upgrade countdown or of the basket filling.
    Platform::LocalDateTime SaveTime;
    // Seconds accumulated in baskets 1 to 3; a basket is full at the grade's fill time.
    float GenerationProgress1 = 0.0f;
    float GenerationProgress2 = 0.0f;
    float GenerationProgress3 = 0.0f;

    void SendBuildingStartedEvent() { BuildingStarted.Raise(_houseId); }
    void SendBuildingCompletedEvent() { BuildingCompleted.Raise(); }

    // Copies the saved values (not the events, whose listeners stay with the live model).
    void CopyStateFrom(const BuildingModel& other);
};

} // namespace Hearthly::Merge
