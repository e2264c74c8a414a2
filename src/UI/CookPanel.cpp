/*
 * Draws the first pot of the cooking system and passes the player's taps on to it. Selecting a pot
 * on the board fills the panel and opens it; after that UpdatePanel redraws it when the pots model
 * reports a change, while Refresh keeps the countdown and price current. The button handlers fetch
 * the pot afresh on each click instead of storing it, so a pot that has gone is simply ignored.
 * Start must run before the panel follows the selection or the pots.
 */
#include "UI/CookPanel.h"

#include "CookingSystem/ICookingSystem.h"
#include "GameController/ISpritesConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ISelectable.h"
#include "GameModel/IPot.h"
#include "Platform/ILocalisation.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "PotsModel/PotsModel.h"
#include "UI/RecipeUiElement.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/Panel.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{
// Writes only when the text differs, so Refresh can call it every frame without touching an
// unchanged label.
void SetText(Label& label, std::string_view text)
{
    if (label.Text != text)
    {
        label.Text.assign(text);
    }
}
} // namespace

CookPanel::CookPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                     Services services)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _s(services)
{
    _caption = &Add<Label>("cook.caption", _s.Texts.GetTranslation("UI/CookPanel_Caption"));
    _caption->SetAnchors({0, 0}, {1, 0});
    _caption->SetOffsets({20, 14}, {-20, 50});
    _caption->FontSize = UiStyle::CaptionSize;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;
    _caption->Align = Platform::TextAlign::Left;
    for (size_t i = 0; i < _pictures.size(); ++i)
    {
        auto& slot = Add<Panel>("cook.slot." + std::to_string(i + 1), UiStyle::CreamShade);
        // Slots start at 20, 120 and 220 and are 92 wide, so the last ends at 312, just before the
        // arrow at 322.
        slot.Place(Anchor::TopLeft, {20 + 100.0f * static_cast<float>(i), 58}, {92, 110});
        slot.CornerRadius = 16;
        _pictures[i] = &slot.Add<Image>("cook.picture." + std::to_string(i + 1));
        _pictures[i]->Place(Anchor::Top, {0, 4}, {58, 58});
        _counts[i] = &slot.Add<Label>("cook.count." + std::to_string(i + 1), "0");
        _counts[i]->Place(Anchor::Top, {0, 62}, {80, 20});
        _counts[i]->FontSize = UiStyle::SmallSize;
        _counts[i]->Bold = true;
        _counts[i]->Colour = UiStyle::Ink;
        _remove[i] = &slot.Add<Button>(std::string(RemovePrefix) + std::to_string(i + 1), "\u2212");
        _remove[i]->Place(Anchor::Bottom, {0, -4}, {60, 24});
        _remove[i]->Normal = UiStyle::Orange;
        _remove[i]->PressedColour = UiStyle::OrangePressed;
        _remove[i]->CornerRadius = 12;
        _remove[i]->FontSize = 18;
        _controlEvents += _remove[i]->Clicked.Subscribe([this, i] { RemoveItemButtonClicked(i); });
    }
    auto& arrow = Add<Label>("cook.arrow", "\u2192");
    arrow.Place(Anchor::TopLeft, {322, 90}, {30, 40});
    arrow.FontSize = 30;
    arrow.Colour = UiStyle::SoftInk;
    _result = &Add<Image>("cook.result");
    _result->Place(Anchor::TopLeft, {356, 70}, {80, 80});
    _timer = &Add<Label>("cook.timer");
    _timer->Place(Anchor::BottomLeft, {20, -24}, {200, 50});
    _timer->FontSize = UiStyle::CaptionSize;
    _timer->Bold = true;
    _timer->Colour = UiStyle::Ink;
    _timer->Align = Platform::TextAlign::Left;

    _cook = &Add<Button>(CookName, _s.Texts.GetTranslation("UI/Cook"));
    _cook->Place(Anchor::BottomRight, {-18, -20}, {200, 64});
    _cook->Normal = UiStyle::Green;
    _cook->PressedColour = UiStyle::GreenPressed;
    _cook->CornerRadius = 32;
    _cook->FontSize = UiStyle::ButtonSize;
    // Sits on the same spot as the cook button; UpdatePanel shows one of the two, depending on
    // whether the pot is cooking.
    _speedup = &Add<Button>(SpeedupName);
    _speedup->Place(Anchor::BottomRight, {-18, -20}, {200, 64});
    _speedup->Normal = UiStyle::Blue;
    _speedup->PressedColour = UiStyle::BluePressed;
    _speedup->CornerRadius = 32;
    auto& gem = _speedup->Add<Image>("cook.speedup.icon", std::string(UiStyle::GemsIcon));
    gem.Place(Anchor::Left, {16, 0}, {40, 40});
    _price = &_speedup->Add<Label>("cook.speedup.price");
    _price->SetOffsets({60, 0}, {-10, 0});
    _price->FontSize = UiStyle::ButtonSize;
    _price->Bold = true;
    _price->Colour = UiStyle::Light;
    _controlEvents += _cook->Clicked.Subscribe([this] { ButtonCookClicked(); });
    _controlEvents += _speedup->Clicked.Subscribe([this] { SpeedupButtonClicked(); });
}

CookPanel::~CookPanel() = default;

void CookPanel::Start()
{
    ControlledPanel::Start();
    _potSubscriptions.Clear();
    // Changes are skipped while the panel is hidden, as ItemSelected redraws it before showing it.
    _potSubscriptions += _s.Cooking.GetPotsModel().Changed().Subscribe(
        [this]
        {
            if (!IsHidden())
            {
                UpdatePanel();
            }
        });
}

std::shared_ptr<Pot> CookPanel::ActivePot() const
{
    const auto& pots = _s.Cooking.Pots();
    return pots.empty() ? nullptr : pots.front();
}

void CookPanel::ItemSelected(const std::shared_ptr<ISelectable>& selectable)
{
    // A null selectable or an item without a pot is ignored here, and does not close the panel.
    const auto item = std::dynamic_pointer_cast<ICellItem>(selectable);
    if (item == nullptr || !item->HasAttribute<IPot>())
    {
        return;
    }
    _selectedItem = selectable;
    UpdatePanel();
    if (ActivePot() != nullptr)
    {
        Show();
    }
}

void CookPanel::UpdatePanel()
{
    // Every slot is emptied first, because the loop below fills only as many as the pot has kinds:
    // with two kinds the third keeps its question mark and 0.
    for (size_t i = 0; i < _pictures.size(); ++i)
    {
        _pictures[i]->Sprite = RecipeUiElement::QuestionSprite;
        SetText(*_counts[i], "0");
        _remove[i]->Visible = false;
    }
    const auto pot = ActivePot();
    if (pot == nullptr)
    {
        Hide();
        return;
    }
    _cook->Visible = !pot->IsCooking();
    _speedup->Visible = pot->IsCooking();
    const auto& elements = pot->Elements();
    // Kinds past the third are not drawn.
    for (size_t i = 0; i < elements.size() && i < _pictures.size(); ++i)
    {
        _kinds[i] = elements[i].Id;
        _pictures[i]->Sprite = _s.Sprites.GetTile(elements[i].Id, 0);
        SetText(*_counts[i], std::to_string(elements[i].Items.size()));
        // Nothing comes out while it cooks.
        _remove[i]->Visible = !pot->IsCooking();
    }
    // The recipe is looked up from the contents, and null means they make no dish: the cook button
    // is then disabled.
    const Config::Recipe* recipe = _s.Cooking.GetRecipeFor(pot->GetComponents());
    if (recipe != nullptr)
    {
        _result->Sprite = _s.Sprites.GetTile(recipe->Result, 0);
        // A pot that is already cooking does not get its recipe set again.
        if (!pot->IsCooking())
        {
            pot->SetRecipe(*recipe);
        }
        _cook->Enabled = true;
    }
    else
    {
        _result->Sprite = RecipeUiElement::QuestionSprite;
        _cook->Enabled = false;
    }
}

void CookPanel::Refresh()
{
    if (IsHidden())
    {
        return;
    }
    const auto pot = ActivePot();
    if (pot != nullptr && pot->IsCooking())
    {
        _time.SetMinutesSeconds(pot->RemainUpgradeTime());
        SetText(*_timer, _time.View());
        const int32_t price = pot->SpeedupPrice();
        // A price of 0 or less reads as free, matching SpeedupButtonClicked, which takes no gems
        // then.
        SetText(*_price, price <= 0 ? _s.Texts.GetTranslation("UI/ForFree") : std::to_string(price));
    }
    else
    {
        // A pot that is not cooking must not leave an old countdown on screen.
        SetText(*_timer, {});
    }
}

void CookPanel::ButtonCookClicked()
{
    const auto pot = ActivePot();
    if (pot == nullptr)
    {
        return;
    }
    if (_s.Cooking.StartCooking(pot))
    {
        _cook->Visible = false;
        _speedup->Visible = true;
    }
    // Runs after success and failure alike, so the buttons end up matching the pot's real state.
    UpdatePanel();
}

void CookPanel::SpeedupButtonClicked()
{
    const auto pot = ActivePot();
    if (pot == nullptr || !pot->IsCooking())
    {
        return;
    }
    const int32_t price = pot->SpeedupPrice();
    // The price test comes first, so a free speed-up never asks for gems. At a price of 5,
    // TakeGems(5) must succeed before Speedup is reached; a refusal sends the message and leaves
    // the pot as it was.
    if (price > 0 && !_s.PlayerInfo.TakeGems(price))
    {
        _s.GameMessages.SendNoGemsGameMessage();
        return;
    }
    pot->Speedup();
}

void CookPanel::RemoveItemButtonClicked(size_t index)
{
    const auto pot = ActivePot();
    // The slot number is checked against the contents at the time of the click, as they may have
    // shrunk since the last redraw.
    if (pot == nullptr || index >= pot->Elements().size())
    {
        return;
    }
    // The slot is not redrawn here; that is left to the Changed event of the pots model.
    _s.Cooking.RemoveItemFromPot(pot->Elements()[index].Id);
}

const std::string& CookPanel::TimerText() const
{
    return _timer->Text;
}

const std::string& CookPanel::PriceText() const
{
    return _price->Text;
}

const std::string& CookPanel::ResultSprite() const
{
    return _result->Sprite;
}

const std::string& CookPanel::CountText(size_t index) const
{
    // An index past the end is clamped to the last slot: 7 reads the same count as 2.
    return _counts[std::min(index, _counts.size() - 1)]->Text;
}

bool CookPanel::IsCookShown() const
{
    return _cook->Visible;
}

bool CookPanel::IsCookEnabled() const
{
    return _cook->Enabled;
}

bool CookPanel::IsSpeedupShown() const
{
    return _speedup->Visible;
}

} // namespace Hearthly::Merge::Ui
