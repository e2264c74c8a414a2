/*
 * Gives read-only access to the recipe list by reference, in one call.
 */
#pragma once

#include "Config/Recipe.h"

#include <vector>

namespace Hearthly::Merge::Config
{

class IRecipesConfig
{
public:
    virtual ~IRecipesConfig() = default;
    virtual const std::vector<Recipe>& Recipes() const = 0;
};

} // namespace Hearthly::Merge::Config
