/*
 * Owns the recipe list and lends it out read-only, in its stored order.
 */
#pragma once

#include "Config/IRecipesConfig.h"

namespace Hearthly::Merge::Config
{

class RecipesConfig : public IRecipesConfig
{
public:
    std::vector<Recipe> _recipes;

    const std::vector<Recipe>& Recipes() const override { return _recipes; }
};

} // namespace Hearthly::Merge::Config
