/*
 * Decides whether a task points at a dish's recipe and opens the recipes window on it. Both public
 * methods ask the same helper, so their answers agree for the same task.
 */
#include "UI/FindRecipes.h"

#include "Config/DoItWithTaskConfig.h"
#include "Config/RemoveTaskConfig.h"
#include "Core/ItemIdHelpers.h"
#include "UI/RecipesWindow.h"
#include "UI/UiController.h"

#include <optional>

namespace Hearthly::Merge::Ui
{

namespace
{
// The dish whose recipe the task leads to, if it leads to one.
std::optional<ItemId> Dish(const Config::TaskConfig& task)
{
    if (task.Kind() == Config::TaskConfigKind::RemoveTaskConfig)
    {
        const auto& remove = static_cast<const Config::RemoveTaskConfig&>(task);
        // Just the first required resource counts. The empty test has to come first, as front() on
        // an empty list is undefined.
        if (!remove.RequiredResources.empty() && ItemIdHelpers::IsDish(remove.RequiredResources.front().ItemId))
        {
            return remove.RequiredResources.front().ItemId;
        }
    }
    if (task.Kind() == Config::TaskConfigKind::DoItWithTaskConfig)
    {
        const auto& doItWith = static_cast<const Config::DoItWithTaskConfig&>(task);
        if (doItWith.FromResource == ItemId::Pot)
        {
            return doItWith.RequiredResourceId;
        }
    }
    return std::nullopt;
}
} // namespace

bool FindRecipes::LeadsToRecipes(const Config::TaskConfig& task)
{
    return Dish(task).has_value();
}

bool FindRecipes::Open(UiController& ui, const Config::TaskConfig& task)
{
    const auto dish = Dish(task);
    if (!dish)
    {
        return false;
    }
    // A missing window does not change the result: true tells the caller that the task belongs to
    // the recipes, not that something opened.
    if (RecipesWindow* recipes = ui.Recipes(); recipes != nullptr)
    {
        recipes->ShowWithFirstDish(*dish);
    }
    return true;
}

} // namespace Hearthly::Merge::Ui
