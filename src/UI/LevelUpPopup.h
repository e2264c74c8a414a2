#pragma once

#include "Platform/Event.h"
#include "UI/Widgets/IHidableWindow.h"
#include "UI/Widgets/Panel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
class Tweener;
} // namespace Hearthly::Platform

namespace Hearthly::Merge
{
class Grid;
class IGameMessages;
class IPlayerInfo;
class ISoundManager;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
class ILevelupRewardsConfig;
}

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class LevelUpCelebration;
class UiController;

// The popup through which the player accepts a level-up: it opens when a level-up is due, shows
// the new level and the rewards of the level reached, and accepts the level-up when its button is
// pressed (the rewards then come down onto the board) - unless the board has no room for them.
// Early levels block the board and the HUD and point at the button.
class LevelUpPopup final : public Panel, public IHidableWindow
{
  public:
    static constexpr const char* PopupName = "levelup";
    static constexpr const char* ButtonName = "levelup.button";
    static constexpr size_t RewardSlots = 5;
    static constexpr float SlideMs = 1000;
    // Below this level the popup blocks the rest of the interface and shows the arrow.
    static constexpr int32_t GuidedBelowLevel = 3;

    LevelUpPopup(Platform::Tweener& tweener, UiController& uiController, IPlayerInfo& playerInfo,
                 const Config::ILevelupRewardsConfig& rewardsConfig, const ISpritesConfig& sprites,
                 Grid& grid, IGameMessages& gameMessages, const Platform::ILocalisation& localisation,
                 ISoundManager* sound);
    ~LevelUpPopup() override;

    // Remembers the level and listens for due level-ups.
    void Start();

    bool IsOpen() const override { return _isOpen; }
    void Show() override;
    void Hide() override;
    Platform::Event<>& Opened() override { return _opened; }
    Platform::Event<>& Closed() override { return _closed; }

    void ButtonClicked();
    // What plays behind the card while it is up (none: nothing).
    void SetCelebration(LevelUpCelebration* celebration) { _celebration = celebration; }

    // Out of reach of the pointer while closed or closing.
    bool HitTest(Platform::Vector2 point) const override;
    bool ClipsChildren() const override { return true; }

    const std::string& LevelText() const;
    const std::string& CaptionText() const;
    // The pictures of the rewards shown, in order.
    std::vector<std::string> RewardSprites() const;
    bool IsArrowShown() const;

  private:
    void LevelChanging();
    void Slide(bool open);

    Platform::Tweener& _tweener;
    UiController& _uiController;
    IPlayerInfo& _playerInfo;
    const Config::ILevelupRewardsConfig& _rewardsConfig;
    const ISpritesConfig& _sprites;
    Grid& _grid;
    IGameMessages& _gameMessages;
    ISoundManager* _sound;
    Label* _caption;
    Label* _level;
    std::array<Widget*, RewardSlots> _rewards{};
    std::array<Image*, RewardSlots> _rewardPictures{};
    std::array<Label*, RewardSlots> _rewardCounts{};
    Button* _button;
    Label* _arrow;
    LevelUpCelebration* _celebration = nullptr;
    int32_t _playerLevel = 0;
    bool _isOpen = false;
    float _hiddenY = 0;
    Platform::Event<> _opened;
    Platform::Event<> _closed;
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
