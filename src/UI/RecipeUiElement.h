#pragma once

#include "Config/Recipe.h"
#include "Platform/Event.h"
#include "UI/Widgets/Panel.h"

#include <array>
#include <memory>
#include <vector>

namespace Hearthly::Merge
{
class Grid;
class ICellItem;
class ICookingSystem;
class ISpritesConfig;
class IStorehouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;

// One recipe of the recipes window: up to three ingredients with what is at hand ("have/need",
// board items first, then stored ones at level 0), the dish it makes and the cook button.
class RecipeUiElement final : public Panel
{
  public:
    static constexpr const char* CookName = "recipes.cook";
    static constexpr float RowHeight = 104;
    static constexpr const char* QuestionSprite = "IconQuestion";

    RecipeUiElement(const Config::Recipe& recipe, ICookingSystem& cooking, Grid& board, IStorehouse& storehouse,
                    const ISpritesConfig& sprites);

    // Gathers what is at hand for the components and shows it.
    // The dish's name under its picture.
    void SetDishName(std::string name);
    const std::string& DishName() const;
    void Init(const std::vector<Config::RecipeComponent>& components);
    bool IsReadyToCook() const { return _isReady; }
    const Config::Recipe& GetRecipe() const { return _recipe; }
    Button& CookButton() { return *_cook; }
    const std::string& CountText(size_t component) const;
    // The info buttons: 0 to 2 the components, 3 the dish; raised with that index.
    Platform::Event<const Config::Recipe&, size_t> InfoClicked;
    // The board and stored items gathered for cooking.
    const std::vector<std::shared_ptr<ICellItem>>& Gathered() const { return _elements; }

  private:
    void AddInfoButton(Widget& parent, size_t index);

    const Config::Recipe& _recipe;
    ICookingSystem& _cooking;
    Grid& _board;
    IStorehouse& _storehouse;
    const ISpritesConfig& _sprites;
    std::array<Image*, 3> _pictures{};
    std::array<Label*, 3> _counts{};
    Platform::Subscriptions _buttons;
    Image* _result;
    Label* _name;
    Button* _cook;
    std::vector<std::shared_ptr<ICellItem>> _elements;
    bool _isReady = false;
};

} // namespace Hearthly::Merge::Ui
