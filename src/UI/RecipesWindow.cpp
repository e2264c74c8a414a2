/*
 * Shows all configured recipes as rows in a scrolling list and starts cooking from them. The
 * constructor makes one row per recipe; each way of showing the window goes through Rebuild, which
 * recounts the stock and sorts the same rows again. The list owns the rows, while _spawnedElements
 * keeps plain pointers to them in configuration order. Row buttons call back into Cook and
 * InfoButtonClicked.
 */
#include "UI/RecipesWindow.h"

#include "Config/IItemsInfoConfig.h"
#include "Config/IRecipesConfig.h"
#include "CookingSystem/ICookingSystem.h"
#include "Platform/ILocalisation.h"
#include "UI/InfoPanel.h"
#include "UI/RecipeUiElement.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/WindowCard.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/ScrollList.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

RecipesWindow::RecipesWindow(Platform::Tweener& tweener, UiController& uiController, Services services)
    : Window(WindowName, tweener, {500, 760}), _uiController(uiController), _s(services)
{
    HideOnBackdropTap = true;
    auto& content = Content();
    WindowCard::Dress(content);
    WindowCard::AddCaption(content, "recipes.caption", _s.Texts.GetTranslation("UI/Wnd_Recipes_Caption"), {20, 14},
                           {-70, 60});
    _close = &WindowCard::AddClose(content, CloseName);
    _closeSubscription += _close->Clicked.Subscribe([this] { Hide(); });
    _list = &content.Add<ScrollList>("recipes.list");
    _list->Stretch(10, 70, 10, 30);
    const std::string& cookText = _s.Texts.GetTranslation("UI/Cook");
    for (const Config::Recipe& recipe : _s.Recipes.Recipes())
    {
        auto& element = _list->Add<RecipeUiElement>(recipe, _s.Cooking, _s.Board, _s.Storehouse, _s.Sprites);
        element.CookButton().Text = cookText;
        if (_s.ItemsInfo != nullptr)
        {
            element.SetDishName(_s.Texts.GetTranslation(_s.ItemsInfo->GetItemInfoKey(recipe.Result)));
        }
        // This pointer and the row's own reference both point at the configuration's recipe, so
        // the recipes must stay where they are while the window lives.
        const Config::Recipe* which = &recipe;
        _cookSubscriptions += element.CookButton().Clicked.Subscribe([this, which] { Cook(*which); });
        _cookSubscriptions += element.InfoClicked.Subscribe([this](const Config::Recipe& r, size_t index)
                                                            { InfoButtonClicked(r, index); });
        _spawnedElements.push_back(&element);
    }
    // The list is longer than the card: a sign at its foot says there is more below.
    _moreBelow = &content.Add<Label>("recipes.more", std::string(UiStyle::ArrowDownGlyph));
    _moreBelow->Place(Anchor::Bottom, {0, -2}, {80, 28});
    _moreBelow->FontSize = 22;
    _moreBelow->Colour = UiStyle::Orange;
    _moreBelow->Visible = false;
}

void RecipesWindow::Refresh()
{
    // The 1.0 is a tolerance for fractional offsets: with a maximum of 100, an offset of 98 shows
    // the sign and 99.5 already counts as the end.
    _moreBelow->Visible = IsOpen() && _list->ScrollOffset() + 1.0f < _list->MaxScroll();
}

bool RecipesWindow::IsMoreBelowShown() const
{
    return _moreBelow->Visible;
}

RecipesWindow::~RecipesWindow() = default;

void RecipesWindow::Show()
{
    // Rebuilding before the base class shows the window means it opens with fresh counts and the
    // final order.
    Rebuild(nullptr);
    Window::Show();
}

void RecipesWindow::ShowWithFirst(const Config::Recipe& recipe)
{
    Rebuild(&recipe);
    // The base Show is called directly, because this class's own Show would rebuild without the
    // requested recipe and lose its place at the top.
    Window::Show();
}

void RecipesWindow::ShowWithFirstDish(ItemId dish)
{
    for (const Config::Recipe& recipe : _s.Recipes.Recipes())
    {
        if (recipe.Result == dish)
        {
            ShowWithFirst(recipe);
            return;
        }
    }
    Show();
}

void RecipesWindow::Rebuild(const Config::Recipe* first)
{
    // Take every element out, then put them back: ready ones to the top (a later ready recipe above
    // an earlier one), the requested one above all.
    std::vector<std::unique_ptr<Widget>> taken;
    for (RecipeUiElement* element : _spawnedElements)
    {
        // All rows are recounted before sorting, since the order depends on IsReadyToCook. Each
        // row counts for itself, so two recipes that need the same single item can both be ready.
        element->Init(element->GetRecipe().Components);
    }
    std::vector<RecipeUiElement*> order;
    for (RecipeUiElement* element : _spawnedElements)
    {
        if (element->IsReadyToCook())
        {
            // With A and C ready and B not, in the order A, B, C, the result is C, A, B.
            // Requesting B then gives B, C, A.
            order.insert(order.begin(), element);
        }
        else
        {
            order.push_back(element);
        }
    }
    if (first != nullptr)
    {
        // Recipes are compared by address, so the caller must pass the configuration's own object;
        // an equal copy is not found and the order stays as sorted.
        auto found = std::find_if(order.begin(), order.end(),
                                  [first](RecipeUiElement* e) { return &e->GetRecipe() == first; });
        if (found != order.end())
        {
            RecipeUiElement* element = *found;
            order.erase(found);
            order.insert(order.begin(), element);
        }
    }
    for (RecipeUiElement* element : order)
    {
        // Ownership passes to the local vector and back to the list. The rows are moved, not made
        // anew, so the pointers in _spawnedElements and the click subscriptions stay valid.
        taken.push_back(_list->RemoveChild(*element));
    }
    for (auto& widget : taken)
    {
        _list->AddChild(std::move(widget));
    }
    _list->SetScrollOffset(0);
}

RecipeUiElement* RecipesWindow::GetRecipeWindowItem(const Config::Recipe& recipe) const
{
    for (RecipeUiElement* element : _spawnedElements)
    {
        if (&element->GetRecipe() == &recipe)
        {
            return element;
        }
    }
    return nullptr;
}

std::vector<RecipeUiElement*> RecipesWindow::Elements() const
{
    std::vector<RecipeUiElement*> elements;
    // Reads the list's children because _spawnedElements does not follow the order on screen.
    for (const auto& child : _list->Children())
    {
        if (auto* element = dynamic_cast<RecipeUiElement*>(child.get()))
        {
            elements.push_back(element);
        }
    }
    return elements;
}

void RecipesWindow::InfoButtonClicked(const Config::Recipe& recipe, size_t index)
{
    if (_info == nullptr)
    {
        return;
    }
    // The size check also guards the component access below. For a recipe of two components, index
    // 1 is a component, while 2 and 3 both mean the dish.
    const bool dish = index >= recipe.Components.size() || index > 2;
    const ItemId id = dish ? recipe.Result : recipe.Components[index].ItemId;
    if (dish || id == ItemId::Fish || id == ItemId::Milk || id == ItemId::Egg)
    {
        _info->Init(id, 0);
        _info->Show();
    }
    else
    {
        _info->ShowMergeChain(id, 0);
    }
}

void RecipesWindow::Cook(const Config::Recipe& recipe)
{
    // The cooking system refuses a second pot and a full board with their messages; the window
    // closes in every case so the message or the pot is in view.
    _s.Cooking.CookRecipe(recipe);
    Hide();
}

} // namespace Hearthly::Merge::Ui
