/*
 * Serves the authored recipe list by reference through IRecipiesConfig, in the order it was
 * written.
 */
#pragma once

#include "Config/IRecipiesConfig.h"

namespace Hearthly::Merge::Config
{

class ScriptableObjectRecipiesConfig : public IRecipiesConfig
{
public:
    std::vector<Recipe> _recipies;

    const std::vector<Recipe>& Recipies() const override { return _recipies; }
};

} // namespace Hearthly::Merge::Config
