#pragma once

#include "Config/Recipe.h"
#include "Config/RecipeComponent.h"
#include "Core/ItemId.h"
#include "Platform/Event.h"
#include "PotsModel/Pot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Hearthly::Merge
{

class Cell;
class ICellItem;
class PotsModel;

// What asking for a recipe to be cooked came to.
enum class CookResult : int32_t
{
    Started = 0,
    // A pot exists already: the pot-exists message was sent.
    PotExists = 1,
    // No cell for the pot: the full-board message was sent, nothing was taken.
    NoSpace = 2,
    // Not every ingredient is on the board or in the storehouse; nothing was taken.
    MissingIngredients = 3,
};

// The cooking pot on the board: creating and deleting it, matching its contents against the
// recipes, cooking it and putting the dish where it stood. At most one pot exists.
class ICookingSystem
{
public:
    virtual ~ICookingSystem() = default;

    virtual const std::vector<std::shared_ptr<Pot>>& Pots() const = 0;
    virtual PotsModel& GetPotsModel() = 0;
    // Takes one item of the kind out of the first pot onto the free cell nearest the pot. Refused
    // (false) while the pot cooks; with no free cell the full-board message is sent and the item stays.
    virtual bool RemoveItemFromPot(ItemId itemId) = 0;
    // The first recipe whose components equal the given ones kind by kind and count by count, in any
    // order; nullptr when none does.
    virtual const Config::Recipe* GetRecipeFor(const std::vector<Config::RecipeComponent>& components) const = 0;
    // Cooks the pot: the recipe is found from the pot's contents here, whatever a panel did. Returns
    // at once; the dish replaces the pot when the countdown ends. False (and nothing starts) when the
    // contents match no recipe or the pot already cooks.
    virtual bool StartCooking(const std::shared_ptr<Pot>& pot) = 0;
    // Clears the board selection and selects the first pot's board item.
    virtual void SelectPot() = 0;
    // Creates the pot on the cell (nullptr: the first free cell) with the initial items, taken off
    // their cells or out of the storehouse. An existing pot is returned as it is. With no cell nothing
    // is taken, the full-board message is sent and the result is nullptr.
    virtual std::shared_ptr<Pot> CreatePot(Cell* cell, const std::vector<std::shared_ptr<ICellItem>>& initialItems) = 0;
    // What the recipes window does for a recipe: refuses a second pot (message), gathers the
    // ingredients from the board and the storehouse, creates the pot on the first ingredient's cell
    // (or the first free cell), adds the others and starts cooking.
    virtual CookResult CookRecipe(const Config::Recipe& recipe) = 0;
    // After the board was loaded: keeps the pots whose board item stands on the board with the pot
    // attribute, deletes the others, and never clears a cell that holds another item.
    virtual void CorrectPotsFromSave() = 0;
    // Restore: the saved pots become the model's list (their items already fresh copies).
    virtual void RestorePots(std::vector<Pot::State> saved) = 0;

    // An item was added to the pot after its creation; the movement part flies it in.
    virtual Platform::Event<std::shared_ptr<ICellItem>>& ItemAddedToPot() = 0;
    virtual Platform::Event<std::shared_ptr<Pot>>& PotCreated() = 0;
    // The dish was put on the pot's cell.
    virtual Platform::Event<std::shared_ptr<ICellItem>>& DishCooked() = 0;
};

} // namespace Hearthly::Merge
