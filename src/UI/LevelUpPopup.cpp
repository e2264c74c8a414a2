/*
 * Opens a card when the player info reports a due level-up, fills it with the level and its
 * rewards, and accepts the level-up when the button is pressed. Start makes the subscription, so
 * nothing opens by itself before it. Show and Hide turn on _isOpen, which flips at once while the
 * card is still sliding, and Slide moves the card between its two resting places. Pressing the
 * button closes the card first and only then checks the board for room.
 */
#include "UI/LevelUpPopup.h"

#include "Config/ILevelupRewardsConfig.h"
#include "GameController/ISpritesConfig.h"
#include "GameMessageSystem/IGameMessages.h"
#include "GameModel/Grid.h"
#include "Platform/ILocalisation.h"
#include "Platform/Tween/Tweener.h"
#include "PlayerInfo/IPlayerInfo.h"
#include "SoundManager/ISoundManager.h"
#include "UI/LevelUpCelebration.h"
#include "UI/UiController.h"
#include "UI/UiStyle.h"
#include "UI/Widgets/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Label.h"

#include <algorithm>

namespace Hearthly::Merge::Ui
{

namespace
{
constexpr float CardWidth = 460;
constexpr float CardHeight = 460;
constexpr float RewardSide = 76;
constexpr float RewardGap = 14;
constexpr float RewardsTop = 206;
} // namespace

// Builds every child once and keeps plain pointers to those that change; Show only refills them.
// The references must outlive the popup, while sound may be null.
LevelUpPopup::LevelUpPopup(Platform::Tweener& tweener, UiController& uiController, IPlayerInfo& playerInfo,
                           const Config::ILevelupRewardsConfig& rewardsConfig, const ISpritesConfig& sprites,
                           Grid& grid, IGameMessages& gameMessages,
                           const Platform::ILocalisation& localisation, ISoundManager* sound)
    : Panel(PopupName, UiStyle::Cream), _tweener(tweener), _uiController(uiController),
      _playerInfo(playerInfo), _rewardsConfig(rewardsConfig), _sprites(sprites), _grid(grid),
      _gameMessages(gameMessages), _sound(sound)
{
    Place(Anchor::Center, {0, -20}, {CardWidth, CardHeight});
    CornerRadius = 32;
    Border = UiStyle::PanelBorder;
    BorderThickness = 4;
    BlocksPointer = true;
    // Rests below the screen; slides up to the middle.
    _hiddenY = 480 + CardHeight * 0.5f + 40;
    // 480 + 230 + 40 gives 750 units below the resting place, which Slide uses again as its
    // closing target.
    Translation.y = _hiddenY;
    Visible = false;

    auto& ribbon = Add<Panel>("levelup.ribbon", UiStyle::Orange);
    ribbon.Place(Anchor::Top, {0, -22}, {320, 64});
    ribbon.CornerRadius = 32;
    ribbon.BlocksPointer = false;
    _caption = &ribbon.Add<Label>("levelup.caption", localisation.GetTranslation("UI/LevelIncreased"));
    _caption->Stretch();
    _caption->FontSize = 30;
    _caption->Bold = true;
    _caption->Colour = UiStyle::Light;

    auto& star = Add<Image>("levelup.star", std::string(UiStyle::XpIcon));
    star.Place(Anchor::Top, {0, 50}, {150, 150});
    _level = &star.Add<Label>("levelup.level");
    _level->Stretch(0, 10, 0, 0);
    _level->FontSize = 46;
    _level->Bold = true;
    _level->Colour = UiStyle::Ink;

    // All slots are made up front and hidden, so Show never adds or removes widgets.
    for (size_t i = 0; i < RewardSlots; ++i)
    {
        auto& slot = Add<Panel>("levelup.reward" + std::to_string(i), UiStyle::CreamShade);
        slot.Place(Anchor::Top, {0, RewardsTop}, {RewardSide, RewardSide});
        slot.CornerRadius = 18;
        slot.BlocksPointer = false;
        slot.Visible = false;
        _rewards[i] = &slot;
        _rewardPictures[i] = &slot.Add<Image>("levelup.reward" + std::to_string(i) + ".picture");
        _rewardPictures[i]->Stretch(6, 6, 6, 6);
        _rewardCounts[i] = &slot.Add<Label>("levelup.reward" + std::to_string(i) + ".count");
        _rewardCounts[i]->Place(Anchor::Bottom, {0, 24}, {RewardSide, 22});
        _rewardCounts[i]->FontSize = 17;
        _rewardCounts[i]->Bold = true;
        _rewardCounts[i]->Colour = UiStyle::Ink;
    }

    _button = &Add<Button>(ButtonName, localisation.GetTranslation("UI/Take"));
    _button->Place(Anchor::Bottom, {0, -28}, {250, 72});
    _button->Normal = UiStyle::Green;
    _button->PressedColour = UiStyle::GreenPressed;
    _button->CornerRadius = 36;
    _button->FontSize = 28;
    _subscriptions += _button->Clicked.Subscribe([this] { ButtonClicked(); });

    _arrow = &Add<Label>("levelup.arrow", std::string(UiStyle::ArrowDownGlyph));
    _arrow->Place(Anchor::Bottom, {0, -100}, {60, 40});
    _arrow->FontSize = 40;
    _arrow->Colour = UiStyle::Orange;
    _arrow->Visible = false;
}

LevelUpPopup::~LevelUpPopup()
{
    // The slide writes to this popup's Translation and its completion captures this, and the
    // arrow's tween loops on; both must be gone before the widgets are.
    _tweener.KillTarget(this);
    _tweener.KillTarget(_arrow);
}

void LevelUpPopup::Start()
{
    _playerLevel = _playerInfo.PlayerLevel();
    _subscriptions += _playerInfo.LevelChanging().Subscribe([this] { LevelChanging(); });
}

void LevelUpPopup::LevelChanging()
{
    // Read again here because Show takes both the caption number and the rewards from this stored
    // level.
    _playerLevel = _playerInfo.PlayerLevel();
    Show();
}

void LevelUpPopup::Show()
{
    // Taken before the flag is set, to tell a refill of an open popup from a fresh opening.
    const bool wasOpen = _isOpen;
    _isOpen = true;
    // The label is one ahead of the stored level, while the rewards are looked up by the stored
    // level itself: at 4 the star reads 5 and the rewards are those listed for 4.
    _level->Text = std::to_string(_playerLevel + 1);
    _uiController.HideAllWindows();
    const auto& rewards = _rewardsConfig.GetRewards(_playerLevel);
    // Rewards past the fifth get no slot, yet ButtonClicked still counts them when it asks for
    // room.
    const size_t shownCount = std::min(rewards.size(), RewardSlots);
    // The row is centred on the rewards there are.
    const float total = RewardSide * static_cast<float>(shownCount) +
                        RewardGap * static_cast<float>(shownCount > 0 ? shownCount - 1 : 0);
    for (size_t i = 0; i < RewardSlots; ++i)
    {
        const bool shown = i < shownCount;
        _rewards[i]->Visible = shown;
        if (shown)
        {
            // x is the centre of a slot, measured from the middle of the card. With three rewards
            // total is 3 * 76 + 2 * 14 = 256, so the centres fall at -90, 0 and 90.
            const float x =
                -total * 0.5f + (RewardSide + RewardGap) * static_cast<float>(i) + RewardSide * 0.5f;
            _rewards[i]->Place(Anchor::Top, {x, RewardsTop}, {RewardSide, RewardSide});
            _rewardPictures[i]->Sprite = _sprites.GetTile(rewards[i].ItemId, rewards[i].Level);
            // A single item shows no count; three show as "x3".
            _rewardCounts[i]->Text =
                rewards[i].Count > 1 ? "x" + std::to_string(rewards[i].Count) : std::string();
        }
    }
    // Leaving here keeps the slide, the sound and the Opened event to one per opening.
    if (wasOpen)
    {
        return; // a second level due while it is up: new contents, same popup
    }
    Slide(true);
    if (_celebration != nullptr)
    {
        _celebration->Play(*this);
    }
    const bool guided = _playerLevel < GuidedBelowLevel;
    if (guided)
    {
        // Hide lifts this block, so every way of closing a guided popup has to go through it.
        _uiController.BlockUi(true);
        _arrow->Visible = true;
        // An earlier bob may have been cut off halfway; starting from zero keeps the arrow from
        // drifting.
        _arrow->Translation = {0, 0};
        _tweener.To(_arrow->Translation, Platform::Vector2{0, 12}, 450)
            .SetEase(Platform::Ease::InOutSine)
            .SetLoops(-1, Platform::LoopType::Yoyo)
            .SetTarget(_arrow);
    }
    if (_sound != nullptr)
    {
        _sound->PlaySound(SoundEffect::LevelUp);
    }
    _opened.Raise();
}

void LevelUpPopup::Hide()
{
    // A second call must not raise Closed again or restart the slide.
    if (!_isOpen)
    {
        return;
    }
    _isOpen = false;
    Slide(false);
    if (_celebration != nullptr)
    {
        _celebration->Stop();
    }
    // Done for unguided levels too, since Hide doesn't remember whether Show blocked anything.
    _uiController.BlockUi(false);
    _tweener.KillTarget(_arrow);
    _arrow->Visible = false;
    _closed.Raise();
}

void LevelUpPopup::ButtonClicked()
{
    // A popup on its way out is not pressed twice: one press accepts one level.
    if (!_isOpen)
    {
        return;
    }
    // Closing comes before the room check, so the popup goes away even when the level-up is
    // refused. It also means that a further level reported during AcceptLevelup meets a closed
    // popup and opens it in full.
    Hide();
    int32_t needed = 0;
    // Each unit of a reward needs its own cell: counts of 1 and 3 need 4 free cells. The level is
    // read afresh from the player info rather than from _playerLevel.
    for (const Config::TaskResource& reward : _rewardsConfig.GetRewards(_playerInfo.PlayerLevel()))
    {
        needed += reward.Count;
    }
    if (_grid.FreeCellsCount() < needed)
    {
        // The level-up stays due; the popup comes back with the next one.
        _gameMessages.SendNoSpaceOnGridGameMessage();
        return;
    }
    _playerInfo.AcceptLevelup();
}

void LevelUpPopup::Slide(bool open)
{
    // Ends a slide still under way, so an old closing slide can't hide a popup that has just been
    // reopened.
    _tweener.KillTarget(this);
    Visible = true;
    auto tween = _tweener.To(Translation, Platform::Vector2{0, open ? 0.0f : _hiddenY}, SlideMs)
                     .SetEase(open ? Platform::Ease::OutBack : Platform::Ease::InQuad)
                     .SetTarget(this);
    // The card must stay visible until it is off the screen, so it is hidden by the tween's
    // completion and not by Hide.
    if (!open)
    {
        tween.OnComplete([this] { Visible = false; });
    }
}

bool LevelUpPopup::HitTest(Platform::Vector2 point) const
{
    return _isOpen && Panel::HitTest(point);
}

const std::string& LevelUpPopup::LevelText() const
{
    return _level->Text;
}

const std::string& LevelUpPopup::CaptionText() const
{
    return _caption->Text;
}

std::vector<std::string> LevelUpPopup::RewardSprites() const
{
    std::vector<std::string> sprites;
    for (size_t i = 0; i < RewardSlots; ++i)
    {
        // Hidden slots keep the picture of an earlier level, so visibility decides what counts.
        if (_rewards[i]->Visible)
        {
            sprites.push_back(_rewardPictures[i]->Sprite);
        }
    }
    return sprites;
}

bool LevelUpPopup::IsArrowShown() const
{
    return _arrow->Visible;
}

} // namespace Hearthly::Merge::Ui
