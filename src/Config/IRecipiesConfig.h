/*
 * Gives read-only access to the list of recipes, handed out by reference.
 */
#pragma once

#include "Config/Recipe.h"

#include <vector>

namespace Hearthly::Merge::Config
{

class IRecipiesConfig
{
public:
    virtual ~IRecipiesConfig() = default;
    virtual const std::vector<Recipe>& Recipies() const = 0;
};

} // namespace Hearthly::Merge::Config
