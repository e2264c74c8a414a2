/*
 * Sets a house's state field by field, either from its configured starting values or from another
 * model's saved values. Neither path touches the events.
 */
#include "Buildings/BuildingModel.h"

namespace Hearthly::Merge
{

// SaveTime is not among the initial values, so a new house keeps that member's default.
BuildingModel::BuildingModel(HouseId houseId, const Config::InitialBuildingModel& initial)
    : _houseId(houseId), IsBuildCompleted(initial.IsBuildCompleted),
      IsBuildingInProgress(initial.IsBuildingInProgress), CurrentLevel(initial.CurrentLevel),
      RemainingUpgradeTime(initial.RemainingUpgradeTime), GenerationProgress1(initial.GenerationProgress1),
      GenerationProgress2(initial.GenerationProgress2), GenerationProgress3(initial.GenerationProgress3)
{
}

// A saved field added to the class needs a line here too, or copies will drop it.
void BuildingModel::CopyStateFrom(const BuildingModel& other)
{
    _houseId = other._houseId;
    IsBuildCompleted = other.IsBuildCompleted;
    IsBuildingInProgress = other.IsBuildingInProgress;
    CurrentLevel = other.CurrentLevel;
    RemainingUpgradeTime = other.RemainingUpgradeTime;
    SaveTime = other.SaveTime;
    GenerationProgress1 = other.GenerationProgress1;
    GenerationProgress2 = other.GenerationProgress2;
    GenerationProgress3 = other.GenerationProgress3;
}

} // namespace Hearthly::Merge
