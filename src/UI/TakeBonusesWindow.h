#pragma once

#include "BonusManager/Bonus.h"
#include "UI/Widgets/Window.h"

#include <array>
#include <vector>

namespace Hearthly::Platform
{
class ILocalisation;
}

namespace Hearthly::Merge
{
class CellItemFactory;
class Grid;
class IGameMessages;
class IPurchaser;
class ISpritesConfig;
} // namespace Hearthly::Merge

namespace Hearthly::Merge::Config
{
struct BankItem;
}

namespace Hearthly::Merge::Bonuses
{
class IBonusManager;
}

namespace Hearthly::Merge::Ui
{

class Image;
class Label;
class UiController;

// After every pack bought, the window that hands out its extra gifts: Take puts them on the board
// (one free cell per gift, or the no-free-cells message and the window stays) and removes that very
// bonus from the untaken ones. Closing it leaves the bonus untaken.
class TakeBonusesWindow final : public Window
{
  public:
    static constexpr const char* WindowName = "bonuses";
    static constexpr size_t Slots = 3;

    struct Services
    {
        Platform::Tweener& Tweens;
        const Platform::ILocalisation& Texts;
        const ISpritesConfig& Sprites;
        UiController& Ui;
        Grid& Board;
        CellItemFactory& CellItems;
        IGameMessages& GameMessages;
        Bonuses::IBonusManager& BonusManager;
        IPurchaser& Purchaser;
    };

    explicit TakeBonusesWindow(Services services);

    // Shows a bonus (the one just bought, or one the player picked).
    void Init(Bonuses::BonusPtr bonus);
    void TakeButtonClicked();

    const Bonuses::BonusPtr& ShownBonus() const { return _bonus; }
    std::vector<std::string> GiftSprites() const;
    Platform::Event<> BonusesTaken;

  private:
    void Purchaser_Purchased(const Config::BankItem& pack);

    Services _s;
    Bonuses::BonusPtr _bonus;
    Image* _icon;
    std::array<Panel*, Slots> _slots{};
    std::array<Image*, Slots> _pictures{};
    std::array<Label*, Slots> _counts{};
    Platform::Subscriptions _subscriptions;
};

} // namespace Hearthly::Merge::Ui
