#pragma once

#include "Core/ItemId.h"
#include "GridItemsAppearenceChecker/GridItemsAppearenceCheckerModel.h"
#include "Platform/Event.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::GridItemsAppearence
{

// Remembers every kind and level that has ever stood on the board.
class IGridItemsAppearence
{
  public:
    virtual ~IGridItemsAppearence() = default;

    // The level is always compared; items without levels were recorded at level 0.
    virtual bool IsItemAppearedOnGrid(ItemId itemId, int32_t level) const = 0;
    // The recorded kinds that are dishes, in the order they appeared.
    virtual std::vector<ItemId> GetAppearedDishes() const = 0;
    virtual const GridItemsAppearenceCheckerModel& Model() const = 0;
    // Restore; raises nothing.
    virtual void SetModel(GridItemsAppearenceCheckerModel model) = 0;
    virtual Platform::Event<>& Changed() = 0;
};

} // namespace Hearthly::Merge::GridItemsAppearence
