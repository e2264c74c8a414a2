/*
 * Presents one character: who it is, whether it is hungry, the dish it wants and how many of that
 * dish are at hand. Selecting a character item leads to Show, which looks up the portrait, texts
 * and feeding model and then calls Refresh to derive the state, the dish counter and the buttons
 * from that model. The button handlers test the model again before they act, as it may be null or
 * have changed since the last Refresh. Feeding goes through the model, and rewards go through the
 * feeding system.
 */
#include "UI/CharacterPanel.h"

#include "FeedingSystem/CharacterModel.h"
#include "FeedingSystem/IFeedingSystem.h"
#include "GameController/ISpritesConfig.h"
#include "GameModel/Grid.h"
#include "GameModel/ICellItem.h"
#include "GameModel/ICharacter.h"
#include "GameModel/ISelectable.h"
#include "Platform/ILocalisation.h"
#include "Storehouse/IStorehouse.h"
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

struct CharacterTexts
{
    ItemId Character;
    const char* Name;
    const char* Info;
};

// Maps a character to its translation keys. A character that is not listed still opens the panel,
// with an empty name and description.
constexpr CharacterTexts Table[] = {
    {ItemId::Sheriff, "UI/CharacterSheriff", "UI/CharacterPanel_SheriffInfo"},
    {ItemId::Dog, "UI/CharacterDog", "UI/CharacterPanel_DogInfo"},
    {ItemId::Chicken, "UI/CharacterChicken", "UI/CharacterPanel_ChickenInfo"},
    {ItemId::Cow, "UI/CharacterCow", "UI/CharacterPanel_CowInfo"},
    {ItemId::Cat, "UI/CharacterCat", "UI/CharacterPanel_CatInfo"},
};

// A missing text shows nothing rather than its key.
const std::string& TextOr(const Platform::ILocalisation& texts, std::string_view key)
{
    // Static because the function returns a reference, which has to stay valid after the call.
    static const std::string empty;
    const std::string* text = texts.TryGetTranslation(key);
    return text != nullptr ? *text : empty;
}

void SetText(Label& label, std::string_view text)
{
    // Writes only on a difference, so repeated refreshes leave an unchanged label untouched.
    if (label.Text != text)
    {
        label.Text.assign(text);
    }
}

// Places the button in the bottom right corner by default. Feed and OK both stay there and
// overlap, which works because Refresh shows exactly one of them.
Button& RoundButton(Widget& parent, const char* name, Platform::Color normal, Platform::Color pressed)
{
    auto& button = parent.Add<Button>(name);
    button.Place(Anchor::BottomRight, {-18, -20}, {200, 64});
    button.Normal = normal;
    button.PressedColour = pressed;
    button.CornerRadius = 32;
    button.FontSize = UiStyle::ButtonSize;
    return button;
}

} // namespace

CharacterPanel::CharacterPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                               Services services)
    : ControlledPanel(PanelName, tweener, uiController, selection, PanelHeight), _s(services)
{
    auto& disc = Add<Panel>("character.portraitback", UiStyle::IconDisc);
    disc.Place(Anchor::TopLeft, {18, 18}, {118, 118});
    // Half of the 118 side, which turns the square into a circle.
    disc.CornerRadius = 59;
    disc.BlocksPointer = false;
    _portrait = &disc.Add<Image>("character.portrait");
    _portrait->Stretch(8, 8, 8, 8);

    _name = &Add<Label>("character.name");
    _name->SetAnchors({0, 0}, {1, 0});
    // The portrait disc ends at 18 + 118 = 136, so starting at 152 leaves a gap of 16; the three
    // text labels share this left edge.
    _name->SetOffsets({152, 18}, {-18, 54});
    _name->FontSize = UiStyle::CaptionSize;
    _name->Bold = true;
    _name->Colour = UiStyle::Ink;
    _name->Align = Platform::TextAlign::Left;

    _info = &Add<Label>("character.info");
    _info->SetAnchors({0, 0}, {1, 0});
    _info->SetOffsets({152, 56}, {-18, 110});
    _info->FontSize = UiStyle::SmallSize;
    _info->Colour = UiStyle::SoftInk;
    _info->Align = Platform::TextAlign::Left;
    _info->VAlign = Platform::VerticalAlign::Top;
    _info->Wrap = true;

    _state = &Add<Label>("character.state");
    _state->SetAnchors({0, 0}, {1, 0});
    _state->SetOffsets({152, 108}, {-18, 156});
    _state->FontSize = UiStyle::SmallSize + 2;
    _state->Bold = true;
    _state->Colour = UiStyle::Ink;
    _state->Align = Platform::TextAlign::Left;
    _state->VAlign = Platform::VerticalAlign::Top;
    _state->Wrap = true;

    auto& dishBack = Add<Panel>("character.dishback", UiStyle::CreamShade);
    dishBack.Place(Anchor::BottomLeft, {18, -20}, {150, 64});
    dishBack.CornerRadius = 20;
    dishBack.BlocksPointer = false;
    _dish = &dishBack.Add<Image>("character.dish");
    _dish->Place(Anchor::Left, {6, 0}, {54, 54});
    _dishCount = &dishBack.Add<Label>("character.dish.count");
    _dishCount->SetOffsets({62, 0}, {-6, 0});
    _dishCount->FontSize = 22;
    _dishCount->Bold = true;
    _dishCount->Colour = UiStyle::Ink;

    _feed = &RoundButton(*this, FeedName, UiStyle::Green, UiStyle::GreenPressed);
    _take = &RoundButton(*this, TakeName, UiStyle::Orange, UiStyle::OrangePressed);
    // Moved left of the shared corner: that button reaches 18 + 200 = 218 from the right edge, so
    // 230 leaves a gap of 12.
    _take->Place(Anchor::BottomRight, {-230, -20}, {180, 64});
    _ok = &RoundButton(*this, OkName, UiStyle::Blue, UiStyle::BluePressed);

    _controlEvents += _feed->Clicked.Subscribe([this] { ButtonFeedClicked(); });
    _controlEvents += _take->Clicked.Subscribe([this] { ButtonTakeClicked(); });
    _controlEvents += _ok->Clicked.Subscribe([this] { Hide(); });
}

CharacterPanel::~CharacterPanel() = default;

void CharacterPanel::Show(ItemId characterId)
{
    _portrait->Sprite = _s.Sprites.GetCharacterSprite(characterId);
    // May be null; Refresh then leaves just the OK button.
    _model = _s.Feeding.GetModel(characterId);
    const CharacterTexts* texts = nullptr;
    for (const auto& entry : Table)
    {
        if (entry.Character == characterId)
        {
            texts = &entry;
        }
    }
    SetText(*_name, texts != nullptr ? TextOr(_s.Texts, texts->Name) : std::string());
    SetText(*_info, texts != nullptr ? TextOr(_s.Texts, texts->Info) : std::string());
    _feed->Text = TextOr(_s.Texts, "UI/Feed");
    _take->Text = TextOr(_s.Texts, "UI/CharacterPanel_TakeRewards");
    _ok->Text = TextOr(_s.Texts, "UI/House_Info_Panel_ButtonText");
    // A fed character whose rewards still wait offers them again.
    if (_model != nullptr && !_model->IsRewardsTaken() && _model->CurrentDish().has_value())
    {
        _s.Feeding.SendReadyToTakeRewardsEvent(characterId, _model->CurrentDish()->ItemId, _model->CurrentDish()->Count);
    }
    // Runs before the base class shows the panel, so it opens with this character's state and not
    // the last one's.
    Refresh();
    ControlledPanel::Show();
}

void CharacterPanel::ItemSelected(const std::shared_ptr<ISelectable>& selectable)
{
    // The cast gives null for a null selection or one that is not a cell item, and both are
    // ignored, as are items without the character attribute.
    const auto item = std::dynamic_pointer_cast<ICellItem>(selectable);
    if (item != nullptr && item->HasAttribute<ICharacter>())
    {
        Show(item->Id());
    }
}

// Counts dishes in the storehouse and on the board together: two stored and one on the board make
// three.
int32_t CharacterPanel::AvailableDishes(ItemId dish) const
{
    return _s.Storehouse.GetResourcesCnt(dish, 0) + static_cast<int32_t>(_s.Board.GetAllCellItems(dish, 0, true).size());
}

void CharacterPanel::Refresh()
{
    if (_model == nullptr)
    {
        _feed->Visible = false;
        _take->Visible = false;
        _ok->Visible = true;
        _dish->Sprite.clear();
        SetText(*_dishCount, {});
        return;
    }
    const bool hungry = _model->IsHungry();
    _feed->Visible = hungry;
    _ok->Visible = !hungry;
    // Independent of hunger, so the take button can stand beside either Feed or OK.
    _take->Visible = !_model->IsRewardsTaken() && _model->CurrentDish().has_value();
    SetText(*_state, TextOr(_s.Texts, hungry ? "UI/CharacterPanel_Hungry" : "UI/CharacterPanel_Fed"));
    if (hungry && _model->CurrentDish().has_value())
    {
        const auto& dish = *_model->CurrentDish();
        // Capped at the number wanted, so the counter never passes its goal. With 3 wanted, 5 at
        // hand read "3/3" and enable Feed, while 2 read "2/3" and keep it disabled.
        const int32_t available = std::min(AvailableDishes(dish.ItemId), dish.Count);
        const std::string& sprite = _s.Sprites.GetTile(dish.ItemId, 0);
        if (_dish->Sprite != sprite)
        {
            _dish->Sprite = sprite;
        }
        SetText(*_dishCount, std::to_string(available) + "/" + std::to_string(dish.Count));
        _feed->Enabled = available >= dish.Count;
    }
    else
    {
        // The empty dish.
        if (_dish->Sprite != UiStyle::PotIcon)
        {
            _dish->Sprite = std::string(UiStyle::PotIcon);
        }
        SetText(*_dishCount, {});
        // A hungry character with no current dish still shows Feed, but it cannot be pressed.
        _feed->Enabled = false;
    }
}

void CharacterPanel::ButtonFeedClicked()
{
    // Dishes may have been used up since the button was enabled, so they are counted again. The
    // order matters: the model and the dish must be known to exist before they are read.
    if (_model == nullptr || !_model->IsHungry() || !_model->CurrentDish().has_value() ||
        AvailableDishes(_model->CurrentDish()->ItemId) < _model->CurrentDish()->Count)
    {
        return;
    }
    _model->Feed();
    Hide();
}

void CharacterPanel::ButtonTakeClicked()
{
    if (_model == nullptr)
    {
        return;
    }
    // TakeRewards takes no argument, so the character has to be made the active one first.
    _s.Feeding.SetActiveCharacter(_model);
    // When the rewards are not taken the panel stays open, and the player can try again.
    if (_s.Feeding.TakeRewards())
    {
        Hide();
    }
}

const std::string& CharacterPanel::NameText() const
{
    return _name->Text;
}

const std::string& CharacterPanel::StateText() const
{
    return _state->Text;
}

// Empty when there is no model, no current dish or no hunger.
const std::string& CharacterPanel::DishCountText() const
{
    return _dishCount->Text;
}

// The pot icon stands for no dish wanted; the name is empty when the character has no model.
const std::string& CharacterPanel::DishSprite() const
{
    return _dish->Sprite;
}

bool CharacterPanel::IsFeedShown() const
{
    return _feed->Visible;
}

// Reports the enabled flag alone, which a hidden button also keeps, so read it together with
// IsFeedShown.
bool CharacterPanel::IsFeedEnabled() const
{
    return _feed->Enabled;
}

bool CharacterPanel::IsTakeShown() const
{
    return _take->Visible;
}

} // namespace Hearthly::Merge::Ui
