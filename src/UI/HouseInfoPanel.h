#pragma once

#include "BuildingsView/TimeText.h"
#include "UI/ControlledPanel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class BuildingConfig;
class Grid;
class IGameMessages;
class IPlayerInfo;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;
class Panel;

// The panel of a selected house: its resident, name and grade, the upgrade countdown with its
// speed-up, or the basket being filled with its speed-up, and the button that takes a full basket.
class HouseInfoPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.house";
    static constexpr const char* CollectName = "house.collect";
    static constexpr const char* SpeedupName = "house.speedup";
    static constexpr float PanelHeight = 250;

    struct Services
    {
        const Platform::ILocalisation& Texts;
        IPlayerInfo& PlayerInfo;
        IGameMessages& GameMessages;
        Grid& Board;
        const ISpritesConfig& Sprites;
    };

    HouseInfoPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                   Services services);
    ~HouseInfoPanel() override;

    // Shows the house's state (what a selected house does).
    void Init(BuildingConfig& config);
    // Every frame while shown.
    void Refresh();
    void SpeedupButtonClicked();
    void ButtonTakeClicked();

    BuildingConfig* House() const { return _house; }
    const std::string& CaptionText() const;
    const std::string& DescriptionText() const;
    const std::string& CounterText() const;
    const std::string& PriceText() const;
    bool IsCollectShown() const;
    bool IsSpeedupShown() const;

  protected:
    void ItemSelected(const std::shared_ptr<ISelectable>& selectable) override;

  private:
    const std::string& Translate(std::string_view key) const;
    std::string LevelText(int32_t level) const;
    std::string HouseName() const;

    // What the texts were last built from.
    struct Shown
    {
        bool Upgrading = false;
        int32_t Level = 0;
        int32_t RemainingUpgrade = 0;
        int32_t RemainingGeneration = 0;
        float Basket1 = 0;
        float Basket2 = 0;
        float Basket3 = 0;
        int32_t UpgradePrice = 0;
        int32_t GenerationPrice = 0;
        bool operator==(const Shown&) const = default;
    };

    Services _s;
    BuildingConfig* _house = nullptr;
    std::optional<Shown> _shown;
    Image* _portrait;
    Label* _caption;
    Label* _description;
    Panel* _product;
    Image* _productPicture;
    Label* _counter;
    Button* _collect;
    Button* _speedup;
    Label* _price;
    Image* _priceIcon;
    TimeText _time;
};

} // namespace Hearthly::Merge::Ui
