#pragma once

#include "GridItemsAppearenceChecker/IdLevel.h"

#include <vector>

namespace Hearthly::Merge::GridItemsAppearence
{

// The saved record of everything that has stood on the board: no duplicates, in order of appearance.
struct GridItemsAppearenceCheckerModel
{
    std::vector<IdLevel> AppearedItemsList;
};

} // namespace Hearthly::Merge::GridItemsAppearence
