/*
 * Shows one house and keeps its texts in step with the building. ItemSelected calls Init, which
 * picks the layout for the current state, and then Show. Refresh rewrites countdowns, prices and
 * the counter whenever a snapshot of the building's values differs from the last one, and may call
 * Init again when an upgrade begins or ends under an open panel. The two buttons act on the same
 * building pointer: one collects, the other spends gems to shorten an upgrade or a basket's
 * filling.
 */
#include "UI/HouseInfoPanel.h"

#include "Buildings/BuildingConfig.h"
#include "Buildings/SpeedupPrice.h"
#include "BuildingsView/ISelectableHouse.h"
#include "GameController/ISpritesConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Grid.h"
#include "Platform/ILocalisation.h"
#include "PlayerInfo/IPlayerInfo.h"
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

// One row per house: who lives there and the localisation keys for its name and for the captions
// of level 0 and of a negative level. The strings are keys, so they go through Translate before
// they reach a label.
struct HouseTexts
{
    HouseId House;
    ItemId Resident;
    const char* Name;
    const char* Level0Caption;
    const char* BrokenCaption;
};

// Rows are found by House, so their order is free except for the first one, which TextsOf also
// returns for a house that has no row.
constexpr HouseTexts Table[] = {
    {HouseId::SheriffHouse, ItemId::Sheriff, "UI/House_Info_Panel_Sheriff", "UI/House_Info_Panel_Level0_Sheriff_Text",
     "UI/House_Info_Panel_SheriffBroken_Caption"},
    {HouseId::Storage, ItemId::Dog, "UI/House_Info_Panel_Dog", "UI/House_Info_Panel_Level0_Dog_Text",
     "UI/House_Info_Panel_DogBroken_Caption"},
    {HouseId::ChickenCoop, ItemId::Chicken, "UI/House_Info_Panel_Chicken", "UI/House_Info_Panel_Level0_Chicken_Text",
     "UI/House_Info_Panel_ChickenBroken_Caption"},
    {HouseId::CowFarm, ItemId::Cow, "UI/House_Info_Panel_Cow", "UI/House_Info_Panel_Level0_Cow_Text",
     "UI/House_Info_Panel_CowBroken_Caption"},
    {HouseId::FishFarm, ItemId::Cat, "UI/House_Info_Panel_Cat", "UI/House_Info_Panel_Level0_Cat_Text",
     "UI/House_Info_Panel_CatBroken_Caption"},
};

const HouseTexts& TextsOf(HouseId house)
{
    for (const auto& entry : Table)
    {
        if (entry.House == house)
        {
            return entry;
        }
    }
    return Table[0];
}

// Replaces the first occurrence only and leaves a text without the placeholder as it is. With
// "{N}" and "5", "{N} of {N}" becomes "5 of {N}".
void Replace(std::string& text, std::string_view what, const std::string& with)
{
    if (const size_t at = text.find(what); at != std::string::npos)
    {
        text.replace(at, what.size(), with);
    }
}

// Writes only on a difference, so a label whose text is unchanged is left untouched.
void SetText(Label& label, std::string_view text)
{
    if (label.Text != text)
    {
        label.Text.assign(text);
    }
}

} // namespace

HouseInfoPanel::HouseInfoPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                               Services services)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _s(services)
{
    auto& disc = Add<Panel>("house.portraitback", UiStyle::IconDisc);
    disc.Place(Anchor::TopLeft, {18, 18}, {118, 118});
    // Half of 118, which gives a round portrait.
    disc.CornerRadius = 59;
    disc.BlocksPointer = false;
    _portrait = &disc.Add<Image>("house.portrait");
    _portrait->Stretch(8, 8, 8, 8);

    _caption = &Add<Label>("house.caption");
    _caption->SetAnchors({0, 0}, {1, 0});
    _caption->SetOffsets({152, 16}, {-18, 76});
    _caption->FontSize = UiStyle::BodySize + 3;
    _caption->VAlign = Platform::VerticalAlign::Top;
    _caption->Wrap = true;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;
    _caption->Align = Platform::TextAlign::Left;

    _description = &Add<Label>("house.description");
    _description->SetAnchors({0, 0}, {1, 0});
    _description->SetOffsets({152, 82}, {-18, 156});
    _description->FontSize = UiStyle::BodySize;
    _description->Colour = UiStyle::SoftInk;
    _description->Align = Platform::TextAlign::Left;
    _description->VAlign = Platform::VerticalAlign::Top;
    _description->Wrap = true;

    _product = &Add<Panel>("house.product", UiStyle::CreamShade);
    _product->Place(Anchor::BottomLeft, {18, -20}, {150, 62});
    _product->CornerRadius = 20;
    _product->BlocksPointer = false;
    _productPicture = &_product->Add<Image>("house.product.picture");
    _productPicture->Place(Anchor::Left, {6, 0}, {52, 52});
    _counter = &_product->Add<Label>("house.product.count");
    _counter->SetAnchors({0, 0}, {1, 1});
    _counter->SetOffsets({60, 0}, {-6, 0});
    _counter->FontSize = 22;
    _counter->Bold = true;
    _counter->Colour = UiStyle::Ink;

    _collect = &Add<Button>(CollectName);
    _collect->Place(Anchor::BottomRight, {-18, -20}, {230, 66});
    _collect->Normal = UiStyle::Green;
    _collect->PressedColour = UiStyle::GreenPressed;
    _collect->CornerRadius = 33;
    _collect->FontSize = UiStyle::ButtonSize;

    _speedup = &Add<Button>(SpeedupName);
    // Same place and size as the collect button. Init and Refresh switch the two together, so one
    // is visible and the other hidden.
    _speedup->Place(Anchor::BottomRight, {-18, -20}, {230, 66});
    _speedup->Normal = UiStyle::Blue;
    _speedup->PressedColour = UiStyle::BluePressed;
    _speedup->CornerRadius = 33;
    _priceIcon = &_speedup->Add<Image>("house.speedup.icon", std::string(UiStyle::GemsIcon));
    _priceIcon->Place(Anchor::Left, {18, 0}, {40, 40});
    _price = &_speedup->Add<Label>("house.speedup.price");
    _price->SetOffsets({64, 0}, {-10, 0});
    _price->FontSize = UiStyle::ButtonSize;
    _price->Bold = true;
    _price->Colour = UiStyle::Light;

    _controlEvents += _collect->Clicked.Subscribe([this] { ButtonTakeClicked(); });
    _controlEvents += _speedup->Clicked.Subscribe([this] { SpeedupButtonClicked(); });
}

HouseInfoPanel::~HouseInfoPanel() = default;

const std::string& HouseInfoPanel::Translate(std::string_view key) const
{
    return _s.Texts.GetTranslation(key);
}

// Splits a level into its grade, put in for {N}, and its subgrade, put in for {M} as a counted
// stars text. Both placeholders are used up here, which Refresh relies on when it appends another
// text with {N}.
std::string HouseInfoPanel::LevelText(int32_t level) const
{
    std::string text = Translate("UI/House_Info_Panel_Level_Text");
    Replace(text, "{N}", std::to_string(BuildingConfig::GetGradeFromLevel(level)));
    Replace(text, "{M}", _s.Texts.FormatCount("UI/House_Info_Panel_Stars", BuildingConfig::GetSubgradeFromLevel(level)));
    return text;
}

std::string HouseInfoPanel::HouseName() const
{
    // Needs _house to be set; Init assigns it before calling this, and Refresh returns early
    // without it.
    return Translate(TextsOf(_house->GetHouseId()).Name);
}

void HouseInfoPanel::ItemSelected(const std::shared_ptr<ISelectable>& selectable)
{
    // The cast gives null for anything that is not a house, an empty selection included.
    const auto house = std::dynamic_pointer_cast<ISelectableHouse>(selectable);
    if (house == nullptr)
    {
        // Another kind of selection: the item panels take it.
        if (IsOpen())
        {
            // Drops the reference to the selected house without hiding the panel here.
            _selectedItem.reset();
        }
        return;
    }
    _selectedItem = selectable;
    // Init comes before Show, so the panel opens with the right layout instead of the previous
    // house's.
    Init(house->GetBuildingConfig());
    Show();
}

void HouseInfoPanel::Init(BuildingConfig& config)
{
    // A plain pointer that is not owned and is kept after the panel hides, so the building has to
    // outlive this panel's use of it.
    _house = &config;
    // Forgets the last snapshot, so the next Refresh that gets past its checks rebuilds the texts
    // even if the numbers happen to match.
    _shown.reset();
    const HouseTexts& texts = TextsOf(config.GetHouseId());
    _portrait->Sprite = _s.Sprites.GetCharacterSprite(texts.Resident);
    // Hidden until the producing branch below turns it on. Refresh also reads this flag to tell an
    // upgrade layout from a filling basket.
    _product->Visible = false;
    const int32_t level = config.CurrentLevel();
    if (config.IsUpgradeInProgress())
    {
        SetText(*_caption, HouseName() + Translate("UI/House_Info_Panel_Upgrading_Text"));
        // Left blank here; Refresh writes the target level and the countdown.
        SetText(*_description, {});
        _collect->Visible = false;
        _speedup->Visible = true;
    }
    else
    {
        _collect->Visible = true;
        _speedup->Visible = false;
        // Houses with nothing to take, at level 0 or below and the storage, get the general button
        // text; ButtonTakeClicked merely closes the panel for levels of 0 or less.
        _collect->Text = Translate(level <= 0 || config.GetHouseId() == HouseId::Storage
                                       ? "UI/House_Info_Panel_ButtonText"
                                       : "UI/Take");
        // The order matters: 0 and negative levels are handled before the storage, so a storage at
        // those levels shows the same kind of text as other houses do.
        if (level == 0)
        {
            SetText(*_caption, Translate(texts.Level0Caption));
            SetText(*_description, Translate("UI/House_Info_Panel_Level0_Text"));
        }
        else if (level < 0)
        {
            SetText(*_caption, Translate(texts.BrokenCaption));
            SetText(*_description, Translate("UI/House_Info_Panel_Broken_Text"));
        }
        else if (config.GetHouseId() == HouseId::Storage)
        {
            SetText(*_caption, Translate("UI/House_Info_Panel_Dog") + LevelText(level));
            SetText(*_description, Translate("UI/House_Info_Panel_Dog_Text"));
        }
        else if (const auto product = BuildingConfig::GetProduct(config.GetHouseId()))
        {
            _product->Visible = true;
            // Coins use tile level 2 and other products level 0.
            _productPicture->Sprite = _s.Sprites.GetTile(*product, *product == ItemId::Coin ? 2 : 0);
        }
    }
    // Does nothing while the panel is still hidden, as on a first selection. The snapshot is then
    // still empty, so the first Refresh after Show fills in the rest.
    Refresh();
}

void HouseInfoPanel::Refresh()
{
    if (_house == nullptr || IsHidden())
    {
        return;
    }
    BuildingConfig& house = *_house;
    // The texts change with the house's state and once a second: rebuilt only then.
    const Shown shown{house.IsUpgradeInProgress(), house.CurrentLevel(), house.RemainUpgradeTime(),
                      house.GetRemainGenerationTime(), house.GenerationProgress1(), house.GenerationProgress2(),
                      house.GenerationProgress3(), house.SpeedupPrice(), house.GetSpeedupGenerationPrice()};
    // Compares all nine values at once. A value that affects a text but is missing from Shown
    // would leave that text stale.
    if (_shown.has_value() && *_shown == shown)
    {
        return;
    }
    _shown = shown;
    if (house.IsUpgradeInProgress())
    {
        // The upgrade started while the collect layout was up. Init switches the layout and runs
        // Refresh itself, so this pass ends here; the inner pass finds the speed-up button visible
        // and does not call Init again.
        if (!_speedup->Visible)
        {
            Init(house);
            return;
        }
        // The level shown is the one being built: at level 4 the text describes level 5. LevelText
        // has already replaced its own {N}, so the Replace below reaches the one in the
        // remaining-time text.
        std::string text = LevelText(house.CurrentLevel() + 1) + "\n" + Translate("UI/House_Info_Panel_UpgradingRemain");
        _time.SetSpan(house.RemainUpgradeTime());
        Replace(text, "{N}", std::string(_time.View()));
        SetText(*_description, text);
        SetText(*_price, house.GetSpeedupUpgradePriceText());
        return;
    }
    // Speed-up visible with the product hidden is what Init sets up for an upgrade; while a basket
    // fills, a house with a product shows both.
    if (_speedup->Visible && !_product->Visible && house.CurrentLevel() > 0 && house.GetHouseId() != HouseId::Storage)
    {
        // The upgrade has just finished: the house's new state.
        Init(house);
        return;
    }
    // These states have no baskets to count, so the texts written by Init stand.
    if (house.CurrentLevel() <= 0 || house.GetHouseId() == HouseId::Storage)
    {
        return;
    }
    // The clamp keeps grade within the three progress slots, both for the loop and for the index
    // grade - 1 below.
    const int32_t grade = std::clamp(house.Grade(), 1, 3);
    const float time = static_cast<float>(house.TimeOfRespawnResource());
    const float progress[3] = {house.GenerationProgress1(), house.GenerationProgress2(), house.GenerationProgress3()};
    int32_t filling = -1;
    // Finds the first basket that is not yet full among those the grade allows. With grade 2, a
    // time of 60 and progress of 60 and 15, filling becomes 1 and the countdown shows 60 - 15 =
    // 45.
    for (int32_t i = 0; i < grade; ++i)
    {
        if (progress[i] < time)
        {
            filling = i;
            break;
        }
    }
    if (filling >= 0)
    {
        _collect->Visible = false;
        _speedup->Visible = true;
        std::string text = Translate("UI/House_Info_Panel_Producing_Text");
        // The cast drops the fraction, so 45.8 is shown as 45.
        _time.SetSpan(static_cast<int64_t>(time - progress[filling]));
        Replace(text, "{N}", std::string(_time.View()));
        SetText(*_description, text);
        SetText(*_price, house.GetSpeedupGenerationPriceText());
    }
    else
    {
        // No basket of this grade is still filling, so the collect button takes the speed-up
        // button's place.
        _collect->Visible = true;
        _speedup->Visible = false;
        SetText(*_description, Translate("UI/House_Info_Panel_Paused_Text"));
    }
    // The first figure tells whether the last basket is full; it is not a count of full baskets.
    // With grade 3 the counter reads "0/3" until the third progress reaches the time, then "1/3".
    const bool lastFull = progress[grade - 1] >= time;
    SetText(*_counter, std::string(lastFull ? "1" : "0") + "/" + std::to_string(grade));
    SetText(*_caption, HouseName() + LevelText(house.CurrentLevel()));
}

// Pays for and performs whichever speed-up fits the building's present state. The labels are not
// touched here: the next Refresh sees the changed values and rewrites them.
void HouseInfoPanel::SpeedupButtonClicked()
{
    if (_house == nullptr)
    {
        return;
    }
    BuildingConfig& house = *_house;
    if (house.IsUpgradeInProgress())
    {
        // The one price rule: what the button showed is what is taken.
        const int32_t price = house.SpeedupPrice();
        // A price of 0 or less is free and skips TakeGems altogether.
        if (price <= 0 || _s.PlayerInfo.Gems() >= price)
        {
            // The balance test alone is not enough: TakeGems can still refuse, and then the
            // speed-up must not happen.
            if (price > 0 && !_s.PlayerInfo.TakeGems(price))
            {
                _s.GameMessages.SendNoGemsGameMessage();
                return;
            }
            house.Speedup();
            return;
        }
    }
    else
    {
        const int32_t price = house.GetSpeedupGenerationPrice();
        if (price <= 0 || _s.PlayerInfo.Gems() >= price)
        {
            if (price > 0 && !_s.PlayerInfo.TakeGems(price))
            {
                _s.GameMessages.SendNoGemsGameMessage();
                return;
            }
            house.SpeedupGeneration();
            return;
        }
    }
    // Reached from either branch when the player has fewer gems than the price.
    _s.GameMessages.SendNoGemsGameMessage();
}

void HouseInfoPanel::ButtonTakeClicked()
{
    // A house at level 0 or below has nothing to collect, so the click just closes the panel.
    if (_house != nullptr && _house->CurrentLevel() > 0)
    {
        // One free cell is enough to go on. The test comes before Collect, so with a full board
        // the house is not asked to give anything out.
        if (_s.Board.FreeCellsCount() >= 1)
        {
            _house->Collect();
        }
        else
        {
            _s.GameMessages.SendNoSpaceOnGridGameMessage();
        }
    }
    // The panel closes in every case, also after the message about a full board.
    Hide();
}

const std::string& HouseInfoPanel::CaptionText() const
{
    return _caption->Text;
}

const std::string& HouseInfoPanel::DescriptionText() const
{
    return _description->Text;
}

// Keeps its last value while the product box is hidden, so it describes the current house only
// when that box is shown.
const std::string& HouseInfoPanel::CounterText() const
{
    return _counter->Text;
}

const std::string& HouseInfoPanel::PriceText() const
{
    return _price->Text;
}

bool HouseInfoPanel::IsCollectShown() const
{
    return _collect->Visible;
}

bool HouseInfoPanel::IsSpeedupShown() const
{
    return _speedup->Visible;
}

} // namespace Hearthly::Merge::Ui
