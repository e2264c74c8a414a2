#pragma once

#include "BuildingsView/TimeText.h"
#include "Core/ItemId.h"
#include "UI/ControlledPanel.h"

#include <array>
#include <memory>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class ICookingSystem;
class IGameMessages;
class IPlayerInfo;
class ISpritesConfig;
class Pot;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;

// The panel of the selected pot: what is in it (each kind with a button that takes one out), the
// dish it will make, and cook or, while it cooks, the countdown and the speed-up.
class CookPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.cook";
    static constexpr const char* CookName = "cook.cook";
    static constexpr const char* SpeedupName = "cook.speedup";
    // "cook.remove.1" to "cook.remove.3".
    static constexpr const char* RemovePrefix = "cook.remove.";
    static constexpr float PanelHeight = 250;

    struct Services
    {
        const Platform::ILocalisation& Texts;
        ICookingSystem& Cooking;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        const ISpritesConfig& Sprites;
    };

    CookPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
              Services services);
    ~CookPanel() override;

    void Start() override;
    // The pot's contents and state; hides the panel when there is no pot.
    void UpdatePanel();
    // Every frame while shown.
    void Refresh();
    void ButtonCookClicked();
    void SpeedupButtonClicked();
    void RemoveItemButtonClicked(size_t index);

    const std::string& TimerText() const;
    const std::string& PriceText() const;
    const std::string& ResultSprite() const;
    const std::string& CountText(size_t index) const;
    bool IsCookShown() const;
    bool IsCookEnabled() const;
    bool IsSpeedupShown() const;

  protected:
    void ItemSelected(const std::shared_ptr<ISelectable>& selectable) override;

  private:
    std::shared_ptr<Pot> ActivePot() const;

    Services _s;
    std::array<Image*, 3> _pictures{};
    std::array<Label*, 3> _counts{};
    std::array<Button*, 3> _remove{};
    std::array<ItemId, 3> _kinds{};
    Image* _result;
    Button* _cook;
    Button* _speedup;
    Label* _price;
    Label* _timer;
    Label* _caption;
    TimeText _time;
    Platform::Subscriptions _potSubscriptions;
};

} // namespace Hearthly::Merge::Ui
