/*
 * Lays out one recipe row and works out how much of it the player can cover. The constructor
 * builds the widgets once; Init then refills them from the board and the storehouse and can be run
 * again for fresh numbers. Readiness, count texts and gathered items are a snapshot of the last
 * Init and do not follow the board by themselves. Info clicks are passed on through InfoClicked
 * for the owner to act on.
 */
#include "UI/RecipeUiElement.h"

#include "CookingSystem/ICookingSystem.h"
#include "GameController/ISpritesConfig.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "Storehouse/IStorehouse.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

// The recipe and the services are kept by reference, so they must outlive the row.
RecipeUiElement::RecipeUiElement(const Config::Recipe& recipe, ICookingSystem& cooking, Grid& board,
                                 IStorehouse& storehouse, const ISpritesConfig& sprites)
    : Panel("recipes." + std::string(ItemIdToName(recipe.Result)), UiStyle::CreamShade), _recipe(recipe),
      _cooking(cooking), _board(board), _storehouse(storehouse), _sprites(sprites)
{
    SetOffsets({0, 0}, {0, RowHeight});
    CornerRadius = 18;
    for (size_t i = 0; i < _pictures.size(); ++i)
    {
        auto& slot = Add<Panel>(Name() + ".slot." + std::to_string(i), UiStyle::Cream);
        // The slots start at 12, 94 and 176, a gap of 6 apart; the third ends at 252, just before
        // the arrow at 254.
        slot.Place(Anchor::Left, {12 + 82.0f * static_cast<float>(i), 0}, {76, 84});
        slot.CornerRadius = 14;
        _pictures[i] = &slot.Add<Image>(Name() + ".picture." + std::to_string(i));
        _pictures[i]->Place(Anchor::Top, {0, 4}, {54, 54});
        _counts[i] = &slot.Add<Label>(Name() + ".count." + std::to_string(i));
        _counts[i]->Place(Anchor::Bottom, {0, -2}, {72, 24});
        _counts[i]->FontSize = UiStyle::SmallSize;
        _counts[i]->Bold = true;
        _counts[i]->Colour = UiStyle::Ink;
        AddInfoButton(slot, i);
    }
    auto& arrow = Add<Label>(Name() + ".arrow", "\u2192");
    arrow.Place(Anchor::Left, {254, 0}, {28, 40});
    arrow.FontSize = 30;
    arrow.Colour = UiStyle::SoftInk;
    _result = &Add<Image>(Name() + ".result");
    _result->Place(Anchor::Left, {284, -12}, {58, 58});
    _name = &Add<Label>(Name() + ".name");
    // Two lines' room: a long dish name wraps.
    _name->Place(Anchor::Left, {256, 34}, {120, 34});
    _name->FontSize = UiStyle::SmallSize;
    _name->Bold = true;
    _name->Colour = UiStyle::Ink;
    AddInfoButton(*_result, 3);
    _cook = &Add<Button>(CookName);
    _cook->Place(Anchor::Right, {-10, 0}, {100, 56});
    _cook->Normal = UiStyle::Green;
    _cook->PressedColour = UiStyle::GreenPressed;
    _cook->CornerRadius = 28;
    _cook->FontSize = UiStyle::ButtonSize;
}

void RecipeUiElement::SetDishName(std::string name)
{
    _name->Text = std::move(name);
}

const std::string& RecipeUiElement::DishName() const
{
    return _name->Text;
}

void RecipeUiElement::AddInfoButton(Widget& parent, size_t index)
{
    auto& info = parent.Add<Button>(Name() + ".info." + std::to_string(index), std::string(UiStyle::InfoGlyph));
    info.Place(Anchor::TopRight, {2, -2}, {24, 24});
    info.Normal = UiStyle::Blue;
    info.PressedColour = UiStyle::BluePressed;
    info.CornerRadius = 12;
    info.FontSize = 14;
    _buttons += info.Clicked.Subscribe([this, index] { InfoClicked.Raise(_recipe, index); });
}

void RecipeUiElement::Init(const std::vector<Config::RecipeComponent>& components)
{
    // 1.
    for (size_t i = 0; i < _pictures.size(); ++i)
    {
        // Every slot is reset and hidden first, so a shorter component list leaves nothing behind
        // from a longer one.
        _pictures[i]->Sprite = QuestionSprite;
        _counts[i]->Text.clear();
        _pictures[i]->Parent()->Visible = false;
    }
    _elements.clear();
    // 2.-3.
    bool ready = !components.empty();
    for (size_t i = 0; i < components.size() && i < _pictures.size(); ++i)
    {
        const auto& component = components[i];
        _pictures[i]->Parent()->Visible = true;
        _pictures[i]->Sprite = _sprites.GetTile(component.ItemId, 0);
        int32_t gathered = 0;
        // Gathering stops at the need. With 3 needed, two on the board and five stored, it takes
        // both board items and one stored, and the text reads 3/3; a surplus is not shown.
        for (const auto& item : _board.GetAllCellItems(component.ItemId, 0, true))
        {
            if (gathered >= component.Count)
            {
                break;
            }
            _elements.push_back(item);
            ++gathered;
        }
        for (const auto& item : _storehouse.GetResources(component.ItemId, 0))
        {
            if (gathered >= component.Count)
            {
                break;
            }
            _elements.push_back(item);
            ++gathered;
        }
        _counts[i]->Text = std::to_string(gathered) + "/" + std::to_string(component.Count);
        // One short component keeps the whole row from being ready, and an empty list is not ready
        // from the start.
        ready = ready && gathered >= component.Count;
    }
    _isReady = ready;
    _cook->Enabled = ready;
    // 4.
    const Config::Recipe* found = _cooking.GetRecipeFor(components);
    // The picture comes from looking the components up in the cooking system, not from the row's
    // own recipe, so a failed lookup shows the question mark.
    _result->Sprite = found != nullptr ? _sprites.GetTile(found->Result, 0) : std::string(QuestionSprite);
}

const std::string& RecipeUiElement::CountText(size_t component) const
{
    // An index past the last slot is clamped: 7 reads slot 2. A slot without a component gives an
    // empty text.
    return _counts[std::min(component, _counts.size() - 1)]->Text;
}

} // namespace Hearthly::Merge::Ui
