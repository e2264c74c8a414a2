#pragma once

#include "Core/ItemId.h"
#include "Config/Recipe.h"
#include "Platform/Event.h"
#include "UI/Widgets/Window.h"

#include <memory>
#include <optional>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class Grid;
class ICookingSystem;
class ISpritesConfig;
class IStorehouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class IItemsInfoConfig;
class IRecipesConfig;
}

namespace Hearthly::Merge::Ui
{

class Button;
class InfoPanel;
class Label;
class RecipeUiElement;
class ScrollList;
class UiController;

// Every recipe with what the player has for it: the requested recipe first, then those ready to
// cook, then the others in the configuration's order. Cooking a ready one puts the pot on the board.
class RecipesWindow final : public Window
{
  public:
    static constexpr const char* WindowName = "window.recipes";
    static constexpr const char* CloseName = "recipes.close";

    struct Services
    {
        const Platform::ILocalisation& Texts;
        const Config::IRecipesConfig& Recipes;
        ICookingSystem& Cooking;
        Grid& Board;
        IStorehouse& Storehouse;
        const ISpritesConfig& Sprites;
        // May be null: the dishes go unnamed.
        const Config::IItemsInfoConfig* ItemsInfo = nullptr;
    };

    RecipesWindow(Platform::Tweener& tweener, UiController& uiController, Services services);
    ~RecipesWindow() override;

    // The item panel the info buttons open (none: they do nothing).
    void SetInfoPanel(InfoPanel* info) { _info = info; }
    void Show() override;
    void ShowWithFirst(const Config::Recipe& recipe);
    // The recipe of that dish first (the plain order when none makes it).
    void ShowWithFirstDish(ItemId dish);
    // The element of a recipe of the configuration, or nullptr.
    RecipeUiElement* GetRecipeWindowItem(const Config::Recipe& recipe) const;
    // Whether the list has more below what is in view (its sign shows).
    bool IsMoreBelowShown() const;
    // Every frame while open: the sign of more below.
    void Refresh();
    // The elements from the top.
    std::vector<RecipeUiElement*> Elements() const;
    // Cooks the recipe of an element (its cook button).
    void Cook(const Config::Recipe& recipe);
    // An info button: index 0 to 2 a component, higher the dish. The dish and the house products
    // (fish, milk, eggs) open the item panel's plain view, any other component its merge chain.
    void InfoButtonClicked(const Config::Recipe& recipe, size_t index);

  private:
    void Rebuild(const Config::Recipe* first);

    UiController& _uiController;
    Services _s;
    ScrollList* _list;
    Button* _close;
    Label* _moreBelow;
    InfoPanel* _info = nullptr;
    // One element per recipe, made once; a rebuild reorders and refreshes them.
    std::vector<RecipeUiElement*> _spawnedElements;
    Platform::Subscriptions _closeSubscription;
    Platform::Subscriptions _cookSubscriptions;
};

} // namespace Hearthly::Merge::Ui
