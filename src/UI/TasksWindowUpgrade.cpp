/*
 * Shows which house is being upgraded and how long that still takes, by polling instead of
 * listening. Update asks the timer source about each house in table order until one has a timer,
 * and the answer decides whether the panel is visible. The portrait and caption are filled in only
 * when the house differs from the one last shown, while the time text is rewritten on each call
 * that finds an upgrade.
 */
#include "UI/TasksWindowUpgrade.h"

#include "Core/IElementWithTimer.h"
#include "Core/ItemId.h"
#include "GameController/ISpritesConfig.h"
#include "Platform/ILocalisation.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

#include <algorithm>
#include <array>

namespace Hearthly::Merge::Ui
{

namespace
{
struct HouseFace
{
    HouseId House;
    ItemId Character;
    // A translation key, not the text itself; Update looks it up when the house shown changes.
    const char* NameKey;
};
// The houses' order, with the character of each house and its name.
constexpr std::array<HouseFace, 5> Houses = {{
    {HouseId::SheriffHouse, ItemId::Sheriff, "UI/House_Info_Panel_Sheriff"},
    {HouseId::Storage, ItemId::Dog, "UI/House_Info_Panel_Dog"},
    {HouseId::ChickenCoop, ItemId::Chicken, "UI/House_Info_Panel_Chicken"},
    {HouseId::CowFarm, ItemId::Cow, "UI/House_Info_Panel_Cow"},
    {HouseId::FishFarm, ItemId::Cat, "UI/House_Info_Panel_Cat"},
}};

const HouseFace& FaceOf(HouseId house)
{
    for (const HouseFace& face : Houses)
    {
        if (face.House == house)
        {
            return face;
        }
    }
    // Reached only for a house without a row in the table; the sheriff's row then stands in, so
    // the returned reference is valid for any input.
    return Houses[0];
}
} // namespace

TasksWindowUpgrade::TasksWindowUpgrade(const Platform::ILocalisation& texts, const ISpritesConfig& sprites,
                                       UpgradeRightPanelElement::HouseTimers houseTimers)
    : Panel(ElementName, UiStyle::CreamShade), _texts(texts), _sprites(sprites), _houseTimers(std::move(houseTimers))
{
    Place(Anchor::TopLeft, {0, 0}, {440, Height});
    CornerRadius = 20;
    // The panel is for display only, so pointers pass through to what lies beneath it.
    BlocksPointer = false;
    Visible = false;
    _portrait = &Add<Image>(std::string(ElementName) + ".character");
    _portrait->Place(Anchor::Left, {12, 0}, {84, 84});
    _caption = &Add<Label>(std::string(ElementName) + ".caption");
    // The text column starts at 108: 12 of margin, 84 of portrait and 12 of gap. It is 320 wide
    // and so ends at 428, 12 short of the panel's right edge.
    _caption->Place(Anchor::TopLeft, {108, 12}, {320, 34});
    _caption->FontSize = UiStyle::BodySize;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Ink;
    _caption->Align = Platform::TextAlign::Left;
    _time = &Add<Label>(std::string(ElementName) + ".time");
    _time->Place(Anchor::TopLeft, {108, 54}, {320, 34});
    _time->Align = Platform::TextAlign::Left;
    _time->FontSize = UiStyle::BodySize;
    _time->Bold = true;
    _time->Colour = UiStyle::SoftInk;
}

std::optional<HouseId> TasksWindowUpgrade::UpgradingHouse() const
{
    // An empty function must not be called, so no timer source counts as no upgrade.
    if (!_houseTimers)
    {
        return std::nullopt;
    }
    for (const HouseFace& face : Houses)
    {
        if (_houseTimers(face.House) != nullptr)
        {
            return face.House;
        }
    }
    return std::nullopt;
}

bool TasksWindowUpgrade::Update()
{
    const std::optional<HouseId> house = UpgradingHouse();
    Visible = house.has_value();
    if (!house)
    {
        // Forgetting the house makes the next upgrade fill in the portrait and caption again.
        _shown.reset();
        return false;
    }
    const IElementWithTimer* timer = _houseTimers(*house);
    // A timer that has run past its end shows zero, not a negative time.
    const int32_t left = std::max(0, timer->RemainUpgradeTime());
    if (_shown != house)
    {
        _shown = house;
        const HouseFace& face = FaceOf(*house);
        _portrait->Sprite = _sprites.GetCharacterSprite(face.Character);
        _caption->Text = _texts.GetTranslation(face.NameKey) + _texts.GetTranslation("UI/House_Info_Panel_Upgrading_Text");
    }
    _time->Text = UpgradeRightPanelElement::FormatTime(left);
    return true;
}

const std::string& TasksWindowUpgrade::CaptionText() const
{
    return _caption->Text;
}

const std::string& TasksWindowUpgrade::TimeText() const
{
    return _time->Text;
}

} // namespace Hearthly::Merge::Ui
