#pragma once

#include "Core/ItemId.h"
#include "GridItemsAppearanceChecker/GridItemsAppearanceCheckerModel.h"
#include "Platform/Event.h"

#include <cstdint>
#include <vector>

namespace Hearthly::Merge::GridItemsAppearance
{

// Remembers every kind and level that has ever stood on the board.
class IGridItemsAppearance
{
  public:
    virtual ~IGridItemsAppearance() = default;

    // The level is always compared; items without levels were recorded at level 0.
    virtual bool IsItemAppearedOnGrid(ItemId itemId, int32_t level) const = 0;
    // The recorded kinds that are dishes, in the order they appeared.
    virtual std::vector<ItemId> GetAppearedDishes() const = 0;
    virtual const GridItemsAppearanceCheckerModel& Model() const = 0;
    // Restore; raises nothing.
    virtual void SetModel(GridItemsAppearanceCheckerModel model) = 0;
    virtual Platform::Event<>& Changed() = 0;
};

} // namespace Hearthly::Merge::GridItemsAppearance
