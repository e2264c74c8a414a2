#pragma once

#include "GridItemsAppearanceChecker/IdLevel.h"

#include <vector>

namespace Hearthly::Merge::GridItemsAppearance
{

// The saved record of everything that has stood on the board: no duplicates, in order of appearance.
struct GridItemsAppearanceCheckerModel
{
    std::vector<IdLevel> AppearedItemsList;
};

} // namespace Hearthly::Merge::GridItemsAppearance
