#pragma once

#include "Core/ItemId.h"
#include "UI/ControlledPanel.h"

#include <string>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class CharacterModel;
class Grid;
class IFeedingSystem;
class ISpritesConfig;
class IStorehouse;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Ui
{

class Button;
class Image;
class Label;

// The panel of a tapped character: who it is, the dish it asks for with how many of them are at
// hand (on the board and in the storehouse), the feed button once there are enough, and the button
// that takes the rewards of a feeding onto the board.
class CharacterPanel final : public ControlledPanel
{
  public:
    static constexpr const char* PanelName = "panel.character";
    static constexpr const char* FeedName = "character.feed";
    static constexpr const char* TakeName = "character.take";
    static constexpr const char* OkName = "character.ok";
    static constexpr float PanelHeight = 250;

    struct Services
    {
        const Platform::ILocalisation& Texts;
        IFeedingSystem& Feeding;
        Grid& Board;
        IStorehouse& Storehouse;
        const ISpritesConfig& Sprites;
    };

    CharacterPanel(Platform::Tweener& tweener, UiController& uiController, ISelectionManager& selection,
                   Services services);
    ~CharacterPanel() override;

    void Show(ItemId characterId);
    using ControlledPanel::Show;
    // Every frame while shown.
    void Refresh();
    void ButtonFeedClicked();
    void ButtonTakeClicked();

    CharacterModel* Model() const { return _model; }
    const std::string& NameText() const;
    const std::string& StateText() const;
    const std::string& DishCountText() const;
    const std::string& DishSprite() const;
    bool IsFeedShown() const;
    bool IsFeedEnabled() const;
    bool IsTakeShown() const;

  protected:
    // A character standing on the board is selected: its panel opens (over the item panel).
    void ItemSelected(const std::shared_ptr<ISelectable>& selectable) override;

  private:
    int32_t AvailableDishes(ItemId dish) const;

    Services _s;
    CharacterModel* _model = nullptr;
    Image* _portrait;
    Label* _name;
    Label* _info;
    Label* _state;
    Image* _dish;
    Label* _dishCount;
    Button* _feed;
    Button* _take;
    Button* _ok;
};

} // namespace Hearthly::Merge::Ui
