#pragma once

#include "GameModel/ISelectable.h"

namespace Hearthly::Merge
{

class BuildingConfig;

// A selected house: the house info panel opens for its configuration.
class ISelectableHouse : public ISelectable
{
public:
    virtual BuildingConfig& GetBuildingConfig() const = 0;
};

} // namespace Hearthly::Merge
