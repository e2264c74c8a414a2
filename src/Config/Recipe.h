/*
 * Describes one dish: the components it takes, how long it cooks, its price and its result.
 */
#pragma once

#include "Config/RecipeComponent.h"

#include <vector>

namespace Hearthly::Merge::Config
{

struct Recipe
{
    std::vector<RecipeComponent> Components;
    // Seconds.
    float CookTime = 0.0f;
    float Price = 0.0f;
    // The dish.
    ItemId Result = ItemId::Bread;
};

} // namespace Hearthly::Merge::Config
